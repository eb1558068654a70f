#pragma once
// Readers of the payment-mask answers: which mask an answer asks for, and the values each payment
// form shows, taken from the parsed answer. The holders of the transactions mask are non-owning
// views into the answer; they are valid while that answer lives.
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "xmlclient/qvd_response.h"

// The customer attribute set of every payment reply, in its fixed order.
inline constexpr std::array<const char*, 31> kCustomerAttributes = {
    "aer", "csp", "csn", "cst", "typ", "tit", "nob", "sur", "pre", "com", "str", "sno", "pob", "cny", "zip", "cty",
    "po1", "po2", "po3", "pp1", "pp2", "pp3", "pm1", "pm2", "pm3", "fa1", "fa2", "fa3", "eml", "geb", "age"};

// Attribute name -> value.
using TAttrValues = QMap<QString, QString>;

enum class TPaymentMaskKind { None, Detail, ProcessList, CustomerList, Money, Menu };

// The first of the payment element starts found in the answer, in any letter case.
TPaymentMaskKind ClassifyPaymentAnswer(const QString& answer);
// A transactions answer that only hands over holders (csp="Y", any letter case).
bool IsHolderOnlyAnswer(const QString& answer);

// Every attribute of list by name; empty values for names it lacks.
TAttrValues ReadAttributes(const TVembaList& list);

// The payment overview.
struct TPaymentOverviewRow {
    QString Dat, Pti, Dpt, Due, Ptp, Csn, Cur;   // Ptp: ptp, blank, pd1, blank, pd2
};
struct TPaymentOverview {
    std::optional<QString> Result;
    std::optional<QString> Prc;
    std::optional<TAttrValues> Details;          // vnd, bsd, amo, fee, tot, cur
    std::vector<TPaymentOverviewRow> Rows;       // at most two
};
TPaymentOverview ReadPaymentOverview(const TQVDResponse& response);

// The customer search.
struct TCustomerListRow {
    QString Sel, Csn, Cst;
};
struct TCustomerSearchAnswer {
    std::optional<QString> Result;
    std::optional<TAttrValues> Customer;
    std::vector<TCustomerListRow> Rows;   // at most eight; empty: the list and its paging stay as they are
    QString Sbv;                          // page of "Vor", empty: hidden
    QString Sbz;                          // page of "Zurück", empty: hidden
};
inline constexpr int kCustomerListRows = 8;
TCustomerSearchAnswer ReadCustomerSearch(const TQVDResponse& response);

// The payment transactions.
struct TAccountRow {
    QString Cac, Ano, Bcd, Bnm, Bct;
    bool ReadOnly = false;   // the holder is the account's own (aer 1)
    QString Inh;             // position of a foreign holder in Holders, from 1; empty for the customer
};
struct TCardRow {
    QString Cac, Ccv;
    std::array<QString, 4> Cnb;   // characters 1-4, 5-8, 9-12, 13-16
    QString Validity;             // month (two digits) followed by year
    bool ReadOnly = false;
    QString Inh;
};
struct TTransactionsAnswer {
    std::optional<TAttrValues> Money;      // prc, doa, doc, pag
    std::optional<QString> Result;
    std::optional<TAttrValues> Customer;
    std::vector<TAccountRow> Accounts;     // at most two
    std::vector<TCardRow> Cards;           // at most three
    std::vector<const TVembaList*> Holders;   // foreign holders, accounts first, then cards
    std::optional<bool> HolderButton;      // the state the last entry with a holder left; none: unchanged
};
inline constexpr int kAccountRows = 2;
inline constexpr int kCardRows = 3;
TTransactionsAnswer ReadTransactions(const TQVDResponse& response);

// The holder form.
struct THolderFormAnswer {
    std::optional<QString> Prc;
    std::optional<QString> Result;
    std::optional<TAttrValues> Customer;
    std::vector<TAttrValues> Holders;   // at most two
};
THolderFormAnswer ReadHolderForm(const TQVDResponse& response, const std::vector<const TVembaList*>& holders);
