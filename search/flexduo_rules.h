#pragma once
// The rules of the flight-hotel combination without its widgets: the destination mapping file,
// the summary of the chosen parts with its totals, the dates the flights put into the mask, the
// group id of a combination and the hand-over of its bookable parts.
#include <QString>
#include <QTime>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "xmlclient/search_objects.h"
#include "xmlclient/verify_request.h"

// ---- Destination mapping ----
// The mapping file beside the program: its name with the extension replaced by "Mapping.ini".
QString MappingFilePath(const QString& programFile);
// The hotel destinations of an airport code: the values of keys "1" to "n" of the section named
// code, n being the number of keys the section holds, joined by ","; without such a section the
// code as it stands.
QString MapDestination(const QString& code, const QString& mappingFile);

// ---- The summary beside the steps ----
inline const QString kNone = QStringLiteral("-");
inline const QString kBuchbar = QStringLiteral("Buchbar");

struct TFlexduoSummary {
    // outbound ("Hinflug")
    QString Abflug = kNone, Ziel = kNone, Dauer = kNone, CharterStatus = kNone, Preis = kNone, PreisEinzel = kNone;
    // return ("Rückflug")
    QString AbflugRueck = kNone, ZielRueck = kNone, DauerRueck = kNone, CharterStatusRueck = kNone,
            PreisRueck = kNone, PreisRueckEinzel = kNone;
    // hotel
    QString Hotel = kNone, HotelOrt = kNone, HotelDauer = kNone, HotelStatus = kNone, HotelPreis = kNone,
            HotelPreisEinzel = kNone;
    // totals ("Gesamtpreis")
    QString PreisGesamt = kNone, PreisGesamtEinzel = kNone;
    // the hand-over page is offered
    bool HandOverVisible = false;
};

// The label of each summary text, by objectName.
using TSummaryField = QString TFlexduoSummary::*;
const std::array<std::pair<const char*, TSummaryField>, 20>& SummaryLabels();

// A region click: the outbound and the hotel labels go back to "-".
void ResetOutboundAndHotel(TFlexduoSummary& s);
// The return-leg search: its status, prices and airports go back to "-".
void ResetReturn(TFlexduoSummary& s);
// Switching between two-way and one-way: every flight label goes back to "-".
void ResetFlights(TFlexduoSummary& s);
// A hotel was chosen: its name and place, its date, status and prices "-".
void HotelChosen(TFlexduoSummary& s, const QString& name, const QString& place);

// The eleven cells of a flight-grid row and the eight of a hotel-date row.
using TFlightCells = std::array<QString, 11>;
using TDateCells = std::array<QString, 8>;

// A checked outbound flight; with a two-way flight its way back fills the return labels.
void OutboundChecked(TFlexduoSummary& s, const TFlightCells& cells, const QString& cur, bool oneway);
void ReturnChecked(TFlexduoSummary& s, const TFlightCells& cells, const QString& cur);
void HotelDateChecked(TFlexduoSummary& s, const TDateCells& cells, const QString& cur);

// The totals of the three prices and of the three per-person prices, and whether the hand-over page
// is offered (all three status labels "Buchbar").
void ComputeTotals(TFlexduoSummary& s);

// The mask's travel dates after a flight click; none where the date stays.
struct TMaskDates {
    std::optional<QString> Von;
    std::optional<QString> Bis;
};
TMaskDates FlightDates(const TFlightCells& cells, bool outbound, bool oneway);
// Whole days from von to bis ("dd.mm.yyyy"); empty text when either is no date.
QString WholeDays(const QString& von, const QString& bis);

// ---- Hand-over ----
// The time of day as the group id reads it: hour, minute, second and millisecond, joined.
int GroupIdFromTime(const QTime& time);
// The group id of the next combination: the time's id when it is above the last one, else the last
// one plus one, so that two combinations of a run never share an id and none is 0.
int NextGroupId(int last, const QTime& time);

// The offers whose checks set the summary.
struct TKombiChoice {
    std::shared_ptr<TVembaCharterEntry> Hin;
    std::shared_ptr<TVembaCharterEntry> Rueck;
    std::shared_ptr<TVembaTrip> Hotel;
    bool ReturnOffered = false;   // the return grid lists offers (also, unseen, with two-way flights)
};
struct TKombiHandOver {
    QString Hsc;
    QString Caption;
    bool operator==(const TKombiHandOver&) const = default;
};
// The bookable parts (check answer "rtc" 1 or 2) in the order outbound, return, hotel, each with its tab caption.
std::vector<TKombiHandOver> KombiHandOvers(const TKombiChoice& choice);

inline const QString kKombiInfoText =
    QStringLiteral("Die ausgewählten und buchbaren Angebote werden jetzt einzeln in QVD-Masken übernommen!");

// ---- The trips of a hotel of the hotel step ----
// "7 Tage", "1 Tag".
QString TripDaysText(const QString& tdc);
// The date-grid texts of a trip (columns 1 to 7; 2 and 3 stay empty on the hotel step).
TDateCells TripDateCells(const TVembaTrip& trip);
