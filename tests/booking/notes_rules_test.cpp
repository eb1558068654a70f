// The operator information's page buttons and page fragment, and the traveller typing aids.
#include <gtest/gtest.h>

#include "booking/notes_rules.h"

namespace {

// Code 1 offers both directions, 2 forward and 3 back; an unknown or empty code offers neither.
TEST(OperatorPages, ButtonsByPagingCode) {
    const struct {
        const char* pgc;
        bool back, forward;
    } cases[] = {{"1", true, true}, {"2", false, true}, {"3", true, false}, {"9", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PageButtonsOf(QLatin1String(c.pgc)).Back, c.back) << c.pgc;
        EXPECT_EQ(PageButtonsOf(QLatin1String(c.pgc)).Forward, c.forward) << c.pgc;
    }
}

// With toc filled, the fragment is rebuilt from the operator values and the old one is ignored:
// pgc takes the pressed sign instead of the received 1, and the blanks in "A B C" become equals
// signs.
TEST(OperatorPages, FragmentRebuiltFromTheOperatorOrOnlyRemarked) {
    const TOperatorValues op = {{"act", "BA"}, {"knd", "P"}, {"toc", "SUN"}, {"psn", "2"}, {"pgc", "1"}, {"mfz", "m"},
                                {"agt", "4711"}, {"prc", "p"}, {"pr2", "q"}, {"clt", "c"}, {"exp", "e"}};
    EXPECT_EQ(PageOperatorFragment(op, "<operator old />", "A B C", "B1", "+"),
              "<operator typ=\"\" act=\"BA\" knd=\"P\" toc=\"SUN\" psn=\"2\" pgc=\"+\" mfz=\"m\" agt=\"4711\" prc=\"p\" "
              "pr2=\"q\" clt=\"c\" exp=\"e\" mst=\"A=B=C\" bst=\"B1\" />");
    // Without toc the old fragment survives and just its pgc sign is swapped, so neither the
    // received 2 nor the mask texts M and B get in.
    const TOperatorValues noToc = {{"toc", ""}, {"pgc", "2"}};
    EXPECT_EQ(PageOperatorFragment(noToc, "<operator toc=\"X\" pgc=\"+\" mst=\"\" />", "M", "B", "-"),
              "<operator toc=\"X\" pgc=\"-\" mst=\"\" />");
    EXPECT_EQ(PageOperatorFragment(noToc, "<operator toc=\"X\" pgc=\"\" />", "M", "B", "-"),
              "<operator toc=\"X\" pgc=\"\" />")
        << "a fragment built from the mask goes unchanged";
}

// The steps share one remembered surname, so their order matters. MEIER/ANNA stores MEIER, which
// completes /OTTO; SCHULZ has no slash and stores nothing; KOCH/EVA/DR stores the part before the
// first slash, which then completes a lone slash.
TEST(TypingAids, SurnameIsRememberedAndCompletesTheNextName) {
    QString remembered;
    const struct {
        const char* typed;
        const char* shown;
        const char* remembered;
    } steps[] = {
        {"MEIER/ANNA", "MEIER/ANNA", "MEIER"}, {"/OTTO", "MEIER/OTTO", "MEIER"}, {"SCHULZ", "SCHULZ", "MEIER"},
        {"KOCH/EVA/DR", "KOCH/EVA/DR", "KOCH"}, {"/", "KOCH/", "KOCH"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(CompleteTravellerName(QLatin1String(s.typed), remembered), QLatin1String(s.shown)) << s.typed;
        EXPECT_EQ(remembered, QLatin1String(s.remembered)) << s.typed;
    }
}

// The arguments are the remembered surname, the names already in the customer fields and the typed
// traveller name. A typed name without a slash counts as the first name.
TEST(TypingAids, CustomerNamesFillOnlyWhatIsEmpty) {
    EXPECT_EQ(CustomerNamesFrom("MEIER", {"", ""}, "MEIER/ANNA").Name, "MEIER");
    EXPECT_EQ(CustomerNamesFrom("MEIER", {"", ""}, "MEIER/ANNA").Vorname, "ANNA");
    EXPECT_EQ(CustomerNamesFrom("MEIER", {"", ""}, "ANNA").Vorname, "ANNA");
    EXPECT_EQ(CustomerNamesFrom("MEIER", {"KOCH", "EVA"}, "MEIER/ANNA").Name, "KOCH");
    EXPECT_EQ(CustomerNamesFrom("MEIER", {"KOCH", "EVA"}, "MEIER/ANNA").Vorname, "EVA");
    EXPECT_EQ(CustomerNamesFrom("", {"", ""}, "MEIER/ANNA").Vorname, "") << "without a remembered surname nothing";
}

TEST(TypingAids, SalutationTakesLettersOnly) {
    for (const char* letter : {"a", "H", "z", "F"})
        EXPECT_TRUE(IsSalutationLetter(QLatin1String(letter))) << letter;
    // These are decoded as UTF-8 so that the umlaut arrives as one character and is refused for
    // being outside A to Z, not for its length.
    for (const char* other : {"1", "ä", " ", "", "ab", "/"})
        EXPECT_FALSE(IsSalutationLetter(QString::fromUtf8(other))) << other;
}

}  // namespace
