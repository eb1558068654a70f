#pragma once
// The parsed answer of the booking-mask service: one result list per answer element, the text
// lines of info, attachment and confirmation blocks, the payment (collection) block, the booking
// confirmation and the payment-mask blocks.
//
// A list exists only when its element occurred in the answer (the booking frame and its dialogs
// tell answers apart by which lists exist). Every object owns the lists it holds and frees them
// with itself; whoever keeps a pointer into a response must not outlive it.
#include <QString>

#include <memory>

#include "xmlclient/vemba_list.h"

// The payment block of an answer.
class TQVDRespInkasso : public TObjectBase {
public:
    std::unique_ptr<TVembaList> Holder;    // "holder"
    std::unique_ptr<TVembaList> Account;   // "account"
    std::unique_ptr<TVembaList> CCCard;    // "cccard"
    std::unique_ptr<TVembaList> Detail;    // "detail"
};

// The booking confirmation block.
class TQVDRespConfirm : public TObjectBase {
public:
    std::unique_ptr<TVembaList> Header;       // "confirmheader"
    std::unique_ptr<TStringList> Agency;      // agency lines
    std::unique_ptr<TStringList> Info;        // confirmation info lines
    std::unique_ptr<TStringList> Remark;      // remark lines
    // One entry per details block, named by its pnr, owning a TStringList of that block's lines.
    std::unique_ptr<TStringList> Details;
    std::unique_ptr<TStringList> DetailLines;   // the lines of all details blocks
    std::unique_ptr<TVembaList> Extra;        // "confirmextra"
};

// One bank account of a payment mask.
class TQVDRespAmbraMaskAccount : public TObjectBase {
public:
    std::unique_ptr<TVembaList> Account;   // "account"
    std::unique_ptr<TVembaList> Holder;    // "holder"
};

// One payment card of a payment mask.
class TQVDRespAmbraMaskCCCard : public TObjectBase {
public:
    std::unique_ptr<TVembaList> CCCard;    // "cccard"
    std::unique_ptr<TVembaList> Holder;    // "holder"
};

// The payment-mask blocks of an answer.
class TQVDRespAmbraMask : public TObjectBase {
public:
    std::unique_ptr<TVembaList> Result;          // "result"
    std::unique_ptr<TVembaList> Customer;        // "customer"
    std::unique_ptr<TStringList> Accounts;       // TQVDRespAmbraMaskAccount entries, empty names
    std::unique_ptr<TStringList> CCCards;        // TQVDRespAmbraMaskCCCard entries, empty names
    std::unique_ptr<TVembaList> Details;         // "details"
    std::unique_ptr<TVembaList> Payments;        // "payments", sub-items "history"
    std::unique_ptr<TVembaList> CustomerDesc;    // "customer", sub-items "customer"
    std::unique_ptr<TVembaList> Reserved;        // not filled by the parser; freed with the mask
    std::unique_ptr<TVembaList> PaymentMoney;    // "AmbraPaymentMoney"
    std::unique_ptr<TVembaList> CustomerList;    // "AmbraPaymentCustomerList"
    std::unique_ptr<TVembaList> PaymentDetail;   // "AmbraPaymentDetail"

    TQVDRespAmbraMaskAccount* AccountAt(int index) const;   // nullptr when out of range
    TQVDRespAmbraMaskCCCard* CCCardAt(int index) const;
};

class TQVDResponse : public TObjectBase {
public:
    void SetRaw(const QString& value) { Raw = value; }

    // Value of an attribute of one of the lists; empty when the list is missing.
    static QString ValueOf(const TVembaList* list, const QString& name)
    {
        return list ? list->GetValue(name) : QString();
    }

    QString Raw;                               // the whole answer text
    std::unique_ptr<TVembaList> Info;          // "info"
    std::unique_ptr<TVembaList> Admin;         // "<admin"
    std::unique_ptr<TVembaList> Login;         // "login"
    std::unique_ptr<TVembaList> Result;        // "result"
    std::unique_ptr<TVembaList> Operator;      // "operator"
    std::unique_ptr<TVembaList> Services;      // "services", sub-items "service" (TVembaList each)
    std::unique_ptr<TVembaList> Customer;      // "customer"
    std::unique_ptr<TStringList> InfoLines;    // text lines of the info blocks
    std::unique_ptr<TVembaList> Travellers;    // "travellers", sub-items "traveller" (TVembaList each)
    std::unique_ptr<TVembaList> Comment;       // "comment", used as text: its lines are the comment
    std::unique_ptr<TVembaList> Attachment;    // "attachment", sub-items: a TStringList of text lines per block
    std::unique_ptr<TQVDRespInkasso> Inkasso;
    std::unique_ptr<TQVDRespConfirm> Confirm;
    std::unique_ptr<TQVDRespAmbraMask> AmbraMask;
};

inline const QString kNoQVDResponseText = QStringLiteral("Fehler: Kein QVD-Response-Objekt übergeben!");

// Parses a booking-mask answer into Response (Raw := Answer). Lists that already exist are added
// to, so each answer goes into a fresh response. Response nil raises PlatformError; any content
// is accepted otherwise.
void ParseQVDResponse(const QString& Answer, TQVDResponse* Response);
