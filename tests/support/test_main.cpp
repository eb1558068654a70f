// One main for every test program: a QApplication on the offscreen platform, message boxes in test
// mode (no window ever waits for a click), then all tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/ini_file.h"

#include "ui/message_box.h"

#ifdef HALVEX_LSAN_SUPPRESSIONS
// The leak checker reads its options from here before main; LSAN_OPTIONS still adds to them.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" HALVEX_LSAN_SUPPRESSIONS;
}
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Test programs run side by side: each gets data and config folders of its own, so remembered
    // users, key files and settings of one never meet another's.
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    }
    QApplication app(argc, argv);
    // The program's settings file lies beside the program. ctest runs the cases of one test program
    // as processes side by side, so each process gets a program folder of its own: one case's
    // settings never meet another's.
    if (home.isValid() && QDir(home.path()).mkpath(QStringLiteral("program")))
        SetProgramFilePathForTests(
            home.filePath(QStringLiteral("program/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    MessageBox::SetTestMode(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
