#pragma once
// The bookings list of the agency: the list request from the chosen filter, status, sort and page,
// the reading of a typed date, the row of a booking and its colour. No widget in here.
#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "xmlclient/backoffice_requests.h"
#include "xmlclient/booking_requests.h"
#include "xmlclient/vemba_list.h"

inline constexpr int kBookingsCols = 16;
inline const QString kDateErrorText = QStringLiteral(
    "Es wurde kein gültiges Datum eingegeben. Bitte korrigieren.\r\nMögliche Formate sind:\r\n\r\n"
    "DD.MM.JJJJ\t(24.12.2007)\r\nDD.MM.JJ\t(24.12.07)\r\nDD.MM\t\t(24.12)");

// What the frame's controls hold for one query.
struct TBookingsQueryInput {
    QString Filter;          // dfFilter
    int Feld = -1;           // index into BuchungsSuchfelder, -1 none
    QString StatusCaption;   // text of cmbTyp; empty: no restriction
    int Sort = -1;           // index into BuchungsSortfelder, -1 none
    bool Absteigend = false;
    int Start = 1;
    int PerPage = 50;
};

// The fragments of one list request; DateError: the filter was no date and was left out.
struct TBookingsQuery {
    QString Backoffice, Selection, Timestamp, Customer, Navigation;
    bool DateError = false;
};

// DD.MM.JJJJ, DD.MM.JJ (20JJ) or DD.MM (this year); none when the text names no date.
std::optional<QDate> ReadFilterDate(const QString& text, const QDate& today);

// The service's status list (null: the built-in table) gives the code of a caption.
QString StatusCodeOfCaption(const QString& caption, const TVembaList* statusTexts);
QString StatusCaption(const QString& code, const TVembaList* statusTexts);

// The filter text goes through UrlEscape, like every other free text in a body that is not
// form-encoded.
TBookingsQuery BuildBookingsQuery(const TBookingsQueryInput& input, const TVembaList* statusTexts, const QDate& today);
void ApplyBookingsQuery(const TBookingsQuery& query, const THalvexHeader& header, TQVDBackofficeRequest& request);

// The sixteen cells of a booking's row. A time stamp that is not one leaves its cell empty.
std::array<QString, kBookingsCols> BookingRow(const TQVDBackofficeResponse& booking, const TVembaList* statusTexts);
// The font colour of a row by its "Typ" cell: the built-in status row with that caption, else black.
QColor BookingRowColour(const QString& typCell);

// The fill parameters that open a booking in the first booking tab.
THalvexFillQVDParams OpenBookingParams(const THalvexHeader& header, const QString& bkc, const QString& tml,
                                       bool production);
