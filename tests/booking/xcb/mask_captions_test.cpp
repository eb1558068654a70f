// Texts of the booking windows against the rectangles they are drawn in, under each skin: the mask's
// small buttons, the history window's captions, the bookings list's status entries and captions and
// the currency of the direct-debit dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTest>
#include <QVBoxLayout>

#include "booking/bookings_list_frame.h"
#include "booking/callcenter_history_form.h"
#include "booking/direct_debit_dialog.h"
#include "platform/text_codec.h"
#include "support/booking_fixture.h"
#include "support/booking_support.h"
#include "xcb/skinned_fixture.h"
#include "xmlclient/transport.h"

namespace {

// The room a push button leaves its text.
int ButtonTextRoom(QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// The room a line edit leaves its text (its own text margins taken off).
int EditTextRoom(QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

// The font a header section is drawn in: the skins make it bold.
QFont SectionFont(const QHeaderView* header) {
    QFont font = header->font();
    if (qApp->styleSheet().contains(QLatin1String("font-weight: bold")))
        font.setBold(true);
    return font;
}

int HeaderLabelRoom(QHeaderView* header, int section) {
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = section;
    option.rect = QRect(0, 0, header->sectionSize(section), header->height());
    option.text = header->model()->headerData(section, header->orientation()).toString();
    return header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
}

class MaskCaptions : public SkinnedBookingTest {};

TEST_P(MaskCaptions, SmallButtonsOfTheMaskShowTheirLetters) {
    NewFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const char* name : {"pbStatus", "btnCallcenterHistorie", "btnCCRemark", "pbSearchAdress"}) {
        auto* button = Find<QPushButton>(name);
        ASSERT_TRUE(button) << name;
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), ButtonTextRoom(button))
            << name << " is " << button->width() << " px wide";
    }
}

TEST_P(MaskCaptions, HistoryCaptionsFit) {
    NewFrame();
    TfrmCallcenterHistorie history(window.get(), host);
    history.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    QHeaderView* header = history.grdDetails->horizontalHeader();
    const QFontMetrics metrics(SectionFont(header));
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString caption = header->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_LE(metrics.horizontalAdvance(caption), HeaderLabelRoom(header, c)) << caption.toStdString();
    }
}

TEST_P(MaskCaptions, BookingsListShowsItsStatusEntriesAndCaptions) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* list = new TframBuchungen(window.get(), host);
    layout->addWidget(list);
    window->resize(1200, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    list->Init();
    // Every entry of the three lists, chosen with the arrow key as a user goes through them.
    for (QComboBox* box : {list->cmbTyp, list->cmbFelder, list->cmbSort}) {
        ASSERT_GT(box->count(), 1);
        // A box grows with its entries once the layout has run, which a loaded display can delay.
        for (int wait = 0; wait < 40 && box->width() < box->sizeHint().width(); ++wait)
            QTest::qWait(25);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Home);
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.subControls = QStyle::SC_All;
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i) {
            ASSERT_EQ(box->currentIndex(), i) << box->objectName().toStdString();
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->currentText()), field.width())
                << box->objectName().toStdString() << ": " << box->currentText().toStdString();
            QTest::keyClick(box, Qt::Key_Down);
        }
    }
    QHeaderView* header = list->grdBuchungen->horizontalHeader();
    const QFontMetrics metrics(SectionFont(header));
    for (int c = 0; c + 1 < header->count(); ++c) {   // the last one stretches
        const QString caption = header->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_LE(metrics.horizontalAdvance(caption), HeaderLabelRoom(header, c)) << caption.toStdString();
    }
}

TEST_P(MaskCaptions, CurrencyOfTheDirectDebitDialogFits) {
    auto request = SampleRequest(QStringLiteral("IK"));
    QString answer;
    GetHalvexXML(ToWire(BuildAdminXML(*request)), 0, answer);
    TQVDResponse response;
    ParseQVDResponse(answer, &response);
    TfrmDirektinkasso dialog(nullptr, *request, &response);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* currency = dialog.dfCur;
    currency->setText(QStringLiteral("EUR"));
    EXPECT_LE(currency->fontMetrics().horizontalAdvance(currency->text()), EditTextRoom(currency))
        << currency->width() << " px wide";
}

INSTANTIATE_TEST_SUITE_P(Skins, MaskCaptions, ::testing::ValuesIn(Skins()),
                         [](const ::testing::TestParamInfo<Skin>& info) { return info.param.name.toStdString(); });

}  // namespace
