#pragma once
// For test programs that use the real browser engine: included once, it sets up, before the test
// program's QApplication exists, a real display when there is one (xvfb-run) and the engine's
// settings of a test run. The sandbox is switched off for these test programs only (CI runs as root).
#include <QCoreApplication>
#include <QGuiApplication>

#include "shell/web_view.h"

inline const bool kWebEngineTestEnvironment = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage --no-proxy-server");
    return true;
}();

#if defined(__SANITIZE_ADDRESS__)
// The engine's start has the GL driver allocate state that the driver leaves behind when it is
// unloaded at exit. The leak suppression names the engine, which only a full stack shows: the
// driver has no frame pointers, so the allocation stacks are taken the slow way in these programs.
extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif

// The engine can run here (a display) and is taken from the build's plugin.
inline bool UseBuiltWebEngine()
{
    if (QGuiApplication::platformName() != u"xcb")
        return false;
    SetWebEnginePluginPath(QStringLiteral(HALVEX_BINARY_DIR "/halvex_webengine.so"));
    return true;
}
