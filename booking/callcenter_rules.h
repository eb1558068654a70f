#pragma once
// The call-centre data of a booking that exists at the service: the change request that stores it,
// how its answer is judged, the cancel of a registration and the states of the three back-office
// buttons after a shown answer. No widget in here.
#include <QString>
#include <QStringList>
#include <optional>

#include "xmlclient/booking_requests.h"
#include "xmlclient/envelope.h"
#include "xmlclient/qvd_response.h"

inline const QString kSaveFailedShowAgainText = QStringLiteral(
    "Beim Speichern der Informationen ist ein Fehler aufgetreten, dessen Ursache unbekannt ist.\r\n\nBitte stellen "
    "Sie die Buchung erneut dar. Sollte der Fehler danach \r\nwieder auftreten, wenden Sie sich bitte an den "
    "Support.");
inline const QString kSaveFailedRetryText = QStringLiteral(
    "Beim Speichern der Informationen ist ein Fehler aufgetreten, dessen Ursache unbekannt ist.\r\n\nBitte "
    "versuchen Sie noch einmal, die Informationen zu speichern. Sollte der Fehler dann \r\nwieder auftreten, wenden "
    "Sie sich bitte an den Support.");
inline const QString kNoChangeRequestText =
    QStringLiteral("Fehler: Kein Requestparameter-Objekt übergeben, kann AdminChange-Parameter nicht ermitteln.");
inline const QString kCancelFailedText = QStringLiteral(
    "Beim Durchführen des Anmeldestornos ist ein Fehler aufgetreten.\r\n\nDer vom Server gemeldete Rückgabecode ist "
    "%1");
inline const QString kCancelledStatusCode = QStringLiteral("SA");
inline const QString kCancelSuccessCode = QStringLiteral("25");

// What the mask holds for a change request.
struct TAdminChangeInput {
    QString Bkc;             // "bkc" of the shown answer's admin list
    QString KDWunsch;
    QString Email, Fax, Mobil;
    QString CCStatusCaption; // text of cmbCCStatus
    QString CCRemark;
    QString CCMA;
    QStringList MemoLines;   // lines of MemoKommentar; none when it is empty
};

// The lines of a memo text as a string list counts them: a break at the very end adds none.
QStringList MemoLines(const QString& text);

// Fills the change request; null raises PlatformError. The wish, the internal note and every memo
// line go through UrlEscape, since the body is not form-encoded.
void BuildAdminChange(const TAdminChangeInput& input, const THalvexHeader& header, TQVDAdminChangeRequest* request);

// What locking the fields does before anything is sent.
enum class TSaveStart {
    NoAnswer,    // no shown answer or one without admin list: the first error box, nothing sent
    NothingToDo, // no registration number: nothing is sent or shown
    Send,
};
TSaveStart SaveStartOf(const TQVDResponse* shown);

// The change answer: stored unless its admin rtc is "0" or it has no admin element at all.
bool AdminChangeSaved(const TQVDResponse& answer);

// What the status field shows after a cancel: the service's caption of the cancelled state, the
// built-in one when the service's list has none.
QString CancelledStatusText(const TVembaList* statusTexts);

// The booking request that cancels a registration.
THalvexBookingParams BuildStornoBooking(const THalvexHeader& header, const QString& bkc, const QString& tml,
                                        bool production);

// The three back-office buttons after a shown answer. A state that stays empty keeps the button as
// it was. The status answer's btc is asked for only when NeedsStatusRequest says so.
struct TBackofficeButtonsInput {
    bool ServerBackoffice = false;
    bool HalvexOffice = false;
    const TQVDResponse* Response = nullptr;
    // "btc" of the status answer; none when no such answer or it had no backoffice element.
    std::optional<QString> StatusBtc;
};
struct TBackofficeButtons {
    std::optional<bool> Zahlungsinfo, CallcenterHistorie, Backoffice;
};
// The registration number a status request is sent for; empty: none is sent.
QString StatusRequestBkc(bool serverBackoffice, const TQVDResponse* response);
TBackofficeButtons DecideButtons(const TBackofficeButtonsInput& input);
