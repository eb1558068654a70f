// The rules of a price check: travellers from the mask, the row texts of an answer, the memo text.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "search/price_check.h"

namespace {

// Joins Id, Typ, Pre, Sur and Age of each person, with a bar between persons, so one comparison
// covers count, order and content. The trim removes the blank left by an empty Age, as adults
// have: "1 H A VEMBA".
QString Travellers(const TMaskParty& party)
{
    TVembaPersonen persons;
    FillPersonen(&persons, party);
    QStringList out;
    for (int i = 0; i < persons.Count(); ++i) {
        const TVembaPerson* p = persons.GetItem(i);
        out << QStringLiteral("%1 %2 %3 %4 %5").arg(p->Id).arg(p->Typ, p->Pre, p->Sur, p->Age).trimmed();
    }
    return out.join(QLatin1Char('|'));
}

TEST(PriceCheckRules, TravellersFromTheMask)
{
    struct Case {
        TMaskParty party;
        const char* expected;
    };
    // The first field is the number of adults, the others are ages of children. Ids run on from
    // adults to children, and children keep the order of the mask, so age 2 stands before age 0 in
    // the second case. Ages 0 and 1 give B, the higher ones here K. Empty fields are skipped. "x"
    // as the number of adults gives none, while an age "ab" still gives a B person that keeps the
    // text.
    const Case cases[] = {
        {{"2", "1", "8", "", ""}, "1 H A VEMBA|2 H B VEMBA|3 B B BABY 1|4 K K KIND 8"},
        {{"1", "2", "0", "", ""}, "1 H A VEMBA|2 K K KIND 2|3 B B BABY 0"},
        {{"3", "", "", "", "5"}, "1 H A VEMBA|2 H B VEMBA|3 H C VEMBA|4 K K KIND 5"},
        {{"x", "", "9", "", ""}, "1 K K KIND 9"},
        {{"", "", "", "", ""}, ""},
        {{"0", "ab", "", "", ""}, "1 B B BABY ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Travellers(c.party), QString::fromUtf8(c.expected));
    }
}

TEST(PriceCheckRules, AdultsBeyondTheLastLetterKeepIt)
{
    TVembaPersonen persons;
    FillPersonen(&persons, {"28", "", "", "", ""});
    ASSERT_EQ(persons.Count(), 28);
    // Pre runs from A at index 0 to Z at index 25. Adults 27 and 28 stay at Z, while Id goes on
    // counting.
    EXPECT_EQ(persons.GetItem(25)->Pre, QStringLiteral("Z"));
    EXPECT_EQ(persons.GetItem(27)->Pre, QStringLiteral("Z"));
    EXPECT_EQ(persons.GetItem(27)->Id, 28);
}

TEST(PriceCheckRules, MissingListRaises)
{
    try {
        FillPersonen(nullptr, {"2", "", "", "", ""});
        FAIL() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), kNoPersonenText);
    }
}

TVembaVerifyResponse Answer(const char* text)
{
    TVembaVerifyResponse answer;
    ParseVerifyResponse(QString::fromUtf8(text), answer);
    return answer;
}

TEST(PriceCheckRules, RowTextsOfAnAnswer)
{
    struct Case {
        const char* answer;
        const char* priceCell;
        const char* status;
        const char* total;
        std::optional<int> mark;
        std::optional<int> newPrice;
    };
    // Mark is the price cell minus ppc, so a dearer trip is negative: 540 - 560 = -20, and 540 -
    // 525 = 15. NewPrice holds ppc only when the two differ; 540 against 540 gives mark 0 and no
    // new price. Total is ttp, a blank and cur, which leaves a lone blank when the answer has no
    // price.
    const Case cases[] = {
        // unchanged, dearer, cheaper
        {"<verify rtc=\"1\" >\r\n<price ppc=\"540\" ttp=\"1080\" cur=\"EUR\" />\r\n", "540", "Buchbar", "1080 EUR", 0, {}},
        {"<verify rtc=\"2\" >\r\n<price ppc=\"560\" ttp=\"1120\" cur=\"EUR\" />\r\n", "540", "Buchbar", "1120 EUR", -20, 560},
        {"<verify rtc=\"8\" >\r\n<price ppc=\"525\" ttp=\"1050\" cur=\"EUR\" />\r\n", "540", "Ausgebucht", "1050 EUR", 15, 525},
        // on request, a note to heed, a code outside the table
        {"<verify rtc=\"9\" >\r\n<price ttp=\"980\" cur=\"EUR\" />\r\n", "490", "Nur über VA", "980 EUR", {}, {}},
        {"<verify rtc=\"11\" >\r\n", "490", "Hinweis beachten", " ", {}, {}},
        {"<verify rtc=\"12\" >\r\n", "490", "", " ", {}, {}},
        // rtc that is no number counts as 0; no rtc at all gives an empty status
        {"<verify rtc=\"x\" >\r\n", "490", "VA offline", " ", {}, {}},
        {"<price ppc=\"500\" ttp=\"1000\" cur=\"EUR\" />\r\n", "490", "", "1000 EUR", -10, 500},
        // an empty or non-number price cell gives no mark; a ppc that is no number counts as 0
        {"<verify rtc=\"1\" >\r\n<price ppc=\"560\" ttp=\"1\" cur=\"EUR\" />\r\n", "", "Buchbar", "1 EUR", {}, {}},
        {"<verify rtc=\"1\" >\r\n<price ppc=\"560\" ttp=\"1\" cur=\"EUR\" />\r\n", "5,40", "Buchbar", "1 EUR", {}, {}},
        {"<verify rtc=\"1\" >\r\n<price ppc=\"abc\" ttp=\"1\" cur=\"EUR\" />\r\n", "540", "Buchbar", "1 EUR", 540, 0},
        // the answer of an unreachable service
        {"", "540", "", " ", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const TCheckRowResult r = CheckRowResult(Answer(c.answer), QString::fromUtf8(c.priceCell));
        EXPECT_EQ(r.Status, QString::fromUtf8(c.status));
        EXPECT_EQ(r.Total, QString::fromUtf8(c.total));
        // Compared as optionals, because 0 (same price) and empty (nothing to compare) are
        // different results.
        EXPECT_EQ(r.Mark, c.mark);
        EXPECT_EQ(r.NewPrice, c.newPrice);
    }
}

TEST(PriceCheckRules, MemoTextAndMarkColours)
{
    // Info lines win over the operator message, and each of them ends in CRLF. The message is used
    // only when there is no info, with its entities decoded and no line end added.
    EXPECT_EQ(CharterInfoText(Answer("<verify rtc=\"1\" >\r\n<operatormsg mid=\"7\">Preis ge&auml;ndert</operatormsg>\r\n"
                                     "<info>\r\n<line id=\"1\">Freigep&auml;ck 20 kg</line>\r\n<line id=\"2\">Zwei</line>\r\n"
                                     "</info>\r\n")),
              QStringLiteral("Freigepäck 20 kg\r\nZwei\r\n"));
    EXPECT_EQ(CharterInfoText(Answer("<verify rtc=\"1\" >\r\n<operatormsg mid=\"7\">Preis ge&auml;ndert</operatormsg>\r\n")),
              QStringLiteral("Preis geändert"));
    EXPECT_EQ(CharterInfoText(Answer("")), QString());

    // The argument is a Mark as computed by CheckRowResult: negative means dearer and is red,
    // positive means cheaper and is green, and 0 has no colour.
    EXPECT_EQ(PriceMarkColour(-20), QColor(255, 0, 0));
    EXPECT_EQ(PriceMarkColour(15), QColor(0, 128, 0));
    EXPECT_EQ(PriceMarkColour(0), std::nullopt);
}

}  // namespace
