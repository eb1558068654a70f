// Small HTML pages at the web addresses the client builds: the hotel-information page, the print
// centre's answer page, the login dialog's news page and the outside sites of the main window's pages.
#include <QUrlQuery>

#include "standin/default_answers.h"

namespace standin {

namespace {

// Makes a request value fit for element text and for double-quoted attributes alike, since
// toHtmlEscaped also replaces the double quote.
QByteArray Escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Title and body go in as they stand, so a caller must pass text taken from a request through
// Escaped first. The declared charset holds only while both arguments are UTF-8.
Reply Page(const QByteArray& title, const QByteArray& body)
{
    Reply reply = Reply::Status(200, "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
                                         "</title></head>\n<body style=\"font-family:sans-serif\">" + body +
                                         "</body></html>\n");
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    return reply;
}

// The information page of a hotel: its codes, and a link that opens a new window.
Reply HotelInfoPage(const RecordedRequest& request)
{
    // With no question mark in the target the query stays empty, and the page is still built, with
    // empty strings for the codes.
    const qsizetype q = request.target.indexOf('?');
    const QUrlQuery query(q < 0 ? QString() : QString::fromUtf8(request.target.mid(q + 1)));
    // Percent sequences are decoded first and the result is escaped, so an encoded angle bracket
    // ends up as an entity and not as markup.
    const auto value = [&](const char* key) {
        return Escaped(query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded));
    };
    QByteArray body = "<h2 id=\"hotel\">Hotel " + value("htc") + "</h2>\n<table>";
    for (const char* key : {"toc", "htc", "gid", "dsi", "uid"})
        body += "<tr><th align=\"left\">" + QByteArray(key) + "</th><td id=\"" + key + "\">" + value(key) + "</td></tr>";
    body += "</table>\n<p>Lage, Ausstattung und Bilder des Hotels.</p>\n"
            "<p><a id=\"more\" href=\"/service/hotelzandrik/bilder?htc=" + value("htc") +
            "\" target=\"_blank\">Weitere Bilder</a></p>";
    return Page("Hotelinformation", body);
}

std::optional<Reply> PageAnswer(const RecordedRequest& request)
{
    if (request.method == "GET" && request.path == "/service/hotelzandrik")
        return HotelInfoPage(request);
    if (request.method == "GET" && request.path == "/service/hotelzandrik/bilder")
        return Page("Bilder", "<h2>Bilder des Hotels</h2>");
    if (request.method == "GET" && request.path == "/newsletter/")
        return Page("Neuigkeiten", "<h2>Neuigkeiten</h2><p>Willkommen im Halvex-Demo-Betrieb. Alle Angebote "
                                   "kommen vom lokalen Stand-in-Dienst.</p>");
    // The outside sites of the main window's pages: the hotel guide and the two demo applications.
    if (request.method == "GET" && request.path == "/katalog/")
        return Page("Online-Katalog", "<h2 id=\"katalog\">Online-Katalog</h2><p>Der Hotelführer des Demo-Betriebs.</p>");
    if (request.method == "GET" && request.path == "/vto/start/run.do")
        return Page("VTO-DEMO", "<h2 id=\"vto\">VTO-DEMO</h2><p>Anmeldung an der Demo-Anwendung.</p>");
    if (request.method == "GET" && request.path == "/vto/index.jsp")
        return Page("Demo", "<h2 id=\"demo\">Demo-Anwendung</h2>");
    if (request.method == "POST" && request.path == "/print/index.php" &&
        request.body.startsWith("query="))
        return Page("Online-Druckcenter", "<h2 id=\"druck\">Online-Druckcenter</h2><p>Ihr Dokument wurde "
                                          "übernommen (" + QByteArray::number(request.body.size()) + " Bytes).</p>");
    return std::nullopt;
}

}  // namespace

void RegisterPageAnswers(AnswerRegistry& registry)
{
    registry.Add(PageAnswer);
}

}  // namespace standin
