#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/http_client.h"
#include "standin/standin_server.h"

#include <QElapsedTimer>
#include <stdexcept>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// A one-thread HTTP listener on 127.0.0.1: records each request as raw bytes and writes back what
// the reply function returns (an empty reply closes the connection without an answer).
class TinyListener {
public:
    using Reply = std::function<QByteArray(const QByteArray& request)>;

    explicit TinyListener(Reply reply) : m_reply(std::move(reply)) {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_socket, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~TinyListener() {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QList<QByteArray> requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void serve() {
        while (!m_stop) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            const QByteArray request = readRequest(client);
            {
                std::lock_guard lock(m_mutex);
                m_requests << request;
            }
            const QByteArray answer = m_reply(request);
            for (qsizetype sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(client, answer.constData() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            ::close(client);
        }
    }

    static QByteArray readRequest(int client) {
        QByteArray data;
        char buf[4096];
        qsizetype expected = -1;
        while (expected < 0 || data.size() < expected) {
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            data.append(buf, n);
            const qsizetype headEnd = data.indexOf("\r\n\r\n");
            if (expected < 0 && headEnd >= 0) {
                qsizetype length = 0;
                for (const QByteArray& line : data.left(headEnd).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                expected = headEnd + 4 + length;
            }
        }
        return data;
    }

    Reply m_reply;
    int m_socket = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QList<QByteArray> m_requests;
};

QByteArray answer(int status, const QByteArray& body, const QByteArray& extra = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

QList<QByteArray> headLines(const QByteArray& request) {
    QList<QByteArray> lines;
    for (const QByteArray& line : request.left(request.indexOf("\r\n\r\n")).split('\n'))
        lines << (line.endsWith('\r') ? line.chopped(1) : line);
    return lines;
}

TEST(HttpClientTest, PostSendsExactlyTheGivenHeadAndBody) {
    TinyListener server([](const QByteArray&) { return answer(500, "<error ern=\"1\"/>"); });
    QByteArray body = "VembaXmlRequest=<?xml version=\"1.0\"?><a pwd=\"&%+\">";
    for (int b = 0x80; b < 0x100; ++b)
        body.append(char(b));
    body.append('\0').append(QByteArray(2000, 'x')).append("</a>");   // long enough for curl's Expect habit

    HttpRequest request;
    request.method = "POST";
    request.url = HttpUrl(server.host(), "vembaxml.php");
    request.headerLines = {"Content-Type: application/x-www-form-urlencoded"};
    request.agent = "KVXD:/1.0";
    request.body = body;
    request.noCache = true;
    const HttpResponse response = HttpClient::Perform(request);

    EXPECT_TRUE(response.connected);
    EXPECT_EQ(response.status, 500);   // whatever comes back is the answer
    EXPECT_EQ(response.body, QByteArray("<error ern=\"1\"/>"));
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray raw = server.requests().first();
    EXPECT_TRUE(raw.startsWith("POST /vembaxml.php HTTP/1.1\r\n")) << raw.left(60).constData();
    EXPECT_TRUE(raw.endsWith("\r\n\r\n" + body));

    QList<QByteArray> names;
    for (const QByteArray& line : headLines(raw).mid(1))
        names << line.left(line.indexOf(':')).toLower();
    EXPECT_EQ(names.count("content-type"), 1);
    EXPECT_FALSE(names.contains("expect"));
    EXPECT_FALSE(names.contains("accept"));
    const QList<QByteArray> lines = headLines(raw);
    for (const QByteArray& expected : {QByteArray("User-Agent: KVXD:/1.0"),
                                       QByteArray("Content-Type: application/x-www-form-urlencoded"),
                                       QByteArray("Cache-Control: no-cache"), QByteArray("Pragma: no-cache"),
                                       "Content-Length: " + QByteArray::number(body.size())})
        EXPECT_TRUE(lines.contains(expected)) << expected.constData();
}

TEST(HttpClientTest, GetReportsStatusAndFollowsRedirectsOnlyWhenAsked) {
    TinyListener server([](const QByteArray& request) {
        if (request.startsWith("GET /old "))
            return answer(302, "weg", "Location: /new\r\n");
        if (request.startsWith("GET /new "))
            return answer(200, "neu");
        return answer(404, "nicht da");
    });
    struct Case { const char* path; bool follow; long status; QByteArray body; int requests; };
    const Case cases[] = {
        {"/old", true, 200, "neu", 2},
        {"/old", false, 302, "weg", 1},
        {"/missing", true, 404, "nicht da", 1},
    };
    int before = 0;
    for (const Case& c : cases) {
        HttpRequest request;
        request.url = HttpUrl(server.host(), c.path);
        request.agent = "INetUpd";
        request.followRedirects = c.follow;
        const HttpResponse response = HttpClient::Perform(request);
        EXPECT_TRUE(response.connected) << c.path;
        EXPECT_EQ(response.status, c.status) << c.path;
        EXPECT_EQ(response.body, c.body) << c.path;
        const QList<QByteArray> seen = server.requests();
        EXPECT_EQ(seen.size() - before, c.requests) << c.path;
        for (int i = before; i < seen.size(); ++i)
            EXPECT_TRUE(headLines(seen[i]).contains("User-Agent: INetUpd"));
        before = seen.size();
    }
}

TEST(HttpClientTest, NoAnswerMeansNotConnected) {
    // A port that was free a moment ago: refused.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    const quint16 port = ntohs(addr.sin_port);
    ::close(probe);

    TinyListener dropping([](const QByteArray&) { return QByteArray(); });   // closes without a word

    for (const QString& url : {HttpUrl(QStringLiteral("127.0.0.1:%1").arg(port), "x"),
                               HttpUrl(dropping.host(), "vembaxml.php"), QStringLiteral("http://")}) {
        HttpRequest request;
        request.method = "POST";
        request.url = url;
        request.body = "VembaXmlRequest=x";
        const HttpResponse response = HttpClient::Perform(request);
        EXPECT_FALSE(response.connected) << url.toStdString();
        EXPECT_EQ(response.status, 0) << url.toStdString();
        EXPECT_TRUE(response.body.isEmpty()) << url.toStdString();
        EXPECT_FALSE(response.error.isEmpty()) << url.toStdString();
    }
}

TEST(HttpClientTest, ProgressSeesEveryByteAndCanAbort) {
    QByteArray archive(100000, '\0');
    for (int i = 0; i < archive.size(); ++i)
        archive[i] = char(i * 7);
    TinyListener server([&](const QByteArray& request) {
        if (request.startsWith("GET /unknown-length "))
            return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + archive.left(5000);
        return answer(200, archive);
    });

    {
        QList<QPair<qint64, qint64>> calls;
        HttpRequest request;
        request.url = HttpUrl(server.host(), "KVXDE.zip");
        request.progress = [&](qint64 received, qint64 total) { calls.append({received, total}); return true; };
        const HttpResponse response = HttpClient::Perform(request);
        EXPECT_EQ(response.body, archive);
        EXPECT_FALSE(response.aborted);
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last(), (QPair<qint64, qint64>(100000, 100000)));
        for (int i = 1; i < calls.size(); ++i)
            EXPECT_GT(calls[i].first, calls[i - 1].first);
    }
    {
        qint64 lastTotal = 0;
        HttpRequest request;
        request.url = HttpUrl(server.host(), "unknown-length");
        request.progress = [&](qint64, qint64 total) { lastTotal = total; return true; };
        EXPECT_EQ(HttpClient::Perform(request).body.size(), 5000);
        EXPECT_EQ(lastTotal, -1);
    }
    {
        int calls = 0;
        HttpRequest request;
        request.url = HttpUrl(server.host(), "KVXDE.zip");
        request.progress = [&](qint64, qint64) { ++calls; return false; };
        const HttpResponse response = HttpClient::Perform(request);
        EXPECT_TRUE(response.aborted);
        EXPECT_EQ(calls, 1);
        EXPECT_LT(response.body.size(), archive.size());
        EXPECT_EQ(response.body, archive.left(response.body.size()));
    }
}

TEST(HttpClientTest, ResponseStartComesBeforeTheBodyAndCanRefuseIt) {
    const QByteArray archive(20000, 'z');
    TinyListener server([&](const QByteArray& request) {
        if (request.startsWith("GET /missing "))
            return answer(404, QByteArray(3000, 'e'));
        return answer(200, archive);
    });
    {
        QList<QPair<long, qint64>> starts;
        qint64 firstProgress = -2;
        HttpRequest request;
        request.url = HttpUrl(server.host(), "KVXDE.zip");
        request.responseStart = [&](long status, qint64 total) {
            starts.append({status, total});
            return firstProgress == -2;   // nothing has been counted yet
        };
        request.progress = [&](qint64 received, qint64) {
            if (firstProgress == -2)
                firstProgress = received;
            return true;
        };
        const HttpResponse response = HttpClient::Perform(request);
        EXPECT_EQ(starts, (QList<QPair<long, qint64>>{{200, 20000}}));
        EXPECT_EQ(response.body, archive);
        EXPECT_EQ(response.contentLength, 20000);
    }
    {
        HttpRequest request;
        request.url = HttpUrl(server.host(), "missing");
        request.responseStart = [](long status, qint64) { return status == 200; };
        const HttpResponse response = HttpClient::Perform(request);
        EXPECT_TRUE(response.connected);
        EXPECT_EQ(response.status, 404);
        EXPECT_TRUE(response.aborted);
        EXPECT_TRUE(response.body.isEmpty());
    }
}

TEST(HttpClientTest, InterceptorTakesEveryRequestWhileSet) {
    QList<QString> urls;
    HttpClient::SetInterceptorForTests([&](const HttpRequest& r) {
        urls << r.url;
        HttpResponse response;
        response.connected = true;
        response.status = 200;
        response.body = "vom Haken";
        return response;
    });
    HttpRequest request;
    request.url = "http://unreachable.invalid/x";
    EXPECT_EQ(HttpClient::Perform(request).body, QByteArray("vom Haken"));
    HttpClient::SetInterceptorForTests({});
    EXPECT_FALSE(HttpClient::Perform(request).connected);
    EXPECT_EQ(urls, QList<QString>{"http://unreachable.invalid/x"});
}

TEST(HttpUrlTest, HostMayCarryAPortAndThePathGetsItsSlash) {
    struct Case { const char* host; const char* path; bool https; const char* url; };
    const Case cases[] = {
        {"xml.halvex.de", "vembaxml.php", false, "http://xml.halvex.de/vembaxml.php"},
        {"127.0.0.1:8080", "/vembaxml.php", false, "http://127.0.0.1:8080/vembaxml.php"},
        {"127.0.0.1:8080", "kvx/test/version.txt", false, "http://127.0.0.1:8080/kvx/test/version.txt"},
        {"www.halvex.de", "", false, "http://www.halvex.de/"},
        {"www.halvex.de", "a?b=c", true, "https://www.halvex.de/a?b=c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpUrl(c.host, c.path, c.https), QString(c.url));
}

}  // namespace

namespace {

using standin::Reply;

// Misbehaving peers: each ends the transfer in bounded time and memory, and says why.
struct PeerCase {
    const char* name;
    Reply reply;
    int stallSeconds;
    qint64 maxBody;
    bool connected, complete, stalled, tooLarge;
    qint64 maxReceived;
};

TEST(HttpClientPeers, StallsCutsAndOversizedBodiesEndTheTransfer) {
    const QByteArray half(500000, 'h');
    const QByteArray twoMiB(2 << 20, 'b');
    const PeerCase cases[] = {
        {"silent peer", Reply::Stall(), 1, -1, false, false, true, false, 0},
        {"silent after half the body", Reply::Trickle(half + half, 2, 60000), 1, -1, true, false, true, false, 1000000},
        {"slow but steady", Reply::Trickle(half + half, 6, 250), 1, -1, true, true, false, false, 1000000},
        {"cut short", Reply::Cut(half, 1000000), 5, -1, true, false, false, false, 500000},
        {"endless", Reply::Endless(QByteArray(65536, 'e')), 5, 1 << 20, true, false, false, true, 1 << 20},
        {"announced too large", Reply::Plain(twoMiB), 5, 1 << 20, true, false, false, true, 0},
        {"within the limit", Reply::Plain(twoMiB), 5, 2 << 20, true, true, false, false, 2 << 20},
    };
    for (const PeerCase& c : cases) {
        standin::Server server;
        ASSERT_TRUE(server.Start(0));
        server.Queue(c.reply);
        HttpRequest request;
        request.method = "POST";
        request.url = HttpUrl(server.HostPort(), "vembaxml.php");
        request.body = "VembaXmlRequest=x";
        request.stallSeconds = c.stallSeconds;
        request.maxBodyBytes = c.maxBody;
        QElapsedTimer clock;
        clock.start();
        const HttpResponse response = HttpClient::Perform(request);
        EXPECT_LT(clock.elapsed(), 8000) << c.name;
        EXPECT_EQ(response.connected, c.connected) << c.name;
        EXPECT_EQ(response.Complete(), c.complete) << c.name;
        EXPECT_EQ(response.stalled, c.stalled) << c.name;
        EXPECT_EQ(response.tooLarge, c.tooLarge) << c.name;
        EXPECT_EQ(response.error.isEmpty(), c.complete) << c.name;
        EXPECT_LE(response.body.size(), c.maxReceived) << c.name;
        if (c.complete) {
            EXPECT_EQ(response.body.size(), c.maxReceived) << c.name;
        }
    }
}

// A failed transfer is worded in German for a box; libcurl's own text is kept for the log.
TEST(HttpClientPeers, FailuresAreWordedInGermanWithLibcurlsTextAside) {
    const QByteArray half(500000, 'h');
    standin::Server refusing;
    ASSERT_TRUE(refusing.Start(0));
    const QString refusedHost = refusing.HostPort();
    refusing.Stop();
    const struct {
        const char* name;
        std::optional<Reply> reply;   // none: nothing listens
        QString error;
    } cases[] = {
        {"cut short", Reply::Cut(half, 1000000), QString::fromUtf8("Die Übertragung wurde vorzeitig abgebrochen")},
        {"refused", std::nullopt, QString::fromUtf8("Keine Verbindung zum Server möglich")},
        {"dropped without an answer", Reply::Drop(),
         QString::fromUtf8("Der Server hat die Verbindung ohne Antwort beendet")},
        {"silent", Reply::Stall(), QString::fromUtf8("Zeitüberschreitung: seit 1 Sekunden keine Daten")},
    };
    for (const auto& c : cases) {
        standin::Server server;
        ASSERT_TRUE(server.Start(0));
        HttpRequest request;
        request.url = HttpUrl(c.reply ? server.HostPort() : refusedHost, "KVXDE.zip");
        request.stallSeconds = 1;
        if (c.reply)
            server.Queue(*c.reply);
        const HttpResponse response = HttpClient::Perform(request);
        EXPECT_EQ(response.error, c.error) << c.name;
        EXPECT_FALSE(response.detail.isEmpty()) << c.name;
        EXPECT_NE(response.detail, response.error) << c.name;
    }
}

TEST(HttpClientPeers, AnExceptionInACallbackEndsTheTransferAndReachesTheCaller) {
    standin::Server server;
    ASSERT_TRUE(server.Start(0));
    server.Queue(Reply::Endless(QByteArray(4096, 'e')));
    server.Queue(Reply::Plain("danach"));
    HttpRequest request;
    request.url = HttpUrl(server.HostPort(), "KVXDE.zip");
    int calls = 0;
    request.progress = [&](qint64, qint64) {
        if (++calls == 3)
            throw std::runtime_error("voll");
        return true;
    };
    EXPECT_THROW(HttpClient::Perform(request), std::runtime_error);
    EXPECT_EQ(calls, 3);
    // The connection was closed: the peer is free for the next request.
    request.progress = {};
    EXPECT_EQ(HttpClient::Perform(request).body, QByteArray("danach"));
}

}  // namespace
