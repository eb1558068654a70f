#pragma once
// The back-office functions of the booking-mask service: the agency's bookings list, the details
// and call-centre data of a booking, the call-centre history, status queries and new call-centre
// entries. The answer becomes a list of items, one per transaction, call-centre entry or status.
#include <QString>

#include <memory>
#include <vector>

#include "xmlclient/envelope.h"
#include "xmlclient/vemba_list.h"

// Each field is a complete XML text written by the caller.
class TQVDBackofficeRequest {
public:
    void SetSelection(const QString& value) { Selection = value; }
    void SetCustomer(const QString& value) { Customer = value; }
    void SetBackoffice(const QString& value) { Backoffice = value; }
    void SetTimestamp(const QString& value) { Timestamp = value; }
    void SetNavigation(const QString& value) { Navigation = value; }
    void SetCallcenter(const QString& value) { Callcenter = value; }

    QString Selection;    // selection element of the bookings list
    QString Customer;     // customer element of the bookings list
    QString Backoffice;   // the opening backoffice element
    QString Timestamp;    // timestamp element
    QString Navigation;   // navigation element
    QString Callcenter;   // callcenter element
    THalvexHeader Header;
};

// The kinds of BuildBackofficeXML; any other value is sent like a status query.
enum : quint8 {
    kBackofficeList = 0,              // backoffice, selection, timestamp, customer, navigation
    kBackofficeDetail = 1,            // backoffice, callcenter
    kBackofficeCallcenter = 2,        // backoffice, callcenter
    kBackofficeCallcenterList = 3,    // backoffice, navigation
    kBackofficeStatus = 4,            // backoffice alone
    kBackofficeCallcenterAdd = 5,     // backoffice, callcenter
};

// One transaction, call-centre entry or status of a back-office answer. Transaction, Attachment
// and Services exist from construction on; the other lists when their element occurred.
class TQVDBackofficeResponse : public TObjectBase {
public:
    TQVDBackofficeResponse();

    std::unique_ptr<TVembaList> Transaction;   // "transaction"
    std::unique_ptr<TVembaList> Attachment;    // "attachment", sub-items: a TStringList of text lines each
    std::unique_ptr<TVembaList> Payment;       // "payment"
    std::unique_ptr<TVembaList> Marketing;     // "marketing"
    std::unique_ptr<TVembaList> Operator;      // "operator"
    std::unique_ptr<TVembaList> Services;      // "services", not filled by the parser
    std::unique_ptr<TVembaList> Customer;      // "customer"
    std::unique_ptr<TStringList> InfoLines;    // text lines of the info block
    std::unique_ptr<TVembaList> Travellers;    // "travellers": every traveller line's attributes in a row
    std::unique_ptr<TVembaList> Callcenter;    // "callcenter", sub-items: a TStringList of text lines each
    std::unique_ptr<TVembaList> Reserved;      // not set by the parser
    std::unique_ptr<TVembaList> Status;        // "status"

    // Value of an attribute of one of the lists; empty when the list is missing.
    static QString ValueOf(const TVembaList* list, const QString& name)
    {
        return list ? list->GetValue(name) : QString();
    }
};

// The items of one answer, owned, in answer order, plus the backoffice element's attributes.
// Grids and windows that show an item keep a plain pointer to it; it stays valid while the list lives.
class TQVDBackofficeResponseList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    TQVDBackofficeResponse* GetItem(int index) const;   // nullptr when out of range
    int Add(std::unique_ptr<TQVDBackofficeResponse> item);
    void SetAttrs(std::unique_ptr<TVembaList> list) { Attrs = std::move(list); }
    void Clear();

    std::unique_ptr<TVembaList> Attrs;   // "backoffice"; none until an answer carried the element

private:
    std::vector<std::unique_ptr<TQVDBackofficeResponse>> m_items;
};

inline const QString kNoBackofficeResultText = QStringLiteral("Fehler: Kein QVD-BO-Responselist-Objekt übergeben!");

QString BuildBackofficeXML(const TQVDBackofficeRequest& Request, quint8 Kind);

// Result nil raises PlatformError; any content is accepted otherwise.
void ParseBackofficeResponse(const QString& Answer, TQVDBackofficeResponseList* Result);
