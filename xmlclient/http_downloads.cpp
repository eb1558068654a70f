/*
 * Fetches an address with one blocking GET and hands the body over as decoded text or as raw
 * bytes. The two kinds treat failure differently: text raises when there is no connection, while
 * the binary form reports through status or stays silent.
 */
#include "xmlclient/http_downloads.h"

#include "platform/errors.h"
#include "platform/http_client.h"
#include "platform/text_codec.h"

namespace {

HttpRequest GetRequest(const QString& url, bool reload)
{
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.agent = kDownloadAgent;
    request.followRedirects = true;
    request.noCache = reload;
    return request;
}

// The text is read in chunks of 1023 bytes, each ending at its first zero byte.
QByteArray TextOfChunks(const QByteArray& body)
{
    constexpr qsizetype kChunk = 1023;
    QByteArray text;
    text.reserve(body.size());
    // A zero byte drops only the rest of its own chunk. With 2000 bytes and a zero at index 10,
    // the result is bytes 0 to 9 followed by bytes 1023 to 1999.
    for (qsizetype at = 0; at < body.size(); at += kChunk) {
        const QByteArray chunk = body.mid(at, kChunk);
        const qsizetype zero = chunk.indexOf('\0');
        text += zero < 0 ? chunk : chunk.left(zero);
    }
    return text;
}

}  // namespace

void DownloadText(const QString& url, QString& text)
{
    text.clear();
    const HttpResponse response = HttpClient::Perform(GetRequest(url, true));
    if (!response.connected)
        throw PlatformError(QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar"));
    text = FromWire(TextOfChunks(response.body));
}

void DownloadStream(const QString& url, QByteArray& stream, QString& status)
{
    status.clear();
    const HttpResponse response = HttpClient::Perform(GetRequest(url, false));
    if (!response.connected)
        return;
    if (response.status != 200) {
        status = QStringLiteral("Status: ") + QString::number(response.status);
        return;
    }
    stream.append(response.body);
}

void DownloadStream(const QString& url, QIODevice& stream, QString& status)
{
    QByteArray body;
    DownloadStream(url, body, status);
    // An empty body covers failure as well as an empty answer, so the device is left alone in both
    // cases.
    if (!body.isEmpty())
        stream.write(body);
}
