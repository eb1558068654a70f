#pragma once
// The run of a search tab without its widgets: the seven search objects, the region sorts, the
// region and detail requests of every travel type, paging and sorting. The frame hands in its mask
// as a value and shows what the controller gives its view; the page requests go through the
// transport it was given.
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "search/paging.h"
#include "search/result_rows.h"
#include "search/search_mask.h"
#include "xmlclient/search_objects.h"

// The result areas of a search tab: a region grid, a result grid and its navigation panel each.
enum class TResultArea { Pauschal, NurHotel, Autoreisen, Charter, FlexduoHin, FlexduoRueck, FlexduoHotel };

// Which region-sort record a region request takes.
enum class TRegionSortKey { None, Pauschal, Hotel, Charter, Flexduo };

// Where a header click stores its sort.
enum class TSortTarget { PauschalDetail, HotelDetail, FlexduoHotelDetail, PauschalRegion, HotelRegion, CharterRegion,
                         FlexduoRegion };

// One page request: Params with the window Nav, the items appended to Result (GetSearchResult).
using TSearchTransport = std::function<void(const THalvexSearchParams&, TNavigation&, TStringList*)>;

class ISearchView {
public:
    virtual ~ISearchView() = default;
    // A hotel page's run begins: its date grid (for "Pauschal" also the hotel grid) is emptied and
    // the information page blanked.
    virtual void BeginHotelRun(TResultArea area) = 0;
    virtual void ShowRegions(TResultArea area, const TRegionView& view) = 0;
    virtual void ShowHotels(TResultArea area, const THotelPageView& page) = 0;
    virtual void ShowCharters(TResultArea area, const TCharterPageView& page) = 0;
    virtual void ShowNavigation(TResultArea area, const TNavigationView& view) = 0;
    // The hotel-selection handler of the page (it loads the dates of the selected hotel).
    virtual void HotelSelection(TResultArea area) = 0;
    virtual void Information(const QString& text) = 0;
    virtual void Error(const QString& text) = 0;
};

// "Zu Ihren Suchkriterien in der Reiseart "<label>" wurden leider keine Angebote gefunden. ..."
QString NoOffersText(const QString& label);
inline const QString kUnknownTravelTypeText =
    QStringLiteral("Achtung: Unbekannte Reiseart, Daten können nicht ermittelt werden!");

class TSearchController {
public:
    TSearchController(ISearchView& view, TSearchTransport transport);

    // "Suchen" after the page size was set: the missing search objects, the fragments from the mask
    // and the run of the mask's page. Empties the program-wide rating list first.
    void Search(const TMaskState& mask, const TFragmentContext& context);

    void RunPauschal(const QString& sub);
    void RunNurHotel(const QString& sub);
    void RunAutoreisen(const QString& sub);
    void RunCharter(bool oneway);
    void RunFlexduoHin(bool oneway);
    void RunFlexduoRueck(const QString& bis);

    void RegionRequest(TVembaSearchBase& search, const QString& typ, const QString& sub, TRegionSortKey key);
    void DetailRequest(TVembaSearchBase& search, const QString& typ, const QString& sub, TStringList* items,
                       const QString& regionCodes, const QString& homeCode);

    // A click (or Enter) on a region or area row of a hotel page or of the charter page. Nothing
    // happens without a row item or before the first search.
    void RegionClick(TResultArea area, const std::shared_ptr<TVembaList>& item, bool isArea, const QString& sub);
    void CharterRegionClick(const std::shared_ptr<TVembaList>& item, bool isArea, bool oneway);

    // Paging buttons; nothing happens before the first search of the page.
    void PageHotels(TResultArea area, TPageMode mode);
    void PageCharter(TResultArea area, TPageMode mode);

    // A header click on a sorting column: stores the next sort and returns it (the caller runs the
    // search again); nothing when the column does not sort or the page has not searched yet.
    std::optional<TRegionSortParams> ChooseSort(TSortTarget target, int column);

    // "Leeren": new search objects and no region sorts.
    void ReplaceSearchObjects();
    // Empties the choices of region, hotel and date.
    void ClearAuswahl();

    TVembaSearch* HotelSearch(TResultArea area) const;
    TVembaSearchBase* SearchOf(TResultArea area) const;

    // The flight-hotel steps the search of that page hands on to: the hotel step after outbound
    // offers were found, and the search of the hotel step.
    std::function<void()> FlexduoFlightsFound;
    std::function<void()> FlexduoHotelSearch;

    THalvexSearchParams FSearchParams;
    std::unique_ptr<TVembaSearch> SuchePauschal;
    TRegionSortParams FRegionSortPauschal;
    std::unique_ptr<TVembaCharterSearch> SucheCharter;
    TRegionSortParams FRegionSortCharter;
    std::unique_ptr<TVembaSearch> SucheNurHotel;
    TRegionSortParams FRegionSortNurHotel;
    std::unique_ptr<TVembaSearch> SucheAutoreisen;
    std::unique_ptr<TVembaSearch> SucheFlexduoHotel;
    std::unique_ptr<TVembaFlexduoSearch> SucheFlexduoHin;
    std::unique_ptr<TVembaFlexduoSearch> SucheFlexduoRueck;
    TRegionSortParams FRegionSortFlexduo;

private:
    void RunHotelPage(TResultArea area, const QString& typ, const QString& sub);
    void RunFlightLeg(TResultArea area, const QString& typ);
    // Region request of a flight search, its grid, and the detail parameters that follow.
    void FlightRegions(TResultArea area, TVembaSearchBase& search, const QString& typ, TRegionSortKey key);
    // The flight detail request; its offers replace target and are returned.
    std::shared_ptr<TVembaCharterList> FetchCharters(TVembaSearchBase& search, std::shared_ptr<TVembaCharterList>& target,
                                                     const QString& typ, const QString& codes);
    void ShowHotelPage(TResultArea area, TVembaSearch& search, bool sortByPrice);
    void ShowCharterPage(TResultArea area, TVembaSearchBase& search, const std::shared_ptr<TVembaCharterList>& charters);
    std::shared_ptr<TVembaCharterList>* ChartersOf(TResultArea area) const;
    static QString HotelTyp(TResultArea area);

    ISearchView& FView;
    TSearchTransport FTransport;
};
