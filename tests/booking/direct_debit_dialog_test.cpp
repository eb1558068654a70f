#include "booking/direct_debit_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include "booking/follow_up.h"
#include "booking/mask_style.h"
#include "platform/errors.h"
#include "ui/message_box.h"
#include "platform/text_codec.h"
#include "tests/booking/support/booking_support.h"
#include "xmlclient/transport.h"

namespace {

class DirectDebitService : public BookingService {
protected:
    // The frame's first send with act "IK" (answered with a payment block and act="B"), then the
    // request rebuilt from the refilled mask.
    void SetUp() override
    {
        BookingService::SetUp();
        request = SampleRequest(QStringLiteral("IK"));
        GetHalvexXML(ToWire(BuildAdminXML(*request)), 0, answer);
        ParseQVDResponse(answer, &response);
        request->SetOperator(QStringLiteral("<operator typ=\"\" act=\"B\" knd=\"P\" toc=\"SUN\" />"));
    }

    std::unique_ptr<TQVDRequest> request;
    QString answer;
    TQVDResponse response;
};

TReplyEdit* Edit(QWidget* dialog, const char* name)
{
    return dialog->findChild<TReplyEdit*>(QLatin1String(name));
}

}  // namespace

TEST_F(DirectDebitService, ShowsTheBlockSendsTheFieldsAndShowsTheNewAnswer)
{
    ASSERT_TRUE(response.Inkasso);
    QString before, after;
    bool fillOk = false;
    OnNextDialog([&](QWidget* w) {
        auto* d = static_cast<TfrmDirektinkasso*>(w);
        fillOk = d->windowTitle() == QLatin1String("Direktinkasso") && d->dfNme->text() == QStringLiteral("Anna Müller") &&
                 d->dfNme->isEnabled() && d->dfDpt->isEnabled() && !d->dfCur->isEnabled() && !d->dfCC[0]->isEnabled() &&
                 d->dfCC[0]->text() == QLatin1String("VI") && d->rbPt[0]->isVisibleTo(d) && d->rbPt[1]->isVisibleTo(d) &&
                 !d->rbPt[2]->isVisibleTo(d) && d->lblZW->isVisibleTo(d) && d->dfVfv->isVisibleTo(d) &&
                 d->lblVft->text() == QLatin1String("Vers.:") && d->pbDUE->isDefault();
        before = d->stMtx->text();
        QTest::keyClicks(d->dfAno, QStringLiteral("98\"76<5"));
        d->rbPt[1]->setChecked(true);
        QTest::mouseClick(d->pbDUE, Qt::LeftButton);
        after = d->stMtx->text();
        QTest::mouseClick(d->pbClose, Qt::LeftButton);
    });
    const QString result = RunDirektinkasso(*request, response, nullptr);
    EXPECT_TRUE(fillOk);
    EXPECT_EQ(before, QStringLiteral("Anzahlung 300,00 EUR fällig sofort"));
    EXPECT_EQ(after, QStringLiteral("Lastschrift vorgemerkt & bestätigt"));
    EXPECT_TRUE(result.contains(QLatin1String("vorgemerkt &amp;")));   // the last answer goes back to the frame

    const QList<QByteArray> docs = Documents();
    ASSERT_EQ(docs.size(), 2);
    const QByteArray sent = FromWire(docs[1]).toUtf8();
    EXPECT_TRUE(sent.contains("act=\"DI\""));
    EXPECT_TRUE(sent.contains("<inkasso><holder nme=\"Anna Müller\" cno=\"K1001\" pno=\"\" />"));
    EXPECT_TRUE(sent.contains("ano=\"98765\""));
    EXPECT_TRUE(sent.contains("pv1=\"\" pv2=\"X\" pv3=\"\""));
    EXPECT_TRUE(sent.contains("mtx=\"Anzahlung 300,00 EUR f&auml;llig sofort\" />"));   // as received
    EXPECT_FALSE(sent.contains("due="));
    EXPECT_FALSE(sent.contains("<mask"));
    EXPECT_EQ(request->Mst, response.Operator->GetValue(QStringLiteral("mst")));
    EXPECT_FALSE(request->Inkasso);   // the block belongs to the dialog's copy
}

TEST_F(DirectDebitService, FailedSendKeepsTheAnswerAndTheEntries)
{
    bool kept = false;
    OnNextDialog([&](QWidget* w) {
        auto* d = static_cast<TfrmDirektinkasso*>(w);
        QTest::keyClicks(d->dfBnm, QStringLiteral("Haspa"));
        server.Queue(standin::Reply::ServiceError("301", "Konto unbekannt"));
        QTest::mouseClick(d->pbDUE, Qt::LeftButton);
        kept = d->isVisible() && d->dfBnm->text() == QLatin1String("Haspa") && d->Response() == &response;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(RunDirektinkasso(*request, response, nullptr), answer);
    EXPECT_TRUE(kept);
    EXPECT_EQ(MessageBox::ShownBoxes().size(), 1);
}

TEST_F(DirectDebitService, KeysOfTheFields)
{
    OnNextDialog([](QWidget* w) {
        auto* d = static_cast<TfrmDirektinkasso*>(w);
        d->dfVmt->setFocus();
        QTest::keyClicks(d->dfVmt, QStringLiteral("1a2"));
        EXPECT_EQ(d->dfVmt->text(), QStringLiteral("12"));
        EXPECT_EQ(QApplication::focusWidget(), d->dfVyr);   // two digits move on
        QTest::keyClick(d->dfVyr, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), d->dfBcd);
        d->dfAik->setFocus();
        QTest::keyClicks(d->dfAik, QStringLiteral("xj"));
        EXPECT_EQ(d->dfAik->text(), QStringLiteral("J"));
        QTest::keyClick(d->dfAik, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), d->dfPno);   // the previous field in tab order
        QTest::keyClick(d->dfPno, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), d->dfAik);
        QTest::keyClick(d->dfAik, Qt::Key_Right);           // caret at the end: next field
        EXPECT_EQ(QApplication::focusWidget(), d->dfBcd);
        EXPECT_EQ(FieldColour(d->dfBcd), kHighlightColour);
        EXPECT_FALSE(FieldColour(d->dfAik).isValid());
        d->reject();
    });
    RunDirektinkasso(*request, response, nullptr);
}

TEST(DirectDebitDialog, NoRequestIsRefused)
{
    EXPECT_THROW(ShowDirectDebit(nullptr, nullptr, nullptr), PlatformError);
}
