#include "starter/halvex_inet.h"

#include <QScopeGuard>

#include <limits>

#include "platform/errors.h"
#include "platform/http_client.h"
#include "platform/text_codec.h"
#include "starter/download_form.h"

namespace {

constexpr qsizetype kTextBlock = 1023;
constexpr qsizetype kStreamBlock = 4096;

HttpRequest updateRequest(const QString& url) {
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.agent = kUpdateAgent;
    request.followRedirects = true;   // the system's internet layer follows redirects on its own
    return request;
}

}  // namespace

QString UpdateServerUnreachableText() {
    return QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar");
}

QString DownloadText(const QString& url) {
    HttpRequest request = updateRequest(url);
    request.noCache = true;
    const HttpResponse response = HttpClient::Perform(request);
    if (!response.connected)
        throw PlatformError(UpdateServerUnreachableText());

    // The text is read in blocks, and each block counts only up to its first zero byte.
    QByteArray text;
    for (qsizetype at = 0; at < response.body.size(); at += kTextBlock) {
        QByteArray block = response.body.mid(at, kTextBlock);
        const qsizetype zero = block.indexOf('\0');
        if (zero >= 0)
            block.truncate(zero);
        text += block;
    }
    return FromWire(text);
}

void DownloadStream(const QString& url, QByteArray& stream, QString& errorText) {
    QString collected;
    const auto handOver = qScopeGuard([&] { errorText = collected; });

    qint64 announced = -1;
    bool announcedSeen = false;
    HttpRequest request = updateRequest(url);
    request.progress = [&](qint64, qint64 total) {
        if (!announcedSeen) {
            announced = total;
            announcedSeen = true;
        }
        return true;
    };
    const HttpResponse response = HttpClient::Perform(request);
    if (!response.connected)
        throw PlatformError(UpdateServerUnreachableText());
    if (response.status != 200) {
        collected = QStringLiteral("Status: ") + QString::number(response.status);
        return;
    }

    frmDownload = new TfrmDownload();
    const auto release = qScopeGuard([] {
        frmDownload->hide();
        frmDownload->deleteLater();
        frmDownload = nullptr;
    });
    // An empty answer gives no progress call and so no announced length; it is taken as length 0.
    if (!announcedSeen && response.body.isEmpty())
        announced = 0;
    if (announced < 0 || announced > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'' ist kein gültiger Integerwert"));
    frmDownload->show();
    frmDownload->SetMaxBytes(int(announced));
    for (qsizetype at = 0; at < response.body.size(); at += kStreamBlock) {
        const QByteArray block = response.body.mid(at, kStreamBlock);
        frmDownload->AddBytes(int(block.size()));
        stream.append(block);
    }
}

QByteArray DownloadSmallFile(const QString& url) {
    const HttpResponse response = HttpClient::Perform(updateRequest(url));
    if (!response.connected || response.status != 200 || !response.error.isEmpty())
        return {};
    return response.body;
}
