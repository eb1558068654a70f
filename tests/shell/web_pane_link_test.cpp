// A browser pane where the engine plugin is missing: the address stands in for the page.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "shell/web_pane.h"
#include "shell/web_view.h"

namespace {

TEST(WebPaneWithoutEngine, ShowsTheAddressAsALinkOnceTheEngineIsFoundMissing) {
    SetWebEnginePluginPath(QStringLiteral("/nonexistent/halvex_webengine.so"));
    QWidget window;
    window.resize(400, 300);
    auto* pane = new TWebPane(&window);
    pane->resize(400, 300);
    auto* link = pane->findChild<QLabel*>(QStringLiteral("lblAddress"));
    ASSERT_NE(link, nullptr);

    pane->Navigate(QUrl(QStringLiteral("https://example.invalid/seite?a=1&b=2")));
    EXPECT_TRUE(link->text().isEmpty());   // nothing built before the pane is painted
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !link->text().isEmpty(); }, 5000));
    EXPECT_TRUE(WebEngineMissing());
    EXPECT_EQ(pane->View(), nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("<a href=\"https://example.invalid/seite?a=1&amp;b=2\">"
                                           "https://example.invalid/seite?a=1&amp;b=2</a>"));

    // Known missing, a new address shows at once; an empty page clears the link.
    pane->Navigate(QUrl(QStringLiteral("https://example.invalid/zwei")));
    EXPECT_TRUE(link->text().contains(QStringLiteral("/zwei\">")));
    pane->Navigate(QUrl(QStringLiteral("about:blank")));
    EXPECT_TRUE(link->text().isEmpty());
}

}  // namespace
