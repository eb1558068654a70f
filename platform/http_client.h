#pragma once
// Synchronous HTTP on libcurl, on the calling thread (the program has no worker threads).
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

inline constexpr int kDefaultStallSeconds = 120;

struct HttpRequest {
    QByteArray method = "GET";        // "GET" or "POST"
    QString url;                      // full address: http://host[:port]/path?query
    QList<QByteArray> headerLines;    // sent exactly as given, e.g. "Content-Type: application/x-www-form-urlencoded"
    QByteArray agent;                 // User-Agent text
    QByteArray body;                  // POST body, sent byte for byte
    bool followRedirects = false;
    bool noCache = false;             // adds "Cache-Control: no-cache" and "Pragma: no-cache" (an uncached reload)
    long connectTimeoutMs = 60000;
    // A transfer that moves no byte for this long is aborted (stalled); 0: never. A slow answer that
    // keeps sending is never cut.
    int stallSeconds = kDefaultStallSeconds;
    // A body larger than this (announced or received) is refused and the transfer ends; -1: no limit.
    qint64 maxBodyBytes = -1;
    // Called while the body arrives: bytes so far, announced total (-1 when unknown). Return false to abort.
    std::function<bool(qint64 received, qint64 total)> progress;
    // Called once, before the first byte of the final answer's body (not for an empty body): its
    // status and announced length (-1 when unknown). Return false to abort before reading on.
    std::function<bool(long status, qint64 total)> responseStart;
};

struct HttpResponse {
    bool connected = false;   // false: host unreachable, refused, dropped before an answer, bad address
                              // true once a status line arrived, even if the body was cut short
    long status = 0;          // HTTP status of the last answer (after redirects)
    QByteArray body;          // the whole body as received
    QString error;            // the failure in German words, for a box (also after a partial answer)
    QString detail;           // libcurl's own text of the failure, for the log only
    bool aborted = false;     // a callback returned false; body holds what arrived until then
    qint64 contentLength = -1;  // the announced length of the final answer, -1 when none
    bool stalled = false;     // ended after stallSeconds without a byte
    bool tooLarge = false;    // ended because the body passed maxBodyBytes

    // The whole answer arrived: connected, and libcurl reports no failure (not cut short, reset,
    // stalled, refused for its size or aborted).
    bool Complete() const { return connected && error.isEmpty() && !aborted && !stalled && !tooLarge; }
};

// An address from a host text that may carry ":port" and a path ("/vembaxml.php" or "vembaxml.php").
QString HttpUrl(const QString& hostWithPort, const QString& path, bool https = false);

class HttpClient {
public:
    // An exception thrown by a callback ends the transfer through libcurl's error return and is
    // raised again here, once the handles are released.
    static HttpResponse Perform(const HttpRequest& request);

    // Test hook: every request goes to this function instead of the network while it is set.
    using Interceptor = std::function<HttpResponse(const HttpRequest&)>;
    static void SetInterceptorForTests(Interceptor interceptor);
};
