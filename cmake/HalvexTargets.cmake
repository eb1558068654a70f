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
# never keeps the others from running. OWN_DISPLAY: every test program of the folder runs on a
# display of its own (see halvex_discover_tests); OWN_DISPLAY_TESTS: only the programs named
# (<name> without "_test") do, the others stay on the offscreen platform.
function(halvex_folder_tests folder)
  cmake_parse_arguments(ARG "OWN_DISPLAY" "" "DEPS;OWN_DISPLAY_TESTS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  set(_found)
  foreach(_t IN LISTS _tests)
    get_filename_component(_base ${_t} NAME_WE)
    string(REGEX REPLACE "_test$" "" _base ${_base})
    list(APPEND _found ${_base})
    set(_exe test_${folder}_${_base})
    add_executable(${_exe} ${_t} ${_support})
    target_link_libraries(${_exe} PRIVATE ${ARG_DEPS} halvex_testsupport GTest::gtest GTest::gmock)
    target_compile_definitions(${_exe} PRIVATE
      HALVEX_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
      HALVEX_BINARY_DIR="${PROJECT_BINARY_DIR}")
    if(ARG_OWN_DISPLAY OR _base IN_LIST ARG_OWN_DISPLAY_TESTS)
      halvex_discover_tests(${_exe} OWN_DISPLAY)
    else()
      halvex_discover_tests(${_exe})
    endif()
  endforeach()
  # A name that matches no file would leave its program without a display unnoticed.
  foreach(_name IN LISTS ARG_OWN_DISPLAY_TESTS)
    if(NOT _name IN_LIST _found)
      message(FATAL_ERROR "halvex_folder_tests(${folder}): no ${_name}_test.cpp for OWN_DISPLAY_TESTS")
    endif()
  endforeach()
endfunction()

# Makes the tests of a test program known to CTest, on the offscreen platform. OWN_DISPLAY: each
# test runs on the X platform instead, on a display of its own with a window manager
# (scripts/own-display), as popups, focus, skins and the browser engine need; so a test run
# without any display of its own (ctest typed in the build folder) runs them as every other run does.
function(halvex_discover_tests exe)
  cmake_parse_arguments(ARG "OWN_DISPLAY" "" "" ${ARGN})
  set(_platform offscreen)
  if(ARG_OWN_DISPLAY)
    set(_platform xcb)
    set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/own-display)
  endif()
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${_platform};LC_ALL=C.UTF-8" LABELS ${_platform}
    DISCOVERY_TIMEOUT 60)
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

# Fails the configuration when target reaches forbidden through its link interface, directly or
# through the libraries it links.
function(halvex_forbid_link target forbidden)
  set(_seen)
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_alias ${_t} ALIASED_TARGET)
    if(_alias)
      list(APPEND _todo ${_alias})
    endif()
    foreach(_prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_libs ${_t} ${_prop})
      if(_libs)
        foreach(_l IN LISTS _libs)
          if(_l STREQUAL forbidden)
            message(FATAL_ERROR "${target} must not link ${forbidden} (reached through ${_t})")
          endif()
          list(APPEND _todo ${_l})
        endforeach()
      endif()
    endforeach()
  endwhile()
endfunction()
