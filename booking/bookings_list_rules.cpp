#include "booking/bookings_list_rules.h"

#include <QHash>
#include <QRegularExpression>

#include "booking/booking_mask.h"
#include "booking/office_calls.h"
#include "xmlclient/date_routines.h"
#include "xmlclient/envelope.h"
#include "xmlclient/vocabulary.h"

namespace {

QString V(const TVembaList* list, const char* name) { return TQVDBackofficeResponse::ValueOf(list, QLatin1String(name)); }

QString StampText(const QString& stamp) {
    if (stamp.isEmpty())
        return {};
    const QDateTime time = TimeStampToDateTime(stamp);
    if (time == ZeroDateTime())
        return {};
    return time.toString(kShortDateFormat + QStringLiteral(" hh:mm"));
}

}  // namespace

std::optional<QDate> ReadFilterDate(const QString& text, const QDate& today) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})(?:\\.(\\d{2}|\\d{4}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = today.year();
    if (m.capturedLength(3) == 2)
        year = 2000 + m.captured(3).toInt();
    else if (m.capturedLength(3) == 4)
        year = m.captured(3).toInt();
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString StatusCodeOfCaption(const QString& caption, const TVembaList* statusTexts) {
    if (statusTexts) {
        for (int i = 0; i < statusTexts->Count(); ++i)
            if (statusTexts->ValueAt(i) == caption)
                return statusTexts->Strings(i);
        return {};
    }
    for (const TBuchungsStatusCode& row : BuchungsStatusCodes)
        if (row.Caption == caption)
            return row.Code;
    return {};
}

QString StatusCaption(const QString& code, const TVembaList* statusTexts) { return GetStatusText(code, statusTexts); }

TBookingsQuery BuildBookingsQuery(const TBookingsQueryInput& in, const TVembaList* statusTexts, const QDate& today) {
    TBookingsQuery q;
    // Selection, timestamp and customer attributes by name.
    QHash<QString, QString> sel, stamp, cust;
    QString bkc;
    if (!in.Filter.isEmpty() && in.Feld >= 0 && in.Feld < static_cast<int>(BuchungsSuchfelder.size())) {
        const QString key = BuchungsSuchfelder[static_cast<size_t>(in.Feld)].Key;
        const QString text = UrlEscaped(in.Filter);
        static const QStringList selectionKeys = {"typ", "sub", "toc", "prc", "psn", "ahc", "zhc", "sal"};
        static const QStringList customerKeys = {"sur", "pre", "str", "zip", "cty", "tel"};
        if (selectionKeys.contains(key)) {
            sel[key] = text;
        } else if (customerKeys.contains(key)) {
            cust[key] = text;
        } else if (key == QLatin1String("bkc")) {
            bkc = text;
        } else {
            const std::optional<QDate> date = ReadFilterDate(in.Filter, today);
            if (!date) {
                q.DateError = true;
            } else if (key == QLatin1String("vni") || key == QLatin1String("vnc")) {
                const QString day = date->toString(QStringLiteral("yyyyMMdd"));
                const bool booked = key == QLatin1String("vni");
                stamp[booked ? QStringLiteral("vni") : QStringLiteral("vnc")] = day + QStringLiteral("000000");
                stamp[booked ? QStringLiteral("bsi") : QStringLiteral("bsc")] = day + QStringLiteral("235959");
            } else {
                sel[key == QLatin1String("vnds") ? QStringLiteral("vnd") : QStringLiteral("bsd")] =
                    date->toString(QStringLiteral("dd.MM.yyyy"));
            }
        }
    }
    if (!in.StatusCaption.isEmpty())
        sel[QStringLiteral("sts")] = StatusCodeOfCaption(in.StatusCaption, statusTexts);
    if (in.Sort >= 0 && in.Sort < static_cast<int>(BuchungsSortfelder.size())) {
        const QString key = BuchungsSortfelder[static_cast<size_t>(in.Sort)].Key;
        sel[QStringLiteral("qst")] = key;
        if (!key.isEmpty())
            sel[QStringLiteral("qdr")] = in.Absteigend ? QStringLiteral("down") : QStringLiteral("up");
    }

    q.Backoffice = bkc.isEmpty()
                       ? QStringLiteral("<backoffice typ=\"list\" bkc=\"\" subtyp=\"\" che=\"0\">")
                       : QStringLiteral("<backoffice typ=\"detail\" bkc=\"%1\" subtyp=\"\" che=\"0\">").arg(bkc);
    auto element = [](const char* tag, const QStringList& names, const QHash<QString, QString>& values,
                      const char* end) {
        QString out = QLatin1Char('<') + QLatin1String(tag);
        for (const QString& name : names)
            out += QLatin1Char(' ') + name + QStringLiteral("=\"") + values.value(name) + QLatin1Char('"');
        return out + QLatin1String(end);
    };
    q.Selection = element("selection",
                          {"bkc", "typ", "sub", "bst", "toc", "prc", "psn", "ahc", "zhc", "sts", "rem", "sal", "vnd",
                           "bsd", "qst", "qdr"},
                          sel, "/>");
    q.Timestamp = element("timestamp", {"vni", "bsi", "vnc", "bsc"}, stamp, " />");
    q.Customer = element("customer", {"anr", "sur", "pre", "str", "zip", "cty", "tel", "add", "tlf", "rmk"}, cust, " />");
    q.Navigation = QStringLiteral("<navigation tsc=\"%1\" tmc=\"%2\" />").arg(in.Start).arg(in.PerPage);
    return q;
}

void ApplyBookingsQuery(const TBookingsQuery& q, const THalvexHeader& header, TQVDBackofficeRequest& request) {
    request.Header = header;
    request.Header.Typ = QStringLiteral("backoffice");
    request.SetBackoffice(q.Backoffice);
    request.SetSelection(q.Selection);
    request.SetTimestamp(q.Timestamp);
    request.SetCustomer(q.Customer);
    request.SetNavigation(q.Navigation);
}

std::array<QString, kBookingsCols> BookingRow(const TQVDBackofficeResponse& b, const TVembaList* statusTexts) {
    const TVembaList* t = b.Transaction.get();
    const TVembaList* m = b.Marketing.get();
    QString reiseart = V(m, "typ");
    if (!reiseart.isEmpty())
        reiseart = reiseart.left(1).toUpper() + reiseart.mid(1).toLower();
    return {V(b.Attachment.get(), "anm"),
            V(t, "bkc"),
            StatusCaption(V(t, "sts"), statusTexts),
            reiseart,
            V(t, "rem"),
            V(b.Customer.get(), "sur"),
            V(t, "psn"),
            V(t, "toc"),
            V(m, "vnd"),
            V(m, "zhc"),
            V(t, "ttp"),
            V(t, "prc"),
            V(t, "bst"),
            StampText(V(t, "ind")),
            StampText(V(t, "chd")),
            CallcenterCaption(V(b.Attachment.get(), "ast"))};
}

QColor BookingRowColour(const QString& typCell) {
    for (const TBuchungsStatusCode& row : BuchungsStatusCodes)
        if (row.Caption == typCell)
            return ColourFromName(row.Colour);
    return QColor(Qt::black);
}

THalvexFillQVDParams OpenBookingParams(const THalvexHeader& header, const QString& bkc, const QString& tml,
                                       bool production) {
    THalvexFillQVDParams p;
    p.Header = header;
    p.Header.Typ = QStringLiteral("admin");
    p.Typ = QStringLiteral("display");
    p.Bkc = bkc;
    p.Tml = tml;
    p.Prd = production ? QStringLiteral("yes") : QStringLiteral("no");
    p.Rem = QStringLiteral("QVDD");
    return p;
}
