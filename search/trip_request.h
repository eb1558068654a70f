#pragma once
// The trips of one hotel: a search request narrowed to the hotel's operator, destination and codes,
// whose trip lines are kept in the hotel item's SubItems (null there: not fetched yet).
#include <QByteArray>
#include <QString>

#include <functional>

#include "xmlclient/search_objects.h"

// Sends a request body and gives the answer text (GetHalvexXML with server type 0 when empty).
using TTripTransport = std::function<QString(const QByteArray& request)>;

// The request record of a hotel's trips. page: the parameters of the search the hotel came from;
// sendGid: the hotel's "gid" goes into the code fragment (package holidays only); chainCode: the
// hotel chain chosen in the mask now; pageSize: the number of trips asked for.
THalvexSearchParams TripParams(const THalvexSearchParams& page, const TVembaList& hotel, bool sendGid,
                               const QString& chainCode, int pageSize);

// Runs the request and adds one TVembaTrip per trip line to Hotel.SubItems, creating the list
// only after an answer came (a failed request raises and leaves it null).
void FetchHotelTrips(TVembaList& Hotel, const THalvexSearchParams& Params, const TTripTransport& transport = {});

// The three variants of the result pages: "Pauschal" sends the gid, the others do not.
inline const QString kNoPauschalHotelText =
    QStringLiteral("Fataler Fehler: Keine Pauschal-Objekt übergeben, Trips können nicht ermittelt werden!");
void FetchTripsPauschal(TVembaList* Hotel, const TVembaSearchBase& SuchePauschal, const QString& chainCode,
                        const TTripTransport& transport = {});
void FetchTrips(TVembaList* Hotel, const TVembaSearchBase& Search, const QString& chainCode,
                const TTripTransport& transport = {});
void FetchTripsAutoreisen(TVembaList* Hotel, const TVembaSearchBase& SucheAutoreisen, const QString& chainCode,
                          const TTripTransport& transport = {});
