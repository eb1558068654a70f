#include "search/search_controller.h"

#include <algorithm>

#include "xmlclient/hotel_ratings.h"
#include "xmlclient/vemba_list.h"

namespace {

const QString kFlightTyp = QStringLiteral("charter");
const QString kOnewayTyp = QStringLiteral("oneway");

void SetHotelTags(THalvexSearchParams& p)
{
    p.ItemTag = QStringLiteral("<hotel");
    p.ItemEnd = QStringLiteral(">");
    p.SubItemTag.clear();
    p.SubItemEnd.clear();
}

void SetFlightTags(THalvexSearchParams& p)
{
    p.ItemTag = QStringLiteral("<charter");
    p.ItemEnd = QStringLiteral(">");
    p.SubItemTag = QStringLiteral("<trip");
    p.SubItemEnd = QStringLiteral("/>");
}

void SetRegionTags(THalvexSearchParams& p)
{
    p.ItemTag = QStringLiteral("<region");
    p.ItemEnd = QStringLiteral(">");
    p.SubItemTag = QStringLiteral("<area");
    p.SubItemEnd = QStringLiteral(">");
}

bool IsFlightTyp(const QString& typ)
{
    return typ == kFlightTyp || typ == kOnewayTyp;
}

// The destination codes of the first region row (its areas' "zhc"); empty without regions.
QString FirstRegionCodes(const TStringList& regions)
{
    for (int i = 0; i < regions.Count(); ++i)
        if (auto* item = regions.ObjectAs<TVembaList>(i))
            return RegionCodes(*item, false);
    return {};
}

QString PageLabel(TResultArea area)
{
    switch (area) {
    case TResultArea::Pauschal: return QStringLiteral("Pauschal");
    case TResultArea::NurHotel: return QStringLiteral("Ferienhotels");
    case TResultArea::Autoreisen: return QStringLiteral("Autoreisen");
    default: return QStringLiteral("Charterflüge");
    }
}

}  // namespace

QString NoOffersText(const QString& label)
{
    return QStringLiteral("Zu Ihren Suchkriterien in der Reiseart \"%1\" wurden leider keine Angebote gefunden.\r\n\n"
                          "Bitte prüfen Sie Ihre Angaben und versuchen Sie es ggf. in einer anderen Reiseart.")
        .arg(label);
}

TSearchController::TSearchController(ISearchView& view, TSearchTransport transport)
    : FView(view), FTransport(std::move(transport))
{
    if (!FTransport)
        FTransport = GetSearchResult;
}

void TSearchController::Search(const TMaskState& mask, const TFragmentContext& context)
{
    // Ratings of earlier searches would mix into the averages of this one.
    Hotelbewertungen().clear();
    if (!SuchePauschal) SuchePauschal = std::make_unique<TVembaSearch>();
    if (!SucheCharter) SucheCharter = std::make_unique<TVembaCharterSearch>();
    if (!SucheNurHotel) SucheNurHotel = std::make_unique<TVembaSearch>();
    if (!SucheAutoreisen) SucheAutoreisen = std::make_unique<TVembaSearch>();
    if (!SucheFlexduoHin) SucheFlexduoHin = std::make_unique<TVembaFlexduoSearch>();
    if (!SucheFlexduoRueck) SucheFlexduoRueck = std::make_unique<TVembaFlexduoSearch>();
    if (!SucheFlexduoHotel) SucheFlexduoHotel = std::make_unique<TVembaSearch>();

    FSearchParams = BuildFragments(mask, context);

    switch (mask.Page) {
    case TSearchPage::Pauschal: RunPauschal(OfferKindSub(mask.OfferKind[0])); break;
    case TSearchPage::Charter: RunCharter(mask.Oneway); break;
    case TSearchPage::NurHotel: RunNurHotel(OfferKindSub(mask.OfferKind[1])); break;
    case TSearchPage::Autoreisen: RunAutoreisen(OfferKindSub(mask.OfferKind[2])); break;
    case TSearchPage::Flexduo:
        if (mask.FlexduoStep == TFlexduoStep::Flug) {
            RunFlexduoHin(mask.Oneway);
            // With offers, the hotel step follows for region row 1 before the way back is asked.
            if (FlexduoFlightsFound && SucheFlexduoHin->Charters && !SucheFlexduoHin->Charters->IsEmpty())
                FlexduoFlightsFound();
            if (mask.Oneway)
                RunFlexduoRueck(mask.Bis);
        } else if (mask.FlexduoStep == TFlexduoStep::Hotel && FlexduoHotelSearch) {
            FlexduoHotelSearch();
        }
        break;
    }
}

void TSearchController::RegionRequest(TVembaSearchBase& search, const QString& typ, const QString& sub,
                                      TRegionSortKey key)
{
    FillSearchParams(search.Params, FSearchParams, typ, sub, QStringLiteral("region"), 1, search.Params.Tmc,
                     search.Params.Thc, 0);
    const QString ownQst = search.Params.Qst;
    const QString ownQdr = search.Params.Qdr;
    const TRegionSortParams* sort = nullptr;
    switch (key) {
    case TRegionSortKey::Pauschal: sort = &FRegionSortPauschal; break;
    case TRegionSortKey::Hotel: sort = &FRegionSortNurHotel; break;
    case TRegionSortKey::Charter: sort = &FRegionSortCharter; break;
    case TRegionSortKey::Flexduo: sort = &FRegionSortFlexduo; break;
    case TRegionSortKey::None: break;
    }
    if (sort) {
        search.Params.Qst = sort->Qst;
        search.Params.Qdr = sort->Qdr;
    }
    SetRegionTags(search.Params);
    // A new list: the region grid keeps the old one until it is refilled.
    search.Regions = std::make_shared<TStringList>();
    TNavigation nav = search.Navigation;
    try {
        FTransport(search.Params, nav, search.Regions.get());
    } catch (...) {
        search.Params.Qst = ownQst;
        search.Params.Qdr = ownQdr;
        throw;
    }
    search.Params.Qst = ownQst;
    search.Params.Qdr = ownQdr;
}

void TSearchController::DetailRequest(TVembaSearchBase& search, const QString& typ, const QString& sub,
                                      TStringList* items, const QString& regionCodes, const QString& homeCode)
{
    FillSearchParams(search.Params, FSearchParams, typ, sub, QStringLiteral("detail"), 1, search.Params.Tmc,
                     search.Params.Thc, 0);
    if (IsFlightTyp(typ)) {
        search.Navigation.Tsc = 1;
        search.Navigation.Tmc = kMaxSearchResults;
    } else {
        search.Navigation.Tsc = 1;
        search.Navigation.Tmc = std::min(std::max(1, PageSize()), kMaxSearchResults);
        search.Navigation.Rcc = 0;
    }
    if (!regionCodes.isEmpty())
        search.Params.DestinationXml = DestinationFragment(regionCodes);
    if (!homeCode.isEmpty())
        search.Params.HomeXml = HomeFragment(homeCode);
    FTransport(search.Params, search.Navigation, items);
}

QString TSearchController::HotelTyp(TResultArea area)
{
    switch (area) {
    case TResultArea::NurHotel:
    case TResultArea::FlexduoHotel: return QStringLiteral("hotelonly");
    case TResultArea::Autoreisen: return QStringLiteral("cartravel");
    default: return QStringLiteral("pauschal");
    }
}

TVembaSearch* TSearchController::HotelSearch(TResultArea area) const
{
    switch (area) {
    case TResultArea::Pauschal: return SuchePauschal.get();
    case TResultArea::NurHotel: return SucheNurHotel.get();
    case TResultArea::Autoreisen: return SucheAutoreisen.get();
    case TResultArea::FlexduoHotel: return SucheFlexduoHotel.get();
    default: return nullptr;
    }
}

TVembaSearchBase* TSearchController::SearchOf(TResultArea area) const
{
    switch (area) {
    case TResultArea::Charter: return SucheCharter.get();
    case TResultArea::FlexduoHin: return SucheFlexduoHin.get();
    case TResultArea::FlexduoRueck: return SucheFlexduoRueck.get();
    default: return HotelSearch(area);
    }
}

std::shared_ptr<TVembaCharterList>* TSearchController::ChartersOf(TResultArea area) const
{
    switch (area) {
    case TResultArea::Charter: return SucheCharter ? &SucheCharter->Charters : nullptr;
    case TResultArea::FlexduoHin: return SucheFlexduoHin ? &SucheFlexduoHin->Charters : nullptr;
    case TResultArea::FlexduoRueck: return SucheFlexduoRueck ? &SucheFlexduoRueck->Charters : nullptr;
    default: return nullptr;
    }
}

void TSearchController::ShowHotelPage(TResultArea area, TVembaSearch& search, bool sortByPrice)
{
    THotelPageView page = BuildHotelPage(search.Hotels, search.Navigation, search.Auswahl.Hotel);
    if (sortByPrice)
        SortHotelPageByPrice(page, true, search.Auswahl.Hotel);
    FView.ShowHotels(area, page);
    FView.ShowNavigation(area, NavigationView(search.Navigation));
}

void TSearchController::RunHotelPage(TResultArea area, const QString& typ, const QString& sub)
{
    TVembaSearch& search = *HotelSearch(area);
    FView.BeginHotelRun(area);

    const TRegionSortKey key = area == TResultArea::Pauschal   ? TRegionSortKey::Pauschal
                               : area == TResultArea::NurHotel ? TRegionSortKey::Hotel
                                                               : TRegionSortKey::None;
    RegionRequest(search, typ, sub, key);
    FView.ShowRegions(area, BuildRegionRows(search.Regions, search.Auswahl.Region));

    search.Params.Tmc = std::max(1, PageSize());
    search.Params.Thc = 1;
    SetHotelTags(search.Params);
    // A new list: the hotel grid keeps the old one until it is refilled.
    search.Hotels = std::make_shared<TStringList>();

    QString codes;
    if (area == TResultArea::Pauschal) {
        codes = search.Auswahl.Region.Codes;
    } else if (area == TResultArea::NurHotel && !search.Regions->IsEmpty()) {
        codes = FirstRegionCodes(*search.Regions);
        search.Auswahl.Region.Codes = codes;
    }
    DetailRequest(search, typ, sub, search.Hotels.get(), codes, QString());

    ShowHotelPage(area, search, area == TResultArea::Pauschal && search.Params.Qst.isEmpty());
    FView.HotelSelection(area);
    if (search.Regions->IsEmpty())
        FView.Information(NoOffersText(PageLabel(area)));
}

void TSearchController::RunPauschal(const QString& sub)
{
    RunHotelPage(TResultArea::Pauschal, QStringLiteral("pauschal"), sub);
}

void TSearchController::RunNurHotel(const QString& sub)
{
    RunHotelPage(TResultArea::NurHotel, QStringLiteral("hotelonly"), sub);
}

void TSearchController::RunAutoreisen(const QString& sub)
{
    RunHotelPage(TResultArea::Autoreisen, QStringLiteral("cartravel"), sub);
}

void TSearchController::ShowCharterPage(TResultArea area, TVembaSearchBase& search,
                                        const std::shared_ptr<TVembaCharterList>& charters)
{
    FView.ShowCharters(area, BuildCharterPage(charters, search.Navigation));
    FView.ShowNavigation(area, NavigationView(search.Navigation));
}

void TSearchController::FlightRegions(TResultArea area, TVembaSearchBase& search, const QString& typ,
                                      TRegionSortKey key)
{
    search.Params.Tmc = kMaxSearchResults;
    search.Params.Thc = 50;
    RegionRequest(search, typ, QStringLiteral("all"), key);
    FView.ShowRegions(area, BuildRegionRows(search.Regions, search.Auswahl.Region));
    FillSearchParams(search.Params, FSearchParams, typ, QStringLiteral("all"), QStringLiteral("detail"), 1,
                     kMaxSearchResults, 50, 0);
}

std::shared_ptr<TVembaCharterList> TSearchController::FetchCharters(TVembaSearchBase& search,
                                                                    std::shared_ptr<TVembaCharterList>& target,
                                                                    const QString& typ, const QString& codes)
{
    SetFlightTags(search.Params);
    TStringList scratch;
    DetailRequest(search, typ, QStringLiteral("all"), &scratch, codes, QString());
    auto charters = std::make_shared<TVembaCharterList>();
    BuildCharterEntries(&scratch, *charters, search.Params.Qst.isEmpty());
    // The flight grid keeps the old list until it is refilled.
    target = charters;
    search.Navigation.Tsc = 1;
    return charters;
}

void TSearchController::RunCharter(bool oneway)
{
    TVembaCharterSearch& search = *SucheCharter;
    const QString typ = oneway ? kOnewayTyp : kFlightTyp;
    FlightRegions(TResultArea::Charter, search, typ, TRegionSortKey::Charter);
    const auto charters = FetchCharters(search, search.Charters, typ, FirstRegionCodes(*search.Regions));
    search.Navigation.Tmc = std::min(charters->Count(), std::max(1, PageSize()));
    ShowCharterPage(TResultArea::Charter, search, charters);
    if (search.Regions->IsEmpty())
        FView.Information(NoOffersText(PageLabel(TResultArea::Charter)));
}

void TSearchController::RunFlightLeg(TResultArea area, const QString& typ)
{
    TVembaFlexduoSearch& search = area == TResultArea::FlexduoHin ? *SucheFlexduoHin : *SucheFlexduoRueck;
    const auto charters = FetchCharters(search, search.Charters, typ, QString());
    search.Navigation.Tmc = std::max(1, PageSize());
    search.Navigation.Rcc = charters->Count();
    ShowCharterPage(area, search, charters);
    if (search.Regions->IsEmpty())
        FView.Information(NoOffersText(PageLabel(area)));
}

void TSearchController::RunFlexduoHin(bool oneway)
{
    const QString typ = oneway ? kOnewayTyp : kFlightTyp;
    FlightRegions(TResultArea::FlexduoHin, *SucheFlexduoHin, typ, TRegionSortKey::Flexduo);
    RunFlightLeg(TResultArea::FlexduoHin, typ);
}

void TSearchController::RunFlexduoRueck(const QString& bis)
{
    TVembaFlexduoSearch& search = *SucheFlexduoRueck;
    FlightRegions(TResultArea::FlexduoRueck, search, kOnewayTyp, TRegionSortKey::Flexduo);

    // The way back: from the outbound destination to the outbound departure, on the "Bis" date.
    const QString hmi = GetAttrValue(search.Params.HomeXml, QStringLiteral("hmi"));
    const QString dsi = GetAttrValue(search.Params.DestinationXml, QStringLiteral("dsi"));
    FSearchParams.HomeXml = HomeFragment(dsi);
    FSearchParams.DestinationXml = DestinationFragment(hmi);
    FSearchParams.DateXml = DateFragment(bis, bis);
    RunFlightLeg(TResultArea::FlexduoRueck, kOnewayTyp);
}

void TSearchController::RegionClick(TResultArea area, const std::shared_ptr<TVembaList>& item, bool isArea,
                                    const QString& sub)
{
    TVembaSearch* search = HotelSearch(area);
    if (!search)
        return;
    if (item) {
        const QString codes = RegionCodes(*item, isArea);
        search->Auswahl.Region.Codes = codes;
        search->Auswahl.Region.Name = item->GetValue(isArea ? QStringLiteral("zhn") : QStringLiteral("rgn"));
        search->Hotels = std::make_shared<TStringList>();
        search->Preisvergleich = false;
        search->Params.Tmc = std::max(1, PageSize());
        search->Params.Thc = 1;
        SetHotelTags(search->Params);
        DetailRequest(*search, HotelTyp(area), sub, search->Hotels.get(), codes, QString());
        ShowHotelPage(area, *search, false);
    }
    FView.HotelSelection(area);
}

void TSearchController::CharterRegionClick(const std::shared_ptr<TVembaList>& item, bool isArea, bool oneway)
{
    if (!SucheCharter)
        return;
    TVembaCharterSearch& search = *SucheCharter;
    const QString typ = oneway ? kOnewayTyp : kFlightTyp;
    search.Params.Tmc = kMaxSearchResults;
    search.Params.Thc = 50;
    const auto charters = FetchCharters(search, search.Charters, typ, item ? RegionCodes(*item, isArea) : QString());
    search.Navigation.Tmc = std::max(1, PageSize());
    ShowCharterPage(TResultArea::Charter, search, charters);
}

void TSearchController::PageHotels(TResultArea area, TPageMode mode)
{
    TVembaSearch* search = HotelSearch(area);
    if (!search)
        return;
    // The window moves only once its page is there: a failed request leaves the page shown.
    TNavigation next = HotelPageWindow(search->Navigation, mode);
    if (!HotelPageCached(*search->Hotels, next))
        FTransport(search->Params, next, search->Hotels.get());
    search->Navigation = next;
    ShowHotelPage(area, *search, false);
    search->Navigation.Tmc = std::max(1, PageSize());
}

void TSearchController::PageCharter(TResultArea area, TPageMode mode)
{
    TVembaSearchBase* search = SearchOf(area);
    std::shared_ptr<TVembaCharterList>* charters = ChartersOf(area);
    if (!search || !charters || !*charters)
        return;
    const int cap = std::min(search->Navigation.Rcc, kMaxSearchResults);
    search->Navigation.Tsc = CharterPageStart(search->Navigation, mode, cap);
    ShowCharterPage(area, *search, *charters);
}

std::optional<TRegionSortParams> TSearchController::ChooseSort(TSortTarget target, int column)
{
    const bool isRegion = target == TSortTarget::PauschalRegion || target == TSortTarget::HotelRegion ||
                          target == TSortTarget::CharterRegion || target == TSortTarget::FlexduoRegion;
    const QString key = isRegion ? RegionSortKey(column) : HotelSortKey(column);
    if (key.isEmpty())
        return std::nullopt;

    TRegionSortParams* record = nullptr;
    THalvexSearchParams* params = nullptr;
    switch (target) {
    case TSortTarget::PauschalDetail: if (SuchePauschal) params = &SuchePauschal->Params; break;
    case TSortTarget::HotelDetail: if (SucheNurHotel) params = &SucheNurHotel->Params; break;
    case TSortTarget::FlexduoHotelDetail: if (SucheFlexduoHotel) params = &SucheFlexduoHotel->Params; break;
    case TSortTarget::PauschalRegion: if (SuchePauschal) record = &FRegionSortPauschal; break;
    case TSortTarget::HotelRegion: if (SucheNurHotel) record = &FRegionSortNurHotel; break;
    case TSortTarget::CharterRegion: if (SucheCharter) record = &FRegionSortCharter; break;
    case TSortTarget::FlexduoRegion: if (SucheFlexduoHin) record = &FRegionSortFlexduo; break;
    }
    if (record) {
        *record = ToggleSort(*record, key);
        return *record;
    }
    if (params) {
        const TRegionSortParams next = ToggleSort({params->Qst, params->Qdr}, key);
        params->Qst = next.Qst;
        params->Qdr = next.Qdr;
        return next;
    }
    return std::nullopt;
}

void TSearchController::ReplaceSearchObjects()
{
    SuchePauschal = std::make_unique<TVembaSearch>();
    SucheCharter = std::make_unique<TVembaCharterSearch>();
    SucheNurHotel = std::make_unique<TVembaSearch>();
    SucheAutoreisen = std::make_unique<TVembaSearch>();
    SucheFlexduoHin.reset();
    SucheFlexduoHin = std::make_unique<TVembaFlexduoSearch>();
    SucheFlexduoRueck.reset();
    SucheFlexduoRueck = std::make_unique<TVembaFlexduoSearch>();
    SucheFlexduoHotel.reset();
    SucheFlexduoHotel = std::make_unique<TVembaSearch>();
    FRegionSortPauschal = {};
    FRegionSortCharter = {};
    FRegionSortNurHotel = {};
    FRegionSortFlexduo = {};
}

void TSearchController::ClearAuswahl()
{
    for (TVembaSearchBase* s : {static_cast<TVembaSearchBase*>(SuchePauschal.get()),
                                static_cast<TVembaSearchBase*>(SucheCharter.get()),
                                static_cast<TVembaSearchBase*>(SucheNurHotel.get()),
                                static_cast<TVembaSearchBase*>(SucheAutoreisen.get()),
                                static_cast<TVembaSearchBase*>(SucheFlexduoHin.get())})
        if (s)
            s->Auswahl.Clear();
}
