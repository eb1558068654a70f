#include "search/flexduo_search.h"

#include "platform/text_codec.h"
#include "search/flexduo_rules.h"
#include "search/trip_request.h"
#include "xmlclient/transport.h"

namespace {

const QString kHotelTyp = QStringLiteral("hotelonly");

QString FlightTyp(bool oneway)
{
    return oneway ? QStringLiteral("oneway") : QStringLiteral("charter");
}

}  // namespace

TFlexduoSearch::TFlexduoSearch(TSearchController& search, ISearchView& view, QString mappingFile, TFlexduoTrips trips)
    : FSearch(search), FView(view), FMappingFile(std::move(mappingFile)), FTrips(std::move(trips))
{
    if (!FTrips)
        FTrips = [](const THalvexSearchParams& p) {
            QString answer;
            GetHalvexXML(ToWire(BuildSearchXML(p)), p.ServerType, answer);
            return answer;
        };
}

void TFlexduoSearch::FetchLeg(TResultArea area, TVembaFlexduoSearch& leg, const QString& typ, const QString& codes,
                              const QString& homeCodes)
{
    leg.Params.Tmc = kMaxSearchResults;
    leg.Params.Thc = 50;
    leg.Params.ItemTag = QStringLiteral("<charter");
    leg.Params.ItemEnd = QStringLiteral(">");
    leg.Params.SubItemTag = QStringLiteral("<trip");
    leg.Params.SubItemEnd = QStringLiteral("/>");
    TStringList scratch;
    FSearch.DetailRequest(leg, typ, QStringLiteral("all"), &scratch, codes, homeCodes);
    auto charters = std::make_shared<TVembaCharterList>();
    BuildCharterEntries(&scratch, *charters, leg.Params.Qst.isEmpty());
    // The grid keeps the old offers until the new ones are there.
    leg.Charters = charters;
    leg.Navigation.Tsc = 1;
    leg.Navigation.Tmc = std::max(1, PageSize());
    leg.Navigation.Rcc = charters->Count();
    FView.ShowCharters(area, BuildCharterPage(charters, leg.Navigation));
    FView.ShowNavigation(area, NavigationView(leg.Navigation));
}

void TFlexduoSearch::OutboundLeg(const std::shared_ptr<TVembaList>& item, bool isArea, bool oneway)
{
    if (!item || !FSearch.SucheFlexduoHin)
        return;
    FetchLeg(TResultArea::FlexduoHin, *FSearch.SucheFlexduoHin, FlightTyp(oneway), RegionCodes(*item, isArea), QString());
}

void TFlexduoSearch::ReturnLeg(const std::shared_ptr<TVembaList>& item, bool isArea, bool oneway, const QString& bis)
{
    if (!item || !FSearch.SucheFlexduoRueck)
        return;
    const QString codes = RegionCodes(*item, isArea);
    THalvexSearchParams& fragments = FSearch.FSearchParams;
    const THalvexSearchParams saved = fragments;
    const QString departures = GetAttrValue(fragments.HomeXml, QStringLiteral("hmi"));
    fragments.HomeXml = HomeFragment(codes);
    fragments.DestinationXml = DestinationFragment(departures);
    fragments.DateXml = DateFragment(bis, bis);
    // The hotel step that follows searches with the mask's own fragments, not the way back.
    try {
        FetchLeg(TResultArea::FlexduoRueck, *FSearch.SucheFlexduoRueck, FlightTyp(oneway), QString(), codes);
    } catch (...) {
        fragments = saved;
        throw;
    }
    fragments = saved;
}

void TFlexduoSearch::SearchHotels(const QString& sub, const QString& codes)
{
    TVembaSearch& s = *FSearch.SucheFlexduoHotel;
    s.Preisvergleich = false;
    s.Params.Tmc = std::max(1, PageSize());
    s.Params.Thc = 1;
    s.Params.ItemTag = QStringLiteral("<hotel");
    s.Params.ItemEnd = QStringLiteral(">");
    s.Params.SubItemTag.clear();
    s.Params.SubItemEnd.clear();
    auto hotels = std::make_shared<TStringList>();
    FSearch.DetailRequest(s, kHotelTyp, sub, hotels.get(), codes, QString());
    // Only a list that came back replaces the one the grid shows.
    s.Hotels = hotels;
    FView.ShowHotels(TResultArea::FlexduoHotel, BuildHotelPage(s.Hotels, s.Navigation, s.Auswahl.Hotel));
    FView.ShowNavigation(TResultArea::FlexduoHotel, NavigationView(s.Navigation));
}

void TFlexduoSearch::HotelStep(const std::shared_ptr<TVembaList>& item, bool isArea, const QString& sub)
{
    if (!item || !FSearch.SucheFlexduoHotel)
        return;
    TVembaSearch& s = *FSearch.SucheFlexduoHotel;
    s.Auswahl.Region.Codes = RegionCodes(*item, isArea);
    s.Auswahl.Region.Name = item->GetValue(isArea ? QStringLiteral("zhn") : QStringLiteral("rgn"));
    // The automatic step searches the codes of the flights as they are.
    SearchHotels(sub, s.Auswahl.Region.Codes);
}

void TFlexduoSearch::RunHotel()
{
    if (!FSearch.SucheFlexduoHotel)
        return;
    TVembaSearch& s = *FSearch.SucheFlexduoHotel;
    FView.ShowHotels(TResultArea::FlexduoHotel, THotelPageView{});
    s.Auswahl.Region.Codes = MapDestination(s.Auswahl.Region.Codes, FMappingFile);
    SearchHotels(QStringLiteral("all"), s.Auswahl.Region.Codes);
    FView.HotelSelection(TResultArea::FlexduoHotel);
    // The hotel step reads the outbound leg's regions for this test; it does not take them over.
    const TVembaFlexduoSearch* hin = FSearch.SucheFlexduoHin.get();
    if (!hin || !hin->Regions || hin->Regions->IsEmpty())
        FView.Information(NoOffersText(QStringLiteral("Ferienhotels")));
}

void TFlexduoSearch::FetchTrips(TVembaList& hotel, const QString& chainCode)
{
    if (hotel.SubItems || !FSearch.SucheFlexduoHotel)
        return;
    const THalvexSearchParams params =
        // The hotel step is a hotel-only search: its trips go without the hotel's gid.
        TripParams(FSearch.SucheFlexduoHotel->Params, hotel, false, chainCode, std::max(1, PageSize()));
    const QString answer = FTrips(params);
    auto trips = std::make_unique<TObjectList>();
    ParseTrips(answer, params.ItemTag, params.ItemEnd, trips.get());
    hotel.SubItems = std::move(trips);
}
