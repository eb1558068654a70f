// The status bar of the main window: its panels, the window-size menu and the test-mode menus that
// switch the service host and script.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/version_block.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "shell/status_panels.h"
#include "support/shell_fixture.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/info_requests.h"

namespace {

// Adds nothing to the environment; it gives these tests a suite name of their own. The
// StatusPanels tests call plain functions and do without a window.
class StatusBar : public ShellEnvironment {};

TEST(StatusPanels, TextsInAndOutOfTestMode) {
    TStatusInputs inputs;
    inputs.ProductName = QStringLiteral("HalvexPelora - Desktop");
    inputs.FileVersion = QStringLiteral("1.0.0.0");
    inputs.User = QStringLiteral("meier");
    inputs.Server = QStringLiteral("127.0.0.1:8080");
    inputs.Script = QStringLiteral("vembaxml.php");
    // A fixed moment with one-digit parts, so that the padding shows: day 5 becomes "05." and
    // 7:08:09 becomes "07:08:09".
    inputs.Now = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9));
    inputs.WindowSize = QSize(1020, 770);
    // Outside test mode the server and script panels turn empty but stay in the list, so the size
    // panel keeps index 7.
    for (const bool test : {true, false}) {
        inputs.TestMode = test;
        EXPECT_EQ(StatusPanelTexts(inputs),
                  QStringList({"HalvexPelora - Desktop", "05. März 2024", "07:08:09", "Version: 1.0.0.0", "Benutzer: meier",
                               test ? "Server: 127.0.0.1:8080" : "", test ? "Script: vembaxml.php" : "",
                               "Auflösung: 1020 x 770    "}));
    }
    EXPECT_EQ(StatusDateText(QDate(2006, 11, 27)), QStringLiteral("27. November 2006"));
    EXPECT_EQ(StatusTimeText(QTime(23, 0, 5)), QStringLiteral("23:00:05"));
}

TEST(StatusPanels, MenuChosenByTheMousePosition) {
    // s(n) is the sum of the widths of panels 0 to n. Server covers 50 to 59 and Script 60 to 70
    // with both ends included, so 70 is still Script while 71 is back at the window menu.
    const QList<int> widths = {10, 10, 10, 10, 10, 10, 10, 10};   // s(4) = 50, s(5) = 60, s(6) = 70
    const struct {
        int x;
        TStatusMenu menu;
    } cases[] = {{0, TStatusMenu::Aufloesung},  {49, TStatusMenu::Aufloesung}, {50, TStatusMenu::Server},
                 {59, TStatusMenu::Server},     {60, TStatusMenu::Script},     {70, TStatusMenu::Script},
                 {71, TStatusMenu::Aufloesung}, {500, TStatusMenu::Aufloesung}};
    for (const auto& c : cases)
        EXPECT_EQ(StatusMenuAt(c.x, widths), c.menu) << c.x;
}

// Presets count from 0 for 1280 x 1024 to 4 for 800 x 600, and -1 marks none. The limits are not
// one common tolerance: 1031 is 7 above 1024 and already too wide, while 1160 is 8 above 1152 and
// still marks preset 2.
TEST(StatusPanels, SizeThatMarksAPreset) {
    const struct {
        QSize size;
        int preset;
    } cases[] = {{{1020, 770}, 3}, {{1100, 800}, -1}, {{1015, 760}, 3}, {{1031, 768}, -1}, {{790, 610}, 4},
                 {{789, 600}, -1}, {{1280, 1024}, 0}, {{1300, 1015}, 0}, {{1280, 960}, 1},  {{1280, 971}, -1},
                 {{1152, 864}, 2}, {{1160, 872}, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(MarkedSizePreset(c.size), c.preset) << c.size.width() << "x" << c.size.height();
    // Half the difference on each axis: (1920 - 1024) / 2 = 448 and (1080 - 768) / 2 = 156. A
    // window larger than the screen gets a negative position, (1024 - 1280) / 2 = -128, and is not
    // moved to the edge.
    EXPECT_EQ(CenteredPosition({1920, 1080}, {1024, 768}), QPoint(448, 156));
    EXPECT_EQ(CenteredPosition({1024, 768}, {1280, 1024}), QPoint(-128, -128));
}

TEST_F(StatusBar, PanelsAreRefreshedEverySecond) {
    auto window = StartWindow({"-LoadFromStarter"});
    TStatusBar* bar = window->sStatusBar1;
    ASSERT_TRUE(bar);
    EXPECT_EQ(window->statusBar(), bar);
    EXPECT_EQ(bar->Timer1->interval(), 1000);
    EXPECT_TRUE(bar->Timer1->isActive());
    EXPECT_EQ(bar->PanelText(7), QStringLiteral("Auflösung: 1024 x 768    "));

    window->FUser.User = QStringLiteral("meier");
    window->resize(1100, 800);
    // Called directly instead of waiting a second for the timer; the new user and size show only
    // after such a tick.
    bar->Timer1Timer();
    EXPECT_EQ(bar->PanelText(0), OwnVersionValue(QStringLiteral("ProductName")));
    EXPECT_EQ(bar->PanelText(3), QStringLiteral("Version: ") + OwnVersionValue(QStringLiteral("FileVersion")));
    EXPECT_EQ(bar->PanelText(4), QStringLiteral("Benutzer: meier"));
    EXPECT_EQ(bar->PanelText(5), QStringLiteral("Server: ") + server.HostPort());
    EXPECT_EQ(bar->PanelText(6), QStringLiteral("Script: vembaxml.php"));
    EXPECT_EQ(bar->PanelText(7), QStringLiteral("Auflösung: 1100 x 800    "));
    // The first seven panels are as wide as their text plus 25 pixels. The menu choice by mouse
    // position depends on these widths.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bar->PanelWidth(i), bar->fontMetrics().horizontalAdvance(bar->PanelText(i)) + 25) << i;
}

TEST_F(StatusBar, WindowSizeMenu) {
    auto window = StartWindow({"-LoadFromStarter"});
    TStatusBar* bar = window->sStatusBar1;
    QStringList captions;
    for (QAction* item : bar->PopupAufloesung->actions())
        if (!item->isSeparator())
            captions << item->objectName() + "=" + item->text();
    EXPECT_EQ(captions, QStringList({"FensterstatusMaximiert1=Fensterstatus: Maximiert",
                                     "FensterstatusMinimiert1=Fensterstatus: Minimiert",
                                     "Auflsung1280x10241=Auflösung: 1280 x 1024", "Auflsung121=Auflösung: 1280 x 960",
                                     "Auflsung1152x8641=Auflösung: 1152 x 864", "Auf1=Auflösung: 1024 x 768",
                                     "Auflsung800x6001=Auflösung: 800 x 600"}));

    // Near enough to 1024 x 768 to mark item 3; SizeItems has the order of the presets. The popup
    // handler is called directly, so no menu has to open.
    window->resize(1020, 770);
    bar->PopupAufloesungPopup();
    EXPECT_EQ(bar->PopupAufloesung->defaultAction(), bar->SizeItems[3]);
    for (int i = 0; i < bar->SizeItems.size(); ++i)
        EXPECT_EQ(bar->SizeItems[i]->font().bold(), i == 3) << i;
    // Fits no preset, so the handler must also take back the mark from the call before.
    window->resize(1100, 800);
    bar->PopupAufloesungPopup();
    EXPECT_EQ(bar->PopupAufloesung->defaultAction(), nullptr);
    for (QAction* item : bar->SizeItems)
        EXPECT_FALSE(item->font().bold());

    window->FInitialized = true;   // shown as after a sign-on
    // Maximized first, because choosing a size has to bring the window back to its normal state
    // before the size can take effect.
    window->showMaximized();
    bar->SizeItems[4]->trigger();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), QSize(800, 600));
    const QRect screen = window->screen()->geometry();
    // The screen's corner is added because a screen need not begin at 0,0 on a desktop with
    // several of them.
    EXPECT_EQ(window->pos(), screen.topLeft() + CenteredPosition(screen.size(), {800, 600}));
    bar->SizeItems[0]->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(1280, 1024));
}

TEST_F(StatusBar, TestMenusSwitchHostAndScriptOfTheNextRequest) {
    standin::Server other;
    ASSERT_TRUE(other.Start(0));
    other.SetDefaultAnswers(true);
    // Written before the window starts, since the menus are built from it. The key Script1 stands
    // in the server section on purpose: its object name, ServerScript1, contains "Script", yet it
    // must switch the host and leave the script alone.
    WriteIni("[Server]\r\nvemba=" + server.HostPort().toLatin1() + "\r\nzweiter=" + other.HostPort().toLatin1() +
             "\r\nScript1=" + other.HostPort().toLatin1() + "\r\n[Skripte]\r\nvemba=vembaxml.php\r\nneu=anders.php\r\n"
             "mit=a&b.php\r\n");
    auto window = StartWindow({"-LoadFromStarter"});
    TStatusBar* bar = window->sStatusBar1;
    QStringList servers, scripts;
    for (QAction* item : bar->PopUpServer->actions())
        servers << item->objectName() + "=" + item->text();
    for (QAction* item : bar->PopUpScript->actions())
        scripts << item->objectName() + "=" + item->text();
    EXPECT_EQ(servers, QStringList({"Servervemba=" + server.HostPort(), "Serverzweiter=" + other.HostPort(),
                                    "ServerScript1=" + other.HostPort()}));
    // The caption shows the value itself, with no accelerator.
    EXPECT_EQ(scripts, QStringList({"Scriptvemba=vembaxml.php", "Scriptneu=anders.php", "Scriptmit=a&&b.php"}));

    // Finds an action by its object name, which is the menu's prefix followed by the key from the
    // ini file.
    const auto item = [](QMenu* menu, const QString& name) { return menu->findChild<QAction*>(name); };
    item(bar->PopUpServer, "ServerScript1")->trigger();
    EXPECT_EQ(HalvexServer()->Server, other.HostPort());
    EXPECT_EQ(HalvexServer()->Script, QStringLiteral("vembaxml.php"));
    item(bar->PopUpServer, "Servervemba")->trigger();
    item(bar->PopUpServer, "Serverzweiter")->trigger();
    item(bar->PopUpScript, "Scriptneu")->trigger();
    // Forgets what the start has sent, so that the empty list below speaks for the next request
    // alone.
    server.ClearRequests();
    TVembaList list;
    GetInfoList(window->FHeader, QStringLiteral("description"), QStringLiteral("toc"), QStringLiteral("cde"), &list);
    EXPECT_TRUE(server.Requests().empty());
    // ASSERT, because LastRequest needs a request to return.
    ASSERT_EQ(other.Requests().size(), 1u);
    EXPECT_EQ(other.LastRequest().path, "/anders.php");
    EXPECT_GT(list.Count(), 0);

    // The caption doubles the ampersand for Qt, but the script must receive the plain value from
    // the ini file.
    item(bar->PopUpScript, "Scriptmit")->trigger();
    EXPECT_EQ(HalvexServer()->Script, QStringLiteral("a&b.php"));

    // The menus hang on the two test panels; the rest of the bar has the window menu.
    bar->Timer1Timer();
    // Sum of the widths of panels 0 to 4, taken after the tick above has fitted them to the
    // current texts. One pixel further is the server panel, and its width more is the script
    // panel; x = 2 lies in the first panel.
    int s4 = 0;
    for (int i = 0; i <= 4; ++i)
        s4 += bar->PanelWidth(i);
    bar->sStatusBar1MouseMove(s4 + 1);
    EXPECT_EQ(bar->CurrentPopup(), bar->PopUpServer);
    bar->sStatusBar1MouseMove(s4 + bar->PanelWidth(5) + 1);
    EXPECT_EQ(bar->CurrentPopup(), bar->PopUpScript);
    bar->sStatusBar1MouseMove(2);
    EXPECT_EQ(bar->CurrentPopup(), bar->PopupAufloesung);
    other.Stop();
}

// Both sections exist but have no keys, and the window must still start.
TEST_F(StatusBar, EmptySectionsLeaveTheMenusEmpty) {
    WriteIni("[Server]\r\n[Skripte]\r\n");
    auto window = StartWindow({"-LoadFromStarter"});
    EXPECT_TRUE(window->sStatusBar1->PopUpServer->isEmpty());
    EXPECT_TRUE(window->sStatusBar1->PopUpScript->isEmpty());
}

}  // namespace
