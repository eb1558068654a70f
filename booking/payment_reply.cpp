/*
 * Builds the payment replies as plain text, line by line. The customer search copies the mask
 * lines of the answer and changes some of them on the way, the transactions reply is written from
 * the form's values alone, and the holder reply does one or the other depending on the choice.
 * Customer and holder elements mostly go through a fixed list of attributes, matched by position.
 * The action code is separate from these texts: it is replaced inside the request's operator
 * fragment.
 */
#include "booking/payment_reply.h"

#include "xmlclient/vemba_list.h"

namespace {

// Put in front of a line, not after it. Replies copied from an answer therefore begin with a line
// break, while those written from scratch begin directly with the mask element.
const QString kCrLf = QStringLiteral("\r\n");

// The leading space lets calls be chained right after an element name. Attr("prc", "12") gives a
// space followed by prc="12".
QString Attr(const char* name, const QString& value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + value + QLatin1Char('"');
}

// From the first line whose lower-cased text contains "<mask>": the index, -1 when none.
qsizetype MaskStart(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).toLower().contains(QLatin1String("<mask>")))
            return i;
    return -1;
}

QString HolderElement(const TVembaList* holder)
{
    // The holder's values by position, the first 31; every holder starts from empty positions.
    std::array<QString, 31> values;
    // A missing holder, or one with fewer entries, leaves positions empty; entries after the 31st
    // are ignored. The holder's entries must be in the order of kCustomerAttributes, since their
    // names are not looked at here.
    if (holder)
        for (int i = 0; i < holder->Count() && i < 31; ++i)
            values[size_t(i)] = holder->ValueAt(i);
    return CustomerElement(QStringLiteral("holder"), values);
}

}  // namespace

// Writes an attribute for each name in kCustomerAttributes, even if its value is empty. That list
// may not grow beyond the 31 positions of values.
QString CustomerElement(const QString& element, const std::array<QString, 31>& values)
{
    QString s = QLatin1Char('<') + element;
    for (size_t i = 0; i < kCustomerAttributes.size(); ++i)
        s += Attr(kCustomerAttributes[i], values[i]);
    return s + QLatin1String("/>");
}

std::array<QString, 31> CustomerPositions(const TAttrValues& values)
{
    std::array<QString, 31> out;
    for (size_t i = 0; i < kCustomerAttributes.size(); ++i)
        out[i] = values.value(QLatin1String(kCustomerAttributes[i]));
    return out;
}

QString ActionCode(const TQVDRequest& request)
{
    return GetAttrValue(request.Operator, QStringLiteral("act"));
}

// Rebuilds the present attribute text and swaps its first occurrence, leaving the rest of the
// operator as it is. With act="KX" and code KE, everything before and after is kept and act="KE"
// stands in between. If that exact text is not found, the request does not change.
void SetActionCode(TQVDRequest& request, const QString& code)
{
    const QString current = QStringLiteral("act=\"") + ActionCode(request) + QLatin1Char('"');
    const qsizetype at = request.Operator.indexOf(current);
    if (at < 0)
        return;
    request.SetOperator(request.Operator.left(at) + QStringLiteral("act=\"") + code + QLatin1Char('"') +
                        request.Operator.mid(at + current.size()));
}

QString MenuChoiceAction(const QString& zahlung, const QString& stamm, const QString& uebersicht)
{
    if (!zahlung.isEmpty())
        return QStringLiteral("KE");
    if (!stamm.isEmpty())
        return QStringLiteral("KS");
    if (!uebersicht.isEmpty())
        return QStringLiteral("KX");
    return {};
}

QString CustomerSearchReply(const QString& answer, const TCustomerSearchValues& values, const QString& pageNo)
{
    const QStringList lines = SplitLines(answer);
    const qsizetype start = MaskStart(lines);
    if (start < 0)
        return {};
    // Works on a copy, so the caller's values stay intact. These attributes go out empty even if
    // the form supplied them.
    TAttrValues customer = values.Customer;
    for (const char* empty : {"aer", "csp", "cst", "nob", "com", "eml", "age"})
        customer.insert(QLatin1String(empty), QString());
    const QString customerLine = CustomerElement(QStringLiteral("customer"), CustomerPositions(customer));

    static const QString listStart = QStringLiteral("<AmbraPaymentCustomerList");
    QString reply;
    int row = 0;
    for (qsizetype i = start; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.contains(listStart) && !pageNo.isEmpty()) {
            // The page number goes in directly after the element name, before the attributes
            // already there: page 2 adds sba="2".
            const qsizetype at = line.indexOf(listStart);
            line = line.left(at) + listStart + QStringLiteral(" sba=\"") + pageNo + QStringLiteral("\" ") +
                   line.mid(at + listStart.size());
        }
        // The whole line is replaced, including anything else that stood on it.
        if (line.contains(QLatin1String("<customer ")))
            line = customerLine;
        if (line.contains(QLatin1String("customerdesc"))) {
            // Rows are counted from 1 in the order of the answer, and the limit is tested before
            // Sel is indexed. Only an empty sel attribute is set to X; the 6 is the length of
            // sel="".
            ++row;
            if (row <= kCustomerListRows && values.Sel[size_t(row - 1)] == QLatin1String("X")) {
                const qsizetype at = line.indexOf(QLatin1String("sel=\"\""));
                if (at >= 0)
                    line.replace(at, 6, QStringLiteral("sel=\"X\""));
            }
        }
        // Appended before the test, so the closing line is part of the reply. Without a closing
        // line the copy runs to the end of the answer.
        reply += kCrLf + line;
        if (line.toLower().contains(QLatin1String("</mask>")))
            break;
    }
    return reply;
}

int CountFilled(const QString& a, const QString& b, const QString& c)
{
    return (a.isEmpty() ? 0 : 1) + (b.isEmpty() ? 0 : 1) + (c.isEmpty() ? 0 : 1);
}

QString TransactionsReply(const TTransactionsValues& v, const std::vector<const TVembaList*>& holders)
{
    // Inh is a holder number counted from 1: "2" takes holders[1]. Empty or non-numeric text, 0
    // and numbers beyond the list give no holder element.
    auto holderFor = [&holders](const QString& inh) -> QString {
        bool ok = false;
        const int p = inh.toInt(&ok);
        if (!ok || p < 1 || size_t(p) > holders.size())
            return {};
        return kCrLf + HolderElement(holders[size_t(p - 1)]);
    };

    TAttrValues customer = v.Customer;
    // Unlike the customer search, eml is kept here.
    for (const char* empty : {"aer", "csp", "cst", "nob", "com", "age"})
        customer.insert(QLatin1String(empty), QString());

    QString s = QStringLiteral("<mask>");
    s += kCrLf + QStringLiteral("<AmbraPaymentMoney") + Attr("pag", v.Pag) + Attr("doa", v.Doa) + Attr("doc", v.Doc) +
         Attr("owv", QString()) + Attr("prc", v.Prc) + QLatin1Char('>');
    s += kCrLf + CustomerElement(QStringLiteral("customer"), CustomerPositions(customer));
    // The count covers the rows with a filled Cac, whereas the loop below also writes a row that
    // has only Zart.
    s += kCrLf + QStringLiteral("<accounts itc=\"%1\" >")
                     .arg(CountFilled(v.Accounts[0].Cac, v.Accounts[1].Cac, QString()));
    for (size_t n = 0; n < v.Accounts.size(); ++n) {
        const TAccountValues& a = v.Accounts[n];
        if (a.Cac.isEmpty() && a.Zart.isEmpty())
            continue;
        // The id is the row's place in the form, not a running number: if only the second row is
        // filled, it goes out with id 2.
        s += kCrLf + QStringLiteral("<account") + Attr("id", QString::number(n + 1)) + Attr("cac", a.Cac) +
             Attr("ano", a.Ano) + Attr("bcd", a.Bcd) + Attr("bnm", a.Bnm) + Attr("bct", a.Bct) + QLatin1Char('>');
        s += holderFor(a.Inh);
        s += kCrLf + QStringLiteral("</account>");
    }
    s += kCrLf + QStringLiteral("</accounts>");
    s += kCrLf + QStringLiteral("<cccards itc=\"%1\" >").arg(CountFilled(v.Cards[0].Cac, v.Cards[1].Cac, v.Cards[2].Cac));
    for (size_t n = 0; n < v.Cards.size(); ++n) {
        const TCardValues& c = v.Cards[n];
        if (c.Cac.isEmpty() && c.Ccv.isEmpty())
            continue;
        // The four parts of the number are joined without separators. Validity is cut by position:
        // "0927" gives vnt 09 and vyr 27, and "09" leaves vyr empty.
        s += kCrLf + QStringLiteral("<cccard") + Attr("id", QString::number(n + 1)) + Attr("cac", c.Cac) +
             Attr("ccv", c.Ccv) + Attr("cnb", c.Cnb[0] + c.Cnb[1] + c.Cnb[2] + c.Cnb[3]) +
             Attr("vnt", c.Validity.left(2)) + Attr("vyr", c.Validity.mid(2, 2)) + QLatin1Char('>');
        s += holderFor(c.Inh);
        s += kCrLf + QStringLiteral("</cccard>");
    }
    s += kCrLf + QStringLiteral("</cccards>");
    s += kCrLf + QStringLiteral("</AmbraPaymentMoney>");
    s += kCrLf + QStringLiteral("</mask>");
    return s;
}

QString HolderReply(const QString& answer, int choice, const TVembaList* holder)
{
    const QStringList lines = SplitLines(answer);
    const qsizetype start = MaskStart(lines);
    if (choice == 3) {
        QString reply;
        if (start < 0)
            return reply;
        for (qsizetype i = start; i < lines.size(); ++i) {
            reply += kCrLf + lines.at(i);
            if (lines.at(i).toLower().contains(QLatin1String("</mask>")))
                break;
        }
        return reply;
    }
    // Here the holder's own names are written, in its own order and number, instead of the fixed
    // list. Whatever aer held before, it goes out as owner. Without a holder the element has no
    // attributes.
    QString element = QStringLiteral("<customer");
    if (holder)
        for (int i = 0; i < holder->Count(); ++i) {
            const bool owner = holder->Strings(i).compare(QLatin1String("aer"), Qt::CaseInsensitive) == 0;
            element += QLatin1Char(' ') + holder->Strings(i) + QLatin1String("=\"") +
                       (owner ? QStringLiteral("owner") : holder->ValueAt(i)) + QLatin1Char('"');
        }
    element += QLatin1String("/>");

    QString s = QStringLiteral("<mask>");
    s += kCrLf + QStringLiteral("<AmbraPaymentMoney") + Attr("pag", {}) + Attr("doa", {}) + Attr("doc", {}) +
         Attr("owv", {}) + Attr("prc", {}) + QLatin1Char('>');
    // One element per customer line after the answer's "<mask>" line.
    for (qsizetype i = start + 1; start >= 0 && i < lines.size(); ++i)
        if (lines.at(i).contains(QLatin1String("<customer ")))
            s += kCrLf + element;
    s += kCrLf + QStringLiteral("</AmbraPaymentMoney>") + kCrLf + QStringLiteral("</mask>");
    return s;
}
