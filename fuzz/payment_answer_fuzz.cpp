// Feeds arbitrary answer bytes to the parser and the readers of the payment masks. Any text is
// accepted; the readers never show more rows than the forms hold, and every holder they hand out
// lives in the parsed answer.
#include "fuzz/fuzz_support.h"
#include "xmlclient/payment_mask_reader.h"

namespace {

bool HeldBy(const TQVDRespAmbraMask& m, const TVembaList* holder)
{
    for (int i = 0; m.Accounts && i < m.Accounts->Count(); ++i)
        if (m.AccountAt(i)->Holder.get() == holder)
            return true;
    for (int i = 0; m.CCCards && i < m.CCCards->Count(); ++i)
        if (m.CCCardAt(i)->Holder.get() == holder)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = fuzz::Answer(data, size);
    TQVDResponse r;
    ParseQVDResponse(answer, &r);
    const TPaymentMaskKind kind = ClassifyPaymentAnswer(answer);
    fuzz::Check(kind != TPaymentMaskKind::None || !answer.contains(QLatin1String("<ambrapaymentmoney"), Qt::CaseInsensitive));
    (void)IsHolderOnlyAnswer(answer);

    const TPaymentOverview o = ReadPaymentOverview(r);
    fuzz::Check(o.Rows.size() <= 2);
    const TCustomerSearchAnswer c = ReadCustomerSearch(r);
    fuzz::Check(c.Rows.size() <= size_t(kCustomerListRows));
    const TTransactionsAnswer t = ReadTransactions(r);
    fuzz::Check(t.Accounts.size() <= size_t(kAccountRows) && t.Cards.size() <= size_t(kCardRows));
    fuzz::Check(t.Holders.size() <= t.Accounts.size() + t.Cards.size());
    for (const TVembaList* h : t.Holders)
        fuzz::Check(h && r.AmbraMask && HeldBy(*r.AmbraMask, h));
    for (const TCardRow& card : t.Cards)
        for (const QString& part : card.Cnb)
            fuzz::Check(part.size() <= 4);
    const THolderFormAnswer h = ReadHolderForm(r, t.Holders);
    fuzz::Check(h.Holders.size() <= 2);
    return 0;
}
