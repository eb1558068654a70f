// The date picker opened from its button in the search mask, on a display of its own with a window
// manager, which frames the window: the frame, title bar included, stands below the date field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "search/kalender_form.h"
#include "search/search_frame.h"
#include "shell/skin_manager.h"
#include "shell/skins.h"
#include "support/search_fixture.h"

namespace {

class DatePickerPlace : public SearchFrameEnvironment {
protected:
    void SetUp() override
    {
        SearchEnvironment::SetUp();
        // As the clerk has it: the window maximized, under the program's own skin.
        frame = ShownFrame(host, QSize(1280, 680));
        frame->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        QTest::qWait(300);
        SkinManager().SkinDirectory = QStringLiteral(HALVEX_BINARY_DIR "/Skins");
        ASSERT_TRUE(SkinManager().TrySetSkin(kBuiltInSkinName));
        // The mask is laid out anew under the skin.
        QTest::qWait(100);
    }
    void TearDown() override
    {
        SkinManager().SwitchOff();
        SearchFrameEnvironment::TearDown();
    }
};

TEST_F(DatePickerPlace, StandsBelowItsFieldAndLeavesItInSight)
{
    const struct {
        QLineEdit* TframKVX::*field;
        QToolButton* TframKVX::*button;
    } cases[] = {{&TframKVX::dfVon, &TframKVX::sbKalVon}, {&TframKVX::dfBis, &TframKVX::sbKalBis}};
    for (const auto& c : cases) {
        QLineEdit* field = (*frame).*c.field;
        SCOPED_TRACE(field->objectName().toStdString());
        QRect framed;
        // Looked at while it is open, then closed with Escape as the clerk does.
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 100 && !qobject_cast<TfrmKalender*>(QApplication::activeModalWidget()); ++i)
                QTest::qWait(20);
            auto* form = qobject_cast<TfrmKalender*>(QApplication::activeModalWidget());
            if (!form)
                return;
            // The window manager's frame arrives after the window, later on a loaded machine.
            const QPoint corner = field->mapToGlobal(QPoint(-2, field->height() - 2));
            QTest::qWait(300);
            for (int i = 0; i < 100 && form->frameGeometry().topLeft() != corner; ++i)
                QTest::qWait(20);
        SkinManager().SkinDirectory = QStringLiteral(HALVEX_BINARY_DIR "/Skins");
        ASSERT_TRUE(SkinManager().TrySetSkin(kBuiltInSkinName));
        // The mask is laid out anew under the skin.
        QTest::qWait(100);
            framed = form->frameGeometry();
            QTest::keyClick(form->pcKalender, Qt::Key_Escape);
        });
        QToolButton* button = (*frame).*c.button;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(framed.isValid()) << "no date picker opened";
        EXPECT_EQ(framed.topLeft(), field->mapToGlobal(QPoint(-2, field->height() - 2)));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
