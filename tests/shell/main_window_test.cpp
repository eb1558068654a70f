#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "platform/system_state.h"
#include "shell/main_window.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"
#include "shell/log_window.h"
#include "xmlclient/transport.h"

namespace {

class MainWindowStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramFilePathForTests(QDir(dir.path()).filePath("halvex.exe"));
        SetInternetOfflineForTests(0);
        MessageBox::ClearShown();
    }
    void TearDown() override {
        SetInternetOfflineForTests(-1);
        SetProgramFilePathForTests({});
    }
    QTemporaryDir dir;
};

TEST_F(MainWindowStart, NormalStartWithoutStarterIsRefused) {
    TfrmKVXMain window({"halvex.exe", "test"});
    EXPECT_FALSE(window.FormCreate());
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
    const MessageBox::Shown& box = MessageBox::ShownBoxes().first();
    EXPECT_EQ(box.kind, MessageBox::System);
    EXPECT_EQ(box.caption, QStringLiteral("Falscher Programmaufruf!"));
    EXPECT_EQ(box.text, QStringLiteral("Fehler: Das Programm wurde nicht vom Startprogramm aus gestartet!\r\n\n"
                                       "Bitte verwenden Sie KVXStarter, um dieses Programm aufzurufen.\r\n\n"
                                       "Das Programm wird nun beendet."));
}

TEST_F(MainWindowStart, AutomationStartNeedsNoStarter) {
    TfrmKVXMain window({"halvex.exe", "-Automation"});
    EXPECT_TRUE(window.FormCreate());
    EXPECT_FALSE(window.FStandalone);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_F(MainWindowStart, OfflineIsRefusedBeforeAnythingElse) {
    SetInternetOfflineForTests(1);
    TfrmKVXMain window({"halvex.exe"});
    EXPECT_FALSE(window.FormCreate());
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBox::ShownBoxes().first().kind, MessageBox::Error);
    EXPECT_TRUE(MessageBox::ShownBoxes().first().text.startsWith(
        QStringLiteral("Fehler: Die Internet-Verbindung steht auf Offline-Betrieb")));
}

TEST_F(MainWindowStart, StarterStartInTestModeReadsServerFromIni) {
    IniFile ini(QDir(dir.path()).filePath("halvex.ini"));
    ini.WriteString("Server", "vemba", "127.0.0.1:9999");
    TfrmKVXMain window({"halvex.exe", "-LoadFromStarter", "test", "log"});
    ASSERT_TRUE(window.FormCreate());
    EXPECT_TRUE(window.FStandalone);
    EXPECT_TRUE(TestMode);
    EXPECT_TRUE(LogMode);
    EXPECT_FALSE(window.TestModusLabel->isHidden());
    ASSERT_TRUE(HalvexServer());
    EXPECT_EQ(HalvexServer()->Server, QStringLiteral("127.0.0.1:9999"));
    EXPECT_FALSE(HalvexServer()->Production);
    EXPECT_TRUE(window.FUserDir.endsWith(QStringLiteral("/Sundrel/")));
    // Log mode gives the window its log, which goes with it.
    ASSERT_NE(frmLog, nullptr);
    EXPECT_EQ(frmLog->parent(), &window);
    EXPECT_EQ(LogSink(), frmLog);
}

TEST_F(MainWindowStart, NoLogWindowOutsideLogMode) {
    TfrmKVXMain window({"halvex.exe", "-LoadFromStarter"});
    ASSERT_TRUE(window.FormCreate());
    EXPECT_EQ(frmLog, nullptr);
    EXPECT_EQ(LogSink(), nullptr);
}

TEST_F(MainWindowStart, ServiceErrorsAndOtherExceptionsAreShown) {
    TfrmKVXMain window({"halvex.exe", "-LoadFromStarter"});
    ASSERT_TRUE(window.FormCreate());
    window.AppException(std::make_exception_ptr(
        EHalvexXml(QStringLiteral("<error ern=\"5\"><errortext>Kein Angebot</errortext></error>"))));
    window.AppException(std::make_exception_ptr(PlatformError(QStringLiteral("Bitte Datum angeben"))));
    ASSERT_EQ(MessageBox::ShownTexts().size(), 2);
    EXPECT_EQ(MessageBox::ShownTexts().at(0),
              QStringLiteral("Es wurde ein Fehler gemeldet: \r\n\nFehlertext: Kein Angebot\r\nFehlernummer: 5"));
    EXPECT_EQ(MessageBox::ShownTexts().at(1), QStringLiteral("Bitte Datum angeben."));
    // The standard display: the program's title as caption, the error icon.
    EXPECT_EQ(MessageBox::ShownBoxes().at(1).kind, MessageBox::Error);
    EXPECT_EQ(MessageBox::ShownBoxes().at(1).caption, QApplication::applicationDisplayName());
}

}  // namespace
