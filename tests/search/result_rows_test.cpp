// The row values of the result grids, the paging windows and the header sorting.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/errors.h"
#include "search/paging.h"
#include "search/result_rows.h"
#include "xmlclient/hotel_ratings.h"

namespace {

// Checks how rows, page windows and sort orders are worked out from lists held in memory, with no
// window and no service. Item builds one attribute node from name and value pairs; AddHotels and
// Offers assemble such nodes into the hotel cache and the charter list, which the tests hand to
// the page builders. A second group of tests feeds plain navigation numbers to the paging
// functions. The ratings list and the page size are shared by the whole process, so a test that
// changes them puts them back at its end.
std::unique_ptr<TVembaList> Item(std::initializer_list<std::pair<const char*, const char*>> values,
                                 const QString& subName = {})
{
    auto item = std::make_unique<TVembaList>(QStringLiteral("<x"), subName);
    for (const auto& [name, value] : values)
        item->AddObject(QString::fromLatin1(name), std::make_unique<TStringObject>(QString::fromUtf8(value)));
    return item;
}

// Hotels numbered from..to as the page cache holds them.
void AddHotels(TStringList& list, int from, int to)
{
    // Keys are the result numbers as text. With from above to, as in 1 to 0, both loops do nothing
    // and the list stays as it was.
    for (int n = from; n <= to; ++n)
        list.AddObject(QString::number(n),
                       Item({{"htn", "HOTEL"}, {"htc", "H"}, {"svc", "DZ"}, {"gid", "0"}, {"ppc", "100"}}));
    // The values given to Item are fixed C strings, so the numbered code is written in a second
    // pass over the stored nodes. Afterwards htc tells which result number a row was read from:
    // number 41 carries H41.
    for (int n = from; n <= to; ++n)
        list.ObjectAs<TVembaList>(list.IndexOf(QString::number(n)))->SetValue(QStringLiteral("htc"), QStringLiteral("H%1").arg(n));
}

TEST(CellTexts, CommaAndTitleCase)
{
    // Just the first comma gets a blank after it; the second stays as it came, and a text without
    // a comma passes through unchanged.
    EXPECT_EQ(CommaRule(QStringLiteral("Mallorca,Ibiza,Formentera")), QStringLiteral("Mallorca, Ibiza,Formentera"));
    EXPECT_EQ(CommaRule(QStringLiteral("Kreta")), QStringLiteral("Kreta"));
    EXPECT_EQ(TitleCase(QStringLiteral("HOTEL SOL Y MAR")), QStringLiteral("Hotel Sol Y Mar"));
    // The leading umlaut is lowered but not raised again, unlike the H of the next word. In the
    // line below, the apostrophe starts no new word, so the o stays small.
    EXPECT_EQ(TitleCase(QStringLiteral("ÖKO HOTEL")), QStringLiteral("öko Hotel"));
    EXPECT_EQ(TitleCase(QStringLiteral("cala d'or")), QStringLiteral("Cala D'or"));
}

TEST(CellPictures, RatingAndOfferKind)
{
    // The pairs sit on the edges of the rating bands: 1 to 19 gives 15, 20 to 39 gives 14, and 80
    // to 100 gives 11, so the picture number falls as the rating rises. A rating of 0 has no
    // picture, which is -1.
    const std::pair<int, int> ratings[] = {{0, -1}, {1, 15}, {19, 15}, {20, 14}, {39, 14}, {40, 13},
                                           {60, 12}, {79, 12}, {80, 11}, {100, 11}};
    for (const auto& [rating, picture] : ratings)
        EXPECT_EQ(RatingPicture(rating), picture) << rating;
    EXPECT_EQ(OfferKindPicture(QStringLiteral("lastmin")), 0);
    EXPECT_EQ(OfferKindPicture(QStringLiteral("catalog")), 4);
    EXPECT_EQ(OfferKindPicture(QStringLiteral("earlybird")), 1);
    EXPECT_EQ(OfferKindPicture(QStringLiteral("roulette")), 3);
    EXPECT_EQ(OfferKindPicture(QStringLiteral("bestmin")), 6);
    EXPECT_EQ(OfferKindPicture(QStringLiteral("all")), -1);
}

TEST(HotelPage, RowsTextsRatingAndSelection)
{
    // The ratings list is global, so it is emptied first; otherwise an entry left behind could
    // also match gid 77.
    Hotelbewertungen().clear();
    THotelbewertungsRec rec;
    rec.Gid = 77;
    rec.Ovr = 85;
    rec.Cnt = 10;
    Hotelbewertungen().push_back(rec);
    auto hotels = std::make_shared<TStringList>();
    hotels->AddObject(QStringLiteral("1"), Item({{"htn", "CASA &amp; MAR"}, {"hon", "PUERTO DE LA CRUZ"}, {"zhc", "TFS"},
                                                 {"stc", "3"}, {"toc", "ALD"}, {"zac", "H"}, {"vpc", "HP"}, {"svc", "DZ"},
                                                 {"htc", "H1"}, {"gid", "77"}, {"sub", "lastmin"}, {"ppc", "499"}}));
    // The gid here is no number, so no rating can be matched and the row must end with picture -1
    // instead of failing.
    hotels->AddObject(QStringLiteral("2"), Item({{"htn", "B"}, {"htc", "H2"}, {"svc", "EZ"}, {"gid", "x"}, {"ppc", "299"}}));
    // The navigation reads start 1, page size 25, 2 results. The choice names htc H2 and svc EZ,
    // which the second hotel carries, so Selected becomes row index 1.
    const THotelPageView page = BuildHotelPage(hotels, {1, 25, 2}, {QStringLiteral("H2"), QStringLiteral("EZ")});
    ASSERT_EQ(page.Rows.size(), 2u);
    const THotelRow& r = page.Rows[0];
    // Two conversions meet here: the entity becomes a plain ampersand and the capitals become
    // title case. The airport code in column 2 must keep its capitals.
    EXPECT_EQ(r.Texts[1], QStringLiteral("Casa & Mar"));
    EXPECT_EQ(r.Texts[3], QStringLiteral("Puerto De La Cruz"));
    EXPECT_EQ(r.Texts[2], QStringLiteral("TFS"));
    EXPECT_EQ(r.Texts[8], QStringLiteral("DZ"));
    EXPECT_EQ(r.Texts[9], QString());
    EXPECT_EQ(r.Texts[10], QStringLiteral("499"));
    EXPECT_EQ(r.OfferPicture, 0);
    // The rating is joined through the gid: 77 finds the record with Ovr 85, which lies in the
    // band from 80 to 100 and so gives picture 11.
    EXPECT_EQ(r.RatingPicture, 11);
    EXPECT_EQ(page.Rows[1].RatingPicture, -1);
    EXPECT_EQ(page.Selected, 1);
    EXPECT_FALSE(page.LimitRow);

    THotelPageView sorted = page;
    // With true the lowest price comes first, so 299 moves above 499 and H2 goes from row 1 to row
    // 0. Selected is a row index, so the old value would now point at the other hotel; the choice
    // is passed again to find it.
    SortHotelPageByPrice(sorted, true, {QStringLiteral("H2"), QStringLiteral("EZ")});
    EXPECT_EQ(sorted.Rows[0].Texts[10], QStringLiteral("299"));
    EXPECT_EQ(sorted.Selected, 0) << "the chosen hotel is found again after the sort";
    Hotelbewertungen().clear();
}

TEST(HotelPage, WindowsOfTheCacheAndTheLimit)
{
    // from and to say which numbers are cached, nav which window is asked for, and firstNumber
    // which result the first row must show.
    struct Case { const char* name; int from, to; TNavigation nav; int rows; bool limit; int firstNumber; };
    // The limit row appears in the two cases where the window ends at 250 while 1000 results are
    // reported. With 45 results the page from 41 simply ends after 5 rows.
    const Case cases[] = {
        {"last page of 1000 with 25", 1, 250, {226, 25, 1000}, 25, true, 226},
        {"page size 20 from 241", 1, 250, {241, 10, 1000}, 10, true, 241},
        {"45 results, third page", 1, 45, {41, 20, 45}, 5, false, 41},
        {"pages fetched out of order are read by number", 1, 20, {1, 20, 45}, 20, false, 1},
        {"a page whose start is missing shows nothing", 21, 40, {1, 20, 45}, 0, false, 0},
        {"an empty answer", 1, 0, {1, 0, 0}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hotels = std::make_shared<TStringList>();
        // This puts number 41 at the head of the list, so reading by position would show H41 on
        // the first page. In the third case 41 to 45 are added twice and must still give just 5
        // rows.
        AddHotels(*hotels, 41, 45);   // a later page fetched first
        AddHotels(*hotels, c.from, c.to);
        const THotelPageView page = BuildHotelPage(hotels, c.nav, {});
        // An ASSERT, because the loop below indexes Rows up to c.rows and would run past the end
        // of a shorter page.
        ASSERT_EQ(int(page.Rows.size()), c.rows);
        EXPECT_EQ(page.LimitRow, c.limit);
        for (int i = 0; i < c.rows; ++i)
            EXPECT_EQ(page.Rows[size_t(i)].Item->GetValue(QStringLiteral("htc")), QStringLiteral("H%1").arg(c.firstNumber + i));
    }
}

TEST(HotelPage, RowsKeepTheirListAlive)
{
    auto hotels = std::make_shared<TStringList>();
    AddHotels(*hotels, 1, 3);
    THotelPageView page = BuildHotelPage(hotels, {1, 3, 3}, {});
    // From here the test holds no reference to the list. The items can only live on through what
    // the page holds, so a row with a bare pointer would read freed memory below.
    hotels.reset();   // a new search replaced the list
    ASSERT_EQ(page.Rows.size(), 3u);
    EXPECT_EQ(page.Rows[2].Item->GetValue(QStringLiteral("htc")), QStringLiteral("H3"));
}

TEST(RegionRows, ChoiceFoundAgainOrDropped)
{
    // The first region has two areas below it, the second has none. The tests on codes and on
    // expanding depend on this difference.
    auto regions = std::make_shared<TStringList>();
    auto mallorca = Item({{"rgn", "Mallorca,Ibiza"}, {"ppc", "299"}}, QStringLiteral("<area"));
    mallorca->SubItems->Add(Item({{"zhn", "Palma"}, {"zhc", "PMI"}, {"ppc", "299"}}));
    mallorca->SubItems->Add(Item({{"zhn", "Ibiza"}, {"zhc", "IBZ"}, {"ppc", "349"}}));
    regions->AddObject(QStringLiteral("1"), std::move(mallorca));
    regions->AddObject(QStringLiteral("2"), Item({{"rgn", "Kreta"}, {"ppc", "399"}}, QStringLiteral("<area")));

    TAuswahlRegion area{QStringLiteral("Ibiza"), QStringLiteral("IBZ")};
    // The choice is passed as a variable because the call may empty it. Ibiza is an area of the
    // first region, so region 0 and area 1 are selected and the region must be expanded to show
    // it.
    TRegionView view = BuildRegionRows(regions, area);
    ASSERT_EQ(view.Regions.size(), 2u);
    EXPECT_EQ(view.Regions[0].Text, QStringLiteral("Mallorca, Ibiza"));
    EXPECT_EQ(view.SelectedRegion, 0);
    EXPECT_EQ(view.SelectedArea, 1);
    EXPECT_TRUE(view.ExpandSelected);
    EXPECT_EQ(area.Codes, QStringLiteral("IBZ"));
    // With false the codes of the areas are joined with commas; with true the item's own zhc is
    // returned. Kreta has no areas, so its list is empty.
    EXPECT_EQ(RegionCodes(*view.Regions[0].Item, false), QStringLiteral("PMI,IBZ"));
    EXPECT_EQ(RegionCodes(*view.Regions[0].Areas[0].Item, true), QStringLiteral("PMI"));
    EXPECT_EQ(RegionCodes(*view.Regions[1].Item, false), QString());

    // The code HER stands nowhere in the data, yet the region is found, so the name decides. A
    // region chosen as a whole has area -1 and needs no expanding.
    TAuswahlRegion region{QStringLiteral("Kreta"), QStringLiteral("HER")};
    view = BuildRegionRows(regions, region);
    EXPECT_EQ(view.SelectedRegion, 1);
    EXPECT_EQ(view.SelectedArea, -1);
    EXPECT_FALSE(view.ExpandSelected);

    TAuswahlRegion gone{QStringLiteral("Atlantis"), QStringLiteral("ATL")};
    // A name that is no longer in the list falls back to the first region, and the caller's choice
    // is emptied so that it does not linger as a filter.
    view = BuildRegionRows(regions, gone);
    EXPECT_EQ(view.SelectedRegion, 0);
    EXPECT_TRUE(gone.Name.isEmpty() && gone.Codes.isEmpty());
}

// Puts count offers below one trip node and turns them into charter entries. The local list is
// destroyed on return, so the entries must not depend on it. With count 0 the trip has no offers
// and the result is empty.
std::shared_ptr<TVembaCharterList> Offers(int count)
{
    TStringList items;
    auto charter = Item({{"toc", "ALD"}, {"zhc", "PMI"}, {"zhn", "Palma &amp; Co"}}, QStringLiteral("<trip"));
    // Durations repeat as 1, 7 and empty, and the price is 150 for even i and unreadable for odd
    // i. With three offers, the middle one has duration 7 and price 0.
    for (int i = 0; i < count; ++i)
        charter->SubItems->Add(Item({{"ahc", "FRA"}, {"vnd", "30.12.2026"}, {"tdc", i % 3 == 0 ? "1" : i % 3 == 1 ? "7" : ""},
                                     {"ppc", i % 2 ? "abc" : "150"}}));
    items.AddObject(QStringLiteral("1"), std::move(charter));
    auto list = std::make_shared<TVembaCharterList>();
    BuildCharterEntries(&items, *list, true);
    return list;
}

TEST(CharterPage, EntriesAndRowTexts)
{
    const auto list = Offers(3);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetItem(0)->Ppc, 0) << "a price that is no number counts as 0 and sorts first";
    TNavigation nav{1, 25, 3};
    SetPageSize(25);
    const TCharterPageView page = BuildCharterPage(list, nav);
    ASSERT_EQ(page.Rows.size(), 3u);
    // The price order moves the offers, so the row is looked up by its duration, which just one of
    // the three has. The name checked next comes from the trip node, not from the offer itself.
    const auto& dayRow = *std::find_if(page.Rows.begin(), page.Rows.end(),
                                       [](const TCharterRow& r) { return r.Entry->Tdc == QLatin1String("1"); });
    EXPECT_EQ(dayRow.Texts[4], QStringLiteral("Palma & Co"));
    EXPECT_EQ(dayRow.Texts[5], QStringLiteral("30.12.2026"));
    // The return date is the start plus the duration: 30.12.2026 and 1 day give 31.12.2026.
    EXPECT_EQ(dayRow.Texts[6], QStringLiteral("31.12.2026"));
    EXPECT_EQ(dayRow.Texts[7], QStringLiteral("1 Tag"));
    EXPECT_EQ(DurationText(QStringLiteral("7")), QStringLiteral("7 Tage"));
    EXPECT_EQ(DurationText(QString()), QString());
    // A missing list is an error, not an empty result.
    EXPECT_THROW(BuildCharterEntries(nullptr, *list, true), PlatformError);

    // A start date that is no date is shown as it came.
    list->GetItem(0)->Vnd = QStringLiteral("bald");
    list->GetItem(0)->Tdc = QStringLiteral("7");
    // The row is built anew, so it sees the changed entry. Without a readable start there is
    // nothing to add the 7 days to, so the return column stays empty while the duration is still
    // shown.
    const TCharterRow row = CharterRow(list, 0);
    EXPECT_EQ(row.Texts[5], QStringLiteral("bald"));
    EXPECT_EQ(row.Texts[6], QString());
    EXPECT_EQ(row.Texts[7], QStringLiteral("7 Tage"));
}

TEST(CharterPage, LocalPagingWindows)
{
    // offers is what the list really holds and rcc is what the service reports; they differ in two
    // cases. firstShown counts from 1.
    struct Case { const char* name; int offers, rcc, pageSize; TPageMode mode; int tsc; int firstShown, rows; bool limit; };
    // With page size 25, 60 offers start pages at 1, 26 and 51, so the last one has 10 rows.
    // Exactly 50 offers must end at 26, since 51 would be empty. With 30 held of 80 reported, the
    // page from 26 stops after 5 rows.
    const Case cases[] = {
        {"60 offers, Ende", 60, 60, 25, TPageMode::Last, 1, 51, 10, false},
        {"50 offers, Ende is not an empty page", 50, 50, 25, TPageMode::Last, 1, 26, 25, false},
        {"300 offers, page 241 to 250", 250, 300, 10, TPageMode::Forward, 231, 241, 10, true},
        {"245 offers, last page without limit row", 245, 245, 5, TPageMode::Last, 1, 241, 5, false},
        {"page size 1, Ende", 7, 7, 1, TPageMode::Last, 1, 7, 1, false},
        {"no offers, Ende", 0, 0, 25, TPageMode::Last, 1, 0, 0, false},
        {"service reports more than it delivered", 30, 80, 25, TPageMode::Forward, 1, 26, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPageSize(c.pageSize);
        const auto list = Offers(c.offers);
        TNavigation nav{c.tsc, c.pageSize, c.rcc};
        // The start is worked out from a count capped at 250, while nav keeps the full count, from
        // which the limit row can still be told.
        nav.Tsc = CharterPageStart(nav, c.mode, std::min(c.rcc, 250));
        const TCharterPageView page = BuildCharterPage(list, nav);
        ASSERT_EQ(int(page.Rows.size()), c.rows);
        if (c.rows)
            EXPECT_EQ(page.Rows[0].Entry.get(), list->GetItem(c.firstShown - 1));
        EXPECT_EQ(page.LimitRow, c.limit);
        EXPECT_EQ(nav.Tmc, c.pageSize);
    }
    // The page size outlives the test, so it goes back to 25 after the last case.
    SetPageSize(25);
}

TEST(Navigation, CaptionsAndButtons)
{
    struct Case { TNavigation nav; const char* caption; bool back, forward; };
    // The end of the page is cut at the count: 41 plus 20 would reach 60, but the caption says 45.
    // The middle number is capped at 250 and the one in brackets is not. Forward is open while the
    // page ends below the capped count.
    const Case cases[] = {
        {{1, 20, 45}, "1 bis 20 von 45 (von insgesamt 45)", false, true},
        {{21, 20, 45}, "21 bis 40 von 45 (von insgesamt 45)", true, true},
        {{41, 20, 45}, "41 bis 45 von 45 (von insgesamt 45)", true, false},
        {{1, 25, 1000}, "1 bis 25 von 250 (von insgesamt 1000)", false, true},
        {{226, 25, 1000}, "226 bis 250 von 250 (von insgesamt 1000)", true, false},
        {{1, 0, 0}, "1 bis 0 von 0 (von insgesamt 0)", true, false},
    };
    for (const Case& c : cases) {
        const TNavigationView v = NavigationView(c.nav);
        EXPECT_EQ(v.Caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(v.FirstBack, c.back) << c.caption;
        EXPECT_EQ(v.ForwardLast, c.forward) << c.caption;
    }
}

TEST(Navigation, HotelPageWindows)
{
    struct Case { const char* name; TNavigation nav; TPageMode mode; int tsc, tmc; };
    // Near the limit the size shrinks with the window: pages of 24 start at 241 at the end and
    // leave 10 numbers up to 250, while going forward from 221 gives 245 and leaves 6. Going back
    // from 11 by 20 would give -9 and is held at 1.
    const Case cases[] = {
        {"40 results, Ende", {1, 20, 40}, TPageMode::Last, 21, 20},
        {"1000 results, page size 25, Ende", {1, 25, 1000}, TPageMode::Last, 226, 25},
        {"1000 results, page size 24, Ende", {1, 24, 1000}, TPageMode::Last, 241, 10},
        {"forward near the limit", {221, 24, 1000}, TPageMode::Forward, 245, 6},
        {"back never below 1", {11, 20, 45}, TPageMode::Back, 1, 20},
        {"Anfang", {41, 20, 45}, TPageMode::First, 1, 20},
        {"page size 1, Ende", {1, 1, 7}, TPageMode::Last, 7, 1},
        {"empty answer, Ende", {1, 0, 0}, TPageMode::Last, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TNavigation next = HotelPageWindow(c.nav, c.mode);
        EXPECT_EQ(next.Tsc, c.tsc);
        EXPECT_EQ(next.Tmc, c.tmc);
    }
}

TEST(Navigation, PageCachedOnlyWhenEveryNumberIsThere)
{
    TStringList hotels;
    AddHotels(hotels, 1, 20);
    AddHotels(hotels, 41, 45);
    EXPECT_TRUE(HotelPageCached(hotels, {1, 20, 45}));
    // The window is cut at the 45 results, so 41 to 45 are enough although the page size is 20. An
    // empty window, as in the last check, does not count as cached.
    EXPECT_TRUE(HotelPageCached(hotels, {41, 20, 45}));
    EXPECT_FALSE(HotelPageCached(hotels, {21, 20, 45}));
    EXPECT_FALSE(HotelPageCached(hotels, {11, 20, 45})) << "half of the page is missing";
    EXPECT_FALSE(HotelPageCached(hotels, {1, 0, 0}));
}

TEST(Sorting, KeysAndToggles)
{
    EXPECT_EQ(HotelSortKey(1), QStringLiteral("htn"));
    // Column 10 shows ppc in the hotel rows but is sorted by pmn. Columns without a sort key
    // return an empty text.
    EXPECT_EQ(HotelSortKey(10), QStringLiteral("pmn"));
    EXPECT_EQ(HotelSortKey(0), QString());
    EXPECT_EQ(HotelSortKey(9), QString());
    EXPECT_EQ(RegionSortKey(1), QStringLiteral("rgn"));
    EXPECT_EQ(RegionSortKey(2), QStringLiteral("pmn"));
    EXPECT_EQ(RegionSortKey(0), QString());

    TRegionSortParams s;
    const char* directions[] = {"up", "down", "up"};
    for (const char* d : directions) {
        s = ToggleSort(s, QStringLiteral("htn"));
        EXPECT_EQ(s.Qst, QStringLiteral("htn"));
        EXPECT_EQ(s.Qdr, QString::fromLatin1(d));
    }
    // The loop left htn at up, so merely flipping the direction would give down here. A new key
    // must start again at up.
    s = ToggleSort(s, QStringLiteral("pmn"));
    EXPECT_EQ(s.Qst, QStringLiteral("pmn"));
    EXPECT_EQ(s.Qdr, QStringLiteral("up"));
}

}  // namespace
