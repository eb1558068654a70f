/*
 * Drives each payment form by itself: a small answer is parsed, the form is filled from it, keys
 * and clicks are simulated, and the widgets and the request are compared. The buttons do not
 * return the reply; they write the payment mask and the action code into the request given to the
 * form. The mask edit field used for typed input is tested first, because its rules explain the
 * capitals seen in later replies.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "booking/customer_search_form.h"
#include "booking/mask_widgets.h"
#include "booking/payment_holder_form.h"
#include "booking/payment_overview_form.h"
#include "booking/payment_transactions_form.h"
#include "tests/booking/support/booking_support.h"

namespace {

TQVDResponse Parse(const QString& body)
{
    TQVDResponse r;
    ParseQVDResponse(QStringLiteral("<QvdXmlResponse>\r\n") + body + QStringLiteral("</QvdXmlResponse>\r\n"), &r);
    return r;
}

// The sbv value announces a further page, the birth field is longer than a date needs, and the
// first row arrives marked with a lower-case x.
const QString kCustomerList = QStringLiteral(
    "<mask>\r\n<AmbraPaymentCustomerList sbv=\"3\" >\r\n<result txt=\"Suche\" />\r\n"
    "<customer csn=\"K1\" sur=\"Alt\" geb=\"1203198000\" />\r\n"
    "<customerdesc sel=\"x\" csn=\"K1\" cst=\"Eins\" />\r\n<customerdesc sel=\"\" csn=\"K2\" cst=\"Zwei\" />\r\n"
    "</AmbraPaymentCustomerList>\r\n</mask>\r\n");

}  // namespace

// The rules act on keystrokes, not on text set by the program, so received values are never cut or
// altered on display.
TEST(MaskEdit, RulesApplyToWhatIsTyped)
{
    TReplyEdit e;
    e.SetUpperCase(true);
    e.SetTypedLimit(4);
    // Of these five keys three remain: a and b become capitals, & passes, and the quote and the
    // angle bracket are refused.
    QTest::keyClicks(&e, QStringLiteral("a\"<&b"));
    EXPECT_EQ(e.text(), QStringLiteral("A&B"));   // quote and "<" refused, "&" allowed
    // With three characters in the field and a limit of four, c still fits and d is refused.
    QTest::keyClicks(&e, QStringLiteral("cd"));
    EXPECT_EQ(e.text(), QStringLiteral("A&BC"));
    e.setText(QStringLiteral("lower \"text\" longer"));   // set by the program: kept whole
    EXPECT_EQ(e.text(), QStringLiteral("lower \"text\" longer"));
    // The text now has 19 characters, far above the limit of 4. Typing more is refused, but
    // deleting must still work.
    QTest::keyClick(&e, Qt::Key_End);
    QTest::keyClicks(&e, QStringLiteral("x"));
    EXPECT_EQ(e.text(), QStringLiteral("lower \"text\" longer"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.text(), QStringLiteral("lower \"text\" longe"));
}

TEST(CustomerSearchForm, ListPagingAndReply)
{
    const TQVDResponse r = Parse(kCustomerList);
    auto request = SampleRequest(QStringLiteral("KS"));
    TfrmKCMaske form;
    form.Fill(r, *request);
    EXPECT_EQ(form.stTxt->text(), QStringLiteral("Suche"));
    EXPECT_EQ(form.Customer.value("geb")->text(), QStringLiteral("1203198000"));   // a longer value is kept
    // The received lower-case mark is displayed as a capital.
    EXPECT_EQ(form.dfsel[0]->text(), QStringLiteral("X"));
    EXPECT_TRUE(form.dfcst[1]->isVisibleTo(&form));
    EXPECT_FALSE(form.dfcst[2]->isVisibleTo(&form));
    // The answer carries sbv but no sba, so paging is offered forward and not back.
    EXPECT_TRUE(form.btnVor->isVisibleTo(&form));
    EXPECT_FALSE(form.btnzurueck->isVisibleTo(&form));

    // Emptying the mark does not withdraw it: the reply still carries the received lower-case x
    // for K1, while the mark typed for K2 goes out as a capital.
    form.dfsel[0]->clear();
    QTest::keyClicks(form.dfsel[1], QStringLiteral("x"));
    QTest::mouseClick(form.btnVor, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);   // the page request goes out at once
    // Paging forward puts the received sbv of 3 into sba as well, which tells a page request from
    // other replies.
    EXPECT_TRUE(request->PaymentMask.startsWith(QStringLiteral("\r\n<mask>\r\n<AmbraPaymentCustomerList sba=\"3\"  sbv=\"3\" >")));
    EXPECT_TRUE(request->PaymentMask.contains(QStringLiteral("<customerdesc sel=\"x\" csn=\"K1\"")));
    EXPECT_TRUE(request->PaymentMask.contains(QStringLiteral("<customerdesc sel=\"X\" csn=\"K2\"")));

    // The same form is clicked again, so sba must vanish from the new reply and not linger from
    // the page request.
    QTest::mouseClick(form.btnMenue, Qt::LeftButton);
    EXPECT_FALSE(request->PaymentMask.contains(QLatin1String("sba=")));
    EXPECT_TRUE(request->Operator.contains(QLatin1String("act=\"KU\"")));
    // Closing empties the mask, which the dispatcher takes as the end of the chain.
    QTest::mouseClick(form.btnSchliessen, Qt::LeftButton);
    EXPECT_TRUE(request->PaymentMask.isEmpty());
}

// Fills the form unseen, as the dispatcher does to find foreign holders. The account belongs to H1
// and the card to the customer K1, so one holder is collected.
TEST(TransactionsForm, FilledWithoutShowingCollectsTheHolders)
{
    const TQVDResponse r = Parse(QStringLiteral(
        "<mask>\r\n<AmbraPaymentMoney pag=\"J\" prc=\"V1\" >\r\n<customer csn=\"K1\" sur=\"Kunde\" />\r\n<accounts itc=\"1\" >\r\n"
        "<account id=\"1\" cac=\"\" ano=\"1\" bcd=\"2\" bnm=\"B\" bct=\"O\" >\r\n<holder aer=\"0\" csn=\"H1\" sur=\"Fremd\" />\r\n"
        "</account>\r\n</accounts>\r\n<cccards itc=\"1\" >\r\n<cccard id=\"1\" cac=\"\" ccv=\"VI\" cnb=\"4111\" vnt=\"1\" vyr=\"30\" >\r\n"
        "<holder aer=\"1\" csn=\"K1\" />\r\n</cccard>\r\n</cccards>\r\n</AmbraPaymentMoney>\r\n</mask>\r\n"));
    auto request = SampleRequest(QStringLiteral("KX"));
    TfrmKXMaske form;
    form.FillMask(r, *request, false);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(form.Holders().size(), 1u);
    EXPECT_FALSE(form.btnInhaber->isEnabled());   // the customer's card came last
    // The account shows the number of its foreign holder, counted from one.
    EXPECT_EQ(form.Accounts[0].inh->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.Accounts[0].inh->isReadOnly());
    EXPECT_EQ(form.Accounts[0].ccv->text(), QStringLiteral("L"));
    EXPECT_TRUE(form.Cards[0].cnb[0]->isReadOnly());
    EXPECT_FALSE(form.Cards[0].cac->isReadOnly());
    // Month 1 and year 30 are joined as 0130 with the month padded to two digits. The reply below
    // splits them again into vnt="01" and vyr="30".
    EXPECT_EQ(form.Cards[0].vnt->text(), QStringLiteral("0130"));

    QTest::keyClicks(form.Cards[0].cac, QStringLiteral("x"));
    QTest::mouseClick(form.btnUebersicht, Qt::LeftButton);
    EXPECT_TRUE(request->Operator.contains(QLatin1String("act=\"KE\"")));
    // The typed mark goes out as a capital, and the card is returned without the holder element it
    // came with.
    EXPECT_TRUE(request->PaymentMask.contains(
        QStringLiteral("<cccards itc=\"1\" >\r\n<cccard id=\"1\" cac=\"X\" ccv=\"VI\" cnb=\"4111\" vnt=\"01\" vyr=\"30\">\r\n</cccard>")));
    EXPECT_TRUE(request->PaymentMask.contains(QStringLiteral("</account>")));
}

TEST(HolderForm, ButtonsChooseTheReply)
{
    const QString body = QStringLiteral(
        "<mask>\r\n<AmbraPaymentMoney prc=\"V1\" >\r\n<customer csn=\"K1\" csp=\"Y\" />\r\n<accounts itc=\"1\" >\r\n"
        "<account id=\"1\" ano=\"1\" >\r\n<holder aer=\"0\" csn=\"H1\" sur=\"Eins\" />\r\n</account>\r\n</accounts>\r\n"
        "</AmbraPaymentMoney>\r\n</mask>\r\n");
    const TQVDResponse r = Parse(body);
    // The hidden transactions form supplies the holder list, the same way the dispatcher obtains
    // it.
    TfrmKXMaske collector;
    auto request = SampleRequest(QStringLiteral("KI"));
    collector.FillMask(r, *request, false);

    struct Case {
        const char* button;
        const char* act;
        std::function<bool(const QString&)> reply;
    };
    // Sending returns the money mask, choosing a holder returns that holder as owner, and both ask
    // for KX. The menu button changes just the action and leaves the mask untouched; closing
    // empties the mask and leaves the action as it was.
    const Case cases[] = {
        {"btnSenden", "KX", [](const QString& m) { return m.startsWith(QLatin1String("\r\n<mask>\r\n<AmbraPaymentMoney prc")); }},
        {"btnInhaber1", "KX", [](const QString& m) { return m.contains(QLatin1String("<customer aer=\"owner\" csn=\"H1\"")); }},
        {"btnMenue", "KU", [](const QString& m) { return m == QLatin1String("before"); }},
        {"btnSchliessen", "KI", [](const QString& m) { return m.isEmpty(); }},
    };
    for (const Case& c : cases) {
        // The request is shared by all rounds and the buttons change it, so both values are reset
        // first. The text "before" makes an untouched mask recognisable.
        request->SetPaymentMask(QStringLiteral("before"));
        SetActionCode(*request, QStringLiteral("KI"));
        TfrmKIMaske form(*request);
        form.Fill(r, collector.Holders());
        // One collected holder enables the first button and leaves the second off.
        EXPECT_TRUE(form.btnInhaber1->isEnabled());
        EXPECT_FALSE(form.btnInhaber2->isEnabled());
        EXPECT_FALSE(form.HolderFields[0].value("sur")->isEnabled());
        EXPECT_EQ(form.HolderFields[0].value("sur")->text(), QStringLiteral("Eins"));
        QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
        EXPECT_EQ(ActionCode(*request), QLatin1String(c.act)) << c.button;
        EXPECT_TRUE(c.reply(request->PaymentMask)) << c.button;
    }
}

// The answer has no amount, so that label keeps the text it was designed with, while prc is
// present and replaces it. One history entry shows one row.
TEST(OverviewForm, LabelsKeepTheirDesignTextsWithoutDetails)
{
    const TQVDResponse r = Parse(QStringLiteral("<mask>\r\n<AmbraPaymentDetail prc=\"V1\" >\r\n"
                                                "<history dat=\"1\" ptp=\"L\" />\r\n</AmbraPaymentDetail>\r\n</mask>\r\n"));
    auto request = SampleRequest(QStringLiteral("KE"));
    TfrmKEMaske form(*request);
    form.Fill(r);
    EXPECT_EQ(form.dfamo->text(), QStringLiteral("amo"));
    EXPECT_EQ(form.dfprc->text(), QStringLiteral("V1"));
    EXPECT_TRUE(form.History[0].dat->isVisibleTo(&form));
    EXPECT_FALSE(form.History[1].dat->isVisibleTo(&form));
    QTest::mouseClick(form.btnKX, Qt::LeftButton);
    // Moving on to the transactions needs no data, so the reply is an empty mask element and the
    // request lies in the action code.
    EXPECT_EQ(request->PaymentMask, QStringLiteral("<mask>\r\n</mask>"));
    EXPECT_EQ(ActionCode(*request), QStringLiteral("KX"));
}

// Leaving by Escape writes nothing, so both mask and action must stay. This differs from the close
// buttons of the search and holder forms, which empty the mask.
TEST(OverviewForm, TheCloseBoxLeavesTheReplyAsItWas)
{
    const TQVDResponse r = Parse(QStringLiteral("<mask>\r\n<AmbraPaymentDetail prc=\"V1\" >\r\n</AmbraPaymentDetail>\r\n</mask>\r\n"));
    auto request = SampleRequest(QStringLiteral("KE"));
    request->SetPaymentMask(QStringLiteral("previous"));
    TfrmKEMaske form(*request);
    form.Fill(r);
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);   // the same as the close box
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(request->PaymentMask, QStringLiteral("previous"));
    EXPECT_EQ(ActionCode(*request), QStringLiteral("KE"));
}
