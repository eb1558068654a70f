#include "starter/halvex_inet.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>

#include "platform/errors.h"
#include "platform/http_client.h"
#include "platform/text_codec.h"
#include "starter/download_form.h"

namespace {

constexpr qsizetype kTextBlock = 1023;
constexpr qsizetype kStreamBlock = 4096;

DownloadLimits& limits() {
    static DownloadLimits current;
    return current;
}

HttpRequest updateRequest(const QString& url) {
    HttpRequest request;
    request.stallSeconds = limits().stallSeconds;
    request.maxBodyBytes = limits().maxBytes;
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

void SetDownloadLimits(const DownloadLimits& value) {
    limits() = value;
}

DownloadLimits CurrentDownloadLimits() {
    return limits();
}

QString DownloadText(const QString& url) {
    return FromWire(DownloadTextBytes(url));
}

QByteArray DownloadTextBytes(const QString& url) {
    HttpRequest request = updateRequest(url);
    request.noCache = true;
    request.maxBodyBytes = limits().maxTextBytes;
    const HttpResponse response = HttpClient::Perform(request);
    if (!response.Complete())
        throw PlatformError(UpdateServerUnreachableText());

    // The text is read in blocks, and each block counts only up to its first zero byte.
    QByteArray text;
    // A zero drops the rest of its own block, not the rest of the text. With 2000 bytes and a
    // single zero at offset 10, the first block gives bytes 0 to 9 and the second gives 1023 to
    // 1999, 987 bytes in all.
    for (qsizetype at = 0; at < response.body.size(); at += kTextBlock) {
        QByteArray block = response.body.mid(at, kTextBlock);
        const qsizetype zero = block.indexOf('\0');
        if (zero >= 0)
            block.truncate(zero);
        text += block;
    }
    return text;
}

void DownloadStream(const QString& url, QByteArray& stream, QString& errorText) {
    QString collected;
    const auto handOver = qScopeGuard([&] { errorText = collected; });
    const auto release = qScopeGuard([] {
        if (!frmDownload)
            return;
        frmDownload->hide();
        frmDownload->deleteLater();
        frmDownload = nullptr;
    });

    // The window appears once an answer with status 200 starts to arrive and counts every block
    // as it comes in.
    bool badLength = false;
    const auto openWindow = [&](qint64 announced) {
        frmDownload = new TfrmDownload();
        if (announced < 0 || announced > std::numeric_limits<int>::max()) {
            badLength = true;
            return false;
        }
        frmDownload->show();
        frmDownload->SetMaxBytes(int(announced));
        return true;
    };
    qint64 counted = 0;
    const auto count = [&](qint64 received) {
        while (counted < received) {
            const qint64 block = std::min<qint64>(kStreamBlock, received - counted);
            frmDownload->AddBytes(int(block));
            counted += block;
        }
    };

    HttpRequest request = updateRequest(url);
    request.responseStart = [&](long status, qint64 total) {
        if (status != 200)
            return false;   // nothing is read of an error answer
        return openWindow(total);
    };
    request.progress = [&](qint64 received, qint64) {
        count(received);
        return true;
    };
    const HttpResponse response = HttpClient::Perform(request);
    if (!response.connected || response.stalled)
        throw PlatformError(UpdateServerUnreachableText());
    if (response.status != 200) {
        collected = QStringLiteral("Status: ") + QString::number(response.status);
        return;
    }
    if (response.tooLarge) {
        collected = QStringLiteral("Datei größer als %1 MB").arg(limits().maxBytes / (1024 * 1024));
        return;
    }
    // An empty body never starts the window on its own.
    if (!frmDownload && !badLength)
        openWindow(response.contentLength);
    if (badLength)
        throw EConvertError(QStringLiteral("'' ist kein gültiger Integerwert"));
    // Cut short or reset: half an archive is no archive, whatever its signature would say, and the
    // clerk is told as for a server that cannot be reached (libcurl's own words are in the log).
    if (!response.error.isEmpty())
        throw PlatformError(UpdateServerUnreachableText());
    count(response.body.size());
    stream.append(response.body);
}

QByteArray DownloadSmallFile(const QString& url) {
    HttpRequest request = updateRequest(url);
    request.maxBodyBytes = limits().maxSmallFileBytes;
    const HttpResponse response = HttpClient::Perform(request);
    // No reason is given for a failure. For a signature that suffices, because
    // VerifyUpdateSignature rejects an empty one by its length.
    if (!response.Complete() || response.status != 200)
        return {};
    return response.body;
}
