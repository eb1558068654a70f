#pragma once
// The replies of the payment forms: texts built from the forms' values (and, for the customer
// search and the holder choice, from the answer's own mask lines), the action code they ask for
// next and the menu's choice. None of them sends; the payment chain does.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "xmlclient/payment_mask_reader.h"
#include "xmlclient/qvd_request.h"

// The reply that asks for the next mask without data.
inline const QString kEmptyPaymentMask = QStringLiteral("<mask>\r\n</mask>");

// The customer element of every payment reply: element name, then the 31 attributes of
// kCustomerAttributes with values by position.
QString CustomerElement(const QString& element, const std::array<QString, 31>& values);
// The 31 positions from values by name (names missing from values stay empty).
std::array<QString, 31> CustomerPositions(const TAttrValues& values);

// Replaces the first act="<current>" of the request's operator fragment by act="<code>".
void SetActionCode(TQVDRequest& request, const QString& code);
QString ActionCode(const TQVDRequest& request);

// The menu: the code of the first filled field (Zahlungsverkehr KE, Stammdaten KS,
// Zahlungsübersicht KX); empty when all three are empty.
QString MenuChoiceAction(const QString& zahlung, const QString& stamm, const QString& uebersicht);

// The customer search reply: the answer's lines from "<mask>" to "</mask>", the customer line
// rebuilt from the fields, the marked list rows flagged and, with a page number, the page asked for.
// Empty when the answer has no "<mask>" line.
struct TCustomerSearchValues {
    TAttrValues Customer;                      // the fields by attribute name
    std::array<QString, kCustomerListRows> Sel;   // the selection fields of the list rows
};
QString CustomerSearchReply(const QString& answer, const TCustomerSearchValues& values, const QString& pageNo);

// The payment transactions reply, built from the form's fields alone.
struct TAccountValues {
    QString Cac, Zart, Ano, Bcd, Bnm, Bct, Inh;
};
struct TCardValues {
    QString Cac, Ccv;
    std::array<QString, 4> Cnb;
    QString Validity, Inh;
};
struct TTransactionsValues {
    QString Pag, Doa, Doc, Prc;
    TAttrValues Customer;
    std::array<TAccountValues, kAccountRows> Accounts;
    std::array<TCardValues, kCardRows> Cards;
};
int CountFilled(const QString& a, const QString& b, const QString& c);
QString TransactionsReply(const TTransactionsValues& values, const std::vector<const TVembaList*>& holders);

// The holder form's reply: choice 3 sends the answer's mask lines back; choice 1 or 2 sends the
// chosen holder as the owner. Empty for choice 3 when the answer has no "<mask>" line.
QString HolderReply(const QString& answer, int choice, const TVembaList* holder);
