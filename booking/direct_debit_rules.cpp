/*
 * Translates between the service's payment block and the values of the direct-debit dialog,
 * without touching a widget. ReadDirectDebit starts from the cleared state and lays the lists
 * present in the answer over it. CopyForDirectDebit prepares the request, and WriteDirectDebit
 * turns the user's input into the holder, account, card and detail fragments. The payment text is
 * kept twice, decoded for display and raw for the way back.
 */
#include "booking/direct_debit_rules.h"

#include "xmlclient/string_routines.h"

namespace {

QString Value(const TVembaList* list, const char* name)
{
    return TQVDResponse::ValueOf(list, QLatin1String(name));
}

// A flag enables its field unless it is exactly "0"; an absent flag enables.
bool Flag(const TVembaList* list, const char* name)
{
    return Value(list, name) != QLatin1String("0");
}

void Fill(TDirectDebitField& field, const TVembaList* list, const char* name, bool enabled)
{
    field.Text = Value(list, name);
    field.Enabled = enabled;
}

int Code(const TVembaList* list, const QString& name)
{
    bool ok = false;
    const int code = TQVDResponse::ValueOf(list, name).toInt(&ok);
    return ok ? code : 0;   // a code that is not a number offers nothing
}

// The leading blank lets calls be chained behind a tag name: cur and EUR give a blank followed by
// cur="EUR".
QString A(const QString& name, const QString& value)
{
    return QLatin1Char(' ') + name + QLatin1String("=\"") + value + QLatin1Char('"');
}

QString A(const char* name, const QString& value)
{
    return A(QLatin1String(name), value);
}

}  // namespace

TDirectDebitView ReadDirectDebit(const TQVDResponse* response)
{
    TDirectDebitView v;
    // These five have no flag that locks them, so they stay enabled even without an answer. The
    // others start locked until their list is read.
    v.Cno.Enabled = v.Pno.Enabled = v.Vfv.Enabled = v.Due.Enabled = v.Tot.Enabled = true;
    if (!response)
        return v;
    // The result text is read before the check for a payment block, so a message without one still
    // reaches the user.
    if (response->Result)
        v.Txt = HtmlDecode(response->Result->GetValue(QStringLiteral("txt")));
    const TQVDRespInkasso* ink = response->Inkasso.get();
    if (!ink)
        return v;

    if (const TVembaList* cc = ink->CCCard.get()) {
        for (int n = 0; n < 6; ++n)
            v.CC[size_t(n)] = cc->GetValue(QStringLiteral("cc%1").arg(n + 1));
        for (int n = 0; n < 4; ++n) {
            v.PtCaption[size_t(n)] = cc->GetValue(QStringLiteral("pt%1").arg(n + 1));
            // A payment type is offered when its code is a number other than 0. With pc1 "0" and
            // pc2 "3" just the second button shows, and that one is enough to show the heading.
            v.PtVisible[size_t(n)] = Code(cc, QStringLiteral("pc%1").arg(n + 1)) != 0;
            v.ZwVisible = v.ZwVisible || v.PtVisible[size_t(n)];
        }
    }
    if (const TVembaList* h = ink->Holder.get()) {
        Fill(v.Nme, h, "nme", Flag(h, "nma"));
        Fill(v.Cno, h, "cno", true);
        Fill(v.Pno, h, "pno", true);
    }
    if (const TVembaList* a = ink->Account.get()) {
        Fill(v.Ano, a, "ano", Flag(a, "ana"));
        Fill(v.Bnm, a, "bnm", Flag(a, "bna"));
        Fill(v.Bcd, a, "bcd", Flag(a, "bca"));
        Fill(v.Ptp, a, "ptp", Flag(a, "pta"));
        Fill(v.Cnb, a, "cnb", Flag(a, "cna"));
        Fill(v.Aik, a, "aik", Flag(a, "aia"));
        // A single blank means no entry; left in place it would take up the one character the
        // dialog's field allows.
        if (v.Aik.Text == QLatin1String(" "))
            v.Aik.Text.clear();
        Fill(v.Vmt, a, "vmt", Flag(a, "vma"));
        Fill(v.Vyr, a, "vyr", Flag(a, "vya"));
    }
    if (const TVembaList* d = ink->Detail.get()) {
        // Here the flag decides on visibility, not on editing; when it is "0", caption and value
        // stay empty.
        v.VfvVisible = Flag(d, "vfa");
        if (v.VfvVisible) {
            v.VftCaption = Value(d, "vft");
            v.Vfv.Text = Value(d, "vfv");
        }
        Fill(v.Cur, d, "cur", Flag(d, "cra"));
        // This flag works the other way round from Flag: the amount is editable only with exactly
        // "1", and an absent flag locks it.
        Fill(v.Dpt, d, "dpt", Value(d, "dpa") == QLatin1String("1"));
        Fill(v.Due, d, "due", true);
        Fill(v.Tot, d, "tot", true);
        v.MtxRaw = Value(d, "mtx");
        v.Mtx = HtmlDecode(v.MtxRaw);
    }
    return v;
}

// Members are copied one by one, so a new member of TQVDRequest that the direct-debit request
// needs must be added here.
std::unique_ptr<TQVDRequest> CopyForDirectDebit(const TQVDRequest& request)
{
    auto copy = std::make_unique<TQVDRequest>();
    copy->Header = request.Header;
    copy->Admin = request.Admin;
    copy->Mst = request.Mst;
    copy->Bst = request.Bst;
    copy->Toc = request.Toc;
    copy->Operator = request.Operator;
    copy->Services = request.Services;
    copy->Customer = request.Customer;
    copy->Travellers = request.Travellers;
    copy->Attachment = request.Attachment;
    copy->Comment = request.Comment;
    return copy;
}

void WriteDirectDebit(TQVDRequest& request, const TDirectDebitInput& in)
{
    // The first send creates the block; later ones find it and overwrite its fragments.
    if (!request.Inkasso)
        request.Inkasso = std::make_unique<TQVDInkasso>();
    TQVDInkasso& ink = *request.Inkasso;
    ink.SetHolder(QStringLiteral("<holder") + A("nme", in.Nme) + A("cno", in.Cno) + A("pno", in.Pno) +
                  QStringLiteral(" />"));
    ink.SetAccount(QStringLiteral("<account") + A("ptp", in.Ptp) + A("bnm", in.Bnm) + A("bcd", in.Bcd) +
                   A("aik", in.Aik) + A("ano", in.Ano) + A("cnb", in.Cnb) + A("vmt", in.Vmt) + A("vyr", in.Vyr) +
                   QStringLiteral(" />"));
    QString cc = QStringLiteral("<cccard");
    for (int n = 0; n < 6; ++n)
        cc += A(QStringLiteral("cc%1").arg(n + 1), in.CC[size_t(n)]);
    // Six attributes are written although there are four choices: Choice 2 gives pv2="X" and
    // leaves the rest empty, and pv5 and pv6 are always empty.
    for (int n = 1; n <= 6; ++n)
        cc += A(QStringLiteral("pv%1").arg(n), n <= 4 && in.Choice == n ? QStringLiteral("X") : QString());
    ink.SetCCCard(cc + QStringLiteral(" />"));
    ink.SetDetail(QStringLiteral("<detail") + A("vfv", in.Vfv) + A("cur", in.Cur) + A("dpt", in.Dpt) +
                  A("mtx", in.Mtx) + QStringLiteral(" />"));
    QString op = request.Operator;
    // The closing quote is part of the pattern, so longer codes that begin with B are not hit.
    // From the second send on nothing matches and DI simply stays.
    op.replace(QLatin1String("act=\"B\""), QLatin1String("act=\"DI\""));
    request.SetOperator(op);
}
