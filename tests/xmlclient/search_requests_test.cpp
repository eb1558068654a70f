#include <gtest/gtest.h>

#include <QFile>

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "standin/standin_server.h"
#include "tests/xmlclient/support/xmlclient_support.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/hotel_ratings.h"
#include "xmlclient/search_objects.h"
#include "xmlclient/search_requests.h"
#include "xmlclient/transport.h"
#include "xmlclient/verify_request.h"

namespace {

// Expected bodies start with this head, so it has to describe the same header that SampleParams
// puts into the parameters.
const QByteArray kHead = SampleRequestHead("search");

// The same eight elements as in SampleParams, in the order in which they are sent. Change both
// together, or the byte comparisons fail. The %26 in the hotel name must arrive as it stands, not
// encoded a second time.
const QByteArray kFragments =
    "<date vnd=\"01.06.2025\" bsd=\"30.06.2025\" tdc=\"\" tdm=\"7\" tdx=\"14\" fmt=\"\" />"
    "<operator opi=\"ALD,BRT\" opx=\"\" />"
    "<home hmr=\"\" hmi=\"FRA\" hmx=\"\" />"
    "<destination dsr=\"\" dsi=\"PMI\" dsx=\"\" />"
    "<hotel stc=\"4\" zac=\"\" vpc=\"HP,VP,AI,LP\" htn=\"A%26B\" hon=\"\" />"
    "<code htc=\"\" svc=\"\" gid=\"\" tmt=\"\" hki=\"\"/>"
    "<price pmn=\"\" pmx=\"500\" />"
    "<deviation vnt=\"\" tdt=\"\" bst=\"\" />";

// The navigation set here has values that no test expects, so a request that kept it instead of
// building its own would show up in the byte comparison.
THalvexSearchParams SampleParams(const char* typ, const char* sub, const char* out)
{
    THalvexSearchParams p;
    p.Header = SampleHeader();
    p.Typ = QString::fromLatin1(typ);
    p.Sub = QString::fromLatin1(sub);
    p.Out = QString::fromLatin1(out);
    p.Opt = QStringLiteral("media:cache,evaluation");
    p.Epc = QStringLiteral("2");
    p.DateXml = QStringLiteral("<date vnd=\"01.06.2025\" bsd=\"30.06.2025\" tdc=\"\" tdm=\"7\" tdx=\"14\" fmt=\"\" />");
    p.OperatorXml = QStringLiteral("<operator opi=\"ALD,BRT\" opx=\"\" />");
    p.HomeXml = QStringLiteral("<home hmr=\"\" hmi=\"FRA\" hmx=\"\" />");
    p.DestinationXml = QStringLiteral("<destination dsr=\"\" dsi=\"PMI\" dsx=\"\" />");
    p.HotelXml = QStringLiteral("<hotel stc=\"4\" zac=\"\" vpc=\"HP,VP,AI,LP\" htn=\"A%26B\" hon=\"\" />");
    p.CodeXml = QStringLiteral("<code htc=\"\" svc=\"\" gid=\"\" tmt=\"\" hki=\"\"/>");
    p.PriceXml = QStringLiteral("<price pmn=\"\" pmx=\"500\" />");
    p.DeviationXml = QStringLiteral("<deviation vnt=\"\" tdt=\"\" bst=\"\" />");
    p.NavigationXml = QStringLiteral("<navigation tsc=\"9\" tmc=\"9\" thc=\"9\" />");   // replaced before sending
    p.ItemTag = QStringLiteral("<hotel");
    p.ItemEnd = QStringLiteral(">");
    return p;
}

// A well-formed answer without items, for tests that look just at the request.
QByteArray EmptyPage(int rcc = 0)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<VembaXmlResponse ver=\"1.0\">\r\n<search rcc=\"" +
           QByteArray::number(rcc) + "\" itc=\"0\">\r\n</search>\r\n</VembaXmlResponse>\r\n";
}

using SearchRequests = StandinService;

// ---------------------------------------------------------------------------------------------
// The request bytes

TEST_F(SearchRequests, RequestBytesForEachSearchType)
{
    // One row holds the input and the two elements that depend on it. An empty ka entry is left
    // out of the request, but "0" is a real value and is sent. With no ka at all a single blank
    // stands before the closing bracket, otherwise two blanks stand before the first ka. The page
    // length is cut at result 250: a start of 241 leaves 250 - 241 + 1 = 10 results, while 226
    // leaves exactly the 25 asked for.
    struct Case {
        const char* typ;
        const char* sub;
        const char* out;
        std::array<const char*, 5> ka;
        const char* qst;
        const char* qdr;
        TNavigation nav;
        int thc;
        const char* element;      // the search element as sent
        const char* navigation;   // the navigation element as sent
    } cases[] = {
        {"pauschal", "lastmin", "region", {"", "", "", "", ""}, "", "", {1, 25, 0}, 0,
         "<search typ=\"pauschal\" sub=\"lastmin\" out=\"region\" epc=\"2\" opt=\"media:cache,evaluation\" qst=\"\" "
         "qdr=\"\" >",
         "<navigation tsc=\"1\" tmc=\"25\" thc=\"0\" />"},
        {"pauschal", "all", "detail", {"3", "5", "", "9", ""}, "ppc", "asc", {26, 25, 0}, 1,
         "<search typ=\"pauschal\" sub=\"all\" out=\"detail\" epc=\"2\" opt=\"media:cache,evaluation\" qst=\"ppc\" "
         "qdr=\"asc\"  ka1=\"3\" ka2=\"5\" ka4=\"9\">",
         "<navigation tsc=\"26\" tmc=\"25\" thc=\"1\" />"},
        {"hotelonly", "catalog", "detail", {"0", "", "", "", ""}, "", "", {1, 25, 0}, 1,
         "<search typ=\"hotelonly\" sub=\"catalog\" out=\"detail\" epc=\"2\" opt=\"media:cache,evaluation\" qst=\"\" "
         "qdr=\"\"  ka1=\"0\">",
         "<navigation tsc=\"1\" tmc=\"25\" thc=\"1\" />"},
        {"cartravel", "earlybird", "region", {"", "", "", "", "12"}, "htn", "desc", {1, 20, 0}, 1,
         "<search typ=\"cartravel\" sub=\"earlybird\" out=\"region\" epc=\"2\" opt=\"media:cache,evaluation\" "
         "qst=\"htn\" qdr=\"desc\"  ka5=\"12\">",
         "<navigation tsc=\"1\" tmc=\"20\" thc=\"1\" />"},
        {"charter", "all", "detail", {"4", "", "", "", ""}, "", "", {1, 250, 0}, 50,
         "<search typ=\"charter\" sub=\"all\" out=\"detail\" epc=\"2\" opt=\"media:cache,evaluation\" qst=\"\" "
         "qdr=\"\"  ka1=\"4\">",
         "<navigation tsc=\"1\" tmc=\"250\" thc=\"50\" />"},
        {"oneway", "all", "region", {"", "", "", "", ""}, "vnd", "asc", {1, 250, 0}, 50,
         "<search typ=\"oneway\" sub=\"all\" out=\"region\" epc=\"2\" opt=\"media:cache,evaluation\" qst=\"vnd\" "
         "qdr=\"asc\" >",
         "<navigation tsc=\"1\" tmc=\"250\" thc=\"50\" />"},
        // The last pages never ask beyond result 250.
        {"pauschal", "bestmin", "detail", {"", "", "", "", ""}, "", "", {241, 25, 0}, 1,
         "<search typ=\"pauschal\" sub=\"bestmin\" out=\"detail\" epc=\"2\" opt=\"media:cache,evaluation\" qst=\"\" "
         "qdr=\"\" >",
         "<navigation tsc=\"241\" tmc=\"10\" thc=\"1\" />"},
        {"hotelonly", "roulette", "detail", {"", "", "", "", ""}, "", "", {226, 25, 0}, 1,
         "<search typ=\"hotelonly\" sub=\"roulette\" out=\"detail\" epc=\"2\" opt=\"media:cache,evaluation\" qst=\"\" "
         "qdr=\"\" >",
         "<navigation tsc=\"226\" tmc=\"25\" thc=\"1\" />"},
        {"charter", "all", "detail", {"", "", "", "", ""}, "", "", {1, 300, 0}, 50,
         "<search typ=\"charter\" sub=\"all\" out=\"detail\" epc=\"2\" opt=\"media:cache,evaluation\" qst=\"\" "
         "qdr=\"\" >",
         "<navigation tsc=\"1\" tmc=\"250\" thc=\"50\" />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        THalvexSearchParams p = SampleParams(c.typ, c.sub, c.out);
        // Ka is used from index 1 to 5, matching the attribute names ka1 to ka5, while the table's
        // array starts at 0.
        for (int i = 1; i <= 5; ++i)
            p.Ka[i] = QString::fromLatin1(c.ka[size_t(i - 1)]);
        p.Qst = QString::fromLatin1(c.qst);
        p.Qdr = QString::fromLatin1(c.qdr);
        p.Thc = c.thc;
        TNavigation nav = c.nav;
        TStringList result;
        // The answer has to be queued before the call, since GetSearchResult sends the request and
        // reads the answer in one go.
        server.Queue(standin::Reply::Plain(EmptyPage()));
        GetSearchResult(p, nav, &result);
        // Compares the complete body, so blanks, attribute order and element order all count.
        EXPECT_EQ(server.LastRequest().body,
                  kHead + c.element + kFragments + c.navigation + "</search></VembaXmlRequest>");
    }
    // Requests add up over the loop; one per row shows that no search was sent twice or skipped.
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

TEST_F(SearchRequests, NothingIsAskedBeyondResult250)
{
    THalvexSearchParams p = SampleParams("pauschal", "all", "detail");
    // The start lies one past the last result that may be asked for, so the call returns without
    // sending anything and leaves the list empty.
    TNavigation nav{251, 25, 300};
    TStringList result;
    GetSearchResult(p, nav, &result);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(result.Count(), 0);

    // The length becomes the smaller of tmc and 251 - tsc: a start of 250 leaves one result, and
    // 400 from the start is cut to 250. A length of 0 stays 0 and is not replaced by a default.
    struct Window {
        int tsc, tmc, capped;
    } windows[] = {{1, 25, 25}, {241, 25, 10}, {226, 25, 25}, {250, 25, 1}, {1, 400, 250}, {100, 0, 0}};
    for (const Window& w : windows)
        EXPECT_EQ(NavigationXml(w.tsc, w.tmc, 20),
                  QStringLiteral("<navigation tsc=\"%1\" tmc=\"%2\" thc=\"20\" />").arg(w.tsc).arg(w.capped));
}

TEST_F(SearchRequests, MissingResultListIsRefusedBeforeSending)
{
    TNavigation nav;
    try {
        // The missing list must be noticed before any traffic, which the empty request log at the
        // end confirms.
        GetSearchResult(SampleParams("pauschal", "all", "detail"), nav, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Fataler Fehler: Es liegt kein Ergebnisobjekt vor, die \r\n")));
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("wenden Sie sich bitte an den \r\nSoftwarehersteller.")));
    }
    EXPECT_TRUE(server.Requests().empty());
}

// ---------------------------------------------------------------------------------------------
// The answer

TEST_F(SearchRequests, ItemsAreNumberedFromTheNavigationStart)
{
    server.Queue(standin::Reply::Plain(SearchFixture("hotel_page.xml")));
    THalvexSearchParams p = SampleParams("pauschal", "all", "detail");
    // Items are named after Tsc and not after their place in the list: the three items of this
    // page become 26, 27 and 28, although the list already holds one entry.
    TNavigation nav{26, 25, 0};
    TStringList result;
    // The entry must still be there after the call, because a new page is appended to the list and
    // does not replace it.
    result.AddObject(QStringLiteral("1"), std::make_unique<TVembaList>(QStringLiteral("<hotel")));   // an earlier page

    GetSearchResult(p, nav, &result);

    // Tsc stays as given, Rcc takes the total from the answer, and Tmc drops from the 25 asked for
    // to the 3 items received. A caller that wants another full page has to set Tmc again.
    EXPECT_EQ(nav.Tsc, 26);
    EXPECT_EQ(nav.Rcc, 45);
    EXPECT_EQ(nav.Tmc, 3);
    ASSERT_EQ(result.ToStringList(), QStringList({"1", "26", "27", "28"}));
    // Index 0 is the entry from before the call, so index 2 is the second item of this page.
    const TVembaList* second = result.ObjectAs<TVembaList>(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name, QStringLiteral("<hotel"));
    EXPECT_EQ(second->Kind, kKindPauschal);
    // Without a sub-item tag in the parameters no sub-item list is created, so code that handles
    // hotels must expect null here.
    EXPECT_FALSE(second->SubItems);
    EXPECT_EQ(second->GetValue(QStringLiteral("htn")), QStringLiteral("PLAYA DORADA, RESORT"));
    EXPECT_EQ(second->GetValue(QStringLiteral("gid")), QStringLiteral("502"));
    EXPECT_EQ(result.ObjectAs<TVembaList>(3)->GetValue(QStringLiteral("zhc")), QStringLiteral("TFS"));

    // The ratings of the page, remembered with its start.
    ASSERT_EQ(Hotelbewertungen().size(), 2u);
    // Each rating keeps the start of the page it came with, here 26, next to its hotel's gid,
    // while the lookup of the overall rating needs the gid alone.
    EXPECT_EQ(Hotelbewertungen()[0].Tsc, 26);
    EXPECT_EQ(Hotelbewertungen()[0].Gid, 501);
    EXPECT_EQ(GetGesamtbewertung(501), 84);
}

TEST_F(SearchRequests, KindAndRatingsFollowTheSearchTyp)
{
    // One item and one rating for the same gid. The same answer is used for each search type, so
    // differences in the outcome come from typ alone.
    const QByteArray answer =
        "<search rcc=\"1\" itc=\"1\">\r\n<item gid=\"7\" />\r\n<evaluation gid=\"7\">\r\n"
        "<rating ovr=\"80\" cnt=\"2\" />\r\n</evaluation>\r\n</search>\r\n";
    struct Case {
        const char* typ;
        quint8 kind;
        int ratingKind;   // -1: no ratings read
    } cases[] = {
        {"pauschal", kKindPauschal, kBewertungPauschal},
        {"hotelonly", kKindNurHotel, kBewertungNurHotel},
        {"cartravel", kKindAutoreise, kBewertungAutoreise},
        {"charter", kKindCharter, -1},
        {"oneway", kKindNone, -1},
        {"Pauschal", kKindNone, kBewertungPauschal},   // the kind is exact, the rating test is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        // Ratings outlive a call. Without this reset the charter and oneway rows, which expect
        // none, would still find the rating of the row before.
        ResetHotelbewertungen();
        THalvexSearchParams p = SampleParams(c.typ, "all", "detail");
        // The sample tag would not match the item line of this answer, and the list would stay
        // empty.
        p.ItemTag = QStringLiteral("<item");
        TNavigation nav{1, 25, 0};
        TStringList result;
        server.Queue(standin::Reply::Plain(answer));
        GetSearchResult(p, nav, &result);
        ASSERT_EQ(result.Count(), 1);
        EXPECT_EQ(result.ObjectAs<TVembaList>(0)->Kind, c.kind);
        if (c.ratingKind < 0) {
            EXPECT_TRUE(Hotelbewertungen().empty());
        } else {
            ASSERT_EQ(Hotelbewertungen().size(), 1u);
            EXPECT_EQ(Hotelbewertungen()[0].Kind, c.ratingKind);
        }
    }
}

TEST_F(SearchRequests, SearchElementWithoutIntegerRccIsAClearError)
{
    // The total is missing, a word, empty, or a number with a letter behind it; the last element
    // has no attributes at all. None of these may be read as 0 or as 12.
    const char* elements[] = {
        "<search itc=\"3\">", "<search rcc=\"viele\" itc=\"3\">", "<search rcc=\"\" itc=\"3\">",
        "<search rcc=\"12x\" itc=\"3\">", "<search>",
    };
    for (const char* element : elements) {
        SCOPED_TRACE(element);
        // A valid hotel line follows the bad element. It must not reach the list, so the total has
        // to be checked before items are added.
        server.Queue(standin::Reply::Plain(QByteArray(element) + "\r\n<hotel gid=\"1\" />\r\n</search>\r\n"));
        // Rcc starts at 7, a value that appears nowhere in the answers, so any write to it before
        // the exception would be noticed.
        TNavigation nav{1, 25, 7};
        TStringList result;
        try {
            GetSearchResult(SampleParams("pauschal", "all", "detail"), nav, &result);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Fehler: "))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("rcc"))) << e.what();
        }
        // A failed call leaves the caller's data as it was: no items, and the old total and page
        // length.
        EXPECT_EQ(result.Count(), 0);
        EXPECT_EQ(nav.Rcc, 7);
        EXPECT_EQ(nav.Tmc, 25);
    }
}

TEST_F(SearchRequests, ItemCountAndMissingSearchElement)
{
    // itc that is not a number counts as 1.
    server.Queue(standin::Reply::Plain("<search rcc=\" 45\" itc=\"drei\">\r\n</search>\r\n"));
    // Unlike 12x in the test above, a total with a leading blank is accepted and read as 45.
    TNavigation nav{1, 25, 0};
    TStringList result;
    GetSearchResult(SampleParams("pauschal", "all", "detail"), nav, &result);
    EXPECT_EQ(nav.Rcc, 45);
    EXPECT_EQ(nav.Tmc, 1);

    // An answer without a search element: no total, the page length stays.
    server.Queue(standin::Reply::Plain("<hotel gid=\"1\" />\r\n"));
    // The 99 is there to show that an old total is reset to 0 and not simply left in place.
    nav = {1, 25, 99};
    GetSearchResult(SampleParams("pauschal", "all", "detail"), nav, &result);
    EXPECT_EQ(nav.Rcc, 0);
    EXPECT_EQ(nav.Tmc, 25);
    // The list is the one from the first call, which added nothing, so the single entry is this
    // answer's hotel. Items are read even without a search element around them.
    EXPECT_EQ(result.Count(), 1);

    // An unreachable service gives an empty answer: no items, no total, no exception.
    server.Stop();
    // The server is gone from here on, so this step has to come last in the test.
    nav = {1, 25, 99};
    TStringList none;
    GetSearchResult(SampleParams("pauschal", "all", "detail"), nav, &none);
    EXPECT_EQ(nav.Rcc, 0);
    EXPECT_EQ(nav.Tmc, 25);
    EXPECT_EQ(none.Count(), 0);
}

TEST(SearchItems, TagTestIsAPlainSubstringTest)
{
    // The rows aim at the weak spots of a hand-written search: a partial match that must restart,
    // as in <hote<hotel, an empty line, an empty tag, different case, and a tag longer than the
    // line.
    const struct {
        const char* line;
        const char* tag;
    } cases[] = {
        {"<hotel gid=\"1\" />", "<hotel"}, {"x<<hotel", "<hotel"}, {"ab <hote", "<hotel"},
        {"<hote<hotel", "<hotel"},          {"", "<hotel"},          {"<hotel", ""},
        {"</hotel>", "<hotel"},             {"<Hotel ", "<hotel"},   {"a<trip", "trip"},
        {"<hotel", "<hotel gid"},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        const QString tag = QString::fromLatin1(c.tag);
        // QString::contains serves as the reference. The second comparison cuts off the last
        // character: <hote<hotel becomes <hote<hote and must no longer match, although the missing
        // letter still follows in memory. The minimum keeps an empty line from being cut by more
        // than its length.
        EXPECT_EQ(ContainsStr(line, tag), line.contains(tag)) << c.line << " / " << c.tag;
        // Only the view counts, not what follows it in memory.
        EXPECT_EQ(ContainsStr(QStringView(line).chopped(std::min<qsizetype>(1, line.size())), tag),
                  line.chopped(std::min<qsizetype>(1, line.size())).contains(tag))
            << c.line << " / " << c.tag;
    }
}

TEST(SearchItems, ChartersCarryTheirTrips)
{
    TStringList result;
    // The trips follow their charter in the answer and are attached to the charter read last,
    // which gives three for the first and two for the second.
    const int n = ParseSearchItems(FromWire(SearchFixture("charter_answer.xml")), QStringLiteral("<charter"),
                                   QStringLiteral(">"), QStringLiteral("<trip"), QStringLiteral("/>"),
                                   QStringLiteral("charter"), 1, result);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(result.ToStringList(), QStringList({"1", "2"}));
    const TVembaList* first = result.ObjectAs<TVembaList>(0);
    const TVembaList* second = result.ObjectAs<TVembaList>(1);
    EXPECT_EQ(first->Kind, kKindCharter);
    EXPECT_EQ(first->SubName, QStringLiteral("<trip"));
    EXPECT_EQ(first->GetValue(QStringLiteral("zhc")), QStringLiteral("PMI"));
    ASSERT_EQ(first->SubItems->Count(), 3);
    ASSERT_EQ(second->SubItems->Count(), 2);
    const TVembaList* trip = first->SubItems->ItemAs<TVembaList>(2);
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(trip->Name, QStringLiteral("<trip"));
    EXPECT_EQ(trip->GetValue(QStringLiteral("ahn")), QStringLiteral("Muenchen"));
    EXPECT_EQ(trip->GetValue(QStringLiteral("ccr")), QStringLiteral("Pelora Air"));
    EXPECT_EQ(trip->GetValue(QStringLiteral("ppc")), QStringLiteral("244"));
    EXPECT_EQ(second->SubItems->ItemAs<TVembaList>(0)->GetValue(QStringLiteral("hsc")), QStringLiteral("F5-FRA-0"));
}

TEST(SearchItems, SubItemNeedsAnItemBeforeIt)
{
    TStringList result;
    try {
        // The trip line comes before the first charter, so there is nothing to attach it to. The
        // parser throws and does not drop the trip silently.
        ParseSearchItems(QStringLiteral("<search rcc=\"1\">\r\n<trip hsc=\"A\" />\r\n<charter toc=\"SUN\" >\r\n"),
                         QStringLiteral("<charter"), QStringLiteral(">"), QStringLiteral("<trip"), QStringLiteral("/>"),
                         QStringLiteral("charter"), 1, result);
        ADD_FAILURE() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Kein übergeordnetes Objekt gefunden!"));
    }

    // A line with both tags makes the item first, then gives it the sub-item.
    TStringList both;
    // The start number 5 becomes the name of the item. The trip on the second line joins the same
    // item, because no new charter tag came in between. For oneway the kind stays kKindNone, yet
    // sub-items are collected all the same.
    ParseSearchItems(QStringLiteral("<charter toc=\"SUN\" ><trip hsc=\"A\" />\r\n<trip hsc=\"B\" />"),
                     QStringLiteral("<charter"), QStringLiteral(">"), QStringLiteral("<trip"), QStringLiteral("/>"),
                     QStringLiteral("oneway"), 5, both);
    ASSERT_EQ(both.Count(), 1);
    EXPECT_EQ(both.Strings(0), QStringLiteral("5"));
    const TVembaList* item = both.ObjectAs<TVembaList>(0);
    EXPECT_EQ(item->Kind, kKindNone);
    ASSERT_EQ(item->SubItems->Count(), 2);
    EXPECT_EQ(item->SubItems->ItemAs<TVembaList>(0)->GetValue(QStringLiteral("hsc")), QStringLiteral("A"));
    EXPECT_EQ(item->SubItems->ItemAs<TVembaList>(1)->GetValue(QStringLiteral("hsc")), QStringLiteral("B"));
}

TEST(SearchItems, TripsOfAHotel)
{
    TObjectList trips;
    // Entry 0 stands for trips already in the list.
    trips.Add(std::make_unique<TVembaTrip>());   // ParseTrips only adds
    const int n = ParseTrips(FromWire(SearchFixture("charter_answer.xml")), QStringLiteral("<trip"), QStringLiteral(">"),
                             &trips);
    // The result is the length of the whole list, not the number of trips added: one from before
    // plus the three and two trips of the charter answer.
    ASSERT_EQ(n, 6);
    // With the earlier entry at index 0 and the first charter's trips at 1 to 3, index 4 is the
    // first trip of the second charter.
    const TVembaTrip* trip = trips.ItemAs<TVembaTrip>(4);
    ASSERT_NE(trip, nullptr);
    EXPECT_FALSE(trip->Selected);
    EXPECT_FALSE(trip->Verify);
    EXPECT_FALSE(trip->Detail);
    EXPECT_EQ(trip->Attributes.GetValue(QStringLiteral("hsc")), QStringLiteral("F5-FRA-0"));
    EXPECT_EQ(trip->Attributes.GetValue(QStringLiteral("vnd")), QStringLiteral("03.06.2025"));

    try {
        // A missing target list is an error even though the text itself could be parsed.
        ParseTrips(QStringLiteral("<trip hsc=\"A\" />"), QStringLiteral("<trip"), QStringLiteral(">"), nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Kein Subitem-Objekt übergeben!"));
    }
}

// ---------------------------------------------------------------------------------------------
// Search objects

TEST(SearchObjects, NewObjectsStartOnTheFirstPage)
{
    // The page size is shared by the whole program and read when a search object is built, so it
    // has to be set before the three objects below. An unusual 17 shows that the value really
    // comes from there.
    SetPageSize(17);
    TVembaSearch hotels;
    TVembaCharterSearch charters;
    TVembaFlexduoSearch leg;
    // The casts give the three pointers one common type, which the braced list needs for its
    // element type.
    for (const TVembaSearchBase* s : {static_cast<const TVembaSearchBase*>(&hotels),
                                      static_cast<const TVembaSearchBase*>(&charters),
                                      static_cast<const TVembaSearchBase*>(&leg)}) {
        EXPECT_EQ(s->Navigation.Tsc, 1);
        EXPECT_EQ(s->Navigation.Tmc, 17);
        EXPECT_EQ(s->Navigation.Rcc, 0);
        ASSERT_TRUE(s->Regions);
        EXPECT_EQ(s->Regions->Count(), 0);
        EXPECT_FALSE(s->Preisvergleich);
    }
    ASSERT_TRUE(hotels.Hotels);
    ASSERT_TRUE(charters.Charters);
    EXPECT_EQ(leg.Charters->Count(), 0);
    // Puts the shared page size back, so that later tests do not build their searches with 17.
    ResetPageSize();

    TVembaCharterEntry entry;
    EXPECT_FALSE(entry.Verify);
    EXPECT_FALSE(entry.Selected);
}

TEST(SearchObjects, SavedQueryTextHasNoEnvelope)
{
    TVembaSearch search;
    search.Params = SampleParams("pauschal", "lastmin", "detail");
    // Ka 1 and 4 hold "0", 3 holds a value, 2 and 5 stay empty. That covers the three cases in
    // which the saved text and the request may differ.
    search.Params.Ka[1] = QStringLiteral("0");
    search.Params.Ka[3] = QStringLiteral("7");
    search.Params.Ka[4] = QStringLiteral("0");
    search.Params.NavigationXml = QStringLiteral("<navigation tsc=\"26\" tmc=\"25\" thc=\"1\" />");

    // ka "0" is left out of the saved text, an empty ka written into it; the request does the opposite.
    const QByteArray element =
        "<search typ=\"pauschal\" sub=\"lastmin\" out=\"detail\" epc=\"2\" opt=\"media:cache,evaluation\" qst=\"\" "
        "qdr=\"\"  ka2=\"\" ka3=\"7\" ka5=\"\">";
    // The navigation is taken from the parameters unchanged, unlike in GetSearchResult, which
    // builds its own. The text ends right after it, without closing tags.
    EXPECT_EQ(ToWire(search.GetSearchXml()),
              element + kFragments + "<navigation tsc=\"26\" tmc=\"25\" thc=\"1\" />");
    // The second form fills a string of the caller; it must be just as free of header data and
    // closing tag.
    QString text;
    search.GetSearchXml(text);
    EXPECT_FALSE(text.contains(QStringLiteral("geheim")));
    EXPECT_FALSE(text.contains(QStringLiteral("</search>")));

    // From the same parameters the request writes ka1 and ka4 with "0" and leaves out the empty
    // ka2 and ka5.
    EXPECT_TRUE(BuildSearchXML(search.Params)
                    .contains(QStringLiteral("qdr=\"\"  ka1=\"0\" ka3=\"7\" ka4=\"0\"><date ")));
}

// ---------------------------------------------------------------------------------------------
// The stand-in's demo catalogue, read by these parsers end to end (compressed answers).

TEST_F(SearchRequests, StandInCatalogueServesADemoSearch)
{
    // From here on the server answers from its own catalogue, so nothing is queued in this test.
    server.SetDefaultAnswers(true);
    THalvexSearchParams p = SampleParams("pauschal", "all", "region");
    p.Header.Enc = QStringLiteral("gzip");
    // The sample filters for destination and operator are emptied, otherwise they would narrow the
    // search and the counts below might not be reached.
    p.DestinationXml = QStringLiteral("<destination dsr=\"\" dsi=\"\" dsx=\"\" />");
    p.OperatorXml = QStringLiteral("<operator opi=\"\" opx=\"\" />");
    p.ItemTag = QStringLiteral("<region");
    p.SubItemTag = QStringLiteral("<area");
    p.SubItemEnd = QStringLiteral(">");
    p.Thc = 1;

    TNavigation nav{1, 25, 0};
    TStringList regions;
    GetSearchResult(p, nav, &regions);
    ASSERT_GE(regions.Count(), 2);
    // Total and list length agree because the regions fit on a single page of 25.
    EXPECT_EQ(nav.Rcc, regions.Count());
    const TVembaList* region = regions.ObjectAs<TVembaList>(1);
    ASSERT_TRUE(region->SubItems);
    ASSERT_GE(region->SubItems->Count(), 2);
    EXPECT_FALSE(region->GetValue(QStringLiteral("rgn")).isEmpty());
    EXPECT_FALSE(region->SubItems->ItemAs<TVembaList>(0)->GetValue(QStringLiteral("zhc")).isEmpty());

    // The hotels of all regions, with ratings.
    p.Out = QStringLiteral("detail");
    p.ItemTag = QStringLiteral("<hotel");
    // The parameters are reused from the region search. The sub-item tags are cleared because
    // hotels are read here without sub-items.
    p.SubItemTag.clear();
    p.SubItemEnd.clear();
    TStringList hotels;
    // A page of four keeps the result short enough for a second page, which the check for a total
    // above 4 secures.
    nav = {1, 4, 0};
    GetSearchResult(p, nav, &hotels);
    ASSERT_EQ(hotels.Count(), 4);
    EXPECT_EQ(nav.Tmc, 4);
    EXPECT_GT(nav.Rcc, 4);
    EXPECT_FALSE(Hotelbewertungen().empty());
    const TVembaList* hotel = hotels.ObjectAs<TVembaList>(0);
    // The gid links a hotel to its rating, so it is taken from the parsed item and not written
    // down as a fixed number.
    const int gid = hotel->GetValue(QStringLiteral("gid")).toInt();
    EXPECT_TRUE(HasHotelbewertung(gid));
    EXPECT_GT(GetGesamtbewertung(gid), 0);

    // The second page continues the numbering.
    nav = {5, 4, 0};
    // The same list is passed again. The new page starts at index 4 with the name 5, and its first
    // hotel must differ from the first one of page one. The pointer to that hotel belongs to the
    // list, so the list has to stay alive while it is used below.
    GetSearchResult(p, nav, &hotels);
    EXPECT_EQ(hotels.Strings(4), QStringLiteral("5"));
    EXPECT_NE(hotels.ObjectAs<TVembaList>(4)->GetValue(QStringLiteral("gid")), hotel->GetValue(QStringLiteral("gid")));

    // The trips of one hotel, as the trip request asks for them.
    THalvexSearchParams t = p;
    // The copied search is narrowed to one hotel with values from its own attributes: sub type,
    // operator, destination and codes.
    t.Sub = hotel->GetValue(QStringLiteral("sub"));
    t.OperatorXml = QStringLiteral("<operator opi=\"%1\" opx=\"\" />").arg(hotel->GetValue(QStringLiteral("toc")));
    t.DestinationXml = QStringLiteral("<destination dsr=\"\" dsi=\"%1\" dsx=\"\" />").arg(hotel->GetValue(QStringLiteral("zhc")));
    t.CodeXml = QStringLiteral("<code htc=\"%1\" svc=\"%2\" gid=\"%3\" tmt=\"\" hki=\"\"/>")
                    .arg(hotel->GetValue(QStringLiteral("htc")), hotel->GetValue(QStringLiteral("svc")),
                         hotel->GetValue(QStringLiteral("gid")));
    // BuildSearchXML is called directly here, without GetSearchResult to work out the page, so the
    // navigation has to be set by hand.
    t.NavigationXml = NavigationXml(1, PageSize(), 20);
    QString answer;
    GetHalvexXML(ToWire(BuildSearchXML(t)), 0, answer);
    TObjectList trips;
    ASSERT_GT(ParseTrips(answer, QStringLiteral("<trip"), QStringLiteral(">"), &trips), 0);
    const TVembaTrip* trip = trips.ItemAs<TVembaTrip>(0);
    EXPECT_FALSE(trip->Attributes.GetValue(QStringLiteral("hsc")).isEmpty());
    EXPECT_FALSE(trip->Attributes.GetValue(QStringLiteral("ppc")).isEmpty());

    // Its price check.
    TVembaPersonen persons;
    // Two travellers, so that the total price can be told apart from the price per person.
    persons.Add(1, QStringLiteral("H"), QStringLiteral("VEMBA"), QStringLiteral("A"), QString());
    persons.Add(2, QStringLiteral("H"), QStringLiteral("VEMBA"), QStringLiteral("B"), QString());
    TVembaVerifyResponse verify;
    QString mid;
    // The hsc of a trip found above is the key for its price check.
    GetVerify(p.Header, 0, QStringLiteral("price"), trip->Attributes.GetValue(QStringLiteral("hsc")),
              QStringLiteral("T1"), &persons, &verify, mid);
    ASSERT_TRUE(verify.Verify);
    EXPECT_EQ(verify.Verify->GetValue(QStringLiteral("rtc")), QStringLiteral("1"));
    ASSERT_TRUE(verify.Price);
    const int ppc = verify.Price->GetValue(QStringLiteral("ppc")).toInt();
    // The total has to be the price per person times the two travellers.
    EXPECT_EQ(verify.Price->GetValue(QStringLiteral("ttp")).toInt(), 2 * ppc);
    EXPECT_FALSE(mid.isEmpty());
    ASSERT_TRUE(verify.InfoLines);

    // Charter flights with their trips.
    THalvexSearchParams c = SampleParams("charter", "all", "detail");
    // These parameters start again from the sample, so the destination filter has to be emptied
    // once more; the operator filter stays in force.
    c.DestinationXml = QStringLiteral("<destination dsr=\"\" dsi=\"\" dsx=\"\" />");
    c.ItemTag = QStringLiteral("<charter");
    c.SubItemTag = QStringLiteral("<trip");
    c.SubItemEnd = QStringLiteral("/>");
    c.Thc = 50;
    TStringList charters;
    nav = {1, 250, 0};
    GetSearchResult(c, nav, &charters);
    ASSERT_GE(charters.Count(), 2);
    const TVembaList* charter = charters.ObjectAs<TVembaList>(0);
    ASSERT_GE(charter->SubItems->Count(), 1);
    // The key for checking a flight sits on the trip below the charter, not on the charter itself.
    const QString flightKey = charter->SubItems->ItemAs<TVembaList>(0)->GetValue(QStringLiteral("hsc"));
    EXPECT_FALSE(flightKey.isEmpty());

    TVembaVerifyResponse flightCheck;
    // The check of a flight comes back as a charter that holds just the one trip asked about, in a
    // fresh response object so that nothing from the hotel check can be mistaken for it.
    GetVerify(p.Header, 0, QStringLiteral("price"), flightKey, QStringLiteral("T1"), &persons, &flightCheck, mid);
    ASSERT_TRUE(flightCheck.Charter);
    EXPECT_EQ(flightCheck.Charter->SubItems->Count(), 1);

    // An offer the catalogue does not know is an error answer.
    TVembaVerifyResponse unknown;
    // An unknown key must surface as an EHalvexXml exception, so a caller does not get an empty
    // response that looks like a result.
    EXPECT_THROW(GetVerify(p.Header, 0, QStringLiteral("price"), QStringLiteral("nix"), QStringLiteral("T1"), &persons,
                           &unknown, mid),
                 EHalvexXml);
}

}  // namespace
