/*
 * Turns a parsed payment answer into the plain values each payment form shows, and tells from the
 * raw answer text which mask it asks for. The readers work on the response's AmbraMask and leave
 * their optionals unset and lists empty for elements that are absent. ReadTransactions also
 * collects pointers to holders inside the response, the kind of list ReadHolderForm takes, so the
 * response has to outlive that list.
 */
#include "xmlclient/payment_mask_reader.h"

namespace {

// An unset result means the element itself was absent, which callers can tell apart from a txt
// that is present but empty.
std::optional<QString> Txt(const std::unique_ptr<TVembaList>& list)
{
    if (!list)
        return std::nullopt;
    return list->GetValue(QStringLiteral("txt"));
}

std::optional<TAttrValues> Attributes(const std::unique_ptr<TVembaList>& list)
{
    if (!list)
        return std::nullopt;
    return ReadAttributes(*list);
}

// Callers pass get() of elements the answer may lack, so list can be null here and ValueOf has to
// accept that.
QString Value(const TVembaList* list, const char* name)
{
    return TQVDResponse::ValueOf(list, QLatin1String(name));
}

// The holder rules of one account or card entry: returns whether its fields are read-only and, for a
// holder who is not the customer, its position in holders.
bool ApplyHolder(const TVembaList* holder, const QString& customerCsn, TTransactionsAnswer& a, QString& inh)
{
    if (!holder)
        return false;   // nothing to compare: the entry keeps its fields and the button stays as it was
    const bool readOnly = holder->GetValue(QStringLiteral("aer")) == QLatin1String("1");
    if (holder->GetValue(QStringLiteral("csn")) != customerCsn) {
        // Holders are not merged: the same foreign holder on two entries is stored twice and gets
        // two positions.
        a.Holders.push_back(holder);
        // Taken after the push, so positions start at 1. With one foreign account holder and then
        // one foreign card holder, the account gets "1" and the card "2".
        inh = QString::number(a.Holders.size());
        a.HolderButton = true;
    } else {
        a.HolderButton = false;
    }
    return readOnly;
}

}  // namespace

TPaymentMaskKind ClassifyPaymentAnswer(const QString& answer)
{
    // The order of this table decides, not the order in the text: an answer containing both the
    // detail and the money start is classified as Detail.
    static const std::pair<const char*, TPaymentMaskKind> kStarts[] = {
        {"<ambrapaymentdetail", TPaymentMaskKind::Detail},
        {"<maskambrapaymentprocesslist", TPaymentMaskKind::ProcessList},
        {"<ambrapaymentcustomerlist", TPaymentMaskKind::CustomerList},
        {"<ambrapaymentmoney", TPaymentMaskKind::Money},
        {"<maskambrapaymentmenu", TPaymentMaskKind::Menu},
    };
    for (const auto& [start, kind] : kStarts)
        if (answer.contains(QLatin1String(start), Qt::CaseInsensitive))
            return kind;
    return TPaymentMaskKind::None;
}

bool IsHolderOnlyAnswer(const QString& answer)
{
    // Matches anywhere in the answer, but only with double quotes and no blanks around the equals
    // sign.
    return answer.contains(QLatin1String("csp=\"y\""), Qt::CaseInsensitive);
}

TAttrValues ReadAttributes(const TVembaList& list)
{
    // QMap::insert replaces the value of an existing key, so without the contains test the last
    // duplicate would win.
    TAttrValues values;
    for (int i = 0; i < list.Count(); ++i)
        if (!values.contains(list.Strings(i)))   // the first entry of a name counts, as for GetValue
            values.insert(list.Strings(i), list.ValueAt(i));
    return values;
}

TPaymentOverview ReadPaymentOverview(const TQVDResponse& response)
{
    TPaymentOverview o;
    const TQVDRespAmbraMask* mask = response.AmbraMask.get();
    if (!mask)
        return o;
    o.Result = Txt(mask->Result);
    if (mask->PaymentDetail)
        o.Prc = mask->PaymentDetail->GetValue(QStringLiteral("prc"));
    o.Details = Attributes(mask->Details);
    if (mask->Payments && mask->Payments->SubItems) {
        const TObjectList& items = *mask->Payments->SubItems;
        // The limit counts items, not rows, so an item skipped below still uses up one of the two
        // places.
        for (int i = 0; i < items.Count() && i < 2; ++i) {
            const auto* h = items.ItemAs<TVembaList>(i);
            if (!h)
                continue;
            // Values follow the declaration order of TPaymentOverviewRow. Both blanks in the fifth
            // value stay even when pd1 or pd2 is empty.
            o.Rows.push_back({Value(h, "dat"), Value(h, "pti"), Value(h, "dpt"), Value(h, "due"),
                              Value(h, "ptp") + QLatin1Char(' ') + Value(h, "pd1") + QLatin1Char(' ') + Value(h, "pd2"),
                              Value(h, "csn"), Value(h, "cur")});
        }
    }
    return o;
}

TCustomerSearchAnswer ReadCustomerSearch(const TQVDResponse& response)
{
    TCustomerSearchAnswer c;
    const TQVDRespAmbraMask* mask = response.AmbraMask.get();
    if (!mask)
        return c;
    c.Result = Txt(mask->Result);
    c.Customer = Attributes(mask->Customer);
    if (mask->CustomerDesc && mask->CustomerDesc->SubItems) {
        const TObjectList& items = *mask->CustomerDesc->SubItems;
        // Rows beyond the eighth have no place in the list.
        for (int i = 0; i < items.Count() && int(c.Rows.size()) < kCustomerListRows; ++i)
            if (const auto* d = items.ItemAs<TVembaList>(i))
                c.Rows.push_back({Value(d, "sel"), Value(d, "csn"), Value(d, "cst")});
    }
    // The paging values are read even when no rows were found.
    c.Sbv = Value(mask->CustomerList.get(), "sbv");
    c.Sbz = Value(mask->CustomerList.get(), "sbz");
    return c;
}

TTransactionsAnswer ReadTransactions(const TQVDResponse& response)
{
    TTransactionsAnswer a;
    const TQVDRespAmbraMask* mask = response.AmbraMask.get();
    if (!mask)
        return a;
    a.Money = Attributes(mask->PaymentMoney);
    a.Result = Txt(mask->Result);
    a.Customer = Attributes(mask->Customer);
    // Read before the loops because ApplyHolder compares the holder of every account and card with
    // it.
    const QString customerCsn = Value(mask->Customer.get(), "csn");

    // Accounts must be read before cards, since both loops append to the same Holders list and
    // number their entries from its size.
    for (int i = 0; i < kAccountRows; ++i) {
        const TQVDRespAmbraMaskAccount* entry = mask->AccountAt(i);
        if (!entry)
            break;
        const TVembaList* acc = entry->Account.get();
        TAccountRow row{Value(acc, "cac"), Value(acc, "ano"), Value(acc, "bcd"), Value(acc, "bnm"), Value(acc, "bct")};
        row.ReadOnly = ApplyHolder(entry->Holder.get(), customerCsn, a, row.Inh);
        a.Accounts.push_back(row);
    }
    for (int i = 0; i < kCardRows; ++i) {
        const TQVDRespAmbraMaskCCCard* entry = mask->CCCardAt(i);
        if (!entry)
            break;
        const TVembaList* card = entry->CCCard.get();
        TCardRow row;
        row.Cac = Value(card, "cac");
        row.Ccv = Value(card, "ccv");
        const QString cnb = Value(card, "cnb");
        // mid gives a shorter or empty string past the end, so "1234567890" becomes "1234",
        // "5678", "90" and "".
        for (int p = 0; p < 4; ++p)
            row.Cnb[size_t(p)] = cnb.mid(p * 4, 4);
        QString month = Value(card, "vnt");
        if (month.size() == 1)
            month.prepend(QLatin1Char('0'));   // the reply reads the month as two characters
        // Month "3" and year "27" give "0327"; an empty month is not padded and leaves the year
        // alone.
        row.Validity = month + Value(card, "vyr");
        row.ReadOnly = ApplyHolder(entry->Holder.get(), customerCsn, a, row.Inh);
        a.Cards.push_back(row);
    }
    return a;
}

THolderFormAnswer ReadHolderForm(const TQVDResponse& response, const std::vector<const TVembaList*>& holders)
{
    THolderFormAnswer h;
    if (const TQVDRespAmbraMask* mask = response.AmbraMask.get()) {
        if (mask->PaymentMoney)
            h.Prc = mask->PaymentMoney->GetValue(QStringLiteral("prc"));
        h.Result = Txt(mask->Result);
        h.Customer = Attributes(mask->Customer);
    }
    // Runs even without a mask, as the holders come from the caller. The attributes are copied, so
    // the result keeps no pointer into them.
    for (size_t i = 0; i < holders.size() && i < 2; ++i)
        if (holders[i])
            h.Holders.push_back(ReadAttributes(*holders[i]));
    return h;
}
