#include "standin/standin_server.h"

#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

using standin::RecordedRequest;
using standin::Reply;
using standin::Server;

namespace {

const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>";

// Sends bytes as they stand and reads until the server closes. connected is false when no
// connection could be made.
struct RawExchange {
    bool connected = false;
    QByteArray answer;
};

RawExchange exchange(quint16 port, const QByteArray& bytes) {
    RawExchange result;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return result;
    }
    result.connected = true;
    ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    char buffer[4096];
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 5000) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        result.answer.append(buffer, n);
    }
    ::close(fd);
    return result;
}

QByteArray inflateAll(const QByteArray& packed, bool* ok) {
    z_stream stream{};
    *ok = inflateInit(&stream) == Z_OK;
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    int rc = Z_OK;
    char buffer[4096];
    while (*ok && rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) *ok = false;
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    // The whole rest of the body must be the one stream: nothing may trail it.
    if (*ok && stream.avail_in != 0) *ok = false;
    inflateEnd(&stream);
    return out;
}

HttpResponse postToService(const Server& server, const QByteArray& body) {
    HttpRequest request;
    request.method = "POST";
    request.url = HttpUrl(server.HostPort(), "/vembaxml.php");
    request.headerLines = {"Content-Type: application/x-www-form-urlencoded"};
    request.agent = "KVXD:/1.0";
    request.body = body;
    request.noCache = true;
    return HttpClient::Perform(request);
}

HttpResponse get(const Server& server, const QString& path) {
    HttpRequest request;
    request.url = HttpUrl(server.HostPort(), path);
    return HttpClient::Perform(request);
}

QByteArray answerHead(const QByteArray& answer) {
    return answer.left(answer.indexOf("\r\n\r\n") + 2);
}

QByteArray answerBody(const QByteArray& answer) {
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}

class StandinServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start(0)); }
    Server server;
};

TEST_F(StandinServer, AnswersARealPostPlainAndRecordsItExactly) {
    const QByteArray document = kDeclaration + "\r\n<VembaXmlRequest ver=\"1.0\" usr=\"anna\" typ=\"info\" enc=\"text\">"
                                               "\r\n<info typ=\"user\" sub=\"\" opt=\"\" toc=\"\">\r\n</info>\r\n</VembaXmlRequest>";
    const QByteArray body = "VembaXmlRequest=" + document;
    const QByteArray answer = kDeclaration + "\r\n<VembaXmlResponse ver=\"1.0\">\r\n"
                                             "<userdata usr=\"anna\" tml=\"T1\" cfg=\"\" uid=\"42\" />\r\n</VembaXmlResponse>\r\n";
    server.Queue(Reply::Plain(answer));

    const HttpResponse response = postToService(server, body);
    ASSERT_TRUE(response.connected) << response.error.toStdString();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, answer);

    ASSERT_EQ(server.Requests().size(), 1u);
    const RecordedRequest request = server.LastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/vembaxml.php");
    EXPECT_EQ(request.path, "/vembaxml.php");
    EXPECT_EQ(request.version, "HTTP/1.1");
    EXPECT_EQ(request.Header("user-agent"), "KVXD:/1.0");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.Header("Content-Length"), QByteArray::number(body.size()));
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.XmlDocument(), document);
    EXPECT_TRUE(request.raw.startsWith("POST /vembaxml.php HTTP/1.1\r\n"));
    EXPECT_TRUE(request.raw.endsWith("\r\n\r\n" + body));
    EXPECT_TRUE(request.raw.contains("\r\nUser-Agent: KVXD:/1.0\r\n"));
}

TEST_F(StandinServer, RecordsEveryByteOfTheRequestAsSent) {
    // Single-byte text with umlauts, a NUL and a lone LF must arrive unchanged; the query stays in
    // the target, not in the path.
    static const char bytes[] = "VembaXmlRequest=<a sur=\"M\xfcller\">\0\n\xe4</a>";
    const QByteArray body(bytes, sizeof bytes - 1);
    const QByteArray sent = "POST /s/vembaxml.php?x=1&y=%20 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Odd:  two  blanks \r\n"
                            "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    const RawExchange result = exchange(server.Port(), sent);
    ASSERT_TRUE(result.connected);
    EXPECT_TRUE(result.answer.startsWith("HTTP/1.1 404 "));

    const RecordedRequest request = server.LastRequest();
    EXPECT_EQ(request.raw, sent);
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.target, "/s/vembaxml.php?x=1&y=%20");
    EXPECT_EQ(request.path, "/s/vembaxml.php");
    EXPECT_EQ(request.Header("x-odd"), "two  blanks");
    ASSERT_EQ(request.headers.size(), 3);
    EXPECT_EQ(request.headers[1].first, "X-Odd");
}

TEST_F(StandinServer, CompressedAnswerHasThePlainHeadALineBreakAndOneZlibStream) {
    struct Case {
        const char* name;
        QByteArray xml;
        QByteArray head;   // what stands before the CR LF
        QByteArray unpacked;   // head + CR LF + inflated rest, as the client rebuilds it
    };
    const QByteArray root = "<VembaXmlResponse ver=\"1.0\">";
    const QByteArray rest = "<status id=\"version\" val=\"V4.3.2\" />\r\n<status id=\"t\" val=\"\xe4\xf6\xfc\" />\r\n</VembaXmlResponse>\r\n";
    const Case cases[] = {
        {"declaration and root on lines of their own", kDeclaration + "\r\n" + root + "\r\n" + rest,
         kDeclaration + "\r\n" + root, kDeclaration + "\r\n" + root + "\r\n" + rest},
        {"root directly after the declaration", kDeclaration + root + rest, kDeclaration + root,
         kDeclaration + root + "\r\n" + rest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Queue(Reply::Compressed(c.xml));
        const HttpResponse response = postToService(server, "VembaXmlRequest=<VembaXmlRequest enc=\"gzip\">");
        ASSERT_TRUE(response.connected);
        const QByteArray& body = response.body;
        ASSERT_TRUE(body.startsWith(c.head + "\r\n"));
        const QByteArray packed = body.mid(c.head.size() + 2);
        ASSERT_GE(packed.size(), 2);
        EXPECT_EQ(quint8(packed[0]), 0x78) << "an RFC 1950 stream starts with its zlib header";
        bool ok = false;
        const QByteArray inflated = inflateAll(packed, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(c.head + "\r\n" + inflated, c.unpacked);
    }
}

TEST_F(StandinServer, AnswersQueueFirstInOrderThenHandlerThenNotFound) {
    server.Queue(Reply::Plain("first"));
    server.Queue(Reply::Plain("second"));
    server.Queue(Reply::Status(500, "third"));
    server.SetHandler([](const RecordedRequest& request) -> std::optional<Reply> {
        if (request.XmlDocument().contains("handled")) return Reply::Plain("from handler " + request.path);
        return std::nullopt;
    });

    struct Step {
        QByteArray body;
        long status;
        QByteArray answer;
    };
    const Step steps[] = {
        {"VembaXmlRequest=handled", 200, "first"},   // the queue wins over the handler
        {"VembaXmlRequest=x", 200, "second"},
        {"VembaXmlRequest=x", 500, "third"},
        {"VembaXmlRequest=handled", 200, "from handler /vembaxml.php"},
        {"VembaXmlRequest=other", 404, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.answer.constData());
        const HttpResponse response = postToService(server, step.body);
        ASSERT_TRUE(response.connected);
        EXPECT_EQ(response.status, step.status);
        EXPECT_EQ(response.body, step.answer);
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), std::size(steps));
    for (size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i].body, steps[i].body);

    server.ClearRequests();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(server.LastRequest().raw.isEmpty());
}

TEST_F(StandinServer, EveryAnswerCarriesContentLengthAndConnectionClose) {
    const struct {
        const char* name;
        Reply reply;
        QByteArray statusLine;
        QByteArray body;
        QByteArray header;   // one more header line expected
    } cases[] = {
        {"empty", Reply::Empty(), "HTTP/1.1 200 OK", "", ""},
        {"status", Reply::Status(503, "busy"), "HTTP/1.1 503 Service Unavailable", "busy", ""},
        {"redirect", Reply::Redirect("/kvx/neu.ini"), "HTTP/1.1 302 Found", "", "Location: /kvx/neu.ini"},
        {"plain", Reply::Plain("<a/>"), "HTTP/1.1 200 OK", "<a/>", "Content-Type: text/xml; charset=ISO-8859-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Queue(c.reply);
        const RawExchange result = exchange(server.Port(), "GET /x HTTP/1.1\r\nHost: a\r\n\r\n");
        ASSERT_TRUE(result.connected);
        const QByteArray head = answerHead(result.answer);
        EXPECT_TRUE(head.startsWith(c.statusLine + "\r\n")) << head.constData();
        EXPECT_TRUE(head.contains("\r\nContent-Length: " + QByteArray::number(c.body.size()) + "\r\n"));
        EXPECT_TRUE(head.contains("\r\nConnection: close\r\n"));
        if (!c.header.isEmpty()) {
            EXPECT_TRUE(head.contains("\r\n" + c.header + "\r\n"));
        }
        EXPECT_EQ(answerBody(result.answer), c.body);
    }
}

TEST_F(StandinServer, ServiceErrorCarriesTheMarkersTheClientLooksFor) {
    server.Queue(Reply::ServiceError("205", "Benutzer unbekannt"));
    const HttpResponse response = postToService(server, "VembaXmlRequest=x");
    ASSERT_TRUE(response.connected);
    const QByteArray& answer = response.body;
    EXPECT_TRUE(answer.contains("<error"));
    // The number stands between ern=" and the next ">, the text between the errortext tags.
    const qsizetype ern = answer.indexOf("ern=\"") + 5;
    EXPECT_EQ(answer.mid(ern, answer.indexOf("\">", ern) - ern), "205");
    const qsizetype text = answer.indexOf("<errortext>") + 11;
    EXPECT_EQ(answer.mid(text, answer.indexOf("</errortext>", text) - text), "Benutzer unbekannt");
    EXPECT_EQ(answer, Reply::ServiceErrorDocument("205", "Benutzer unbekannt"));
}

TEST_F(StandinServer, DropClosesWithoutAnAnswerButRecordsTheRequest) {
    server.Queue(Reply::Drop());
    server.Queue(Reply::Plain("after"));
    const HttpResponse dropped = postToService(server, "VembaXmlRequest=one");
    EXPECT_FALSE(dropped.connected);
    EXPECT_TRUE(dropped.body.isEmpty());
    EXPECT_EQ(server.LastRequest().body, "VembaXmlRequest=one");

    const HttpResponse next = postToService(server, "VembaXmlRequest=two");
    ASSERT_TRUE(next.connected);
    EXPECT_EQ(next.body, "after");
}

TEST_F(StandinServer, StopFreesThePortSoTheHostIsUnreachable) {
    const quint16 port = server.Port();
    ASSERT_NE(port, 0);
    server.Stop();
    EXPECT_EQ(server.Port(), port);
    EXPECT_FALSE(exchange(port, "GET / HTTP/1.1\r\n\r\n").connected);
    const HttpResponse response = postToService(server, "VembaXmlRequest=x");
    EXPECT_FALSE(response.connected);
    EXPECT_TRUE(server.Requests().empty());

    // The same port can be taken again at once.
    Server again;
    ASSERT_TRUE(again.Start(port));
    again.Queue(Reply::Plain("back"));
    EXPECT_EQ(postToService(again, "VembaXmlRequest=x").body, "back");
}

TEST_F(StandinServer, AnIdleConnectionDoesNotHoldUpOthers) {
    // A client that opens a connection and sends nothing (as browsers do ahead of time).
    const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::send(idle, "POST / HTTP/1.1\r\n", 17, MSG_NOSIGNAL);

    server.Queue(Reply::Plain("served"));
    const HttpResponse response = postToService(server, "VembaXmlRequest=x");
    EXPECT_EQ(response.body, "served");
    ::close(idle);
    server.Stop();   // must not wait for the idle client's time-out
}

TEST_F(StandinServer, MalformedRequestGetsBadRequest) {
    const RawExchange result = exchange(server.Port(), "NONSENSE\r\n\r\n");
    ASSERT_TRUE(result.connected);
    EXPECT_TRUE(result.answer.startsWith("HTTP/1.1 400 "));
    EXPECT_TRUE(server.Requests().empty());
}

class StandinFolder : public StandinServer {
protected:
    void SetUp() override {
        StandinServer::SetUp();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("kvx/sub");
        write(dir.filePath("kvx/version.ini"), "[Version]\r\nkvx=1.2.3.4\r\n");
        write(dir.filePath("kvx/sub/a b.zip"), QByteArray("PK\x03\x04\0\xff", 6));
        write(dir.filePath("secret.txt"), "outside");
        QFile::link(dir.filePath("secret.txt"), dir.filePath("kvx/link.txt"));
        server.ServeFolder("/kvx/", dir.filePath("kvx"));
    }
    static void write(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QTemporaryDir dir;
};

TEST_F(StandinFolder, ServesFilesBelowThePrefix) {
    HttpResponse response = get(server, "/kvx/version.ini?nocache=1");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "[Version]\r\nkvx=1.2.3.4\r\n");
    response = get(server, "/kvx/sub/a%20b.zip");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, QByteArray("PK\x03\x04\0\xff", 6));
    EXPECT_EQ(get(server, "/kvx/missing.ini").status, 404);
    EXPECT_EQ(get(server, "/other/version.ini").status, 404);
}

TEST_F(StandinFolder, RefusesEveryPathThatLeavesTheFolder) {
    // Sent raw: an HTTP client would tidy the dot segments away before they reach the server.
    const char* targets[] = {
        "/kvx/../secret.txt",
        "/kvx/sub/../../secret.txt",
        "/kvx/%2e%2e/secret.txt",
        "/kvx/%2E%2E%2Fsecret.txt",
        "/kvx//etc/passwd",
        "/kvx/%2fetc%2fpasswd",
        "/kvx/..%5csecret.txt",
        "/kvx/link.txt",   // a link inside that points outside
    };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        const RawExchange result = exchange(server.Port(), QByteArray("GET ") + target + " HTTP/1.1\r\nHost: a\r\n\r\n");
        ASSERT_TRUE(result.connected);
        EXPECT_TRUE(result.answer.startsWith("HTTP/1.1 403 ")) << result.answer.left(40).constData();
        EXPECT_FALSE(result.answer.contains("outside"));
        EXPECT_FALSE(result.answer.contains("root:"));
    }
}

TEST(StandinProgram, ListensPrintsItsAddressServesTheUpdateFolderAndStopsOnTerm) {
    const QString program = QStringLiteral(HALVEX_BINARY_DIR "/halvex-standin");
    ASSERT_TRUE(QFile::exists(program)) << "build the target halvex-standin";
    QTemporaryDir dir;
    QFile file(dir.filePath("version.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Version]\r\n");
    file.close();

    QProcess process;
    process.start(program, {"--port", "0", "--update-dir", dir.path()});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForReadyRead(5000));
    const QByteArray line = process.readLine();
    ASSERT_TRUE(line.startsWith("halvex-standin listening on 127.0.0.1:")) << line.constData();
    const QByteArray hostPort = line.mid(line.indexOf("127.0.0.1:")).trimmed();

    HttpRequest request;
    request.url = HttpUrl(QString::fromLatin1(hostPort), "/version.ini");
    const HttpResponse response = HttpClient::Perform(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "[Version]\r\n");

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

}  // namespace
