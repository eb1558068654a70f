/*
 * Builds the booking-mask requests as XML text and reads the booking answer into one response
 * object. The builders write the element and leave the declaration, root element and form field to
 * an envelope function: fill and booking use SearchEnvelope, attachment and admin change use
 * QvdEnvelope. The parser makes one pass over the lines and passes the lists of the response,
 * ready since construction, to the attribute reader for the lines that match.
 */
#include "xmlclient/booking_requests.h"

#include <QStringList>

#include "platform/errors.h"
#include "xmlclient/answer_lines.h"
#include "xmlclient/transport.h"

namespace {

// An element without content, each tag on a line of its own.
QString EmptyElement(const QString& openTag, const QString& closeTag)
{
    return kCRLF + openTag + kCRLF + closeTag + kCRLF;
}

}  // namespace

TKVXBookingResponse::TKVXBookingResponse()
    : Booking(std::make_unique<TVembaList>(QStringLiteral("booking"))),
      Price(std::make_unique<TVembaList>(QStringLiteral("price"))),
      Payment(std::make_unique<TVembaList>(QStringLiteral("payment"))),
      Person(std::make_unique<TVembaList>(QStringLiteral("person"))),
      Hotel(std::make_unique<TVembaList>(QStringLiteral("hotel"))),
      Charter(std::make_unique<TVembaList>(QStringLiteral("charter"), QStringLiteral("trip"))),
      InfoLines(std::make_unique<TStringList>())
{
}

QString BuildFillQVDXML(const THalvexFillQVDParams& Params)
{
    const THalvexFillQVDParams& p = Params;
    // The values go in through multi-argument arg() calls, which replace in one pass, so a value
    // holding "%2" is not expanded again. Each literal has its own numbering and is filled before
    // the two are joined.
    const QString open =
        QStringLiteral("<info typ=\"%1\" hsc=\"%2\" bkc=\"%3\" tml=\"%4\" prd=\"%5\" rem=\"%6\" epc=\"%7\" ")
            .arg(p.Typ, p.Hsc, p.Bkc, p.Tml, p.Prd, p.Rem, p.Epc) +
        QStringLiteral("ka1=\"%1\" ka2=\"%2\" ka3=\"%3\" ka4=\"%4\">").arg(p.Ka1, p.Ka2, p.Ka3, p.Ka4);
    return SearchEnvelope(p.Header, EmptyElement(open, QStringLiteral("</info>")));
}

QString BuildAttachmentXML(const THalvexFillQVDParams& Params)
{
    const THalvexFillQVDParams& p = Params;
    const QString open =
        QStringLiteral("<admin typ=\"%1\" sub=\"\" opt=\"attachment\" bkc=\"%2\" bmc=\"\" tml=\"%3\" prd=\"%4\" rem=\"%5\">")
            .arg(p.Typ, p.Bkc, p.Tml, p.Prd, p.Rem);
    return QvdEnvelope(p.Header, EmptyElement(open, QStringLiteral("</admin>")));
}

QString BuildAdminChangeXML(const TQVDAdminChangeRequest& Request)
{
    // Admin opens the element whose end tag is added here, so it has to be a start tag without its
    // own closing; Comment and Attachment become its content.
    return QvdEnvelope(Request.Header, Request.Admin + Request.Comment + Request.Attachment + QLatin1String("</admin>"));
}

QString BuildBookingXML(const THalvexBookingParams& Params)
{
    return SearchEnvelope(Params.Header, Params.Booking + QLatin1String("</booking>"));
}

void ParseBookingResponse(const QString& Answer, TKVXBookingResponse* Response)
{
    if (!Response)
        throw PlatformError(kNoBookingResponseText);
    TKVXBookingResponse& r = *Response;
    static const QString kSlashEnd = QStringLiteral(" />");

    const QStringList lines = SplitLines(Answer);
    const qsizetype count = lines.size();
    const qsizetype last = count - 1;
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines.at(i);
        if (ContainsStr(line, QStringLiteral("<booking")))
            ParseAttributes(line, QStringLiteral("<booking"), QStringLiteral(" >"), *r.Booking);
        if (ContainsStr(line, QStringLiteral("<price")))
            ParseAttributes(line, QStringLiteral("<price"), kSlashEnd, *r.Price);
        if (ContainsStr(line, QStringLiteral("<payment")))
            ParseAttributes(line, QStringLiteral("<payment"), kSlashEnd, *r.Payment);
        if (ContainsStr(line, QStringLiteral("<person")))
            ParseAttributes(line, QStringLiteral("<person"), kSlashEnd, *r.Person);
        if (ContainsStr(line, QStringLiteral("<hotel")))
            ParseAttributes(line, QStringLiteral("<hotel"), kSlashEnd, *r.Hotel);
        if (ContainsStr(line, QStringLiteral("<charter"))) {
            ParseAttributes(line, QStringLiteral("<charter"), kSlashEnd, *r.Charter);
            // Gets all lines rather than this position, so a further charter line would run it
            // over the same answer again.
            ParseSubItems(lines, QStringLiteral("<trip "), kSlashEnd, r.Charter->SubItems.get());
        }
        // The service opens this block in upper case and closes it in lower case.
        if (ContainsStr(line, QStringLiteral("<INFO"))) {
            // The lines read here are still visited by the outer loop, as i does not move; the
            // bound j < last keeps the answer's last line out when the closing tag is absent.
            for (qsizetype j = i + 1; j < last && !ContainsStr(lines.at(j), QStringLiteral("</info>")); ++j)
                r.InfoLines->Add(LineText(lines.at(j)));
        }
    }
}
