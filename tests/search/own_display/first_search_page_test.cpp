// The first search of a search tab in a window that the window manager maximises: the page it asks
// for fills the hotel grid as the clerk sees it, also when its timer is due before the window
// manager has shown the window.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QPushButton>
#include <QShowEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "search/search_frame.h"
#include "support/search_fixture.h"

namespace {

// A main window whose sign-on runs while it is being shown, before the window manager has put it
// on the screen, and lets the window messages run meanwhile, as the progress window does.
class SigningOnWindow : public QWidget {
public:
    std::function<void()> SignOn;

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (SignOn)
            std::exchange(SignOn, nullptr)();
    }
};

class FirstSearch : public SearchEnvironment {
protected:
    // The page size of the last hotel request (the detail request of a package search).
    QByteArray LastPageAsked() const
    {
        QByteArray tmc;
        for (const QByteArray& doc : SearchDocuments())
            if (Attribute(doc, "search", "out") == "detail" && Attribute(doc, "navigation", "thc") == "1")
                tmc = Attribute(doc, "navigation", "tmc");
        return tmc;
    }
};

TEST_F(FirstSearch, AsksForThePageTheMaximisedWindowShows)
{
    SigningOnWindow window;
    window.resize(900, 500);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new TframKVX(&window, host);
    frame->SetClock([] { return QDate(2026, 6, 1); });
    layout->addWidget(frame);
    // A sign-on that took its time: the first search is due before it ends.
    window.SignOn = [frame] {
        frame->Init();
        frame->Autostart_Suche->start(0);
        QTest::qWait(100);
    };
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !LastPageAsked().isEmpty(); }, 20000));
    const QByteArray first = LastPageAsked();

    // "Suchen" on the window as it stands.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
    ASSERT_TRUE(window.isMaximized());
    server.ClearRequests();
    QTest::mouseClick(frame->pbSuchen, Qt::LeftButton);
    const QByteArray shown = LastPageAsked();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(first, shown) << "the first search asked before the window had its size";
}

}  // namespace
