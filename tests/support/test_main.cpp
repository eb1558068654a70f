// One main for every test program: a QApplication on the offscreen platform, message boxes in test
// mode (no window ever waits for a click), then all tests.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/message_box.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageBox::SetTestMode(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
