#include <gtest/gtest.h>

#include <QBuffer>

#include "platform/errors.h"
#include "standin/standin_server.h"
#include "xmlclient/http_downloads.h"

namespace {

// Each test gets its own server. The assertion in SetUp keeps the test body from running when the
// server could not start.
class HttpDownloads : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start(0)); }
    QString Url(const char* path) const { return server.BaseUrl() + QString::fromLatin1(path); }
    standin::Server server;
};

TEST_F(HttpDownloads, TextIsTheWholeBodyUncached)
{
    server.Queue(standin::Reply::Plain("ALD.jpg,BRT.jpg\r\nzweite \x80-Zeile"));
    QString text = QStringLiteral("old");
    DownloadText(Url("s_schein/list_files_jpg.php"), text);
    EXPECT_EQ(text, QStringLiteral("ALD.jpg,BRT.jpg\r\nzweite €-Zeile"));
    const standin::RecordedRequest sent = server.LastRequest();
    EXPECT_EQ(sent.method, QByteArray("GET"));
    EXPECT_EQ(sent.path, QByteArray("/s_schein/list_files_jpg.php"));
    EXPECT_EQ(sent.Header("User-Agent"), QByteArray("INetUpd"));
    EXPECT_EQ(sent.Header("Cache-Control"), QByteArray("no-cache"));
}

TEST_F(HttpDownloads, TextCases)
{
    // The first five bytes and the 1018 fillers make exactly 1023, so the second chunk starts at
    // "ef". Each chunk is cut at its zero byte, which leaves "ab" and "ef".
    QByteArray chunked = QByteArray("ab\0cd", 5) + QByteArray(1018, 'B') + QByteArray("ef\0gh", 5);
    const struct {
        const char* what;
        standin::Reply reply;
        QString text;
    } rows[] = {
        {"empty document", standin::Reply::Empty(), QString()},
        {"error page comes back as text", standin::Reply::Status(404, "nicht da"), QStringLiteral("nicht da")},
        {"each 1023-byte chunk ends at its zero byte", standin::Reply::Plain(chunked), QStringLiteral("abef")},
    };
    for (const auto& row : rows) {
        server.Queue(row.reply);
        QString text = QStringLiteral("old");
        DownloadText(Url("list"), text);
        EXPECT_EQ(text, row.text) << row.what;
    }
}

TEST_F(HttpDownloads, TextFromAnUnreachableHostRaises)
{
    // The address is built while the server still runs; stopping it afterwards leaves a port where
    // nobody answers.
    const QString url = Url("list");
    server.Stop();
    QString text = QStringLiteral("old");
    try {
        DownloadText(url, text);
        FAIL() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar"));
    }
    // The old text is gone even though the call raised, so a caller cannot fall back on it.
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(HttpDownloads, StreamAppendsTheBodyOf200)
{
    // The length is given explicitly because the data holds zero bytes, at which a plain C string
    // would end. Unlike the text routine, the stream must carry them through.
    const QByteArray image("\xFF\xD8\xFF\xE0\0\x10JFIF\0binary", 17);
    server.Queue(standin::Reply::Plain(image));
    QByteArray stream("head");
    QString status = QStringLiteral("old");
    DownloadStream(Url("s_schein/ALD.jpg"), stream, status);
    EXPECT_TRUE(status.isEmpty());
    EXPECT_EQ(stream, "head" + image);
    EXPECT_EQ(server.LastRequest().Header("User-Agent"), QByteArray("INetUpd"));
    EXPECT_TRUE(server.LastRequest().Header("Cache-Control").isEmpty());   // a cached copy may serve

    // Into a device at its position.
    server.Queue(standin::Reply::Plain(image));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    buffer.write("xy");
    DownloadStream(Url("s_schein/ALD.jpg"), buffer, status);
    EXPECT_TRUE(status.isEmpty());
    EXPECT_EQ(buffer.data(), "xy" + image);
}

TEST_F(HttpDownloads, StreamFollowsRedirects)
{
    // Two replies are queued because the client makes two requests; the last one recorded must be
    // for the new address.
    server.Queue(standin::Reply::Redirect(Url("moved/ALD.jpg").toLatin1()));
    server.Queue(standin::Reply::Plain("JPEG"));
    QByteArray stream;
    QString status;
    DownloadStream(Url("s_schein/ALD.jpg"), stream, status);
    EXPECT_TRUE(status.isEmpty());
    EXPECT_EQ(stream, QByteArray("JPEG"));
    EXPECT_EQ(server.LastRequest().path, QByteArray("/moved/ALD.jpg"));
}

TEST_F(HttpDownloads, StreamFailuresWriteNothing)
{
    QByteArray stream("keep");
    QString status;

    // The error page's body is dropped here, whereas DownloadText returns it as text.
    server.Queue(standin::Reply::Status(404, "<html>nicht gefunden</html>"));
    DownloadStream(Url("s_schein/XYZ.jpg"), stream, status);
    EXPECT_EQ(status, QStringLiteral("Status: 404"));
    EXPECT_EQ(stream, QByteArray("keep"));

    server.Queue(standin::Reply::Status(500));
    DownloadStream(Url("s_schein/XYZ.jpg"), stream, status);
    EXPECT_EQ(status, QStringLiteral("Status: 500"));

    const QString url = Url("s_schein/XYZ.jpg");
    server.Stop();
    // The status still holds "Status: 500" from the call before, so the check below also proves
    // that it is reset. An empty status therefore does not by itself mean that data arrived.
    DownloadStream(url, stream, status);
    EXPECT_TRUE(status.isEmpty());   // no connection: nothing raised, nothing written
    EXPECT_EQ(stream, QByteArray("keep"));
}

}  // namespace
