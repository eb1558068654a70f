#pragma once
// The booking frame's questions to the service's back-office functions and what their answers
// show: the request fragments of each kind, the payment information, the call-centre history rows
// and the paging of the lists the service pages. No widget in here.
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "xmlclient/backoffice_requests.h"
#include "xmlclient/vemba_list.h"

inline constexpr int kHistoryPageSize = 20;
inline const QString kNoEntriesText = QStringLiteral("Keine Einträge gefunden!");

// Caption of a call-centre state code; the code itself when the table has none.
QString CallcenterCaption(const QString& code);

// Sets the fragments a request of this kind uses (backoffice element, call-centre fragment for
// kinds 1 and 5, navigation for kind 3); the others keep what they held.
void SetBackofficeFragments(TQVDBackofficeRequest& request, quint8 kind, const QString& bkc, const QString& arm,
                            int che, int tsc, const QString& ccStatusCaption, const QString& ccma);

// The twelve fields of the payment information window, by objectName, and the status text (empty:
// the window's own stays).
struct TPaymentInfo {
    QString Txt;
    QHash<QString, QString> Fields;   // dfNme, dfAik, dfAno, dfBnm, dfBcd, dfPtp, dfCnb, dfVmt, dfCur, dfptt, dfpdp, dfpdu
};
// The payment list of the detail answer: a "typ" that is neither empty nor exactly "bank" is a card.
TPaymentInfo PaymentInfoOf(const TVembaList& payment);
// The payment list of the first transaction; null when there is none.
const TVembaList* FirstPayment(const TQVDBackofficeResponseList& answer);

// The total of a paged answer: its rcc; an answer without backoffice element or rcc has none.
// A value that is no whole number raises EConvertError.
int TotalOf(const TQVDBackofficeResponseList& answer);

// One row of the call-centre history.
struct THistoryRow {
    QString Id, Anm, Datum, Uhrzeit, Bemerkung, Buchungsstatus, Callcenterstatus;
    QStringList Comment;   // the entry's comment lines; empty: no picture, no memo
};
// The entries of a history answer (items with a call-centre list) in order. sts takes its caption
// from the service's status list when it holds the code, ast from the call-centre states; crd is
// yyyy-MM-dd (a malformed one raises EConvertError).
std::vector<THistoryRow> HistoryRows(const TQVDBackofficeResponseList& answer, const TVembaList* statusTexts);

// The navigation line and the four paging buttons of a paged list.
struct TPageNavigation {
    QString Caption;
    bool First = false, Back = false, Next = false, Last = false;
};
TPageNavigation PageNavigation(int start, int total, int shown, int perPage);
enum class TPageMove { First, Back, Next, Last };
// The start of the page a button asks for, never below 1 nor beyond the last page.
int PageStart(TPageMove move, int start, int total, int perPage);
