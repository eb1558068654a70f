#pragma once
// The booking mask as a value, and the rules between it and the service: the request fragments
// written from the mask, the answer shown in the mask, the status texts, the fragments of a saved
// mask and the decisions of a send. No widget in here; the frame reads its controls into a
// TQVDMask, calls these and writes the result back.
#include <QString>

#include <array>
#include <vector>

#include "xmlclient/envelope.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"
#include "xmlclient/vemba_list.h"

inline constexpr int kServiceCols = 13;
inline constexpr int kServiceRows = 8;      // data rows of a fresh services grid
inline constexpr int kTravellerCols = 5;
inline constexpr int kTravellerRows = 4;    // data rows of each traveller grid

using TServiceRow = std::array<QString, kServiceCols>;
using TTravellerRow = std::array<QString, kTravellerCols>;

// Everything the mask shows. Grid rows are data rows: index 0 is grid row 1.
struct TQVDMask {
    // Head.
    QString StatusLine;      // stStatus
    QString Expedient;       // dfExpedient
    QString AgenturName;     // dfAgenturName
    QString Referenz;        // dfReferenz
    QString Eingang;         // dfEingang
    QString Anmeldungsnr;    // dfAnmeldungsnr
    QString Status;          // dfStatus
    bool StatusEnabled = false;   // pbStatus
    QString Aktion;          // dfAktion
    QString VA;              // text of cmbVA
    QString ReiseArt;
    QString Pers;
    QString EXP;
    QString Berater;
    QString Agentur;
    QString Vorgang;
    QString Vorgang2;
    QString Command;         // dfCommand

    std::vector<TServiceRow> Services = std::vector<TServiceRow>(kServiceRows);
    std::vector<TTravellerRow> Travellers1 = std::vector<TTravellerRow>(kTravellerRows);
    std::vector<TTravellerRow> Travellers2 = std::vector<TTravellerRow>(kTravellerRows);
    QString Hinweise;        // memQVDVAHinweis of the notes frame

    // Bottom.
    QString KDWunsch;
    QString Bem;
    QString Ges;
    QString Name;
    QString Vorname;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Kundennummer;    // DFKDNUMMER
    QString Zusatz;
    QString Telefon;
    QString TLF;
    QString Fax;
    QString Email;
    QString Mobil;
    QString CCMA;
    int CCStatus = -1;       // item of cmbCCStatus = row of CallcenterStatusCodes, -1 none
    QString CCRemark;
};

// What a request and a show need to know of the signed-on session.
struct TQVDSessionValues {
    THalvexHeader Header;        // the signed-on user's header
    QString Tml;
    QString UserExpedient;       // the signed-on user's expedient
    bool Production = false;     // the server settings' production flag
    const TVembaList* StatusTexts = nullptr;   // the service's "bkt" list; null: the built-in table
};

// Every attribute value of the admin request passes through here. The values go as they stand;
// a change of escaping is made in this one place.
QString QVDAttr(const QString& value);

// The grid fragments: only rows with a service type (column 2) count, ids run without gaps;
// travellers are read interleaved, first grid row r then second grid row r.
QString BuildServicesFragment(const std::vector<TServiceRow>& rows);
QString BuildTravellersFragment(const std::vector<TTravellerRow>& grid1, const std::vector<TTravellerRow>& grid2);
// Code of the call-centre state row whose caption is caption; empty when none has it.
QString CallcenterStatusCodeOf(const QString& caption);
QString CallcenterStatusCaption(int index);

// Writes the mask into request (header, admin values and the six fragments); the payment block is
// dropped, Mask and PaymentMask stay. A change of operator drops the answer-carried Mst and Bst.
void BuildRequestFromMask(const TQVDMask& mask, const TQVDSessionValues& session, TQVDRequest& request);

// Mst, Bst and Toc from the answer's operator; without one Mst and Bst become empty, Toc stays.
void TakeOverAnswerValues(const TQVDResponse& response, TQVDRequest& request);

// Caption of a booking status code; the code itself when no entry has it.
QString GetStatusText(const QString& code, const TVembaList* statusTexts);

// What a show does besides the mask.
struct TShowEffects {
    bool NotesToFront = false;         // the answer had info lines: the notes frame comes to the front
    enum class Info { Keep, Show, Hide } InfoFrame = Info::Keep;
    QString InfoText;                  // the info lines for the information frame (Show)
};

// Refills mask from response. A non-empty reference replaces the shown reference. An item count
// that is no number, or one beyond the items the answer holds, raises PlatformError; what was
// filled before stays in mask. Travellers beyond a grid's rows are not shown; the services grow.
void ApplyResponse(const TQVDResponse& response, const QString& reference, const TQVDSessionValues& session,
                   TQVDMask& mask, TShowEffects& effects);

// A fragment of a saved mask: the start marker is found without regard to case, the part after it
// ends before the first end marker; the result is start + part + end (the bare markers when the
// start marker is missing).
QString CutSavedFragment(const QString& saved, const QString& start, const QString& end);
// The six fragments of a saved mask into request (Operator, Services, Customer, Travellers,
// Attachment, Comment).
void CutSavedMask(const QString& saved, TQVDRequest& request);

// The decisions of a send, taken on an answer text.
bool AsksForDirectDebit(const QString& answer);        // "<inkasso>"
bool IsPaymentMaskConfirmation(const QString& answer); // mask typ="
enum class TMaskExchange {
    None,           // no "<mask": the send ends with the shown answer
    Done,           // a mask with act="dr": nothing further
    PaymentMasks,   // act kx, ke, ks, ku or an "<inkasso" block
    SubMasks,       // a server-described sub-mask
};
TMaskExchange MaskExchangeOf(const QString& answer);
// Whether a sub-mask answer asks for one more sub-mask.
bool AsksForSubMask(const QString& answer);
