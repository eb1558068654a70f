// A saved search text read back as mask values, without a window.
#include <gtest/gtest.h>

#include "search/saved_search.h"
#include "xmlclient/vocabulary.h"

namespace {

// A saved text as the search objects write it, with the given typ, hotel and code fragments.
QString SavedText(const QString& typ, const QString& hotel, const QString& code,
                  const QString& extra = QString())
{
    // The fourth placeholder sits inside the search tag and takes further attributes; the second
    // and third take whole elements. All four go in through one arg call, which replaces them in a
    // single pass. With chained calls, the %26 in a search term would be taken for a placeholder.
    return QStringLiteral("<search typ=\"%1\" sub=\"all\" out=\"detail\" epc=\"3\" opt=\"media:cache,evaluation\" "
                          "qst=\"\" qdr=\"\"  ka1=\"5\" ka2=\"12\"%4>"
                          "<date vnd=\"04.06.2026\" bsd=\"12.06.2026\" tdc=\"\" tdm=\"7\" tdx=\"14\" fmt=\"\" />"
                          "<operator opi=\"ALD,BRT\" opx=\"\" /><home hmr=\"\" hmi=\"MUC\" hmx=\"\" />"
                          "<destination dsr=\"\" dsi=\"PMI\" dsx=\"\" />%2%3<price pmn=\"300\" pmx=\"900\" />"
                          "<deviation vnt=\"\" tdt=\"\" bst=\"2\" />")
        .arg(typ, hotel, code, extra);
}

QString Hotel(const QString& zac, const QString& vpc, const QString& htn, const QString& hon)
{
    return QStringLiteral("<hotel stc=\"\" zac=\"%1\" vpc=\"%2\" htn=\"%3\" hon=\"%4\" />").arg(zac, vpc, htn, hon);
}

QString Code(const QString& htc, const QString& svc, const QString& gid)
{
    // The three values stand for different kinds of search term, and empty ones must count as not
    // given.
    return QStringLiteral("<code htc=\"%1\" svc=\"%2\" gid=\"%3\" tmt=\"\" hki=\"\"/>").arg(htc, svc, gid);
}

TEST(SavedSearch, TheSearchTypeChoosesThePageAndTheFieldsThatComeBack)
{
    // The three flags say which groups of fields may be filled. An empty page means that the text
    // does not decide which page to show.
    struct Case {
        const char* typ;
        std::optional<TSearchPage> page;
        std::optional<bool> oneway;
        bool charter, std, hotel;
    };
    // Two types lead to Autoreisen. An unknown or empty type gives no page, yet its standard and
    // hotel fields are still read.
    const Case cases[] = {
        {"pauschal", TSearchPage::Pauschal, std::nullopt, false, true, true},
        {"charter", TSearchPage::Charter, false, false, true, false},
        {"oneway", TSearchPage::Charter, true, true, false, false},
        {"hotelonly", TSearchPage::NurHotel, std::nullopt, false, true, true},
        {"cartravel", TSearchPage::Autoreisen, std::nullopt, false, true, true},
        {"flydrive", TSearchPage::Autoreisen, std::nullopt, false, true, true},
        {"flexduo", std::nullopt, std::nullopt, false, true, true},
        {"", std::nullopt, std::nullopt, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        const TSavedSearch s = ParseSavedSearch(
            SavedText(QString::fromLatin1(c.typ), Hotel("H", "HP", "Sol", ""), Code("", "", ""), " ka5=\"3\""));
        EXPECT_EQ(s.Page, c.page);
        EXPECT_EQ(s.Oneway, c.oneway);
        EXPECT_EQ(s.VA, QStringLiteral("ALD,BRT"));
        EXPECT_EQ(s.Personen, QStringLiteral("3"));
        // Four child ages at most; a fifth stays out.
        EXPECT_EQ(s.Kind, (std::array<QString, 4>{"5", "12", "", ""}));
        EXPECT_EQ(s.CharterFields, c.charter);
        EXPECT_EQ(s.StdFields, c.std);
        EXPECT_EQ(s.HotelFields, c.hotel);
        // The same attributes land in different fields: for oneway, vnd goes to CharterVon and Von
        // stays empty, while every other type fills Von. A value in both would overwrite a mask
        // the search does not belong to.
        if (c.charter) {
            EXPECT_EQ(s.CharterVon, QStringLiteral("04.06.2026"));
            EXPECT_EQ(s.CharterAbflug, QStringLiteral("MUC"));
            EXPECT_EQ(s.CharterZielflug, QStringLiteral("PMI"));
            EXPECT_EQ(s.CharterToleranz, QStringLiteral("2"));
            EXPECT_TRUE(s.Von.isEmpty());
        }
        if (c.std) {
            EXPECT_EQ(QStringList({s.Von, s.Bis, s.Min, s.Max, s.Abflughafen, s.Zielflughafen}),
                      QStringList({"04.06.2026", "12.06.2026", "7", "14", "MUC", "PMI"}));
            EXPECT_TRUE(s.CharterVon.isEmpty());
        }
        if (c.hotel) {
            EXPECT_EQ(s.Unterkunft, QStringLiteral("H"));
            // Verpflegung is an index into the board table, so the caption is looked up to compare
            // it.
            EXPECT_EQ(VerpflegungsArten[size_t(s.Verpflegung)].Caption, QStringLiteral("HP"));
            EXPECT_EQ(s.SuchArt, 1);
            EXPECT_EQ(s.SuchBegriff, QStringLiteral("Sol"));
            EXPECT_EQ(QStringList({s.PPab, s.PPbis}), QStringList({"300", "900"}));
        } else {
            // The text does contain the term Sol and the type H, but a search without hotel fields
            // must not hand them on. SuchArt is then unset, which differs from any index.
            EXPECT_EQ(s.SuchArt, std::nullopt);
            EXPECT_TRUE(s.Unterkunft.isEmpty());
        }
    }
}

TEST(SavedSearch, TheLastGivenSearchTermWins)
{
    struct Case {
        QString hotel, code;
        std::optional<int> kind;
        const char* term;
    };
    // The kinds run in the order htn 1, hon and hto 2, htc 3, svc 4, gid 5, and a later one
    // replaces an earlier one: with Sol, PMI123 and SV9 given, SV9 wins as kind 4. The hto value
    // sits in an element of another name and is still found. %26 comes back undecoded.
    const Case cases[] = {
        {Hotel("", "", "", ""), Code("", "", ""), std::nullopt, ""},
        {Hotel("", "", "A%26B", ""), Code("", "", ""), 1, "A%26B"},
        {Hotel("", "", "", "Palma"), Code("", "", ""), 2, "Palma"},
        {Hotel("", "", "Sol", "Palma") + "<x hto=\"Alcudia\"/>", Code("", "", ""), 2, "Alcudia"},
        {Hotel("", "", "Sol", "Palma"), Code("PMI123", "", ""), 3, "PMI123"},
        {Hotel("", "", "Sol", ""), Code("PMI123", "SV9", ""), 4, "SV9"},
        {Hotel("", "", "Sol", ""), Code("", "", "12345"), 5, "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const TSavedSearch s = ParseSavedSearch(SavedText(QStringLiteral("pauschal"), c.hotel, c.code));
        EXPECT_EQ(s.SuchArt, c.kind);
        EXPECT_EQ(s.SuchBegriff, QString::fromLatin1(c.term));
    }
}

TEST(SavedSearch, BoardTypesComeBackByTheirCodeList)
{
    // Every board type of the table comes back as itself, the lists of several codes too.
    for (size_t i = 1; i < VerpflegungsArten.size(); ++i) {
        // The loop starts at 1 because index 0 is the answer for a code list that is not in the
        // table. Each entry is checked twice, by direct lookup and by way of a whole saved text.
        SCOPED_TRACE(VerpflegungsArten[i].Caption.toStdString());
        EXPECT_EQ(VerpflegungIndex(VerpflegungsArten[i].Codes), int(i));
        const TSavedSearch s = ParseSavedSearch(
            SavedText(QStringLiteral("hotelonly"), Hotel("", VerpflegungsArten[i].Codes, "", ""), Code("", "", "")));
        EXPECT_EQ(s.Verpflegung, int(i));
    }
    // The list is compared as a whole and with its case: HP alone is found, but HP,VP and hp are
    // not and fall back to 0.
    for (const char* vpc : {"", "XX", "HP,VP", "hp"})
        EXPECT_EQ(VerpflegungIndex(QString::fromLatin1(vpc)), 0) << vpc;
    // A text without any attribute leaves every value empty.
    const TSavedSearch empty = ParseSavedSearch(QStringLiteral("kein Request"));
    // A text that is no request raises no error; it gives an unset page, empty fields and board
    // index 0.
    EXPECT_FALSE(empty.Page);
    EXPECT_TRUE(empty.VA.isEmpty() && empty.Personen.isEmpty() && empty.Von.isEmpty() && empty.Unterkunft.isEmpty());
    EXPECT_EQ(empty.Verpflegung, 0);
}

}  // namespace
