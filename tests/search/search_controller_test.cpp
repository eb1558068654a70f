// The run of a search without widgets: request sequences against the stand-in, failures in the
// middle of a run and of paging, and the page cache.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "search/search_controller.h"
#include "support/search_fixture.h"
#include "xmlclient/hotel_ratings.h"

namespace {

// Keeps what it was shown, as a grid would.
class RecordingView : public ISearchView {
public:
    // The rows are emptied here so that a run that stops before ShowHotels does not leave the rows
    // of the run before it in the record.
    void BeginHotelRun(TResultArea) override { hotels.Rows.clear(); }
    void ShowRegions(TResultArea, const TRegionView& v) override { regions = v; }
    void ShowHotels(TResultArea, const THotelPageView& p) override { hotels = p; }
    void ShowCharters(TResultArea, const TCharterPageView& p) override { charters = p; }
    void ShowNavigation(TResultArea, const TNavigationView& v) override { navigation = v; }
    void HotelSelection(TResultArea) override { ++selections; }
    void Information(const QString& text) override { infos << text; }
    // Information and Error go into one list, so a check of its size counts both kinds of message.
    void Error(const QString& text) override { infos << text; }

    TRegionView regions;
    THotelPageView hotels;
    TCharterPageView charters;
    TNavigationView navigation;
    int selections = 0;
    QStringList infos;
};

class Controller : public SearchEnvironment {
protected:
    void SetUp() override
    {
        SearchEnvironment::SetUp();
        // Navigation values such as tmc 20, a second page starting at 21 and the caption "1 bis
        // 20" follow from this page size.
        SetPageSize(20);
        context.Header = host.session.FHeader;
        context.Zipped = false;
        // The leading empty entry stands for no choice of operator, and it is not sent as a code
        // of its own.
        context.Operators = {QString(), QStringLiteral("ALD"), QStringLiteral("BRT"), QStringLiteral("CVT")};
        mask.Personen = QStringLiteral("2");
        mask.Von = QStringLiteral("04.06.2026");
        // Bis comes back as the travel date of the return leg in the flight-hotel test.
        mask.Bis = QStringLiteral("12.06.2026");
    }
    // The real page request, failing from the failAt-th request on while failAt > 0.
    TSearchTransport Transport()
    {
        // The lambda captures this and reads calls and failAt when a request runs, so a test can
        // arm a failure long after the controller was built.
        return [this](const THalvexSearchParams& p, TNavigation& nav, TStringList* result) {
            ++calls;
            // The count goes up first, so failAt is the number of the first failing request. Later
            // requests fail too until failAt is reset to 0. A failing request throws before
            // GetSearchResult and therefore sends nothing.
            if (failAt > 0 && calls >= failAt)
                throw PlatformError(QStringLiteral("Fehler: Es wurde eine leere Antwort vom Server geliefert."));
            GetSearchResult(p, nav, result);
        };
    }
    // The bounds check of at() turns a missing request into an exception instead of a read past
    // the end.
    QByteArray Doc(size_t i) const { return SearchDocuments().at(i); }

    RecordingView view;
    // Members are initialised in declaration order, so view exists before it is passed here. calls
    // and failAt come later, which is fine because Transport() just builds the lambda and does not
    // read them.
    TSearchController search{view, Transport()};
    TMaskState mask;
    TFragmentContext context;
    int calls = 0;
    int failAt = 0;
};

TEST_F(Controller, PackageSearchNavigationAndRegionKept)
{
    search.Search(mask, context);
    ASSERT_EQ(SearchDocuments().size(), 2u);
    EXPECT_EQ(Attribute(Doc(0), "navigation", "thc"), "0") << "a new search object";
    EXPECT_EQ(Attribute(Doc(0), "navigation", "tmc"), "20");
    EXPECT_EQ(Attribute(Doc(1), "navigation", "tsc"), "1");
    EXPECT_EQ(Attribute(Doc(1), "navigation", "tmc"), "20");
    EXPECT_EQ(Attribute(Doc(1), "navigation", "thc"), "1");
    EXPECT_EQ(Attribute(Doc(1), "destination", "dsi"), "");
    EXPECT_EQ(view.hotels.Rows.size(), 20u);
    // The service can be paged through 250 hotels although it counts 297, so the caption names
    // both numbers.
    EXPECT_EQ(view.navigation.Caption, QStringLiteral("1 bis 20 von 250 (von insgesamt 297)"));
    EXPECT_EQ(view.selections, 1);

    // The region chosen earlier is asked for when the new answer still lists it.
    search.SuchePauschal->Auswahl.Region = {QStringLiteral("Kanaren"), QStringLiteral("x")};
    // Clearing makes Doc(0) and Doc(1) the region and detail requests of the next search.
    server.ClearRequests();
    search.Search(mask, context);
    // The search object is kept between searches: its region request now carries 1, as the last
    // detail request did, where a new object sent 0.
    EXPECT_EQ(Attribute(Doc(0), "navigation", "thc"), "1");
    // The code stored with the choice is what reaches the detail request.
    EXPECT_EQ(Attribute(Doc(1), "destination", "dsi"), "x");
    EXPECT_EQ(search.SuchePauschal->Auswahl.Region.Name, QStringLiteral("Kanaren"));

    // A region the answer no longer lists is dropped: all regions.
    search.SuchePauschal->Auswahl.Region = {QStringLiteral("Atlantis"), QStringLiteral("ATL")};
    server.ClearRequests();
    search.Search(mask, context);
    EXPECT_EQ(Attribute(Doc(1), "destination", "dsi"), "");
    EXPECT_TRUE(search.SuchePauschal->Auswahl.Region.Codes.isEmpty());
}

TEST_F(Controller, RatingsOfEarlierSearchesAreDropped)
{
    // The ratings list is shared beyond one search, so a planted record shows whether a run clears
    // it.
    THotelbewertungsRec old;
    old.Gid = 424242;
    old.Cnt = 3;
    old.Ovr = 50;
    Hotelbewertungen().push_back(old);
    search.Search(mask, context);
    EXPECT_FALSE(HasHotelbewertung(424242));
    // A list that is not empty shows that the run filled it again after dropping the old record.
    EXPECT_FALSE(Hotelbewertungen().empty());
}

TEST_F(Controller, RegionSortGoesIntoTheRegionRequestOnly)
{
    search.Search(mask, context);
    // Sort choices are accepted once a search has run; before that ChooseSort returns false.
    ASSERT_TRUE(search.ChooseSort(TSortTarget::PauschalRegion, 2));
    ASSERT_TRUE(search.ChooseSort(TSortTarget::PauschalDetail, 1));
    server.ClearRequests();
    search.Search(mask, context);
    EXPECT_EQ(Attribute(Doc(0), "search", "qst"), "pmn");
    EXPECT_EQ(Attribute(Doc(0), "search", "qdr"), "up");
    EXPECT_EQ(Attribute(Doc(1), "search", "qst"), "htn");
    // The region sort is applied to its own request and must not stay in Params, because the
    // detail request reads its sort from there.
    EXPECT_EQ(search.SuchePauschal->Params.Qst, QStringLiteral("htn"));
    // The regions come in the asked order.
    ASSERT_GE(view.regions.Regions.size(), 2u);
    // Prices are texts, so they are converted first: as text "1000" would sort before "999".
    EXPECT_LE(view.regions.Regions[0].Price.toInt(), view.regions.Regions[1].Price.toInt());
}

TEST_F(Controller, NothingBeforeTheFirstSearch)
{
    EXPECT_FALSE(search.ChooseSort(TSortTarget::PauschalDetail, 1));
    EXPECT_FALSE(search.ChooseSort(TSortTarget::CharterRegion, 1));
    search.PageHotels(TResultArea::Pauschal, TPageMode::Forward);
    search.PageCharter(TResultArea::Charter, TPageMode::Last);
    // The null region must cause no access and no request while nothing has been searched.
    search.RegionClick(TResultArea::NurHotel, nullptr, false, QStringLiteral("all"));
    EXPECT_TRUE(SearchDocuments().empty());
}

TEST_F(Controller, HotelOnlyTakesTheFirstRegionsAreas)
{
    mask.Page = TSearchPage::NurHotel;
    // The hotel-only page takes its offer kind from entry 1, and the value 1 is sent as "lastmin".
    mask.OfferKind[1] = 1;
    search.Search(mask, context);
    ASSERT_EQ(SearchDocuments().size(), 2u);
    EXPECT_EQ(Attribute(Doc(1), "search", "sub"), "lastmin");
    ASSERT_FALSE(view.regions.Regions.empty());
    const QString codes = RegionCodes(*view.regions.Regions[0].Item, false);
    // Without this check two empty texts would satisfy the comparison below.
    EXPECT_FALSE(codes.isEmpty());
    EXPECT_EQ(Attribute(Doc(1), "destination", "dsi"), codes.toLatin1());
    EXPECT_EQ(search.SucheNurHotel->Auswahl.Region.Codes, codes);
}

TEST_F(Controller, CharterRoundTripAndOneWay)
{
    mask.Page = TSearchPage::Charter;
    for (bool oneway : {false, true}) {
        SCOPED_TRACE(oneway);
        mask.Oneway = oneway;
        // Both passes share one controller and server, so the requests are cleared to make the
        // count of two hold in the second pass as well.
        server.ClearRequests();
        search.Search(mask, context);
        ASSERT_EQ(SearchDocuments().size(), 2u);
        EXPECT_EQ(Attribute(Doc(1), "search", "typ"), oneway ? "oneway" : "charter");
        EXPECT_EQ(Attribute(Doc(0), "navigation", "thc"), "50");
        EXPECT_EQ(Attribute(Doc(1), "navigation", "tsc"), "1");
        // Up to 250 flights are fetched in one request and then paged locally, unlike hotels,
        // which are fetched page by page.
        EXPECT_EQ(Attribute(Doc(1), "navigation", "tmc"), "250");
        EXPECT_EQ(Attribute(Doc(1), "navigation", "thc"), "50");
        EXPECT_EQ(Attribute(Doc(1), "destination", "dsi"), RegionCodes(*view.regions.Regions[0].Item, false).toLatin1());
        EXPECT_EQ(int(view.charters.Rows.size()), std::min(20, search.SucheCharter->Charters->Count()));
        // After the request the navigation is back at the page size of 20, not the 250 asked for,
        // because paging steps by this value.
        EXPECT_EQ(search.SucheCharter->Navigation.Tmc, 20);
    }
}

TEST_F(Controller, FailedDetailRequestLeavesWhatIsShownAlive)
{
    mask.Page = TSearchPage::NurHotel;
    search.Search(mask, context);
    ASSERT_FALSE(view.hotels.Rows.empty());
    // This must be a copy, since BeginHotelRun empties view.hotels when the next run starts.
    const THotelPageView shown = view.hotels;   // what the grid holds
    // Holding the old list keeps its address in use, so the later inequality really proves a
    // different list.
    const std::shared_ptr<TStringList> oldList = search.SucheNurHotel->Hotels;

    // Two requests have gone out so far, so failAt becomes 4: request 3 fetches the regions and
    // request 4 throws.
    failAt = calls + 2;   // the region request passes, the detail request fails
    EXPECT_THROW(search.Search(mask, context), PlatformError);
    EXPECT_NE(search.SucheNurHotel->Hotels, oldList) << "a new, empty list";
    EXPECT_TRUE(search.SucheNurHotel->Hotels->IsEmpty());
    // The rows the grid still shows read live items.
    EXPECT_FALSE(shown.Rows[0].Item->GetValue(QStringLiteral("htc")).isEmpty());

    // The next search runs as usual.
    failAt = 0;
    search.Search(mask, context);
    EXPECT_FALSE(search.SucheNurHotel->Hotels->IsEmpty());
}

TEST_F(Controller, PagingFetchesOnlyMissingPagesAndFailuresKeepThePage)
{
    search.Search(mask, context);
    TVembaSearch& s = *search.SuchePauschal;
    search.PageHotels(TResultArea::Pauschal, TPageMode::Forward);
    EXPECT_EQ(s.Navigation.Tsc, 21);
    EXPECT_EQ(view.hotels.Rows.size(), 20u);
    const int sent = int(SearchDocuments().size());
    // Two requests came from the search and one from the step forward.
    EXPECT_EQ(sent, 3);

    search.PageHotels(TResultArea::Pauschal, TPageMode::Back);
    EXPECT_EQ(int(SearchDocuments().size()), sent) << "page 1 from the cache";
    EXPECT_EQ(view.navigation.Caption, QStringLiteral("1 bis 20 von 250 (von insgesamt 297)"));

    // With a longer page the cached numbers do not cover it: it is fetched.
    SetPageSize(50);
    // Numbers 1 to 40 have been fetched so far. With a length of 50 the first page needs 41 to 50
    // too, so the cache cannot serve it.
    s.Navigation.Tmc = 50;
    search.PageHotels(TResultArea::Pauschal, TPageMode::First);
    EXPECT_EQ(int(SearchDocuments().size()), sent + 1);
    EXPECT_EQ(Attribute(SearchDocuments().back(), "navigation", "tmc"), "50");
    ASSERT_EQ(view.hotels.Rows.size(), 50u);
    // The list holds hotels under their one-based number as text, so row index 0 must be the very
    // object stored under "1".
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(view.hotels.Rows[size_t(i)].Item.get(),
                  s.Hotels->ObjectAs<TVembaList>(s.Hotels->IndexOf(QString::number(i + 1))));

    // A failing page request leaves navigation and the page as shown.
    const TNavigation before = s.Navigation;
    const QString caption = view.navigation.Caption;
    // The next request fails. With 50 rows the last page starts at 201, which is not cached, so
    // Last has to send one.
    failAt = calls + 1;
    EXPECT_THROW(search.PageHotels(TResultArea::Pauschal, TPageMode::Last), PlatformError);
    EXPECT_EQ(s.Navigation.Tsc, before.Tsc);
    EXPECT_EQ(s.Navigation.Tmc, before.Tmc);
    EXPECT_EQ(view.navigation.Caption, caption);
    failAt = 0;
    search.PageHotels(TResultArea::Pauschal, TPageMode::Forward);
    // Paging goes on from the unchanged position: 1 + 50 gives 51.
    EXPECT_EQ(s.Navigation.Tsc, before.Tsc + before.Tmc);
}

TEST_F(Controller, PageSizeOneAndEmptyAnswers)
{
    SetPageSize(1);
    search.Search(mask, context);
    EXPECT_EQ(view.hotels.Rows.size(), 1u);
    search.PageHotels(TResultArea::Pauschal, TPageMode::Last);
    // With one row per page the last page starts at the last reachable hotel, 250.
    EXPECT_EQ(search.SuchePauschal->Navigation.Tsc, 250);
    EXPECT_EQ(view.hotels.Rows.size(), 1u);
    EXPECT_TRUE(view.hotels.LimitRow);

    mask.Zielflughafen = QStringLiteral("XXX");
    mask.Page = TSearchPage::Charter;
    search.Search(mask, context);
    EXPECT_TRUE(view.charters.Rows.empty());
    search.PageCharter(TResultArea::Charter, TPageMode::Last);
    // The start stays at 1 for an empty list, where ((0 - 1) / 1) * 1 + 1 would give 0.
    EXPECT_EQ(search.SucheCharter->Navigation.Tsc, 1);
    // One message in total: paging within the empty result adds no second one.
    ASSERT_EQ(view.infos.size(), 1);
    EXPECT_EQ(view.infos.first(), NoOffersText(QStringLiteral("Charterflüge")));

    mask.Page = TSearchPage::Pauschal;
    search.Search(mask, context);
    EXPECT_EQ(view.navigation.Caption, QStringLiteral("1 bis 0 von 0 (von insgesamt 0)"));
    search.PageHotels(TResultArea::Pauschal, TPageMode::Last);
    EXPECT_TRUE(view.hotels.Rows.empty());
}

TEST_F(Controller, DetailRequestHomeCodeAndFlexduoLegs)
{
    search.Search(mask, context);
    TStringList items;
    server.ClearRequests();
    // The last two arguments are destination and departure, in that order: TIR ends up in dsi and
    // MUC in hmi.
    search.DetailRequest(*search.SucheAutoreisen, QStringLiteral("cartravel"), QStringLiteral("all"), &items,
                         QStringLiteral("TIR"), QStringLiteral("MUC"));
    EXPECT_TRUE(Doc(0).contains("<home hmr=\"\" hmi=\"MUC\" hmx=\"\" />"));
    EXPECT_TRUE(Doc(0).contains("<destination dsr=\"\" dsi=\"TIR\" dsx=\"\" />"));

    mask.Page = TSearchPage::Flexduo;
    mask.Oneway = true;
    mask.Abflughafen = QStringLiteral("DUS");
    mask.Zielflughafen = QStringLiteral("AYT");
    server.ClearRequests();
    search.Search(mask, context);
    // A region and a detail request go out for the way there, then the same pair for the way back.
    ASSERT_EQ(SearchDocuments().size(), 4u);
    EXPECT_EQ(Attribute(Doc(2), "search", "out"), "region");
    EXPECT_EQ(Attribute(Doc(2), "home", "hmi"), "DUS") << "the return region request still goes outward";
    EXPECT_EQ(Attribute(Doc(3), "home", "hmi"), "AYT");
    // Departure and destination change places in the detail request of the way back, while its
    // region request keeps the outward direction.
    EXPECT_EQ(Attribute(Doc(3), "destination", "dsi"), "DUS");
    EXPECT_EQ(Attribute(Doc(3), "date", "bsd"), "12.06.2026");
    EXPECT_EQ(search.SucheFlexduoRueck->Navigation.Rcc, search.SucheFlexduoRueck->Charters->Count());
    // A count above zero keeps the comparison above from passing as 0 equals 0.
    EXPECT_GT(search.SucheFlexduoRueck->Charters->Count(), 0);
}

}  // namespace
