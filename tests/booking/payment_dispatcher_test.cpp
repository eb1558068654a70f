/*
 * Exercises the loop that picks a form for each payment answer, sends what the form left in the
 * request and treats the reply as the next answer. The first tests replace the forms and the
 * transport by scripted ones, so the order of forms, the bodies sent and the state after a failure
 * can be compared exactly. The later tests run the real dialogs against a test service, with
 * handlers that click through them. In both, the request object carries the reply from form to
 * transport, and an empty payment mask in it ends the chain.
 */
#include "booking/payment_dispatcher.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "booking/follow_up.h"
#include "booking/payment_reply.h"
#include "platform/text_codec.h"
#include "tests/booking/support/booking_support.h"
#include "xmlclient/payment_mask_reader.h"
#include "xmlclient/transport.h"

namespace {

// The action code is filled in before the block is appended, so percent signs inside a block are
// not taken for placeholders.
QString Answer(const QString& act, const QString& block)
{
    return QStringLiteral("<QvdXmlResponse>\r\n<operator act=\"%1\" mst=\"M\" />\r\n").arg(act) + block +
           QStringLiteral("</QvdXmlResponse>\r\n");
}

// These blocks differ in the element inside the mask, and that element decides which form opens.
const QString kMenu = QStringLiteral("<mask>\r\n<MaskAmbraPaymentMenu >\r\n</MaskAmbraPaymentMenu>\r\n</mask>\r\n");
const QString kCustomers = QStringLiteral("<mask>\r\n<AmbraPaymentCustomerList >\r\n</AmbraPaymentCustomerList>\r\n</mask>\r\n");
const QString kDetail = QStringLiteral("<mask>\r\n<AmbraPaymentDetail prc=\"1\" >\r\n</AmbraPaymentDetail>\r\n</mask>\r\n");
// The customer is K1 throughout, so a holder csn of K1 means the customer's own account and
// another value a foreign holder. Text passed as customerExtra needs a trailing blank, because the
// tag closes right behind it.
QString Money(const QString& customerExtra, const char* holderCsn)
{
    return QStringLiteral("<mask>\r\n<AmbraPaymentMoney prc=\"1\" >\r\n<customer csn=\"K1\" %1/>\r\n<accounts itc=\"1\" >\r\n"
                          "<account id=\"1\" ano=\"1\" >\r\n<holder csn=\"%2\" sur=\"Jan\" />\r\n</account>\r\n</accounts>\r\n"
                          "</AmbraPaymentMoney>\r\n</mask>\r\n")
        .arg(customerExtra, QLatin1String(holderCsn));
}

// Forms that record what was opened and answer as told.
class ScriptedForms : public TPaymentForms {
public:
    QStringList opened;
    // By default a form leaves an empty mask element. That still counts as a reply and is sent,
    // unlike an empty string, which stops the chain.
    std::function<void(const QString& form, TQVDRequest&)> answer = [](const QString&, TQVDRequest& r) {
        r.SetPaymentMask(kEmptyPaymentMask);
    };

    void Overview(const TQVDResponse&, TQVDRequest& r) override { Open(QStringLiteral("KE"), r); }
    void CustomerSearch(const TQVDResponse&, TQVDRequest& r) override { Open(QStringLiteral("KC"), r); }
    void Menu(TQVDRequest& r) override { Open(QStringLiteral("KU"), r); }
    // Stands in for the real form's collecting of foreign holders, looking at the first account
    // alone. The pointers refer into the response, which must outlive the returned list.
    std::vector<const TVembaList*> Transactions(const TQVDResponse& response, TQVDRequest& r, bool show) override
    {
        Open(show ? QStringLiteral("KX") : QStringLiteral("KX hidden"), r);
        std::vector<const TVembaList*> holders;
        // A response may lack the mask or the account, and an account may lack a holder; each is
        // checked before use.
        if (const TQVDRespAmbraMaskAccount* a = response.AmbraMask ? response.AmbraMask->AccountAt(0) : nullptr)
            if (a->Holder && a->Holder->GetValue(QStringLiteral("csn")) != QLatin1String("K1"))
                holders.push_back(a->Holder.get());
        return holders;
    }
    void Holders(const TQVDResponse&, const std::vector<const TVembaList*>& holders, TQVDRequest& r) override
    {
        // front() needs at least one holder, so the dispatcher must not open this form with an
        // empty list.
        Open(QStringLiteral("KI %1").arg(holders.front()->GetValue(QStringLiteral("sur"))), r);
    }

private:
    void Open(const QString& form, TQVDRequest& r)
    {
        // The form is noted before the scripted answer runs, so it is on record even if that
        // answer throws.
        opened << form;
        answer(form, r);
    }
};

// A transport that answers from a list and keeps what was sent.
struct ScriptedSend {
    QStringList answers;
    QList<QByteArray> sent;
    TPaymentSend Function()
    {
        // The returned function captures this object, so the ScriptedSend must live as long as the
        // function is in use.
        return [this](const QByteArray& body) {
            // The body is stored before the check for answers, so a send that fails is recorded
            // too.
            sent << body;
            if (answers.isEmpty())
                throw EHalvexXml(QStringLiteral("<error ern=\"1\" />"));
            return answers.takeFirst();
        };
    }
};

}  // namespace

// Three forms mean three sends: the menu leads to the customer list, that to the transactions, and
// the last answer has no mask, so it is returned as it came.
TEST(PaymentDispatcher, OpensTheFormEachAnswerAsksForUntilNoneIsLeft)
{
    auto request = SampleRequest(QStringLiteral("KU"));
    ScriptedForms forms;
    // Each form leaves its own code in the mask, which lets the sent bodies show whose reply they
    // carry.
    forms.answer = [](const QString& form, TQVDRequest& r) {
        r.SetPaymentMask(QStringLiteral("<mask>%1</mask>").arg(form));
        if (form == QLatin1String("KU"))
            SetActionCode(r, QStringLiteral("KS"));
    };
    ScriptedSend send;
    const QString final = Answer(QStringLiteral("KX"), QStringLiteral("<result txt=\"fertig\" />\r\n"));
    send.answers = {Answer(QStringLiteral("KS"), kCustomers), Answer(QStringLiteral("KX"), Money({}, "K1")), final};
    EXPECT_EQ(HandlePaymentMask(*request, Answer(QStringLiteral("KU"), kMenu), forms, send.Function()), final);
    EXPECT_EQ(forms.opened, (QStringList{"KU", "KC", "KX"}));
    ASSERT_EQ(send.sent.size(), 3);
    // What each send carries is exactly what the last form left in the request.
    EXPECT_TRUE(FromWire(send.sent[0]).contains(QLatin1String("act%3D%22KS%22")));
    EXPECT_TRUE(FromWire(send.sent[0]).contains(QLatin1String("%3Cmask%3EKU%3C%2Fmask%3E")));
    EXPECT_TRUE(FromWire(send.sent[2]).contains(QLatin1String("%3Cmask%3EKX%3C%2Fmask%3E")));
}

// Covers the choice of form, including answers that open none. In the first case detail and money
// blocks are both present and the overview wins.
TEST(PaymentDispatcher, ChoosesByAnswerAndEndsWhereThePartsSay)
{
    struct Case {
        const char* name;
        QString answer;
        QStringList opened;
        int sends;
    };
    // With act KI and csp="Y" the transactions form is filled unseen to collect the holders. The
    // holder form follows just when a foreign one turns up; otherwise nothing is sent, although
    // the hidden form left a mask in the request.
    const Case cases[] = {
        {"overview before transactions", Answer("KE", kDetail + Money({}, "K1")), {"KE"}, 1},
        {"process list: nothing", Answer("KE", "<MaskAmbraPaymentProcessList >\r\n"), {}, 0},
        {"no payment element", Answer("KE", "<mask typ=\"x\">\r\n"), {}, 0},
        {"holder-only without foreign holder", Answer("KI", Money("csp=\"Y\" ", "K1")), {"KX hidden"}, 0},
        {"holder-only with a foreign holder", Answer("KI", Money("csp=\"Y\" ", "H1")), {"KX hidden", "KI Jan"}, 1},
    };
    for (const Case& c : cases) {
        auto request = SampleRequest(QStringLiteral("KE"));
        ScriptedForms forms;
        ScriptedSend send;
        send.answers = {Answer(QStringLiteral("KE"), QString())};
        const QString result = HandlePaymentMask(*request, c.answer, forms, send.Function());
        EXPECT_EQ(forms.opened, c.opened) << c.name;
        EXPECT_EQ(send.sent.size(), c.sends) << c.name;
        // Where nothing was sent, the caller gets its own answer back unchanged; after a send it
        // gets the reply.
        EXPECT_EQ(result, c.sends ? Answer(QStringLiteral("KE"), QString()) : c.answer) << c.name;
    }
}

// A form that leaves no payment mask has nothing to send, so the answer that opened it is the
// final one.
TEST(PaymentDispatcher, AFormWithoutReplyEndsTheChain)
{
    auto request = SampleRequest(QStringLiteral("KE"));
    ScriptedForms forms;
    forms.answer = [](const QString&, TQVDRequest& r) { r.SetPaymentMask(QString()); };
    ScriptedSend send;
    const QString answer = Answer(QStringLiteral("KE"), kDetail);
    EXPECT_EQ(HandlePaymentMask(*request, answer, forms, send.Function()), answer);
    EXPECT_TRUE(send.sent.isEmpty());
}

// The first send succeeds and the second finds the list used up and throws. By then the forms have
// set KE and KX, yet the mask must be empty and the action back at the KU the request began with,
// so that the caller can use it again.
TEST(PaymentDispatcher, AnExceptionLeavesTheRequestClean)
{
    auto request = SampleRequest(QStringLiteral("KU"));
    ScriptedForms forms;
    forms.answer = [](const QString& form, TQVDRequest& r) {
        r.SetPaymentMask(kEmptyPaymentMask);
        SetActionCode(r, form == QLatin1String("KU") ? QStringLiteral("KE") : QStringLiteral("KX"));
    };
    ScriptedSend send;
    send.answers = {Answer(QStringLiteral("KE"), kDetail)};   // the second send fails
    EXPECT_THROW(HandlePaymentMask(*request, Answer(QStringLiteral("KU"), kMenu), forms, send.Function()), EHalvexXml);
    EXPECT_EQ(forms.opened, (QStringList{"KU", "KE"}));
    EXPECT_TRUE(request->PaymentMask.isEmpty());
    EXPECT_EQ(ActionCode(*request), QStringLiteral("KU"));
}

// The real forms against the stand-in: menu, customer search, transactions, holder choice.
class PaymentChainService : public BookingService {};

// Clicks through four real dialogs. Each handler arms the next one before its click, since that
// click lets the chain go on to the following dialog.
TEST_F(PaymentChainService, RunsAChainOfFourFormsToTheFinalAnswer)
{
    auto request = SampleRequest(QStringLiteral("KU"));
    QString answer;
    // The chain starts from an answer already received, so the first request is sent by hand and
    // counts as document 0.
    GetHalvexXML(ToWire(BuildAdminXML(*request)), 0, answer);
    QStringList seen;
    auto click = [](QWidget* form, const char* name) {
        QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    };
    auto text = [](QWidget* form, const char* name) {
        return form->findChild<QLineEdit*>(QLatin1String(name))->text();
    };
    OnNextDialog([&](QWidget* menu) {
        seen << menu->windowTitle() + "|" + menu->findChild<QLabel*>("stTxt")->text();
        QTest::keyClicks(menu->findChild<QLineEdit*>("dfStamm"), "x");
        OnNextDialog([&](QWidget* search) {
            seen << search->windowTitle() + "|" + text(search, "dfsur") + "|" + text(search, "dfcsn2");
            // isVisibleTo asks whether a widget would show along with its form, so the check does
            // not depend on the window being on screen.
            EXPECT_TRUE(search->findChild<QWidget*>("btnVor")->isVisibleTo(search));
            EXPECT_FALSE(search->findChild<QWidget*>("dfsel4")->isVisibleTo(search));
            // The mark is typed in lower case in the second row; the document sent later must
            // carry it as a capital X for K1077 and leave K1001 unmarked.
            QTest::keyClicks(search->findChild<QLineEdit*>("dfsel2"), "x");
            OnNextDialog([&](QWidget* money) {
                seen << money->windowTitle() + "|" + text(money, "dfccnb11") + "|" + text(money, "dfcvnt1") + "|" +
                            text(money, "dfainh2") + "|" + text(money, "dfcinh2");
                EXPECT_TRUE(money->findChild<QLineEdit*>("dfaano1")->isReadOnly());
                EXPECT_FALSE(money->findChild<QLineEdit*>("dfaano2")->isReadOnly());
                EXPECT_TRUE(money->findChild<QWidget*>("btnInhaber")->isEnabled());
                OnNextDialog([&](QWidget* holder) {
                    seen << holder->windowTitle() + "|" + text(holder, "dfpreI1") + "|" + text(holder, "dfsurI2");
                    EXPECT_FALSE(holder->findChild<QLineEdit*>("dfsurI1")->isEnabled());
                    click(holder, "btnInhaber2");
                });
                // This button opens the holder choice without a send of its own, which is why four
                // forms lead to three further documents.
                click(money, "btnInhaber");
            });
            click(search, "btnSenden");
        });
        click(menu, "pbDUE");
    });
    const QString final = RunPaymentMasks(*request, answer, nullptr);

    EXPECT_EQ(seen, (QStringList{"Kunden-Menü|Kunden Menü", "Kunden-Suche|Müller|K1077",
                                 "Kunden-Zahlungsverkehr|4111|0727|1|2", "Kunden-Zahlungsart-Inhaber|Jan|Schmidt"}));
    // The final answer asks for no further form but is still a complete response with its operator
    // line.
    EXPECT_EQ(ClassifyPaymentAnswer(final), TPaymentMaskKind::None);
    EXPECT_TRUE(final.contains(QLatin1String("<operator ")));
    const QList<QByteArray> docs = Documents();
    ASSERT_EQ(docs.size(), 4);
    EXPECT_TRUE(docs[1].contains("act=\"KS\""));
    // The menu has no data of its own to return, so it sends an empty mask element.
    EXPECT_TRUE(docs[1].contains("<mask>\r\n</mask></admin>"));
    EXPECT_TRUE(docs[2].contains("<customerdesc sel=\"X\" csn=\"K1077\""));
    EXPECT_TRUE(docs[2].contains("<customerdesc sel=\"\" csn=\"K1001\""));
    EXPECT_TRUE(docs[3].contains("act=\"KX\""));
    // Choosing the second holder sends that holder, K3003, as the customer, marked as owner.
    EXPECT_TRUE(docs[3].contains("<mask>\r\n<AmbraPaymentMoney pag=\"\" doa=\"\" doc=\"\" owv=\"\" prc=\"\">\r\n"
                                 "<customer aer=\"owner\" csp=\"\" csn=\"K3003\""));
}

TEST_F(PaymentChainService, OverviewShowsTwoPaymentsAndSchliessenEndsTheChain)
{
    auto request = SampleRequest(QStringLiteral("KE"));
    QString answer;
    GetHalvexXML(ToWire(BuildAdminXML(*request)), 0, answer);
    QString seen;
    OnNextDialog([&](QWidget* form) {
        seen = form->windowTitle() + "|" + form->findChild<QLabel*>("dfamo")->text() + "|" +
               form->findChild<QLabel*>("dfptp1")->text() + "|" +
               (form->findChild<QLabel*>("dfdat2")->isVisibleTo(form) ? "2" : "1");
        QTest::mouseClick(form->findChild<QPushButton*>("btnSchliessen"), Qt::LeftButton);
    });
    // Closing the overview returns the answer it was opened with. The single request counted below
    // is the one sent by hand above.
    EXPECT_EQ(RunPaymentMasks(*request, answer, nullptr), answer);
    EXPECT_EQ(seen, QStringLiteral("Kunden-Zahlungsübersicht|1298,00|L Haspa 1234567|2"));
    EXPECT_EQ(server.Requests().size(), 1u);
}
