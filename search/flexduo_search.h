#pragma once
// The requests of the flight-hotel combination without its widgets: the two flight legs of a
// region row, the hotel step with its destination mapping, and the trips of a hotel of that step.
// It runs on the search controller's search objects and shows through the controller's view.
#include <QString>

#include <functional>
#include <memory>

#include "search/search_controller.h"

// Sends one request record and returns the answer text (BuildSearchXML and GetHalvexXML).
using TFlexduoTrips = std::function<QString(const THalvexSearchParams&)>;

class TFlexduoSearch {
public:
    // mappingFile: the destination mapping beside the program.
    TFlexduoSearch(TSearchController& search, ISearchView& view, QString mappingFile, TFlexduoTrips trips = {});

    // The mapping file to read instead (tests bring their own).
    void SetMappingFile(const QString& path) { FMappingFile = path; }

    // The outbound leg of a region or area row: flights to its destination codes.
    void OutboundLeg(const std::shared_ptr<TVembaList>& item, bool isArea, bool oneway);
    // The return leg: flights from the row's codes (as home codes) to the departure airports of the
    // current fragments, on the date bis. The fragments are swapped for this request only.
    void ReturnLeg(const std::shared_ptr<TVembaList>& item, bool isArea, bool oneway, const QString& bis);
    // The hotel step of a region or area row: hotels at its codes as they stand.
    void HotelStep(const std::shared_ptr<TVembaList>& item, bool isArea, const QString& sub);
    // "Suchen" on the hotel step: the chosen codes through the mapping file.
    void RunHotel();
    // The trips of a hotel of the hotel step; fetched once, kept in the hotel item.
    void FetchTrips(TVembaList& hotel, const QString& chainCode);

private:
    void FetchLeg(TResultArea area, TVembaFlexduoSearch& leg, const QString& typ, const QString& codes,
                  const QString& homeCodes);
    void SearchHotels(const QString& sub, const QString& codes);

    TSearchController& FSearch;
    ISearchView& FView;
    QString FMappingFile;
    TFlexduoTrips FTrips;
};
