# Each source folder is one library: every .cpp in it except main.cpp, found anew on every build.
function(halvex_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER _sources INCLUDE REGEX "\\.(cpp|h|ui|qrc)$")
  set(_cpp ${_sources})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${name} STATIC ${_sources})
    set(_scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(_scope INTERFACE)
  endif()
  target_include_directories(${name} ${_scope} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} ${_scope} ${ARG_DEPS})
endfunction()

# Every <name>_test.cpp in a test folder becomes its own test program, so one broken file
# never keeps the others from running.
function(halvex_folder_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  foreach(_t IN LISTS _tests)
    get_filename_component(_base ${_t} NAME_WE)
    string(REGEX REPLACE "_test$" "" _base ${_base})
    set(_exe test_${folder}_${_base})
    add_executable(${_exe} ${_t} ${_support})
    target_link_libraries(${_exe} PRIVATE ${ARG_DEPS} halvex_testsupport GTest::gtest GTest::gmock)
    target_compile_definitions(${_exe} PRIVATE
      HALVEX_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
      HALVEX_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${_exe}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# Gives a program its version block: a fixed-size ELF section ".halvex_version" holding INI text,
# which platform/version_block.h reads from the file without running it.
function(halvex_version_block target)
  cmake_parse_arguments(ARG "" "PRODUCT_NAME;DESCRIPTION;VERSION" "" ${ARGN})
  if(NOT ARG_VERSION)
    set(ARG_VERSION ${PROJECT_VERSION})
  endif()
  get_target_property(_out ${target} OUTPUT_NAME)
  get_target_property(_suffix ${target} SUFFIX)
  set(HALVEX_VB_TEXT "[VersionInfo]\\nFileVersion=${ARG_VERSION}\\nProductVersion=${ARG_VERSION}\\nProductName=${ARG_PRODUCT_NAME}\\nFileDescription=${ARG_DESCRIPTION}\\nCompanyName=Sundrel\\nInternalName=${_out}\\nOriginalFilename=${_out}${_suffix}\\nLegalCopyright=Sundrel\\n")
  set(_file ${PROJECT_BINARY_DIR}/generated/${target}_version_block.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/platform/version_block.cpp.in ${_file} @ONLY)
  target_sources(${target} PRIVATE ${_file})
endfunction()
