#pragma once
// The booking-mask request: the admin element with its action, the mask's XML fragments, an
// optional payment (collection) block and the replies to server-described and payment masks.
// The booking frame and its dialogs write the fragments; BuildAdminXML joins them unchanged.
#include <QString>

#include <memory>

#include "xmlclient/envelope.h"

// The eight attributes of the admin element, in the order they are written.
struct TQVDAdminParams {
    QString Typ;
    QString Sub;
    QString Opt;
    QString Bkc;
    QString Bmc;
    QString Tml;
    QString Prd;   // "yes" in production, "no" in test mode
    QString Rem;
};

// The payment block: four complete XML fragments.
class TQVDInkasso {
public:
    void SetHolder(const QString& value) { Holder = value; }
    void SetCCCard(const QString& value) { CCCard = value; }
    void SetAccount(const QString& value) { Account = value; }
    void SetDetail(const QString& value) { Detail = value; }

    QString Holder;    // a self-closing holder element
    QString CCCard;    // a cccard element
    QString Account;   // an account element
    QString Detail;    // a detail element
};

class TQVDRequest {
public:
    TQVDRequest();

    void SetCustomer(const QString& value) { Customer = value; }
    void SetAttachment(const QString& value) { Attachment = value; }
    void SetServices(const QString& value) { Services = value; }
    void SetOperator(const QString& value) { Operator = value; }
    void SetTravellers(const QString& value) { Travellers = value; }
    void SetBst(const QString& value) { Bst = value; }
    void SetMst(const QString& value) { Mst = value; }
    void SetToc(const QString& value) { Toc = value; }
    void SetComment(const QString& value) { Comment = value; }
    void SetMask(const QString& value) { Mask = value; }
    void SetPaymentMask(const QString& value) { PaymentMask = value; }

    // The mask content as stored for a saved booking query: Operator, Services, Customer,
    // Travellers, Attachment and Comment joined without separators.
    void GetXml(QString& Text) const;
    QString GetXml() const;

    QString Customer;      // a self-closing customer element
    QString Attachment;    // a self-closing attachment element
    QString Services;      // services element with its service elements
    QString Operator;      // a self-closing operator element
    QString Travellers;    // travellers element with its traveller elements
    QString Bst;           // status value of the last answer, for the operator's bst
    QString Mst;           // mask status of the last answer, for the operator's mst
    QString Toc;           // tour operator to which Bst and Mst belong
    QString Comment;       // a comment element; sent after the attachment when it holds a wish
    QString Mask;          // reply to a server-described sub-mask
    QString PaymentMask;   // reply to a payment mask (a mask element)
    THalvexHeader Header;
    std::unique_ptr<TQVDInkasso> Inkasso;   // the payment block, none when not set
    TQVDAdminParams Admin;
};

// The admin request body: the field name, then the whole document form-encoded.
QString BuildAdminXML(const TQVDRequest& Request);
