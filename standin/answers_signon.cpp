// The stand-in's answers to the requests of the sign-on: the user check, the status list, the code
// lists of the masks, one operator's address, and the certificate list of the web host with its pictures.
#include "standin/default_answers.h"

#include <QFile>
#include <QString>

// The certificate picture of the operators the list names: a plain sample page. Resources of a
// static library are registered by hand, outside any namespace.
static QByteArray CertificatePicture()
{
    Q_INIT_RESOURCE(standin_certificate);
    QFile file(QStringLiteral(":/standin/certificate.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace standin {

namespace {

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<VembaXmlResponse ver=\"1.0\">\r\n";
const QByteArray kTail = "</VembaXmlResponse>\r\n";

// Attribute of the first start tag of element in xml ("" when absent).
QByteArray ElementAttribute(const QByteArray& xml, const QByteArray& element, const QByteArray& name)
{
    const QByteArray open = '<' + element + ' ';
    const qsizetype at = xml.indexOf(open);
    if (at < 0)
        return {};
    const qsizetype end = xml.indexOf('>', at);
    const QByteArray tag = xml.mid(at, end < 0 ? -1 : end - at);
    const QByteArray key = ' ' + name + "=\"";
    const qsizetype p = tag.indexOf(key);
    if (p < 0)
        return {};
    const qsizetype from = p + key.size();
    const qsizetype close = tag.indexOf('"', from);
    return close < 0 ? QByteArray() : tag.mid(from, close - from);
}

// Latin-1 text as the service's single-byte answer bytes.
QByteArray W(const char* utf8)
{
    return QString::fromUtf8(utf8).toLatin1();
}

struct Code {
    const char* cde;
    const char* text;
};

QByteArray DescriptionList(std::initializer_list<Code> codes)
{
    QByteArray body = kHead;
    for (const Code& c : codes)
        body += "<description cde=\"" + W(c.cde) + "\">" + W(c.text) + "</description>\r\n";
    return body + kTail;
}

const Code kAirports[] = {
    {"FRA", "Frankfurt"}, {"MUC", "München"}, {"HAM", "Hamburg"},   {"DUS", "Düsseldorf"},
    {"STR", "Stuttgart"}, {"CGN", "Köln/Bonn"}, {"HAJ", "Hannover"}, {"TXL", "Berlin-Tegel"},
    {"LEJ", "Leipzig"},   {"NUE", "Nürnberg"},  {"SZG", "Salzburg"}, {"VIE", "Wien"},
    {"ZRH", "Zürich"},    {"BSL", "Basel"},
};

QByteArray Airports()
{
    QByteArray body = kHead;
    for (const Code& c : kAirports)
        body += "<description cde=\"" + W(c.cde) + "\">" + W(c.text) + "</description>\r\n";
    return body + kTail;
}

QByteArray Accommodations()
{
    return DescriptionList({{"H", "Hotel"}, {"A", "Appartement"}, {"F", "Ferienwohnung"}, {"B", "Bungalow"},
                            {"C", "Clubanlage"}});
}

QByteArray HotelChains()
{
    return DescriptionList({{"AZR", "Azurea Hotels"}, {"KST", "Küstenhof Gruppe"}, {"SNH", "Sonnenhang Resorts"}});
}

QByteArray Operators()
{
    return DescriptionList({{"ALD", "Aldara Reisen"}, {"BRT", "Boreas Touristik"}, {"CVT", "Caravela Tours"},
                            {"DLM", "Delma Ferien"}, {"EST", "Estrela Reisen"}});
}

QByteArray BookingStatusTexts()
{
    return DescriptionList({{"A", "Anmeldung"}, {"B", "Buchung bestätigt"}, {"O", "Option"},
                            {"S", "Storniert"}, {"PD", "Direktinkasso"}});
}

QByteArray StatusList()
{
    return kHead +
           "<status id=\"server\" val=\"Halvex Stand-in\" />\r\n"
           "<status id=\"version\" val=\"V4.3.2\" />\r\n"
           "<status id=\"operators\" val=\"5\" />\r\n" +
           kTail;
}

QByteArray OperatorAddress(const QByteArray& toc)
{
    return kHead + "<description cde=\"" + toc + "\" nme=\"" + W("Reiseveranstalter ") + toc + "\" >\r\n" +
           W("<address str=\"Hafenstraße 12\" zip=\"20457\" cty=\"Hamburg\" cny=\"Deutschland\" />\r\n") + kTail;
}

QByteArray UserData(const QByteArray& usr)
{
    return kHead + "<userdata usr=\"" + usr + "\" tml=\"T1\" exp=\"" + usr + "\" cfg=\"std\" uid=\"4711\" />\r\n" +
           kTail;
}

std::optional<Reply> SignOnAnswer(const RecordedRequest& request)
{
    if (request.method == "GET" && request.path == "/s_schein/list_files_jpg.php")
        return Reply::Plain("ALD.jpg,BRT.jpg,CVT.jpg");
    if (request.method == "GET" &&
        (request.path == "/s_schein/ALD.jpg" || request.path == "/s_schein/BRT.jpg" || request.path == "/s_schein/CVT.jpg"))
        return Reply::Plain(CertificatePicture());

    const QByteArray xml = request.XmlDocument();
    if (RootAttribute(xml, "typ") != "info" || !HasElement(xml, "info"))
        return std::nullopt;
    const QByteArray typ = ElementAttribute(xml, "info", "typ");
    const QByteArray sub = ElementAttribute(xml, "info", "sub");

    if (typ == "user") {
        const QByteArray usr = RootAttribute(xml, "usr");
        if (usr.isEmpty() || RootAttribute(xml, "pwd").isEmpty())
            return AnswerAsAsked(xml, Reply::ServiceErrorDocument("205", "Benutzername oder Passwort ist falsch."));
        return AnswerAsAsked(xml, UserData(usr));
    }
    if (typ == "status")
        return AnswerAsAsked(xml, StatusList());
    if (typ != "description")
        return std::nullopt;
    if (sub == "ahc")
        return AnswerAsAsked(xml, Airports());
    if (sub == "zac")
        return AnswerAsAsked(xml, Accommodations());
    if (sub == "hki")
        return AnswerAsAsked(xml, HotelChains());
    if (sub == "toc")
        return AnswerAsAsked(xml, Operators());
    if (sub == "bkt")
        return AnswerAsAsked(xml, BookingStatusTexts());
    if (sub == "toa")
        return AnswerAsAsked(xml, OperatorAddress(ElementAttribute(xml, "info", "toc")));
    return std::nullopt;
}

}  // namespace

void RegisterSignOnAnswers(AnswerRegistry& registry)
{
    registry.Add(&SignOnAnswer);
}

}  // namespace standin
