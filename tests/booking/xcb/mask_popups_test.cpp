// The drop-downs of the booking mask, opened as a clerk opens them, under a real window system with
// each skin: a click on the arrow and Alt+Down open the list, Escape closes it, and the field keeps
// its focus colour.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include "booking/mask_style.h"
#include "booking/sub_mask_dialog.h"
#include "platform/text_codec.h"
#include "support/booking_fixture.h"
#include "support/booking_support.h"
#include "xcb/skinned_fixture.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/transport.h"

namespace {

QRect ArrowRect(QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
}

bool PopupOpen(QComboBox* combo) { return combo->view()->isVisible(); }

void ClosePopup(QComboBox* combo) {
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!PopupOpen(combo));
}

// The control a Tab press leaves for the box.
QWidget* TabStopBefore(QWidget* field) {
    for (QWidget* w = field->previousInFocusChain(); w != field; w = w->previousInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && !field->isAncestorOf(w))
            return w;
    return nullptr;
}

// Opens and closes the list once by the arrow and once by Tab from the control before and Alt+Down.
void OpenAndClose(QComboBox* combo) {
    QWidget* before = TabStopBefore(combo);
    ASSERT_TRUE(before);
    ASSERT_TRUE(combo->isEnabled());
    QTRY_VERIFY(combo->window()->isActiveWindow());
    QTest::mouseClick(combo, Qt::LeftButton, {}, ArrowRect(combo).center());
    QTRY_VERIFY(PopupOpen(combo));
    ClosePopup(combo);
    EXPECT_EQ(FieldColour(combo), kHighlightColour) << "the field has the focus again";

    before->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(before->hasFocus());
    EXPECT_FALSE(FieldColour(combo).isValid()) << "the window colour without the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(combo->hasFocus());
    EXPECT_EQ(FieldColour(combo), kHighlightColour);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(PopupOpen(combo));
    ClosePopup(combo);
    EXPECT_EQ(FieldColour(combo), kHighlightColour);
}

class MaskPopups : public SkinnedBookingTest {
protected:
    TframQVD* ShownFrame() {
        NewFrame();
        // Focus comes back to the box after its list only in the active window.
        [&] { ASSERT_TRUE(Activate(window.get())); }();
        return frame;
    }
};

TEST_P(MaskPopups, OperatorOnAnEmptyMask) {
    ShownFrame();
    OpenAndClose(Find<QComboBox>("cmbVA"));
}

TEST_P(MaskPopups, CallCentreStatusOfASentBooking) {
    ShownFrame();
    frame->ShowBuchung(DisplayOfBooking(host.session.FHeader, QStringLiteral("20417")));
    auto* callCentre = Find<QPushButton>("pbCallCenter");
    QTest::mouseClick(callCentre, Qt::LeftButton);
    auto* status = Find<QComboBox>("cmbCCStatus");
    QTRY_VERIFY(status->isEnabled());
    OpenAndClose(status);
}

TEST_P(MaskPopups, MealOfTheSubMask) {
    auto request = SampleRequest(QStringLiteral("TM"));
    QString answer;
    GetHalvexXML(ToWire(BuildAdminXML(*request)), 0, answer);
    TFSubMask dialog;
    dialog.BuildSubMask(answer);
    dialog.show();
    ASSERT_TRUE(Activate(&dialog));
    const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
    ASSERT_FALSE(boxes.isEmpty());
    for (QComboBox* box : boxes)
        if (box->isVisible() && box->isEnabled())
            OpenAndClose(box);
}

INSTANTIATE_TEST_SUITE_P(Skins, MaskPopups, ::testing::ValuesIn(Skins()),
                         [](const ::testing::TestParamInfo<Skin>& info) { return info.param.name.toStdString(); });

}  // namespace
