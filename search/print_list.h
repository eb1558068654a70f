#pragma once
// The print list of a search frame and the print document made from it. The list holds copies of
// hotels with their dates and of flights, so that it outlives new searches and page changes:
//   a hotel entry is a TVembaList named "hotel" (the source hotel's Kind and pairs, Selected) whose
//   SubItems own TVembaTrip copies (none: the dates could not be fetched);
//   a flight entry is a TVembaCharterEntry copy.
// The grids hand their rows in as (object, selected) values; the frame shows the dialogs.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "xmlclient/envelope.h"
#include "xmlclient/search_objects.h"
#include "xmlclient/search_requests.h"
#include "xmlclient/vemba_list.h"
#include "xmlclient/verify_request.h"

using TDruckliste = TObjectList;

inline const QString kNothingMarkedText =
    QStringLiteral("Bitte markieren Sie zunächst die Einträge, die Sie in die Druckliste aufnehmen wollen!");
inline const QString kNoDrucklisteText = QStringLiteral("Sie haben noch keine Einträge zum Drucken ausgewählt!");
inline const QString kNoDetailsText = QStringLiteral("Keine Detaildaten für diesen Eintrag vorhanden!");

// The choice of the dialog "Angebote - Auswahl".
enum : quint8 { kDruckAlle = 0, kDruckMarkiert = 1, kDruckBuchbar = 2 };

// A row of a result grid: its object (null for rows without one) and whether it is selected.
struct TDruckHotelRow {
    TVembaList* Hotel = nullptr;
    bool Selected = false;
};
struct TDruckTripRow {
    TVembaTrip* Trip = nullptr;
    bool Selected = false;
};
struct TDruckCharterRow {
    TVembaCharterEntry* Entry = nullptr;
    bool Selected = false;
};

// Asks which dates go into the list; true with choice set when the user chose, false otherwise.
using TDruckChoiceDialog = std::function<bool(quint8& choice)>;
// Fetches the trips of a hotel into its SubItems (the frame's trip request); may raise.
using TFetchTrips = std::function<void(TVembaList& hotel)>;

// True when the price check answered "rtc" 1 or 2.
bool Bookable(const TVembaVerifyResponse* verify);

// Copies with new value objects.
void CopyPairs(const TStringList& source, TStringList& target);
void CopyVerify(const TVembaVerifyResponse& Source, TVembaVerifyResponse& Target);
std::unique_ptr<TVembaTrip> CopyTrip(const TVembaTrip& trip, quint8 kind, const THalvexSearchParams& params);
void AddCharterCopy(TDruckliste& list, const TVembaCharterEntry& entry);

// The index of the hotel entry for hotel ("htn", "zhc", "toc" and "svc" equal, case-sensitive),
// appending a new one without dates when there is none.
int FindDruckHotel(TDruckliste& list, const TVembaList& hotel);
// Replaces the dates of hotel's entry by the date rows the choice takes.
void AddHotelTrips(TDruckliste& list, const TVembaList& hotel, const std::vector<TDruckTripRow>& dates,
                   const THalvexSearchParams& params, quint8 choice);
// Replaces the dates of hotel's entry by all its trips, fetched first when it has none yet.
void AddAllHotelTrips(TDruckliste& list, TVembaList& hotel, const THalvexSearchParams& params,
                      const TFetchTrips& fetchTrips);

// "In Druckliste" of a hotel tab: the selected rows with a hotel; one of them asks the dialog and
// takes the dates of currentHotel (the hotel of the grid's current row, whose dates the date grid
// shows), several take all their dates. Nothing marked raises kNothingMarkedText.
void AddHotelsToDruckliste(std::unique_ptr<TDruckliste>& list, const std::vector<TDruckHotelRow>& hotels,
                           TVembaList* currentHotel, const std::vector<TDruckTripRow>& dates,
                           const THalvexSearchParams& params, const TDruckChoiceDialog& choose,
                           const TFetchTrips& fetchTrips);
// "In Druckliste" of the charter tab.
void AddChartersToDruckliste(std::unique_ptr<TDruckliste>& list, const std::vector<TDruckCharterRow>& rows,
                             const THalvexSearchParams& params, const TDruckChoiceDialog& choose);

// The print document: one line, values as they are. Block of travel type T (1 pauschal, 2 charter,
// 3 hotelonly, 4 cartravel); empty when it has no ticked items.
QString BuildPrintSearch(const TDruckliste& list, int T);
QString BuildPrintDocument(const TDruckliste& list, const THalvexHeader& header);
// The post data of the print service: "query=" and the form-encoded document.
QByteArray PrintPostData(const QString& document);
