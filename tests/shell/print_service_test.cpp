// The address of the online print service and the post of the print document in the main window's
// print-centre page.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/ini_file.h"
#include "shell/main_window.h"
#include "shell/print_service.h"
#include "support/shell_fixture.h"
#include "xmlclient/globales.h"

namespace {

TEST(PrintService, AddressIsHttpsExceptForTheStandInInTestMode)
{
    QTemporaryDir dir;
    SetProgramFilePathForTests(QDir(dir.path()).filePath(QStringLiteral("halvex.exe")));
    const bool savedTestMode = TestMode;
    struct Case {
        bool testMode;
        QString host;   // empty: no setting
        QString url;
    };
    const QString builtIn = QStringLiteral(HALVEX_PRINT_HOST);
    const QList<Case> cases = {
        {false, "", "https://" + builtIn + "/print/index.php"},
        {true, "", "https://" + builtIn + "/print/index.php"},
        {false, "print.example.de", "https://print.example.de/print/index.php"},
        {false, "127.0.0.1:8080", "https://127.0.0.1:8080/print/index.php"},
        {true, "127.0.0.1:8080", "http://127.0.0.1:8080/print/index.php"},
        {true, "localhost", "http://localhost/print/index.php"},
        {true, "print.example.de", "https://print.example.de/print/index.php"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.host + (c.testMode ? " test" : "")).toStdString());
        TestMode = c.testMode;
        IniFile ini(ProgramIniPath());
        ini.WriteString(QStringLiteral("Druckcenter"), QStringLiteral("Host"), c.host);
        EXPECT_EQ(PrintServiceUrl().toString().toStdString(), c.url.toStdString());
    }
    TestMode = savedTestMode;
    SetProgramFilePathForTests({});
}

class PrintCentrePage : public ShellEnvironment {};

TEST_F(PrintCentrePage, PostsTheDocumentAndComesToTheFront)
{
    WriteIni("[Server]\r\nvemba=" + server.HostPort().toLatin1() + "\r\n[Druckcenter]\r\nHost=" +
             server.HostPort().toLatin1() + "\r\n");
    auto window = StartWindow({"-LoadFromStarter"});
    window->pcMain->setCurrentWidget(window->tsKVX);
    THalvexHost& host = *window;
    host.ShowDruckcenter("query=%3C%3Fxml");
    EXPECT_EQ(window->pcMain->currentWidget(), window->tsDruckcenter);
    EXPECT_EQ(window->wbDruckcenter->PostData(), QByteArray("query=%3C%3Fxml"));
    EXPECT_EQ(window->wbDruckcenter->Url().toString(), "http://" + server.HostPort() + "/print/index.php");
    // A plain navigation forgets the form data.
    window->wbDruckcenter->Navigate(QUrl(QStringLiteral("https://example.de/")));
    EXPECT_TRUE(window->wbDruckcenter->PostData().isEmpty());
}

}  // namespace
