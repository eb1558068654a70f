// The mask as a value: fragments of every travel type, the copy into a search object, defaults,
// the departure list, the adults check and the page size.
#include <gtest/gtest.h>

#include <functional>

#include "search/search_mask.h"

namespace {

TFragmentContext Context()
{
    TFragmentContext c;
    c.Header.Ver = QStringLiteral("1.0");
    c.Header.Usr = QStringLiteral("anna");
    c.Header.Pwd = QStringLiteral("geheim");
    // BuildFragments has to replace this type with "search", so the value here differs from it on
    // purpose of the check.
    c.Header.Typ = QStringLiteral("user");
    c.Header.Lng = QStringLiteral("de");
    c.Header.Enc = QStringLiteral("text");
    c.Zipped = false;
    // The empty first entry means no particular operator and must not leave a stray comma in the
    // joined codes.
    c.Operators = {QString(), QStringLiteral("AAA"), QStringLiteral("BBB")};
    // There is no code for the first entry, "Alle", so item n of the chain list belongs to index n
    // - 1 here.
    c.ChainCodes = {QStringLiteral("RIU"), QStringLiteral("IBE"), QStringLiteral("SOL")};
    return c;
}

// The charter fields hold other airports and dates than the general ones, so a fragment built from
// the wrong group gives a visibly wrong text.
TMaskState Mask()
{
    TMaskState m;
    m.Personen = QStringLiteral("2");
    m.Von = QStringLiteral("04.06.2026");
    m.Bis = QStringLiteral("12.06.2026");
    // Min serves two purposes: it is the shortest stay in the date fragment and the deviation in
    // days for a one-way flight of the flight-hotel mix.
    m.Min = QStringLiteral("7");
    m.Max = QStringLiteral("14");
    m.Abflughafen = QStringLiteral("FRA");
    m.Zielflughafen = QStringLiteral("PMI");
    m.CharterAbflug = QStringLiteral("DUS");
    m.CharterZielflug = QStringLiteral("AYT");
    m.CharterVon = QStringLiteral("01.06.2026");
    m.CharterToleranz = QStringLiteral("3");
    return m;
}

// The cases are filled by position, so the order of these members must match the order of the
// texts in the table.
struct FragmentCase {
    const char* name;
    // A case states just its difference from Mask(), which keeps the reason for its expected texts
    // visible.
    std::function<void(TMaskState&)> change;
    // Expected fragment texts; empty entries are not checked.
    QString date, op, home, destination, hotel, code, price, deviation;
};

// Whole texts are compared, so spacing counts as well: the code fragment has no blank before its
// closing slash, the others do.
const QString kEmptyHotel = QStringLiteral("<hotel stc=\"\" zac=\"\" vpc=\"\" htn=\"\" hon=\"\" />");
const QString kEmptyCode = QStringLiteral("<code htc=\"\" svc=\"\" gid=\"\" tmt=\"\" hki=\"\"/>");
const QString kEmptyPrice = QStringLiteral("<price pmn=\"\" pmx=\"\" />");
const QString kEmptyDeviation = QStringLiteral("<deviation vnt=\"\" tdt=\"\" bst=\"\" />");
const QString kPeriod = QStringLiteral("<date vnd=\"04.06.2026\" bsd=\"12.06.2026\" tdc=\"\" tdm=\"7\" tdx=\"14\" fmt=\"\" />");

TEST(BuildFragments, EveryTravelTypeAndMaskField)
{
    // The default search field is the hotel name: the flight-hotel hotel step sets just the term X
    // and expects it in htn. Item 0, no field chosen, drops the term.
    const std::vector<FragmentCase> cases = {
        {"package holiday: departure combo, operators of the list joined",
         [](TMaskState&) {},
         kPeriod, "<operator opi=\"AAA,BBB\" opx=\"\" />", "<home hmr=\"\" hmi=\"FRA\" hmx=\"\" />",
         "<destination dsr=\"\" dsi=\"PMI\" dsx=\"\" />", kEmptyHotel, kEmptyCode, kEmptyPrice, kEmptyDeviation},
        {"hotel only: no departure",
         [](TMaskState& m) { m.Page = TSearchPage::NurHotel; },
         kPeriod, {}, "<home hmr=\"\" hmi=\"\" hmx=\"\" />", "<destination dsr=\"\" dsi=\"PMI\" dsx=\"\" />", {}, {}, {}, {}},
        {"car holiday: no departure",
         [](TMaskState& m) { m.Page = TSearchPage::Autoreisen; },
         kPeriod, {}, "<home hmr=\"\" hmi=\"\" hmx=\"\" />", {}, {}, {}, {}, {}},
        {"flight-hotel hotel step: hotel branch without departure",
         [](TMaskState& m) { m.Page = TSearchPage::Flexduo; m.FlexduoStep = TFlexduoStep::Hotel; m.SuchBegriff = "X"; },
         kPeriod, {}, "<home hmr=\"\" hmi=\"\" hmx=\"\" />", {},
         "<hotel stc=\"\" zac=\"\" vpc=\"\" htn=\"X\" hon=\"\" />", {}, {}, {}},
        {"typed operator is sent as it stands",
         [](TMaskState& m) { m.VA = QStringLiteral("XYZ"); },
         {}, "<operator opi=\"XYZ\" opx=\"\" />", {}, {}, {}, {}, {}, {}},
        {"hotel name escaped",
         [](TMaskState& m) { m.SuchArt = 1; m.SuchBegriff = QStringLiteral("A&B"); },
         {}, {}, {}, {}, "<hotel stc=\"\" zac=\"\" vpc=\"\" htn=\"A%26B\" hon=\"\" />", kEmptyCode, {}, {}},
        {"hotel place raw",
         [](TMaskState& m) { m.SuchArt = 2; m.SuchBegriff = QStringLiteral("A&B"); },
         {}, {}, {}, {}, "<hotel stc=\"\" zac=\"\" vpc=\"\" htn=\"\" hon=\"A&B\" />", kEmptyCode, {}, {}},
        {"hotel code, accommodation code, giata id",
         [](TMaskState& m) { m.SuchArt = 4; m.SuchBegriff = QStringLiteral("DZM"); },
         {}, {}, {}, {}, kEmptyHotel, "<code htc=\"\" svc=\"DZM\" gid=\"\" tmt=\"\" hki=\"\"/>", {}, {}},
        {"no search field chosen: term not sent",
         [](TMaskState& m) { m.SuchArt = 0; m.SuchBegriff = QStringLiteral("X"); },
         {}, {}, {}, {}, kEmptyHotel, kEmptyCode, {}, {}},
        {"price 0 is no limit",
         [](TMaskState& m) { m.PPab = QStringLiteral("0"); m.PPbis = QStringLiteral("500"); },
         {}, {}, {}, {}, {}, {}, "<price pmn=\"\" pmx=\"500\" />", {}},
        {"board ab HP, category and accommodation, chain item 3",
         [](TMaskState& m) {
             // Item 5 means half board or better, so it is sent as a list of four board codes and
             // not as one.
             m.Verpflegung = 5;
             m.Kategorie = 3;
             // The text of the chosen item is what goes out, here stc="3". For item 0 the text
             // "alle" must not be sent, as the next case checks.
             m.KategorieText = QStringLiteral("3");
             m.Unterkunft = 2;
             m.UnterkunftText = QStringLiteral("H");
             // Item 3 reads index 2 of the chain codes, which is SOL.
             m.HotelChain = 3;
         },
         {}, {}, {}, {}, "<hotel stc=\"3\" zac=\"H\" vpc=\"HP,VP,AI,LP\" htn=\"\" hon=\"\" />",
         "<code htc=\"\" svc=\"\" gid=\"\" tmt=\"\" hki=\"SOL\"/>", {}, {}},
        {"board alle, category alle, accommodation Alle send nothing",
         [](TMaskState& m) { m.Verpflegung = 0; m.Kategorie = 0; m.KategorieText = "alle"; m.Unterkunft = 0; m.UnterkunftText = "Alle"; },
         {}, {}, {}, {}, kEmptyHotel, {}, {}, {}},
        {"charter round trip: mask period, hotel fragments empty",
         [](TMaskState& m) { m.Page = TSearchPage::Charter; m.SuchBegriff = "X"; m.PPab = "100"; },
         kPeriod, {}, "<home hmr=\"\" hmi=\"FRA\" hmx=\"\" />", "<destination dsr=\"\" dsi=\"PMI\" dsx=\"\" />",
         kEmptyHotel, kEmptyCode, kEmptyPrice, kEmptyDeviation},
        {"charter one way: charter fields and tolerance",
         [](TMaskState& m) { m.Page = TSearchPage::Charter; m.Oneway = true; m.SuchBegriff = "X"; m.Verpflegung = 4; },
         "<date vnd=\"01.06.2026\" bsd=\"01.06.2026\" tdc=\"\" tdm=\"\" tdx=\"\" fmt=\"\" />", {},
         "<home hmr=\"\" hmi=\"DUS\" hmx=\"\" />", "<destination dsr=\"\" dsi=\"AYT\" dsx=\"\" />", kEmptyHotel,
         kEmptyCode, kEmptyPrice, "<deviation vnt=\"\" tdt=\"\" bst=\"3\" />"},
        {"flight-hotel flight step one way: Von date, Min as deviation",
         [](TMaskState& m) { m.Page = TSearchPage::Flexduo; m.Oneway = true; },
         "<date vnd=\"04.06.2026\" bsd=\"04.06.2026\" tdc=\"\" tdm=\"\" tdx=\"\" fmt=\"\" />", {},
         "<home hmr=\"\" hmi=\"FRA\" hmx=\"\" />", "<destination dsr=\"\" dsi=\"PMI\" dsx=\"\" />", kEmptyHotel,
         kEmptyCode, kEmptyPrice, "<deviation vnt=\"7\" tdt=\"\" bst=\"7\" />"},
        {"flight-hotel flight step round trip",
         [](TMaskState& m) { m.Page = TSearchPage::Flexduo; },
         kPeriod, {}, "<home hmr=\"\" hmi=\"FRA\" hmx=\"\" />", {}, kEmptyHotel, {}, {}, kEmptyDeviation},
    };
    for (const FragmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh mask for each case keeps the changes of one case out of the next.
        TMaskState m = Mask();
        c.change(m);
        const THalvexSearchParams p = BuildFragments(m, Context());
        // Each expected text is paired with the fragment it belongs to. A new fragment has to be
        // added here as well, or its column in the table is not compared.
        const std::pair<QString, QString> checks[] = {
            {c.date, p.DateXml},        {c.op, p.OperatorXml},   {c.home, p.HomeXml},   {c.destination, p.DestinationXml},
            {c.hotel, p.HotelXml},      {c.code, p.CodeXml},     {c.price, p.PriceXml}, {c.deviation, p.DeviationXml}};
        // An empty expectation is skipped, so a case cannot demand an empty fragment this way; it
        // has to name the text with empty attributes instead.
        for (const auto& [expected, actual] : checks)
            if (!expected.isEmpty())
                EXPECT_EQ(actual.toStdString(), expected.toStdString());
    }
}

TEST(BuildFragments, HeaderPartyAndOptions)
{
    TMaskState m = Mask();
    // The third child is left out on purpose of the check: the gap must stay where it is and the
    // fourth age must not move up.
    m.Kind = {QStringLiteral("3"), QStringLiteral("5"), QString(), QStringLiteral("9")};
    TFragmentContext c = Context();
    THalvexSearchParams p = BuildFragments(m, c);
    EXPECT_EQ(p.Header.Typ, QStringLiteral("search"));
    EXPECT_EQ(p.Header.Enc, QStringLiteral("text"));
    EXPECT_EQ(p.Header.Usr, QStringLiteral("anna"));
    EXPECT_EQ(p.Opt, QStringLiteral("media:cache,evaluation"));
    EXPECT_EQ(p.Epc, QStringLiteral("2"));
    // Ages are counted from 0 in the mask and from 1 in the request, so Kind[0] becomes Ka[1].
    EXPECT_EQ(p.Ka[1], QStringLiteral("3"));
    EXPECT_EQ(p.Ka[2], QStringLiteral("5"));
    EXPECT_EQ(p.Ka[3], QString());
    EXPECT_EQ(p.Ka[4], QStringLiteral("9"));
    EXPECT_EQ(p.Ka[5], QString());
    // Travel type, offer kind and output belong to a single request, so they stay empty here and
    // are set by FillSearchParams.
    EXPECT_TRUE(p.Typ.isEmpty() && p.Sub.isEmpty() && p.Out.isEmpty());
    c.Zipped = true;
    // The switch changes the encoding in the header from "text" to "gzip", and it is read anew at
    // each build.
    EXPECT_EQ(BuildFragments(m, c).Header.Enc, QStringLiteral("gzip"));
}

TEST(FillSearchParams, CopiesTheRecordAndKeepsSortAndTags)
{
    const THalvexSearchParams source = BuildFragments(Mask(), Context());
    THalvexSearchParams target;
    // Sort and item tag belong to the target search object. They are set before the copy, since a
    // plain assignment of the source would wipe them.
    target.Qst = QStringLiteral("htn");
    target.Qdr = QStringLiteral("down");
    target.ItemTag = QStringLiteral("<hotel");
    FillSearchParams(target, source, QStringLiteral("pauschal"), QStringLiteral("lastmin"), QStringLiteral("region"), 1,
                     25, 0, 0);
    EXPECT_EQ(target.Typ, QStringLiteral("pauschal"));
    EXPECT_EQ(target.Sub, QStringLiteral("lastmin"));
    EXPECT_EQ(target.Out, QStringLiteral("region"));
    EXPECT_EQ(target.DateXml, source.DateXml);
    EXPECT_EQ(target.DeviationXml, source.DeviationXml);
    EXPECT_EQ(target.Header.Usr, source.Header.Usr);
    // The navigation text is built from the numbers passed in and has to agree with the number
    // fields checked below.
    EXPECT_EQ(target.NavigationXml, QStringLiteral("<navigation tsc=\"1\" tmc=\"25\" thc=\"0\" />"));
    EXPECT_EQ(target.Tmc, 25);
    EXPECT_EQ(target.Thc, 0);
    EXPECT_EQ(target.Qst, QStringLiteral("htn"));
    EXPECT_EQ(target.Qdr, QStringLiteral("down"));
    EXPECT_EQ(target.ItemTag, QStringLiteral("<hotel"));
}

TEST(MaskDefaults, DatesFollowTheDay)
{
    // This day makes the two dates fall on both sides of the new year: 26 + 3 is 29 December, and
    // 26 + 11 runs over into 6 January 2027.
    const TMaskDefaults d = MaskDefaults(QDate(2026, 12, 26));
    EXPECT_EQ(d.Von, QStringLiteral("29.12.2026"));
    EXPECT_EQ(d.Bis, QStringLiteral("06.01.2027"));
    EXPECT_EQ(d.CharterVon, QStringLiteral("26.12.2026"));
    EXPECT_EQ(d.Personen, QStringLiteral("2"));
    EXPECT_EQ(d.Min, QStringLiteral("0"));
    EXPECT_EQ(d.CharterToleranz, QStringLiteral("0"));
}

TEST(DepartureItems, RegionWordsFirstThenSortedCodes)
{
    // The codes are given unsorted and with their empty entry, so both the sorting and the place
    // of that entry are tested.
    const QStringList items = DepartureItems({QString(), QStringLiteral("MUC"), QStringLiteral("DUS"), QStringLiteral("FRA")});
    // The empty entry sorts before the codes and so separates them from the region words, which
    // keep their fixed order.
    const QStringList expected = {"Nord", "Ost", "Süd", "West", "Mitte", "Berlin", "Österreich", "Schweiz",
                                  "Basel/Mühlhausen", "", "DUS", "FRA", "MUC"};
    EXPECT_EQ(items, expected);
}

TEST(CheckPersonen, EmptyTooManyAndOtherTexts)
{
    struct Case { const char* typed; const char* shown; bool tooMany; };
    // The limit is tested from both sides: 8 passes unchanged and 9 is cut. Zero, negative numbers
    // and other text are not corrected by this check.
    const Case cases[] = {{"", "2", false}, {"12", "8", true}, {"9", "8", true}, {"8", "8", false},
                          {"abc", "abc", false}, {"0", "0", false}, {"-3", "-3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TPersonenCheck r = CheckPersonen(QString::fromUtf8(c.typed));
        EXPECT_EQ(r.Text, QString::fromUtf8(c.shown));
        EXPECT_EQ(r.TooMany, c.tooMany);
    }
}

TEST(MaskChars, QuotesAndAngleBracketsAreRefused)
{
    // Mask texts end up inside quoted attributes, where a quote would end the value early and an
    // angle bracket would break the element.
    EXPECT_TRUE(HasRefusedMaskChar(QStringLiteral("x\" opi=\"ZZZ")));
    EXPECT_TRUE(HasRefusedMaskChar(QStringLiteral("<a")));
    EXPECT_TRUE(HasRefusedMaskChar(QStringLiteral("a>")));
    // The ampersand, the apostrophe and umlauts remain allowed, since they occur in real hotel
    // names.
    EXPECT_FALSE(HasRefusedMaskChar(QStringLiteral("A&B 'x' Köln")));
}

TEST(ComputePageSize, RowsBelowTheHeaderAndNeverZero)
{
    // The header takes one row height: (442 - 17) / 17 gives 25 rows.
    EXPECT_EQ(ComputePageSize(442, 17), 25);
    // Here the division gives 0, which is raised to 1 because paging divides by the page size.
    EXPECT_EQ(ComputePageSize(17, 17), 1);
    EXPECT_EQ(ComputePageSize(5, 17), 1);
    // A negative height, as a grid without a layout might report, also ends at 1.
    EXPECT_EQ(ComputePageSize(-40, 17), 1);
    // A row height of 0 has to be caught before the division.
    EXPECT_EQ(ComputePageSize(442, 0), 1);
}

TEST(OfferKindSub, RadioIndexToSub)
{
    EXPECT_EQ(OfferKindSub(0), QStringLiteral("all"));
    EXPECT_EQ(OfferKindSub(1), QStringLiteral("lastmin"));
    EXPECT_EQ(OfferKindSub(5), QStringLiteral("bestmin"));
    // An index of -1 means that no radio button is checked, and it falls back to "all".
    EXPECT_EQ(OfferKindSub(-1), QStringLiteral("all"));
}

}  // namespace
