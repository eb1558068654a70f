#include "booking/callcenter_rules.h"

#include "booking/booking_mask.h"
#include "platform/errors.h"
#include "xmlclient/vocabulary.h"
#include "xmlclient/vemba_list.h"

namespace {

QString AdminValue(const TQVDResponse* response, const char* name) {
    return response ? TQVDResponse::ValueOf(response->Admin.get(), QLatin1String(name)) : QString();
}

}  // namespace

QStringList MemoLines(const QString& text) { return SplitLines(text); }

void BuildAdminChange(const TAdminChangeInput& in, const THalvexHeader& header, TQVDAdminChangeRequest* request) {
    if (!request)
        throw PlatformError(kNoChangeRequestText);
    request->Header = header;
    request->Header.Typ = QStringLiteral("admin");
    request->SetAdmin(QStringLiteral("<admin typ=\"change\" sub=\"\" opt=\"\" bkc=\"%1\" >").arg(in.Bkc));
    request->SetComment(QStringLiteral("<comment>") + UrlEscaped(in.KDWunsch) + QStringLiteral("</comment>"));
    QString attachment = QStringLiteral("<attachment cny=\"de\" eml=\"") + in.Email + QStringLiteral("\" fax=\"") +
                         in.Fax + QStringLiteral("\" mob=\"") + in.Mobil + QStringLiteral("\" ast=\"") +
                         CallcenterStatusCodeOf(in.CCStatusCaption) + QStringLiteral("\" arm=\"") + UrlEscaped(in.CCRemark) +
                         QStringLiteral("\" anm=\"") + in.CCMA + QStringLiteral("\" >");
    if (!in.MemoLines.isEmpty()) {
        attachment += QStringLiteral("<info itc=\"%1\" >").arg(in.MemoLines.size());
        for (int i = 0; i < in.MemoLines.size(); ++i)
            attachment += QStringLiteral("<line id=\"%1\" >").arg(i + 1) + UrlEscaped(in.MemoLines.at(i)) +
                          QStringLiteral("</line>");
        attachment += QStringLiteral("</info>");
    }
    attachment += QStringLiteral("</attachment>");
    request->SetAttachment(attachment);
}

TSaveStart SaveStartOf(const TQVDResponse* shown) {
    if (!shown || !shown->Admin)
        return TSaveStart::NoAnswer;
    return AdminValue(shown, "bkc").isEmpty() ? TSaveStart::NothingToDo : TSaveStart::Send;
}

bool AdminChangeSaved(const TQVDResponse& answer) {
    // An answer without admin element (an unreachable service answers nothing) stored nothing.
    return answer.Admin && AdminValue(&answer, "rtc") != QLatin1String("0");
}

QString CancelledStatusText(const TVembaList* statusTexts) {
    const bool listed = statusTexts && statusTexts->IndexOf(kCancelledStatusCode) >= 0;
    return GetStatusText(kCancelledStatusCode, listed ? statusTexts : nullptr);
}

THalvexBookingParams BuildStornoBooking(const THalvexHeader& header, const QString& bkc, const QString& tml,
                                        bool production) {
    THalvexBookingParams params;
    params.Header = header;
    params.Header.Typ = QStringLiteral("booking");
    params.Booking = QStringLiteral("<booking typ=\"cancel\" bkc=\"%1\" tml=\"%2\" prd=\"%3\" rem=\"QVDD\" toc=\"\" >")
                         .arg(bkc, tml, production ? QStringLiteral("yes") : QStringLiteral("no"));
    return params;
}

QString StatusRequestBkc(bool serverBackoffice, const TQVDResponse* response) {
    if (!serverBackoffice || !response || !response->Admin)
        return {};
    return AdminValue(response, "bkc");
}

TBackofficeButtons DecideButtons(const TBackofficeButtonsInput& in) {
    TBackofficeButtons b;
    if (!in.ServerBackoffice || !in.Response) {
        b.Zahlungsinfo = b.CallcenterHistorie = b.Backoffice = false;
    } else {
        if (in.Response->Attachment)
            b.Zahlungsinfo = in.Response->Attachment->GetValue(QStringLiteral("ink")) == QLatin1String("1");
        if (in.Response->Admin)
            b.CallcenterHistorie = !AdminValue(in.Response, "bkc").isEmpty();
        if (in.StatusBtc)
            b.Backoffice = *in.StatusBtc == QLatin1String("1");
    }
    if (in.HalvexOffice)
        b.Backoffice = true;
    return b;
}
