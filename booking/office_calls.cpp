#include "booking/office_calls.h"

#include "booking/booking_mask.h"
#include "platform/errors.h"
#include "xmlclient/date_routines.h"
#include "xmlclient/vocabulary.h"

QString CallcenterCaption(const QString& code) {
    for (const TCallcenterStatus& row : CallcenterStatusCodes)
        if (QString::number(row.Code) == code)
            return row.Caption;
    return code;
}

void SetBackofficeFragments(TQVDBackofficeRequest& request, quint8 kind, const QString& bkc, const QString& arm,
                            int che, int tsc, const QString& ccStatusCaption, const QString& ccma) {
    QString typ, subtyp;
    switch (kind) {
    case kBackofficeDetail:
        typ = QStringLiteral("detail");
        break;
    case kBackofficeCallcenterList:
        typ = QStringLiteral("callcenter");
        subtyp = QStringLiteral("list");
        break;
    case kBackofficeStatus:
        typ = QStringLiteral("backoffice");
        subtyp = QStringLiteral("status");
        break;
    case kBackofficeCallcenterAdd:
        typ = QStringLiteral("backoffice");
        subtyp = QStringLiteral("add");
        break;
    default:
        break;
    }
    request.SetBackoffice(
        QStringLiteral("<backoffice typ=\"%1\" bkc=\"%2\" subtyp=\"%3\" che=\"%4\">").arg(typ, bkc, subtyp).arg(che));
    if (kind == kBackofficeDetail || kind == kBackofficeCallcenterAdd)
        request.SetCallcenter(QStringLiteral("<callcenter ast=\"%1\" arm=\"%2\" anm=\"%3\" />")
                                  .arg(CallcenterStatusCodeOf(ccStatusCaption), arm, ccma));
    if (kind == kBackofficeCallcenterList)
        request.SetNavigation(QStringLiteral("<navigation tsc=\"%1\" tmc=\"%2\" />").arg(tsc).arg(kHistoryPageSize));
}

TPaymentInfo PaymentInfoOf(const TVembaList& p) {
    TPaymentInfo info;
    auto v = [&](const char* name) { return p.GetValue(QLatin1String(name)); };
    info.Txt = v("mtx");
    for (const char* field : {"dfNme", "dfAik", "dfAno", "dfBnm", "dfBcd", "dfPtp", "dfCnb", "dfVmt", "dfCur", "dfptt",
                              "dfpdp", "dfpdu"})
        info.Fields.insert(QLatin1String(field), QString());
    const QString typ = v("typ");
    if (!typ.isEmpty() && typ != QLatin1String("bank")) {
        info.Fields[QStringLiteral("dfCnb")] = v("num");
        info.Fields[QStringLiteral("dfPtp")] = typ;
        info.Fields[QStringLiteral("dfVmt")] = v("vld");
    } else {
        info.Fields[QStringLiteral("dfBcd")] = v("blz");
        info.Fields[QStringLiteral("dfBnm")] = v("bkn");
        info.Fields[QStringLiteral("dfAno")] = v("num");
    }
    info.Fields[QStringLiteral("dfNme")] = v("nme");
    info.Fields[QStringLiteral("dfAik")] = v("ink");
    info.Fields[QStringLiteral("dfCur")] = v("cur");
    info.Fields[QStringLiteral("dfpdp")] = v("pdp");
    info.Fields[QStringLiteral("dfpdu")] = v("pdu");
    info.Fields[QStringLiteral("dfptt")] = v("ptt");
    return info;
}

const TVembaList* FirstPayment(const TQVDBackofficeResponseList& answer) {
    const TQVDBackofficeResponse* first = answer.GetItem(0);
    return first ? first->Payment.get() : nullptr;
}

int TotalOf(const TQVDBackofficeResponseList& answer) {
    if (!answer.Attrs || answer.Attrs->IndexOf(QStringLiteral("rcc")) < 0)
        return 0;
    const QString rcc = answer.Attrs->GetValue(QStringLiteral("rcc")).trimmed();
    bool ok = false;
    const int total = rcc.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(rcc));
    return qMax(0, total);
}

std::vector<THistoryRow> HistoryRows(const TQVDBackofficeResponseList& answer, const TVembaList* statusTexts) {
    std::vector<THistoryRow> rows;
    for (int i = 0; i < answer.Count(); ++i) {
        const TVembaList* cc = answer.GetItem(i)->Callcenter.get();
        if (!cc)
            continue;
        auto v = [&](const char* name) { return cc->GetValue(QLatin1String(name)); };
        THistoryRow row;
        row.Id = v("id");
        if (cc->SubItems && cc->SubItems->Count() > 0)
            if (const auto* lines = cc->SubItems->ItemAs<TStringList>(0))
                row.Comment = lines->ToStringList();
        row.Buchungsstatus = v("sts");
        if (statusTexts) {
            const int index = statusTexts->IndexOf(row.Buchungsstatus);
            if (index >= 0)
                row.Buchungsstatus = statusTexts->ValueAt(index);
        }
        row.Callcenterstatus = CallcenterCaption(v("ast"));
        row.Bemerkung = v("arm");
        row.Anm = v("anm");
        row.Datum = FormatShortDate(IsoStrToDate(v("crd")));
        row.Uhrzeit = v("crt");
        rows.push_back(std::move(row));
    }
    return rows;
}

TPageNavigation PageNavigation(int start, int total, int shown, int perPage) {
    TPageNavigation nav;
    if (total <= 0) {
        nav.Caption = kNoEntriesText;
        return nav;
    }
    nav.First = nav.Back = start > perPage;
    nav.Next = nav.Last = start + perPage <= total;
    nav.Caption = QStringLiteral("%1 bis %2 von %3").arg(start).arg(start + shown - 1).arg(total);
    return nav;
}

int PageStart(TPageMove move, int start, int total, int perPage) {
    perPage = qMax(1, perPage);
    const int lastStart = total > 0 ? ((total - 1) / perPage) * perPage + 1 : 1;
    int next = 1;
    switch (move) {
    case TPageMove::First:
        next = 1;
        break;
    case TPageMove::Back:
        next = start - perPage;
        break;
    case TPageMove::Next:
        next = start + perPage;
        break;
    case TPageMove::Last:
        next = lastStart;
        break;
    }
    return qBound(1, next, qMax(1, total));
}
