// The main window keeps the paging form: created hidden at start-up, closed when the main window
// moves, released at shut-down.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMoveEvent>
#include <QPointer>

#include "shell/main_window.h"
#include "support/shell_fixture.h"

namespace {

class PagingFormHost : public ShellEnvironment {};

TEST_F(PagingFormHost, CreatedHiddenClosedOnMoveReleasedAtTheEnd) {
    TFrameFactory factory = FrameFactory();
    QPointer<QWidget> created;
    factory.NewPagingForm = [&created](QWidget* owner) {
        auto* form = new QWidget(owner, Qt::Tool);
        created = form;
        return form;
    };
    SetFrameFactory(factory);
    auto window = StartWindow({"-LoadFromStarter"});
    ASSERT_TRUE(created);
    EXPECT_EQ(window->frmQVDPaging, created.data());
    EXPECT_EQ(created->parentWidget(), window.get());
    EXPECT_FALSE(created->isVisible());

    created->show();
    QMoveEvent move(QPoint(40, 40), QPoint(0, 0));
    QApplication::sendEvent(window.get(), &move);
    EXPECT_FALSE(created->isVisible()) << "closed when the main window moves";
    EXPECT_TRUE(created) << "closing does not release it";

    window.reset();
    EXPECT_FALSE(created) << "released with the main window";
}

}  // namespace
