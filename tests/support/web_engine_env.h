#pragma once
// For test programs that use the real browser engine: included once, it sets up, before the test
// program's QApplication exists, a real display when there is one (xvfb-run) and the engine's
// settings of a test run. The sandbox is switched off for these test programs only (CI runs as root).
#include <QCoreApplication>
#include <QGuiApplication>

#include <dlfcn.h>

#include "shell/web_view.h"

inline const bool kWebEngineTestEnvironment = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage --no-proxy-server");
#if defined(__SANITIZE_ADDRESS__)
    // The engine's start has the software GL driver of the display set up state that it leaves
    // behind when the driver is unloaded at exit; the leak checker then sees a leak in code that is
    // no longer mapped and cannot be named. Kept loaded, the state stays reachable.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
    return true;
}();

#if defined(__SANITIZE_ADDRESS__)
// The engine's own code frees some objects with a size other than the one they were made with,
// which the address checker stops at; that check is off in the programs that run the engine.
extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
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
