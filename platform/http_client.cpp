#include "platform/http_client.h"

#include <QLoggingCategory>

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcTransfer, "halvex.transfer")

HttpClient::Interceptor& interceptor() {
    static HttpClient::Interceptor hook;
    return hook;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Holds pointers to the caller's request and to Perform's response without owning them; it is
// valid only during that one Perform call.
struct Transfer {
    CURL* curl = nullptr;
    const HttpRequest* request = nullptr;
    HttpResponse* response = nullptr;
    bool started = false;
    std::exception_ptr failure;   // raised again once libcurl has returned
    // Starting at -1 makes the first progress call count as a change even with 0 bytes moved, so
    // the stall clock starts there.
    curl_off_t lastMoved = -1;    // bytes up and down when the clock last saw a change
    std::chrono::steady_clock::time_point lastChange = std::chrono::steady_clock::now();
};

// Gives -1 when the server announces no length, so callers must not take the result for a size
// unchecked.
qint64 announcedLength(CURL* curl) {
    curl_off_t total = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) != CURLE_OK || total < 0)
        return -1;
    return static_cast<qint64>(total);
}

// A negative maxBodyBytes means no limit, and a size equal to the limit still passes. An unknown
// length of -1 is never too large.
bool tooLarge(const Transfer& t, qint64 size) {
    return t.request->maxBodyBytes >= 0 && size > t.request->maxBodyBytes;
}

// No exception may unwind through libcurl's C code: each callback catches and ends the transfer
// through libcurl's own error return.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    try {
        const size_t n = size * count;
        // Runs once, before the first bytes are stored: an announced length over the limit or a
        // refusal by responseStart ends the transfer with an empty body.
        if (!t->started) {
            t->started = true;
            if (tooLarge(*t, announcedLength(t->curl))) {
                t->response->tooLarge = true;
                return CURL_WRITEFUNC_ERROR;
            }
            if (t->request->responseStart) {
                long status = 0;
                curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
                if (!t->request->responseStart(status, announcedLength(t->curl))) {
                    t->response->aborted = true;
                    return CURL_WRITEFUNC_ERROR;
                }
            }
        }
        // The announced length may be absent or wrong, so the real size is checked before each
        // append. With a limit of 100 and 90 bytes held, 10 more are taken and 11 are refused,
        // leaving the body at 90.
        if (tooLarge(*t, t->response->body.size() + qint64(n))) {
            t->response->tooLarge = true;
            return CURL_WRITEFUNC_ERROR;
        }
        t->response->body.append(data, static_cast<qsizetype>(n));
        if (t->request->progress) {
            if (!t->request->progress(t->response->body.size(), announcedLength(t->curl))) {
                t->response->aborted = true;
                return CURL_WRITEFUNC_ERROR;
            }
        }
        return n;
    } catch (...) {
        t->failure = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
}

// Called at least once a second, also while nothing arrives: ends a transfer that moved no byte
// for stallSeconds.
int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    Q_UNUSED(dltotal);
    Q_UNUSED(ultotal);
    auto* t = static_cast<Transfer*>(user);
    try {
        const auto now = std::chrono::steady_clock::now();
        const curl_off_t moved = dlnow + ulnow;
        // Both directions are added up, so a long upload does not count as a stall while no answer
        // has arrived yet.
        if (moved != t->lastMoved) {
            t->lastMoved = moved;
            t->lastChange = now;
            return 0;
        }
        // A stallSeconds of 0 or less switches the check off. A non-zero return makes libcurl
        // abort the transfer.
        if (t->request->stallSeconds > 0 && now - t->lastChange >= std::chrono::seconds(t->request->stallSeconds)) {
            t->response->stalled = true;
            return 1;
        }
        return 0;
    } catch (...) {
        t->failure = std::current_exception();
        return 1;
    }
}

// The one place where libcurl's codes become words for the user; libcurl's own (English) text
// stays in the log.
QString failureText(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Der Server ist unter seinem Namen nicht zu finden");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Keine Verbindung zum Server möglich");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Zeitüberschreitung bei der Verbindung zum Server");
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
        return QStringLiteral("Die Übertragung wurde vorzeitig abgebrochen");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("Der Server hat die Verbindung ohne Antwort beendet");
    case CURLE_WRITE_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Die Übertragung wurde abgebrochen");
    case CURLE_FILESIZE_EXCEEDED:
        return QStringLiteral("Die Antwort des Servers ist zu groß");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("Der Server leitet zu oft weiter");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("Die Adresse des Servers ist ungültig");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("Die gesicherte Verbindung zum Server kann nicht hergestellt werden");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("Nicht genügend Arbeitsspeicher für die Übertragung");
    case CURLE_FAILED_INIT:
        return QStringLiteral("HTTP-Verbindung kann nicht angelegt werden");
    default:
        return QStringLiteral("Fehler bei der Übertragung (Code %1)").arg(int(code));
    }
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The colon belongs to the prefix, so "Accept-Language: de" does not count as "Accept". Case and
// surrounding blanks are ignored.
bool hasHeader(const QList<QByteArray>& lines, const QByteArray& name) {
    const QByteArray prefix = name.toLower() + ':';
    for (const QByteArray& l : lines)
        if (l.trimmed().toLower().startsWith(prefix))
            return true;
    return false;
}

}  // namespace

QString HttpUrl(const QString& hostWithPort, const QString& path, bool https) {
    QString url = https ? QStringLiteral("https://") : QStringLiteral("http://");
    url += hostWithPort;
    if (!path.startsWith(u'/'))
        url += u'/';
    url += path;
    return url;
}

void HttpClient::SetInterceptorForTests(Interceptor hook) {
    interceptor() = std::move(hook);
}

HttpResponse HttpClient::Perform(const HttpRequest& request) {
    if (interceptor())
        return interceptor()(request);

    globalInit();
    HttpResponse response;
    const std::unique_ptr<CURL, CurlCleanup> handle(curl_easy_init());
    CURL* curl = handle.get();
    if (!curl) {
        response.error = failureText(CURLE_FAILED_INIT);
        return response;
    }

    const QByteArray url = request.url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    if (!request.agent.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, request.agent.constData());
    if (request.followRedirects) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    }

    const bool post = request.method.toUpper() == "POST";
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    } else if (request.method.toUpper() != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.constData());
    }

    // Only the header lines the caller gives: curl's own defaults are switched off.
    QList<QByteArray> lines = request.headerLines;
    if (request.noCache) {
        lines << "Cache-Control: no-cache" << "Pragma: no-cache";
    }
    if (!hasHeader(lines, "Expect"))
        lines << "Expect:";
    if (!hasHeader(lines, "Accept"))
        lines << "Accept:";
    if (post && !hasHeader(lines, "Content-Type"))
        lines << "Content-Type:";
    std::unique_ptr<curl_slist, SlistCleanup> headers;
    for (const QByteArray& l : lines) {
        curl_slist* longer = curl_slist_append(headers.get(), l.constData());
        if (!longer)
            throw std::bad_alloc();
        headers.release();
        headers.reset(longer);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

    Transfer transfer;
    transfer.curl = curl;
    transfer.request = &request;
    transfer.response = &response;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    response.connected = status > 0;
    response.contentLength = announcedLength(curl);
    if (rc != CURLE_OK) {
        response.error = failureText(rc);
        response.detail = QString::fromLocal8Bit(errorText[0] ? errorText : curl_easy_strerror(rc));
        // A transfer the caller ended on purpose is no failure worth a line.
        if (!response.aborted)
            qCWarning(lcTransfer).noquote() << request.url << response.detail;
    }
    if (response.stalled)
        response.error = QStringLiteral("Zeitüberschreitung: seit %1 Sekunden keine Daten").arg(request.stallSeconds);
    if (transfer.failure)
        std::rethrow_exception(transfer.failure);
    return response;
}
