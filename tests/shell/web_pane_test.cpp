// The browser panes on the real engine against the stand-in. Runs under Xvfb.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "shell/web_pane.h"
#include "shell/web_view.h"
#include "tests/support/web_engine_env.h"
#include "standin/standin_server.h"

namespace {

TEST(WebPane, EngineOnlyForAShownPageAndARealPost)
{
    if (!UseBuiltWebEngine())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    standin::Server server;
    ASSERT_TRUE(server.Start(0));
    server.SetDefaultAnswers(true);

    QWidget window;
    window.resize(600, 400);
    auto* pane = new TWebPane(&window);
    pane->setObjectName("wbDruckcenter");
    pane->resize(600, 400);
    pane->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Nothing shown yet: no engine.
    const QUrl url(server.BaseUrl() + "print/index.php");
    const QByteArray form = "query=%3Cdruck+a%3D%221%22%2F%3E";
    pane->Post(url, form);
    pane->Navigate(QUrl("about:blank"));
    QTest::qWait(50);
    EXPECT_FALSE(WebEngineLoaded());
    EXPECT_EQ(pane->View(), nullptr);

    QSignalSpy loads(pane, &TWebPane::LoadFinished);
    pane->Post(url, form);
    EXPECT_EQ(pane->PostData(), form);
    pane->show();
    ASSERT_TRUE(loads.wait(60000));
    EXPECT_TRUE(loads.first().at(0).toBool());
    EXPECT_TRUE(WebEngineLoaded());

    std::vector<standin::RecordedRequest> posts;
    for (const auto& r : server.Requests())
        if (r.path == "/print/index.php")
            posts.push_back(r);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(posts[0].body, form);

    // A page that opens a new window gets none without a handler; with one the handler's pane
    // takes it.
    ASSERT_NE(pane->View()->NewWindow, nullptr);
    EXPECT_EQ(pane->View()->NewWindow(), nullptr);
    TWebPane other(&window);
    pane->SetNewWindowHandler([&] { return &other; });
    TWebView* target = pane->View()->NewWindow();
    EXPECT_NE(target, nullptr);
    EXPECT_EQ(target, other.View());
}

// The first page a pane shows starts the engine's view, which draws through the graphics card. The
// window it lies in keeps its native window: one rebuilt would be mapped anew by the window
// manager, no longer maximised, over the windows standing in front of it.
TEST(WebPane, FirstPageKeepsTheWindowsNativeWindow)
{
    if (!UseBuiltWebEngine())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    standin::Server server;
    ASSERT_TRUE(server.Start(0));
    server.SetDefaultAnswers(true);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* pane = new TWebPane(&window);
    layout->addWidget(pane);
    PrimeForWebViews(&window);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const WId shown = window.winId();

    QSignalSpy loads(pane, &TWebPane::LoadFinished);
    pane->Navigate(QUrl(server.BaseUrl() + "katalog/"));
    ASSERT_TRUE(loads.wait(60000));
    ASSERT_NE(pane->View(), nullptr);
    QTest::qWait(200);
    EXPECT_EQ(window.winId(), shown);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
