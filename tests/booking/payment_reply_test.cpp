/*
 * Compares, character for character, the XML texts that answer the payment masks: the customer
 * element, the action code in the operator line and the transactions, customer search and holder
 * replies. The tests call free functions with values held in memory, so no server takes part.
 * HolderList builds parsed holders, and Element builds an expected customer or holder line from
 * values by position. Element itself calls CustomerElement, so the expectations made with it are
 * only as good as the first test, which checks that function against the literal kCustomer.
 */
#include "booking/payment_reply.h"

#include <gtest/gtest.h>

#include "tests/booking/support/booking_support.h"

namespace {

// A holder list as the answer parser makes one: attributes in answer order.
std::unique_ptr<TVembaList> HolderList(const QList<QPair<QString, QString>>& attrs)
{
    // The order of attrs matters, because HolderReply writes the attributes back in the order the
    // list holds them.
    auto h = std::make_unique<TVembaList>(QStringLiteral("holder"));
    for (const auto& [name, value] : attrs)
        h->AddObject(name, std::make_unique<TStringObject>(value));
    return h;
}

// Values go into the 31 slots by position, so the third is csn and the eighth sur. Slots after the
// last value stay null and come out as empty attributes. Pass at most 31 values, since the index
// is not checked.
QString Element(const char* name, const QStringList& values)
{
    std::array<QString, 31> v;
    for (int i = 0; i < values.size(); ++i)
        v[size_t(i)] = values.at(i);
    return CustomerElement(QLatin1String(name), v);
}

// Spelled out by hand instead of through Element, so that a changed order or a dropped empty
// attribute shows up.
const QString kCustomer = QStringLiteral(
    "<customer aer=\"\" csp=\"\" csn=\"K1\" cst=\"\" typ=\"Frau\" tit=\"\" nob=\"\" sur=\"Müller\" pre=\"Anna\" com=\"\" "
    "str=\"\" sno=\"\" pob=\"\" cny=\"\" zip=\"\" cty=\"\" po1=\"49\" po2=\"\" po3=\"\" pp1=\"\" pp2=\"\" pp3=\"\" pm1=\"\" "
    "pm2=\"\" pm3=\"\" fa1=\"\" fa2=\"\" fa3=\"\" eml=\"a@b.de\" geb=\"\" age=\"\"/>");

}  // namespace

TEST(PaymentReply, CustomerElementCarriesTheThirtyOneAttributesInOrder)
{
    TAttrValues v{{"csn", "K1"}, {"typ", "Frau"}, {"sur", "Müller"}, {"pre", "Anna"}, {"po1", "49"}, {"eml", "a@b.de"}};
    EXPECT_EQ(CustomerElement(QStringLiteral("customer"), CustomerPositions(v)), kCustomer);
}

TEST(PaymentReply, ActionCodeReplacesTheCompleteAttribute)
{
    // An empty act is replaced like a filled one, typ="KU" stays although it holds the same text
    // as act, and an operator without act is left as it is: no attribute is added.
    const struct {
        const char* op;
        const char* code;
        const char* expected;
    } cases[] = {
        {"<operator typ=\"KU\" act=\"KU\" />", "KE", "<operator typ=\"KU\" act=\"KE\" />"},
        {"<operator act=\"\" knd=\"P\" />", "KX", "<operator act=\"KX\" knd=\"P\" />"},
        {"<operator knd=\"P\" />", "KX", "<operator knd=\"P\" />"},
    };
    for (const auto& c : cases) {
        TQVDRequest r;
        r.SetOperator(QLatin1String(c.op));
        SetActionCode(r, QLatin1String(c.code));
        EXPECT_EQ(r.Operator, QLatin1String(c.expected)) << c.op;
    }
}

TEST(PaymentReply, MenuTakesTheFirstFilledField)
{
    // z goes before s and s before u. Any text counts as filled, not just X: "1" in z gives KE
    // even with s and u set. Three empty fields give no code.
    const struct {
        const char *z, *s, *u, *code;
    } cases[] = {{"X", "", "", "KE"}, {"", "X", "X", "KS"}, {"", "", "a", "KX"}, {"", "", "", ""}, {"1", "X", "X", "KE"}};
    for (const auto& c : cases)
        EXPECT_EQ(MenuChoiceAction(QLatin1String(c.z), QLatin1String(c.s), QLatin1String(c.u)), QLatin1String(c.code));
}

TEST(PaymentReply, TransactionsReplyFromFormValues)
{
    auto first = HolderList({{"aer", "0"}, {"csp", ""}, {"csn", "H1"}, {"cst", ""}, {"typ", "Herr"}, {"tit", "Dr."},
                             {"nob", ""}, {"sur", "Eins"}, {"pre", "Jan"}, {"com", ""}, {"str", "Weg"}, {"sno", "1"}});
    // Deliberately ends after csn: written after the long holder, it would show leftovers such as
    // Herr or Eins if the slots were not emptied for each holder.
    auto shorter = HolderList({{"aer", "1"}, {"csp", ""}, {"csn", "H2"}});
    const std::vector<const TVembaList*> holders = {first.get(), shorter.get()};

    struct Case {
        const char* name;
        std::function<void(TTransactionsValues&)> set;
        QString expected;
    };
    const QString open = QStringLiteral("<mask>\r\n<AmbraPaymentMoney pag=\"J\" doa=\"1\" doc=\"\" owv=\"\" prc=\"V1\">\r\n") +
                         kCustomer + QStringLiteral("\r\n");
    const QString noCards = QStringLiteral("<cccards itc=\"0\" >\r\n</cccards>\r\n</AmbraPaymentMoney>\r\n</mask>");
    const Case cases[] = {
        {"nothing filled", [](TTransactionsValues&) {},
         open + QStringLiteral("<accounts itc=\"0\" >\r\n</accounts>\r\n") + noCards},
        {"account with a foreign holder",
         [](TTransactionsValues& v) {
             // Slot 1 is written as id 2, and the closing "1" picks the first holder, so holder
             // numbers count from one. The "L" appears nowhere in the reply.
             v.Accounts[1] = {"X", "L", "123", "200", "Bank", "Ort", "1"};
         },
         open + QStringLiteral("<accounts itc=\"1\" >\r\n<account id=\"2\" cac=\"X\" ano=\"123\" bcd=\"200\" bnm=\"Bank\" "
                               "bct=\"Ort\">\r\n") +
             Element("holder", {"0", "", "H1", "", "Herr", "Dr.", "", "Eins", "Jan", "", "Weg", "1"}) +
             QStringLiteral("\r\n</account>\r\n</accounts>\r\n") + noCards},
        {"Zart only is written but not counted; a shorter holder after a longer one starts empty",
         [](TTransactionsValues& v) {
             // Without an X in the first field the account is still written, but itc stays 0. The
             // cards behave alike: two are written and itc is 1.
             v.Accounts[0] = {"", "L", "9", "8", "Bank", "Ort", "1"};
             v.Cards[0].Ccv = "VI";
             // The validity is cut after two characters: "7" gives vnt 7 and an empty vyr, "1207"
             // gives 12 and 07. This card names no holder, so it gets no holder element.
             v.Cards[0].Validity = "7";
             v.Cards[2] = {"X", "MC", {"5500", "0000", "0000", "0004"}, "1207", "2"};
         },
         open + QStringLiteral("<accounts itc=\"0\" >\r\n<account id=\"1\" cac=\"\" ano=\"9\" bcd=\"8\" bnm=\"Bank\" "
                               "bct=\"Ort\">\r\n") +
             Element("holder", {"0", "", "H1", "", "Herr", "Dr.", "", "Eins", "Jan", "", "Weg", "1"}) +
             QStringLiteral("\r\n</account>\r\n</accounts>\r\n<cccards itc=\"1\" >\r\n"
                               "<cccard id=\"1\" cac=\"\" ccv=\"VI\" cnb=\"\" vnt=\"7\" vyr=\"\">\r\n</cccard>\r\n"
                               "<cccard id=\"3\" cac=\"X\" ccv=\"MC\" cnb=\"5500000000000004\" vnt=\"12\" vyr=\"07\">\r\n") +
             Element("holder", {"1", "", "H2"}) +
             QStringLiteral("\r\n</cccard>\r\n</cccards>\r\n</AmbraPaymentMoney>\r\n</mask>")},
    };
    for (const Case& c : cases) {
        TTransactionsValues v;
        v.Pag = "J";
        v.Doa = "1";
        v.Prc = "V1";
        // The customer's aer must not reach the reply: kCustomer has it empty, while holders do
        // keep theirs.
        v.Customer = {{"csn", "K1"}, {"typ", "Frau"}, {"sur", "Müller"}, {"pre", "Anna"}, {"po1", "49"}, {"eml", "a@b.de"},
                      {"aer", "ignored"}};
        c.set(v);
        EXPECT_EQ(TransactionsReply(v, holders), c.expected) << c.name;
    }
}

TEST(PaymentReply, CustomerSearchReplyKeepsTheMaskLinesWithTheChanges)
{
    const QString answer = QStringLiteral(
        "<QvdXmlResponse>\r\n<operator act=\"KS\" />\r\n<mask>\r\n"
        "  <AmbraPaymentCustomerList sbv=\"2\" sbz=\"\">\r\n"
        "<customer csn=\"\" sur=\"Alt\" />\r\n"
        "<customerdesc sel=\"\" csn=\"K1\" />\r\n"
        "<customerdesc sel=\"X\" csn=\"K2\" />\r\n"
        "<customerdesc csn=\"K3\" />\r\n"
        "</AmbraPaymentCustomerList>\r\n</mask>\r\n<after />\r\n</QvdXmlResponse>\r\n");
    TCustomerSearchValues v;
    // Only csn and sur come through; eml stays empty in the expected element although it is set
    // here.
    v.Customer = {{"csn", "K9"}, {"sur", "Neu"}, {"eml", "never@sent"}};
    // One entry per customerdesc line. The first turns an empty sel into X, the empty second does
    // not clear an X already there, and the third finds no sel to fill, so its line stays
    // unchanged.
    v.Sel = {"X", "", "X"};
    const QString customer = Element("customer", {"", "", "K9", "", "", "", "", "Neu"});
    const QString tail = QStringLiteral("\r\n<customerdesc sel=\"X\" csn=\"K1\" />\r\n<customerdesc sel=\"X\" csn=\"K2\" />\r\n"
                                        "<customerdesc csn=\"K3\" />\r\n</AmbraPaymentCustomerList>\r\n</mask>");
    EXPECT_EQ(CustomerSearchReply(answer, v, QString()),
              QStringLiteral("\r\n<mask>\r\n  <AmbraPaymentCustomerList sbv=\"2\" sbz=\"\">\r\n") + customer + tail);
    // A filled third argument is put in as sba before the other attributes, which leaves two
    // blanks behind it.
    EXPECT_EQ(CustomerSearchReply(answer, v, QStringLiteral("2")),
              QStringLiteral("\r\n<mask>\r\n  <AmbraPaymentCustomerList sba=\"2\"  sbv=\"2\" sbz=\"\">\r\n") + customer + tail);
    EXPECT_EQ(CustomerSearchReply(QStringLiteral("<mask typ=\"KS\">\r\n</mask>\r\n"), v, QString()), QString());
}

TEST(PaymentReply, HolderReplyChoosesTheOwnerOrSendsTheMaskBack)
{
    const QString answer = QStringLiteral("<QvdXmlResponse>\r\n<mask>\r\n<AmbraPaymentMoney csp=\"Y\" >\r\n"
                                          "<customer csn=\"K1\" />\r\n</AmbraPaymentMoney>\r\n</mask>\r\n</QvdXmlResponse>\r\n");
    // aer stands second here and must stay second, with its 0 replaced by owner. The other holder
    // has no aer and must not be given one.
    auto withAer = HolderList({{"csn", "H1"}, {"aer", "0"}, {"sur", "Eins"}});
    auto withoutAer = HolderList({{"csn", "H2"}, {"sur", "Zwei"}});
    const QString head = QStringLiteral(
        "<mask>\r\n<AmbraPaymentMoney pag=\"\" doa=\"\" doc=\"\" owv=\"\" prc=\"\">\r\n");
    const QString foot = QStringLiteral("\r\n</AmbraPaymentMoney>\r\n</mask>");
    EXPECT_EQ(HolderReply(answer, 1, withAer.get()),
              head + QStringLiteral("<customer csn=\"H1\" aer=\"owner\" sur=\"Eins\"/>") + foot);
    EXPECT_EQ(HolderReply(answer, 2, withoutAer.get()), head + QStringLiteral("<customer csn=\"H2\" sur=\"Zwei\"/>") + foot);
    // Without a holder the mask goes back as received, from the line break before it up to its
    // closing tag.
    EXPECT_EQ(HolderReply(answer, 3, nullptr),
              QStringLiteral("\r\n<mask>\r\n<AmbraPaymentMoney csp=\"Y\" >\r\n<customer csn=\"K1\" />\r\n"
                             "</AmbraPaymentMoney>\r\n</mask>"));
    EXPECT_EQ(HolderReply(QStringLiteral("<AmbraPaymentMoney csp=\"Y\" >\r\n"), 3, nullptr), QString());
}
