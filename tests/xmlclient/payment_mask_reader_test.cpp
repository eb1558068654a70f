/*
 * Builds small payment answers as text, has ParseQVDResponse read them, and checks what the
 * payment readers make of the result. Holder text goes into Account or Card, those go into Money,
 * and Parse wraps the body in the root element. The line breaks in these builders matter, because
 * the parser recognises blocks line by line. ReadTransactions, ReadPaymentOverview and
 * ReadCustomerSearch take the parsed response, while ClassifyPaymentAnswer and IsHolderOnlyAnswer
 * work on plain answer text.
 */
#include "xmlclient/payment_mask_reader.h"

#include <gtest/gtest.h>

namespace {

// Starts from a new response each time, since parsing adds to lists that already exist. The
// closing root line also keeps the body off the last line, which the parser does not read as part
// of a block.
TQVDResponse Parse(const QString& body)
{
    TQVDResponse r;
    ParseQVDResponse(QStringLiteral("<QvdXmlResponse>\r\n") + body + QStringLiteral("</QvdXmlResponse>\r\n"), &r);
    return r;
}

// The arguments come as csn, aer, sur, but the text wants aer first, so the arg call swaps them:
// H1, 1, Eins gives aer 1 and csn H1. The three-argument form fills all places in one pass.
QString Holder(const char* csn, const char* aer, const char* sur)
{
    return QStringLiteral("<holder aer=\"%1\" csn=\"%2\" sur=\"%3\" />\r\n").arg(QLatin1String(aer), QLatin1String(csn),
                                                                              QLatin1String(sur));
}

// Leaves the start tag open on its own line so that the holder line falls inside the account. An
// empty holder string gives an entry without a holder.
QString Account(const char* ano, const QString& holder)
{
    return QStringLiteral("<account id=\"1\" cac=\"\" ano=\"%1\" bcd=\"200\" bnm=\"Bank\" bct=\"Ort\" >\r\n")
               .arg(QLatin1String(ano)) +
           holder + QStringLiteral("</account>\r\n");
}

QString Card(const char* cnb, const char* vnt, const QString& holder)
{
    return QStringLiteral("<cccard id=\"1\" cac=\"\" ccv=\"VI\" cnb=\"%1\" vnt=\"%2\" vyr=\"27\" >\r\n")
               .arg(QLatin1String(cnb), QLatin1String(vnt)) +
           holder + QStringLiteral("</cccard>\r\n");
}

// The customer number K1 set here decides which holders count as foreign: an entry whose holder
// has csn K1 belongs to the customer.
QString Money(const QString& accounts, const QString& cards)
{
    return QStringLiteral("<mask>\r\n<AmbraPaymentMoney pag=\"J\" doa=\"1\" doc=\"\" prc=\"V1\" >\r\n"
                          "<customer csn=\"K1\" sur=\"Kunde\" />\r\n<accounts itc=\"9\" >\r\n") +
           accounts + QStringLiteral("</accounts>\r\n<cccards itc=\"9\" >\r\n") + cards +
           QStringLiteral("</cccards>\r\n</AmbraPaymentMoney>\r\n</mask>\r\n");
}

}  // namespace

TEST(PaymentMaskReader, ClassifiesByTheFirstElementStartInOrder)
{
    // The first case holds both a money and a detail element and must give Detail although money
    // comes first in the text, so the order of the checks decides, not the position. The
    // lower-case and upper-case rows show that case is ignored.
    const struct {
        const char* answer;
        TPaymentMaskKind kind;
    } cases[] = {
        {"<AmbraPaymentMoney >\n<AmbraPaymentDetail >", TPaymentMaskKind::Detail},
        {"<ambrapaymentmoney prc=\"1\">", TPaymentMaskKind::Money},
        {"<MaskAmbraPaymentProcessList >", TPaymentMaskKind::ProcessList},
        {"<AmbraPaymentCustomerList >", TPaymentMaskKind::CustomerList},
        {"<MASKAMBRAPAYMENTMENU>", TPaymentMaskKind::Menu},
        {"<mask typ=\"sub\">", TPaymentMaskKind::None},
        {"", TPaymentMaskKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyPaymentAnswer(QLatin1String(c.answer)), c.kind) << c.answer;
    EXPECT_TRUE(IsHolderOnlyAnswer(QStringLiteral("<customer CSP=\"Y\" />")));
    EXPECT_FALSE(IsHolderOnlyAnswer(QStringLiteral("<customer csp=\"N\" />")));
}

TEST(PaymentMaskReader, TransactionsCollectForeignHoldersAccountsFirst)
{
    // Three accounts and four cards: rows and holders of the first two and the first three only.
    const TQVDResponse r = Parse(Money(Account("111", Holder("H1", "1", "Eins")) + Account("222", Holder("K1", "0", "Kunde")) +
                                           Account("333", Holder("H3", "0", "Drei")),
                                       Card("4111222233334444", "7", Holder("K1", "0", "Kunde")) +
                                           Card("55556666", "12", Holder("H2", "0", "Zwei")) +
                                           Card("77778888999900001234", "1", Holder("K1", "0", "Kunde")) +
                                           Card("1", "1", Holder("H4", "0", "Vier"))));
    const TTransactionsAnswer a = ReadTransactions(r);
    ASSERT_EQ(a.Accounts.size(), 2u);
    ASSERT_EQ(a.Cards.size(), 3u);
    EXPECT_TRUE(a.Accounts[0].ReadOnly);
    EXPECT_FALSE(a.Accounts[1].ReadOnly);
    // Inh matches the one-based place of the foreign holder in Holders: H1 is 1 and H2, on the
    // second card, is 2. Holders with K1 leave it empty and add nothing. H3 and H4 sit on entries
    // beyond the limits and are dropped with them.
    EXPECT_EQ(a.Accounts[0].Inh, QStringLiteral("1"));
    EXPECT_EQ(a.Accounts[1].Inh, QString());
    EXPECT_EQ(a.Cards[1].Inh, QStringLiteral("2"));
    ASSERT_EQ(a.Holders.size(), 2u);
    EXPECT_EQ(a.Holders[0]->GetValue(QStringLiteral("sur")), QStringLiteral("Eins"));
    EXPECT_EQ(a.Holders[1]->GetValue(QStringLiteral("sur")), QStringLiteral("Zwei"));
    // The last entry processed (the customer's card) decides the button.
    ASSERT_TRUE(a.HolderButton.has_value());
    EXPECT_FALSE(*a.HolderButton);
    // Card numbers in four groups, cut after 16 characters; a one-digit month padded.
    EXPECT_EQ(a.Cards[0].Cnb, (std::array<QString, 4>{"4111", "2222", "3333", "4444"}));
    EXPECT_EQ(a.Cards[1].Cnb, (std::array<QString, 4>{"5555", "6666", "", ""}));
    // Twenty digits would make five groups; the fourth is 0000 and the trailing 1234 is lost.
    EXPECT_EQ(a.Cards[2].Cnb[3], QStringLiteral("0000"));
    EXPECT_EQ(a.Cards[0].Validity, QStringLiteral("0727"));
    EXPECT_EQ(a.Cards[1].Validity, QStringLiteral("1227"));
    EXPECT_EQ(a.Money->value(QStringLiteral("pag")), QStringLiteral("J"));
}

TEST(PaymentMaskReader, EntryWithoutHolderLeavesTheButtonAlone)
{
    const TTransactionsAnswer a =
        ReadTransactions(Parse(Money(Account("111", Holder("H1", "0", "Eins")), Card("4111", "12", QString()))));
    EXPECT_EQ(a.Holders.size(), 1u);
    ASSERT_TRUE(a.HolderButton.has_value());
    // The card has no holder and comes last, so the value set by the foreign holder H1 stays true.
    EXPECT_TRUE(*a.HolderButton);
    EXPECT_EQ(a.Cards[0].Inh, QString());
}

TEST(PaymentMaskReader, OverviewShowsTwoHistoryRowsAndKeepsMissingBlocksApart)
{
    const TQVDResponse r = Parse(QStringLiteral(
        "<mask>\r\n<AmbraPaymentDetail prc=\"V1\" >\r\n<result txt=\"Übersicht\" />\r\n"
        "<history dat=\"1\" pti=\"A\" ptp=\"L\" pd1=\"Bank\" pd2=\"123\" />\r\n<history dat=\"2\" ptp=\"K\" />\r\n"
        "<history dat=\"3\" />\r\n</AmbraPaymentDetail>\r\n</mask>\r\n"));
    const TPaymentOverview o = ReadPaymentOverview(r);
    EXPECT_EQ(o.Prc, QStringLiteral("V1"));
    EXPECT_EQ(o.Result, QStringLiteral("Übersicht"));
    EXPECT_FALSE(o.Details.has_value());
    ASSERT_EQ(o.Rows.size(), 2u);
    EXPECT_EQ(o.Rows[0].Ptp, QStringLiteral("L Bank 123"));
    // The blanks between ptp, pd1 and pd2 are written even when the parts are missing, hence K
    // with two blanks.
    EXPECT_EQ(o.Rows[1].Ptp, QStringLiteral("K  "));
}

TEST(PaymentMaskReader, CustomerSearchReadsRowsAndPages)
{
    QString rows;
    // Nine rows go in and eight come out, so the row for K9 is cut off.
    for (int i = 1; i <= 9; ++i)
        rows += QStringLiteral("<customerdesc sel=\"\" csn=\"K%1\" cst=\"Kunde %1\" />\r\n").arg(i);
    const TQVDResponse r = Parse(QStringLiteral("<mask>\r\n<AmbraPaymentCustomerList sbv=\"x\" sbz=\"\" >\r\n") + rows +
                                 QStringLiteral("</AmbraPaymentCustomerList>\r\n</mask>\r\n"));
    const TCustomerSearchAnswer c = ReadCustomerSearch(r);
    ASSERT_EQ(c.Rows.size(), 8u);
    EXPECT_EQ(c.Rows[7].Csn, QStringLiteral("K8"));
    EXPECT_EQ(c.Sbv, QStringLiteral("x"));
    EXPECT_EQ(c.Sbz, QString());
}
