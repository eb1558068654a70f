// The search mask's fields as the clerk tabs through them, under every skin and without one: the
// field with the focus is light yellow, also a drop-down list that takes no typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QTest>

#include "search/search_frame.h"
#include "shell/skin_manager.h"
#include "shell/skins.h"
#include "support/search_fixture.h"

namespace {

class MaskFocusColour : public SearchFrameEnvironment {
protected:
    void SetUp() override
    {
        SearchEnvironment::SetUp();
        frame = ShownFrame(host, QSize(1280, 680));
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override
    {
        SkinManager().SwitchOff();
        SearchFrameEnvironment::TearDown();
    }
};

// The colour in the middle of the field's text area, as the screen shows it.
QColor FieldColour(QWidget* field)
{
    QRect area = field->rect();
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        area = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    }
    // Away from the text, which starts at the left.
    const QPoint spot(area.right() - 4, area.center().y());
    return field->grab().toImage().pixelColor(spot * field->devicePixelRatioF());
}

// Light yellow as the screen shows it: without a skin the style shades a list drawn as a button, so
// the colour is paler there than in a text field.
bool Yellowish(const QColor& c)
{
    return c.red() >= 235 && c.green() >= 220 && c.red() - c.blue() >= 40;
}

TEST_F(MaskFocusColour, TheFieldWithTheFocusIsYellowAlsoADropDownList)
{
    for (const QString& skin : EverySkinAndNone()) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(PutSkinInForce(skin));
        QTest::qWait(50);
        // From the field before it, by Tab, as the clerk goes.
        const struct {
            QWidget* before;
            QWidget* field;
        } cases[] = {{frame->dfMax, frame->cmbUnterkunft}, {frame->dfSuchBegriff, frame->cmbHotelChain},
                     {frame->dfBis, frame->dfMin}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.field->objectName().toStdString());
            QTest::mouseClick(c.before, Qt::LeftButton, {}, QPoint(4, c.before->height() / 2));
            QTest::qWait(20);
            ASSERT_TRUE(c.before->hasFocus() || c.before->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::qWait(20);
            ASSERT_TRUE(c.field->hasFocus() || c.field->isAncestorOf(QApplication::focusWidget()))
                << "the focus is on " << QApplication::focusWidget()->objectName().toStdString();
            const QColor focused = FieldColour(c.field);
            EXPECT_TRUE(Yellowish(focused)) << focused.name().toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::qWait(20);
            const QColor left = FieldColour(c.field);
            EXPECT_FALSE(Yellowish(left)) << "left: " << left.name().toStdString();
        }
    }
}

}  // namespace
