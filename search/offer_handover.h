#pragma once
// "Buchen" on a result page: the chosen offer's key and the party of the mask go into a fill
// request record, and the main window opens a booking tab that fetches the filled mask. The search
// frame reads its mask into a TMaskParty and hands over the offer of the current grid row.
#include <QString>
#include <optional>

#include "shell/frame_host.h"
#include "xmlclient/booking_requests.h"
#include "xmlclient/search_objects.h"

// The party as the search mask shows it at the moment of booking.
struct TMaskParty {
    QString Personen;   // dfPersonen
    QString Kind1;      // cmbKind1 to cmbKind4, empty when not set
    QString Kind2;
    QString Kind3;
    QString Kind4;
};

// The record of a hand-over: the user's header as an info request, the offer key, the user's tml,
// the production flag and the party.
THalvexFillQVDParams HandOverParams(const QString& Hsc, const TMaskParty& Party, const THalvexHeader& Header,
                                    const QString& Tml, bool Production);

// The offer key of a trip row (its attribute "hsc") and of a flight row; none without an offer.
std::optional<QString> TripHsc(const TVembaTrip* Trip);
std::optional<QString> CharterHsc(const TVembaCharterEntry* Entry);

// Fills the record from the signed-on session and calls the main window's OpenAngebot.
void HandOver(THalvexHost& Host, const QString& Hsc, const TMaskParty& Party, bool NewTab, int GroupTag,
              const QString& Caption);

// The four "Buchen" (package, hotel-only and car holidays: the trip of the current row; flights: the
// flight of the current row): a new booking tab without a group. No offer: nothing happens. True when
// the offer was handed over.
bool BuchenTrip(THalvexHost& Host, const TVembaTrip* Trip, const TMaskParty& Party);
bool BuchenCharter(THalvexHost& Host, const TVembaCharterEntry* Entry, const TMaskParty& Party);
