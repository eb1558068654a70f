/*
 * Checks how the parameters of a page search are narrowed to the trips of one hotel, and how the
 * trips in the answer become the hotel's sub-items. Hotel and PageParams supply the input, and
 * TripParams derives the narrowed parameters. The fetch functions send their request through a
 * transport callback, for which the tests pass lambdas that record the request, return a fixed
 * text or throw.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "search/trip_request.h"

namespace {

// The values differ from those in PageParams, so a check can tell where a result came from: toc is
// ABC against the page's opi XYZ, zhc is PMI against dsi IBZ, and sub is lastmin against all.
std::unique_ptr<TVembaList> Hotel()
{
    auto hotel = std::make_unique<TVembaList>("<hotel");
    const char* values[][2] = {{"htc", "PMI123"}, {"svc", "SV9"}, {"gid", "12345"}, {"toc", "ABC"},
                               {"zhc", "PMI"},    {"tmt", "T1"},  {"sub", "lastmin"}};
    for (const auto& v : values)
        hotel->AddObject(v[0], std::make_unique<TStringObject>(v[1]));
    return hotel;
}

THalvexSearchParams PageParams()
{
    THalvexSearchParams p;
    p.Header.Usr = "anna";
    p.Typ = "pauschal";
    p.Sub = "all";
    p.Out = "detail";
    p.Opt = "media:cache,evaluation";
    p.Epc = "2";
    p.Ka[1] = "7";
    p.Qst = "ppc";
    p.Qdr = "asc";
    p.DateXml = "<date vnd=\"01.07.2025\" />";
    p.HomeXml = "<home hmi=\"MUC\" />";
    p.HotelXml = "<hotel stc=\"4\" />";
    p.PriceXml = "<price pmn=\"\" pmx=\"900\" />";
    p.DeviationXml = "<deviation />";
    p.OperatorXml = "<operator opi=\"XYZ\" opx=\"\" />";
    p.DestinationXml = "<destination dsi=\"IBZ\" />";
    p.CodeXml = "<code htc=\"old\" />";
    p.NavigationXml = "<navigation tsc=\"26\" tmc=\"25\" thc=\"1\" />";
    p.ItemTag = "<hotel";
    p.Tmc = 25;
    p.Thc = 1;
    return p;
}

TEST(TripRequest, ParamsNarrowedToTheHotel)
{
    struct Case { bool sendGid; QString chain; int pageSize; QString code; QString navigation; };
    // The first case sends the gid and has no chain, giving gid="12345" and hki="". The second
    // holds the gid back and names a chain, giving gid="" and hki="RIU". Its page size of 40 shows
    // up in tmc, while thc stays 20.
    const Case cases[] = {
        {true, "", 25, R"(<code htc="PMI123" svc="SV9" gid="12345" tmt="T1" hki=""/>)",
         R"(<navigation tsc="1" tmc="25" thc="20" />)"},
        {false, "RIU", 40, R"(<code htc="PMI123" svc="SV9" gid="" tmt="T1" hki="RIU"/>)",
         R"(<navigation tsc="1" tmc="40" thc="20" />)"},
    };
    const THalvexSearchParams page = PageParams();
    for (const Case& c : cases) {
        const THalvexSearchParams p = TripParams(page, *Hotel(), c.sendGid, c.chain, c.pageSize);
        EXPECT_EQ(p.CodeXml, c.code);
        EXPECT_EQ(p.NavigationXml, c.navigation);
        EXPECT_EQ(p.OperatorXml, R"(<operator opi="ABC" opx="" />)");
        EXPECT_EQ(p.DestinationXml, R"(<destination dsr="" dsi="PMI" dsx="" />)");
        EXPECT_EQ(p.Sub, "lastmin");
        EXPECT_EQ(p.Header.Usr, "anna");
        // From here to the date, home, hotel, price and deviation parts, the page's values must
        // pass through unchanged, so the trips obey the same filters as the page.
        EXPECT_EQ(p.Typ, page.Typ);
        EXPECT_EQ(p.Out, page.Out);
        EXPECT_EQ(p.Opt, page.Opt);
        EXPECT_EQ(p.Epc, page.Epc);
        EXPECT_EQ(p.Ka, page.Ka);
        EXPECT_EQ(p.Qst, page.Qst);
        EXPECT_EQ(p.Qdr, page.Qdr);
        EXPECT_EQ(p.DateXml + p.HomeXml + p.HotelXml + p.PriceXml + p.DeviationXml,
                  page.DateXml + page.HomeXml + page.HotelXml + page.PriceXml + page.DeviationXml);
        // The page looked for "<hotel" items; the narrowed search has to pick "<trip" items out of
        // the answer instead.
        EXPECT_EQ(p.ItemTag, "<trip");
        EXPECT_EQ(p.ItemEnd, ">");
        EXPECT_TRUE(p.SubItemTag.isEmpty());
        EXPECT_EQ(p.Thc, 20);
        // The page size appears in the navigation text alone; the Tmc field is 0, although the
        // page had 25.
        EXPECT_EQ(p.Tmc, 0);
    }
}

TEST(TripRequest, VariantsSendTheGidOnlyForPackageHolidays)
{
    TVembaSearch search;
    search.Params = PageParams();
    // The fetch functions take no page size, and the tmc="25" expected below depends on the
    // program-wide one, which another test may have changed.
    ResetPageSize();
    QByteArray sent;
    const TTripTransport transport = [&](const QByteArray& request) {
        sent = request;
        return QString();
    };
    using Fetch = void (*)(TVembaList*, const TVembaSearchBase&, const QString&, const TTripTransport&);
    const std::pair<Fetch, const char*> cases[] = {{FetchTripsPauschal, "gid=\"12345\""},
                                                   {FetchTrips, "gid=\"\""},
                                                   {FetchTripsAutoreisen, "gid=\"\""}};
    for (const auto& [fetch, gid] : cases) {
        // A new hotel for each case, so that SubItems filled by the case before cannot satisfy the
        // checks.
        const auto owned = Hotel();
        TVembaList& hotel = *owned;
        fetch(&hotel, search, "RIU", transport);
        EXPECT_TRUE(sent.contains(gid)) << sent.constData();
        EXPECT_TRUE(sent.contains("hki=\"RIU\""));
        EXPECT_TRUE(sent.contains("<navigation tsc=\"1\" tmc=\"25\" thc=\"20\" />"));
        // The transport answered with a null text, and the hotel still gets a list, though an
        // empty one.
        ASSERT_NE(hotel.SubItems, nullptr);
        EXPECT_TRUE(hotel.SubItems->IsEmpty());
    }
    // Written as try and catch because the message is checked as well as the type.
    try {
        FetchTripsPauschal(nullptr, search, {}, transport);
        ADD_FAILURE() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), kNoPauschalHotelText);
    }
}

TEST(TripRequest, TripsLandInTheHotelOnlyAfterAnAnswer)
{
    const THalvexSearchParams params = TripParams(PageParams(), *Hotel(), true, {}, 25);
    const auto owned = Hotel();
    TVembaList& hotel = *owned;
    // A failed transport must leave SubItems null, which keeps "not fetched" apart from "fetched,
    // no trips".
    EXPECT_THROW(FetchHotelTrips(hotel, params, [](const QByteArray&) -> QString { throw PlatformError("weg"); }),
                 PlatformError);
    EXPECT_EQ(hotel.SubItems, nullptr);

    // The hotel element between the two trips must be skipped: three elements come in, and A and B
    // land at positions 0 and 1.
    FetchHotelTrips(hotel, params, [](const QByteArray&) {
        return QStringLiteral("<search typ=\"pauschal\">\r\n<trip hsc=\"A\" vnd=\"01.07.2025\" />\r\n"
                              "<hotel htc=\"x\" />\r\n<trip hsc=\"B\" vnd=\"08.07.2025\" />\r\n</search>");
    });
    ASSERT_NE(hotel.SubItems, nullptr);
    ASSERT_EQ(hotel.SubItems->Count(), 2);
    EXPECT_EQ(hotel.SubItems->ItemAs<TVembaTrip>(0)->Attributes.GetValue("hsc"), "A");
    EXPECT_EQ(hotel.SubItems->ItemAs<TVembaTrip>(1)->Attributes.GetValue("hsc"), "B");
}

}  // namespace
