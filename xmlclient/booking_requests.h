#pragma once
// The smaller requests around the booking mask: filling a mask from an offer, fetching an existing
// booking's mask with its attachment, storing changed contact data and info lines of a booking,
// and booking actions such as cancelling a registration, with the parsed booking answer.
#include <QString>

#include <memory>

#include "xmlclient/envelope.h"
#include "xmlclient/vemba_list.h"

// Passed by value to the fill and attachment builders.
struct THalvexFillQVDParams {
    THalvexHeader Header;
    QString Typ;
    QString Hsc;   // offer key
    QString Bkc;   // booking code
    QString Tml;
    QString Prd;
    QString Rem;
    QString Epc;   // persons
    QString Ka1;
    QString Ka2;
    QString Ka3;
    QString Ka4;
};

class TQVDAdminChangeRequest {
public:
    void SetAttachment(const QString& value) { Attachment = value; }
    void SetComment(const QString& value) { Comment = value; }
    void SetAdmin(const QString& value) { Admin = value; }

    QString Attachment;   // an attachment element with its info lines
    QString Comment;      // a comment element
    QString Admin;        // the admin start tag
    THalvexHeader Header;
};

struct THalvexBookingParams {
    THalvexHeader Header;
    QString Booking;   // the booking start tag with its content
};

// The parsed answer of a booking request; every list exists from construction on.
class TKVXBookingResponse : public TObjectBase {
public:
    TKVXBookingResponse();

    std::unique_ptr<TVembaList> Booking;      // "booking"
    std::unique_ptr<TVembaList> Price;        // "price"
    std::unique_ptr<TVembaList> Payment;      // "payment"
    QString Reserved;                         // not used
    std::unique_ptr<TVembaList> Person;       // "person"
    std::unique_ptr<TVembaList> Hotel;        // "hotel"
    std::unique_ptr<TVembaList> Charter;      // "charter", sub-items "trip"
    std::unique_ptr<TStringList> InfoLines;   // text lines of the info block
};

inline const QString kNoBookingResponseText = QStringLiteral("Fehler: Kein KVX-Bookingresponse-Objekt übergeben!");

QString BuildFillQVDXML(const THalvexFillQVDParams& Params);
// sub and bmc are always empty and opt is "attachment"; Hsc, Epc and the ka values are not sent.
QString BuildAttachmentXML(const THalvexFillQVDParams& Params);
QString BuildAdminChangeXML(const TQVDAdminChangeRequest& Request);
QString BuildBookingXML(const THalvexBookingParams& Params);

// Response nil raises PlatformError; any content is accepted otherwise.
void ParseBookingResponse(const QString& Answer, TKVXBookingResponse* Response);
