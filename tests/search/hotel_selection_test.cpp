// Selecting hotels of the search frame against the stand-in: trips fetched once per hotel, the
// date grid, and the information page loaded by the real browser engine. Runs under Xvfb.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEngineView>

#include "platform/ini_file.h"
#include "search/hotel_selection.h"
#include "search/search_frame.h"
#include "shell/web_browser.h"
#include "shell/web_pane.h"
#include "shell/web_view.h"
#include "tests/support/web_engine_env.h"
#include "standin/standin_server.h"
#include "tests/support/control.h"
#include "tests/support/fake_host.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/hotel_ratings.h"
#include "xmlclient/info_requests.h"

namespace {

int TripRequests(const standin::Server& server)
{
    int n = 0;
    for (const auto& r : server.Requests())
        if (r.XmlDocument().contains("thc=\"20\""))
            ++n;
    return n;
}

class HotelSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!UseBuiltWebEngine())
            GTEST_SKIP() << "needs a display (xvfb-run)";
        ASSERT_TRUE(server.Start(0));
        server.SetDefaultAnswers(true);
        SetProgramFilePathForTests(dir.filePath("halvex.exe"));
        IniFile(ProgramIniPath()).WriteString("Hotelinfo", "Host", server.HostPort());
        TestMode = true;
        UserCfg = "kvx";
        UserID = "4711";
        SetHalvexServer(std::make_unique<THalvexServer>());
        HalvexServer()->SetServer(server.HostPort());
        HalvexServer()->SetScript("vembaxml.php");
            host.session.FHeader.Usr = "anna";
        frame = new TframKVX(&host.window, host);
        host.window.resize(1200, 800);
        frame->resize(1200, 800);
        host.window.show();
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    }
    void TearDown() override
    {
        delete frame;
        server.Stop();
        ResetHalvexServer();
        ResetHotelbewertungen();
        TestMode = false;
        UserCfg.clear();
        UserID.clear();
        SetProgramFilePathForTests({});
    }

    QTemporaryDir dir;
    standin::Server server;
    FakeHost host;
    TframKVX* frame = nullptr;
};

TEST_F(HotelSelection, TripsOnceDateGridAndInformationPage)
{
    auto* pane = Control<TWebPane>(frame, "wbInfo");
    QSignalSpy loads(pane, &TWebPane::LoadFinished);
    frame->pbSuchenClick();

    auto* hotels = frame->framKVXPauschal->grdMain;
    auto* dates = frame->framKVXPauschal->grdDetails;
    ASSERT_GE(hotels->RowCount(), 3);
    EXPECT_EQ(hotels->Row(), 1);
    EXPECT_EQ(TripRequests(server), 1);
    ASSERT_GE(dates->RowCount(), 2);
    EXPECT_EQ(dates->Row(), 1);
    EXPECT_TRUE(dates->Cells(1, 1).contains(" - ")) << dates->Cells(1, 1).toStdString();
    EXPECT_NE(dates->Object<TVembaTrip>(0, 1), nullptr);

    TVembaList* first = hotels->HotelAt(1);
    ASSERT_NE(first, nullptr);
    const QUrlQuery query(pane->Url());
    EXPECT_EQ(pane->Url().host() + ':' + QString::number(pane->Url().port()), server.HostPort());
    EXPECT_EQ(query.queryItemValue("htc"), first->GetValue("htc"));
    EXPECT_EQ(query.queryItemValue("uid"), QStringLiteral("4711"));

    // The page comes from the stand-in through the engine.
    ASSERT_TRUE(loads.count() > 0 || loads.wait(60000));
    EXPECT_TRUE(loads.first().at(0).toBool());
    EXPECT_TRUE(WebEngineLoaded());
    ASSERT_NE(pane->View(), nullptr);
    bool fetched = false;
    for (const auto& r : server.Requests())
        fetched = fetched || (r.method == "GET" && r.path == "/service/hotelzandrik" &&
                              r.target.contains("htc=" + first->GetValue("htc").toUtf8()));
    EXPECT_TRUE(fetched);

    // Another hotel asks once more; going back to the first one asks nothing.
    hotels->SetRow(2);
    EXPECT_EQ(TripRequests(server), 2);
    EXPECT_EQ(QUrlQuery(pane->Url()).queryItemValue("htc"), hotels->HotelAt(2)->GetValue("htc"));
    hotels->SetRow(1);
    EXPECT_EQ(TripRequests(server), 2);
    EXPECT_EQ(dates->Object<TVembaTrip>(0, 1), first->SubItems->ItemAs<TVembaTrip>(0));
    EXPECT_FALSE(SelectionBusy);

    // A new page shows the dates and the page of the hotel it selects, not those of the page left.
    for (QPushButton* button : {frame->framKVXPauschal->panNavigation->pbForward,
                                frame->framKVXPauschal->panNavigation->pbFirst}) {
        SCOPED_TRACE(button->text().toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
        TVembaList* shown = hotels->HotelAt(1);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(hotels->Row(), 1);
        ASSERT_NE(shown->SubItems, nullptr);
        EXPECT_EQ(dates->Object<TVembaTrip>(0, 1), shown->SubItems->ItemAs<TVembaTrip>(0));
        EXPECT_EQ(QUrlQuery(pane->Url()).queryItemValue("htc"), shown->GetValue("htc"));
    }
}

TEST_F(HotelSelection, NewWindowsOfTheInformationPageOpenInPopups)
{
    auto* pane = Control<TWebPane>(frame, "wbInfo");
    QSignalSpy loads(pane, &TWebPane::LoadFinished);
    frame->pbSuchenClick();
    ASSERT_TRUE(loads.count() > 0 || loads.wait(60000));
    auto* view = qobject_cast<QWebEngineView*>(pane->View()->Widget());
    ASSERT_NE(view, nullptr);
    const auto popups = [&] { return frame->findChildren<THalvexWebBrowser*>().size(); };

    // A page script opens two windows of the media host and tries a local file.
    view->page()->runJavaScript("window.open('/service/hotelzandrik/bilder?htc=1'); "
                                "window.open('/service/hotelzandrik/bilder?htc=2'); "
                                "window.open('file:///etc/hostname');");
    QElapsedTimer clock;
    clock.start();
    while (popups() < 2 && clock.elapsed() < 30000)
        QTest::qWait(50);
    QTest::qWait(500);
    ASSERT_EQ(popups(), 2);
    for (THalvexWebBrowser* popup : frame->findChildren<THalvexWebBrowser*>()) {
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->windowTitle(), "HalvexPelora - Desktop Edition");
    }
    clock.restart();
    int fetched = 0;
    while (fetched < 2 && clock.elapsed() < 30000) {
        QTest::qWait(50);
        fetched = 0;
        for (const auto& r : server.Requests())
            fetched += r.path == "/service/hotelzandrik/bilder" ? 1 : 0;
    }
    EXPECT_EQ(fetched, 2);
}

}  // namespace
