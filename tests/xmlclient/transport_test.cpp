#include "xmlclient/transport.h"

#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "platform/text_codec.h"
#include "standin/standin_server.h"
#include "tests/xmlclient/support/xmlclient_support.h"
#include "xmlclient/envelope.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/request_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zlib.h>

namespace {

// The log as the window would show it, without a window.
class RecordingLog : public THalvexLogSink {
public:
    // One formatter serves both calls, so lines holds the request and answer lines in the order in
    // which they were logged.
    void LogRequest(const QString& Request) override { lines += format.Request(Request); }
    void LogAnswer(const QString& Answer) override { lines += format.Answer(Answer); }
    QStringList Lines() const { return lines; }

private:
    TRequestLogFormatter format;
    QStringList lines;
};

QByteArray ReadFixture(const char* name)
{
    QFile f(QStringLiteral(HALVEX_FIXTURES "/transport/") + QLatin1String(name));
    // A missing file marks the test as failed but still returns an empty array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QByteArray Zlib(const QByteArray& plain)
{
    // compressBound gives the largest size the packed data can need. compress2 then overwrites
    // size with the number of bytes really written, and the buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(plain.constData()), static_cast<uLong>(plain.size()), 6),
              Z_OK);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

THalvexHeader Header(const QString& enc)
{
    THalvexHeader h;
    h.Ver = "1.0";
    h.Usr = "agentur1";
    // The quotation mark inside the password is deliberate: masking that stopped at the first
    // quote would leave he1m readable, which is the text the dump test searches for.
    h.Pwd = "ge\"he1m";
    h.Typ = "search";
    h.Rip = "10.0.0.7";
    h.MacAddress = "00-1A-2B-3C-4D-5E";
    h.Lng = "de";
    h.Enc = enc;
    return h;
}

// The hotel name goes into the attribute unescaped. One case further down uses this to slip a
// second enc attribute into the hotel element.
QByteArray SearchRequest(const QString& enc, const QString& hotelName = QString::fromUtf8("Müller"))
{
    return ToWire(SearchEnvelope(Header(enc), "<search kind=\"hotel\"><hotel hnm=\"" + hotelName + "\"/></search>"));
}

class Transport : public StandinService {
protected:
    void SetUp() override
    {
        StandinService::SetUp();
        MessageBox::ClearShown();
        ASSERT_TRUE(workDir.isValid());
        oldDir = QDir::currentPath();
        // The failure dump is written to the current directory, so each test works in a temporary
        // one of its own.
        QDir::setCurrent(workDir.path());
    }
    void TearDown() override
    {
        // Leaves the temporary directory before the destructor of workDir removes it.
        QDir::setCurrent(oldDir);
        StandinService::TearDown();
        MessageBox::ClearShown();
    }
    void EnterLogMode()
    {
        LogMode = true;
        // The sink is a member of the fixture, so it must be unset before the object goes away.
        // StandinService::TearDown does that and also switches LogMode off.
        SetLogSink(&log);
    }

    RecordingLog log;
    QTemporaryDir workDir;
    QString oldDir;
};

TEST_F(Transport, PostsTheBodyUnchangedWithTheServiceHeaders)
{
    const QByteArray answer = ReadFixture("hotel_answer.xml");
    server.Queue(standin::Reply::Plain(answer));
    const QByteArray request = SearchRequest("text");
    QString result;
    GetHalvexXML(request, 0, result);

    ASSERT_EQ(server.Requests().size(), 1u);
    const standin::RecordedRequest sent = server.LastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/vembaxml.php");
    EXPECT_EQ(sent.version, "HTTP/1.1");
    EXPECT_EQ(sent.body, request);   // byte for byte, Windows-1252, not form-encoded
    // In Windows-1252 the ü is the single byte FC; UTF-8 would have sent two bytes here.
    EXPECT_TRUE(sent.body.contains("hnm=\"M\xfcller\""));
    EXPECT_TRUE(sent.raw.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_EQ(sent.Header("User-Agent"), "KVXD:/1.0");
    EXPECT_EQ(sent.Header("Cache-Control"), "no-cache");
    EXPECT_EQ(sent.Header("Content-Length"), QByteArray::number(request.size()));
    // With an Expect header the client could wait for an interim reply before it sends the body.
    EXPECT_TRUE(sent.Header("Expect").isEmpty());

    EXPECT_EQ(result, FromWire(answer));
    EXPECT_TRUE(result.contains(QString::fromUtf8("Sóller")));
    // The comparison above uses FromWire on both sides and would not notice a wrong code page. The
    // euro sign does: it exists in Windows-1252 but not in the ISO-8859-1 that the answer
    // declares.
    EXPECT_TRUE(result.contains(QString::fromUtf8("899,00 €")));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_F(Transport, CompressedAnswersAreInflatedWhenTheRootAsksForThem)
{
    const QByteArray answer = ReadFixture("hotel_answer.xml");
    struct Case { QByteArray request; };
    const THalvexHeader gzip = Header("gzip");
    // Both envelope forms carry the enc attribute in their root, and either one must lead to
    // unpacking.
    const Case cases[] = {
        {SearchRequest("gzip")},
        {ToWire(QvdEnvelopeFormEncoded(gzip, "<admin act=\"BA\"></admin>"))},
    };
    for (const Case& c : cases) {
        server.Queue(standin::Reply::Compressed(answer));
        QString result;
        GetHalvexXML(c.request, 0, result);
        EXPECT_EQ(result, FromWire(answer));
    }
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_F(Transport, TheWordGzipInAValueDoesNotMeanCompressed)
{
    const QByteArray answer = ReadFixture("hotel_answer.xml");
    // One request has the word as hotel name, the other a whole escaped enc attribute inside a
    // value, while both roots say text. If either were taken for a gzip request, unpacking the
    // plain answer would raise.
    const QByteArray requests[] = {
        SearchRequest("text", "gzip"),
        ToWire(QvdEnvelopeFormEncoded(Header("text"), "<admin kom=\"enc=&quot;gzip&quot;\"></admin>")),
    };
    for (const QByteArray& request : requests) {
        ASSERT_TRUE(request.contains("gzip"));
        server.Queue(standin::Reply::Plain(answer));
        QString result;
        GetHalvexXML(request, 0, result);
        EXPECT_EQ(result, FromWire(answer));
    }
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_F(Transport, TheHttpStatusIsNotLookedAt)
{
    server.Queue(standin::Reply::Status(500, "<x>Wartung</x>"));
    QString result;
    GetHalvexXML(SearchRequest("text"), 0, result);
    // The body of a 500 reply is handed over like that of any other answer, without an exception.
    EXPECT_EQ(result, "<x>Wartung</x>");
}

TEST_F(Transport, AnEmptyBodyRaisesAndLeavesAnEmptyAnswer)
{
    EnterLogMode();
    server.Queue(standin::Reply::Empty());
    QString result = "alt";
    try {
        GetHalvexXML(SearchRequest("gzip"), 0, result);
        ADD_FAILURE() << "no exception";
    } catch (const EHalvexXml&) {
        ADD_FAILURE() << "wrong exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), "Fehler: Es wurde eine leere Antwort vom Server geliefert.");
    }
    // The call clears the old text even though it ends in an exception.
    EXPECT_TRUE(result.isEmpty());
    const QStringList lines = log.Lines();
    EXPECT_TRUE(lines.contains(kRequestStartLine));
    EXPECT_FALSE(lines.contains(kResponseStartLine));   // no log entry for the answer
}

TEST_F(Transport, ErrorAnswersRaiseWithTheWholeAnswer)
{
    const QByteArray answers[] = {
        standin::Reply::ServiceErrorDocument("4711", "Benutzer oder Passwort falsch"),
        "<VembaXmlResponse><errorlist/></VembaXmlResponse>",   // part of a longer tag name counts too
    };
    for (const QByteArray& answer : answers) {
        server.Queue(standin::Reply::Plain(answer));
        QString result;
        try {
            GetHalvexXML(SearchRequest("text"), 0, result);
            ADD_FAILURE() << "no exception";
        } catch (const EHalvexXml& e) {
            // The exception carries the complete answer as its message, and result holds the same
            // text, so a caller can use either.
            EXPECT_EQ(e.message(), FromWire(answer));
        }
        EXPECT_EQ(result, FromWire(answer));
    }
    // A compressed error answer is unpacked first, then raised.
    const QByteArray error = standin::Reply::ServiceErrorDocument("12", "Keine Angebote");
    server.Queue(standin::Reply::Compressed(error));
    QString result;
    EXPECT_THROW(GetHalvexXML(SearchRequest("gzip"), 0, result), EHalvexXml);
    EXPECT_EQ(result, FromWire(error));
    EXPECT_TRUE(result.contains("<errortext>Keine Angebote</errortext>"));
}

TEST_F(Transport, AnUnreachableHostGivesAnEmptyAnswerWithoutMessage)
{
    EnterLogMode();
    // The settings still name the port that was just closed, so the connection fails. TearDown
    // calls Stop a second time.
    server.Stop();
    QString result = "alt";
    EXPECT_NO_THROW(GetHalvexXML(SearchRequest("gzip"), 0, result));
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    const QStringList lines = log.Lines();
    const qsizetype start = lines.indexOf(kResponseStartLine);
    ASSERT_GE(start, 0);
    // The failed connection is logged as an answer with one empty line. This differs from an empty
    // body, which raises before any answer is logged.
    EXPECT_EQ(lines.mid(start), (QStringList{kResponseStartLine, QString(), kResponseEndLine}));
}

TEST_F(Transport, OnlyServerTypeZeroIsAccepted)
{
    EnterLogMode();
    QString result = "alt";
    try {
        // The type is checked after the request has been logged but before anything is sent, and
        // result is not touched.
        GetHalvexXML(SearchRequest("text"), 1, result);
        ADD_FAILURE() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), "GetHalvexXML: Falscher oder fehlender Servertyp/-name!");
    }
    EXPECT_EQ(result, "alt");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(log.Lines().contains(kRequestStartLine));
}

TEST_F(Transport, AnswerThatCannotBeInflatedRaisesTheMessageAndWritesAMaskedDump)
{
    EnterLogMode();
    const QByteArray plain = ReadFixture("hotel_answer.xml");
    // The request asks for gzip but the reply is plain, so inflating has to fail.
    server.Queue(standin::Reply::Plain(plain));
    // The password also appears in a value and with a double quote; card data in cnb and num.
    const QByteArray request = ToWire(SearchEnvelope(
        Header("gzip"), "<search kom=\"mein ge\"he1m\"><pay cnb=\"4111111111111111\" num=\"DE0012345678\"/></search>"));
    QString result = "alt";
    QString raised;
    try {
        GetHalvexXML(request, 0, result);
    } catch (const PlatformError& e) {
        raised = e.message();
    }
    EXPECT_TRUE(result.isEmpty());
    // The transport shows nothing itself: the caller's guard does.
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(raised,
              QString::fromUtf8("Fehler: Beim Entpacken der Antwortdaten ist ein Fehler aufgetreten.\r\n\n"
                                "Bitte versuchen Sie es noch einmal; sollte der Fehler an gleicher Stelle wieder "
                                "auftreten, \r\nwenden Sie sich bitte an den Support. "));

    QFile dump(workDir.filePath("Halvexlog.log"));
    ASSERT_TRUE(dump.exists());
    // The word struct is needed because a function named stat exists as well.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dump.fileName()).constData(), &st), 0);
    // Only the owner may read or write the dump.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    // The password occurs twice in the request, as pwd and inside the kom value, and neither copy
    // may reach the file.
    EXPECT_FALSE(text.contains("he1m"));
    EXPECT_FALSE(text.contains("4111111111111111"));
    EXPECT_FALSE(text.contains("DE0012345678"));
    EXPECT_TRUE(text.contains("\r\nRequest:=VembaXmlRequest=<?xml"));
    EXPECT_TRUE(text.contains("usr=\"agentur1\" pwd=\"*******\" typ=\"search\""));
    // The head runs up to the second closing angle bracket, here the end of the root tag.
    // UnzipAnswer splits the stream at the same place.
    EXPECT_TRUE(text.contains("Header:=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                              "<VembaXmlResponse ver=\"1.0\" typ=\"search\">\r\n"));
    EXPECT_TRUE(text.contains("Response:=" + plain.left(60)));
    // One section holds the three keys.
    EXPECT_EQ(text.count("\r\n["), 0);
    EXPECT_TRUE(text.startsWith('['));

    // The log window saw the request masked and the empty answer.
    const QString shown = log.Lines().join('\n');
    EXPECT_TRUE(shown.contains(kResponseStartLine));
    EXPECT_FALSE(shown.contains("he1m"));
    EXPECT_FALSE(shown.contains("4111111111111111"));
}

TEST_F(Transport, NoDumpOutsideLogMode)
{
    // Two tags are enough for a head to be found, so it is the inflating that fails here and not
    // the search for the head.
    server.Queue(standin::Reply::Plain("<a>plain</a>\r\n<b>text</b>"));
    QString result = "alt";
    EXPECT_THROW(GetHalvexXML(SearchRequest("gzip"), 0, result), PlatformError);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_FALSE(QFile::exists(workDir.filePath("Halvexlog.log")));
}

TEST_F(Transport, AnAnswerTooShortToUnpackRaisesWithoutMessage)
{
    EnterLogMode();
    // With a single tag there is no head to split off. The call ends before a dump is written,
    // even in log mode.
    server.Queue(standin::Reply::Plain("<nur einen>"));
    QString result = "alt";
    EXPECT_THROW(GetHalvexXML(SearchRequest("gzip"), 0, result), PlatformError);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_FALSE(QFile::exists(workDir.filePath("Halvexlog.log")));
}

TEST(UnzipAnswer, HeadThenSkippedBytesThenZlib)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<VembaXmlResponse ver=\"1.0\">";
    const QByteArray rest = "<hotel hnm=\"A\xe4\"/>\r\n</VembaXmlResponse>\r\n";
    QByteArray result = "old";
    // The two bytes after the head are skipped whatever they are.
    UnzipAnswer(head + "XY" + Zlib(rest), "", result);
    // The skipped bytes are not copied: the result always has a line break between head and body,
    // here in place of XY.
    EXPECT_EQ(result, head + "\r\n" + rest);

    // 20000 times 23 bytes make 460000 bytes out of a far smaller packed stream, so the output has
    // to grow well beyond the size of the input.
    const QByteArray big = QByteArray("<hotel hnm=\"Strand\"/>\r\n").repeated(20000);
    UnzipAnswer(head + "\r\n" + Zlib(big), "", result);
    EXPECT_EQ(result, head + "\r\n" + big);
}

TEST(UnzipAnswer, BrokenDataGivesAnEmptyResult)
{
    const QByteArray head = "<a><b>";
    const QByteArray packed = Zlib(QByteArray("<c>inhalt</c>").repeated(50));
    // Each of these streams has a complete head and both skipped bytes, so the failure lies in the
    // packed part. UnzipAnswer reports that through an empty result alone, and GetHalvexXML turns
    // it into the unpacking error. The cut by 6 bytes takes the four bytes of the zlib checksum
    // and the two before them.
    const QByteArray broken[] = {
        head + "\r\n" + "kein zlib",
        head + "\r\n" + packed.left(packed.size() - 6),   // cut short
        head + "\r\n",                                    // no data at all
        head + "\r\n" + packed.mid(2),                    // deflate without the zlib header
    };
    for (const QByteArray& stream : broken) {
        QByteArray result = "old";
        EXPECT_NO_THROW(UnzipAnswer(stream, "", result));
        EXPECT_TRUE(result.isEmpty());
    }
    // These streams fail earlier and raise: the first has one tag, the second none, and the third
    // has its head but only one of the two bytes to skip.
    for (const QByteArray& stream : {QByteArray("<nur einen>"), QByteArray("keiner"), QByteArray("<a><b>\r")}) {
        QByteArray result = "old";
        EXPECT_THROW(UnzipAnswer(stream, "", result), PlatformError);
        EXPECT_TRUE(result.isEmpty());
    }
}

TEST(RequestAsksForGzip, DecidesByTheRootsEncAttribute)
{
    struct Case { QByteArray request; bool gzip; };
    // In the fourth case the hotel name closes its own attribute and adds a real enc attribute
    // with gzip to the hotel element. The root still says text, so the answer is false. A request
    // without a root, or an empty one, gives false as well.
    const Case cases[] = {
        {SearchRequest("gzip"), true},
        {SearchRequest("text"), false},
        {SearchRequest("text", "gzip"), false},
        {SearchRequest("text", "x\" enc=\"gzip"), false},
        {ToWire(QvdEnvelope(Header("gzip"), "<admin/>")), true},
        {ToWire(QvdEnvelopeFormEncoded(Header("gzip"), "<admin/>")), true},
        {ToWire(QvdEnvelopeFormEncoded(Header("text"), "<admin kom=\"gzip\"/>")), false},
        {"VembaXmlRequest=gzip", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestAsksForGzip(c.request), c.gzip) << c.request.toStdString();
}

TEST(ContainsStr, IsACaseSensitiveSubstringTest)
{
    EXPECT_TRUE(ContainsStr("<errortext>", "<error"));
    EXPECT_FALSE(ContainsStr("<Error>", "<error"));
    // An empty search text is found in any string.
    EXPECT_TRUE(ContainsStr("abc", ""));
    EXPECT_FALSE(ContainsStr("", "a"));
}

}  // namespace

namespace {

// Adds an ini file with small limits to the transport fixture, so that a stalled or oversized
// answer is cut off quickly.
class TransportPeers : public Transport {
protected:
    void SetUp() override
    {
        Transport::SetUp();
        // The program path must be set before ProgramIniPath is called, otherwise the limits would
        // land in an ini file outside the temporary directory.
        SetProgramFilePathForTests(workDir.filePath("halvex.exe"));
        IniFile ini(ProgramIniPath());
        ini.WriteInteger("Server", "StallSeconds", 1);
        ini.WriteInteger("Server", "MaxAnswerMB", 1);
    }
    void TearDown() override
    {
        // Goes back to the normal program path while the base class still has its own cleaning up
        // to do.
        SetProgramFilePathForTests(QString());
        Transport::TearDown();
    }
};

// A hang, a cut answer and an answer past the limit each end the call at once, in bounded memory.
TEST_F(TransportPeers, StalledCutAndOversizedAnswersEndTheCall)
{
    // 2 << 20 is 2097152 bytes, twice the limit of 1 MB set in the ini file.
    const QByteArray big(2 << 20, 'x');
    struct Case { const char* name; standin::Reply reply; QString enc; bool tooLarge; };
    // The last column picks the expected outcome. A silent or broken connection gives an empty
    // answer without an exception, as an unreachable host does, while going past the limit raises
    // EAnswerTooLarge.
    const Case cases[] = {
        {"silent peer", standin::Reply::Stall(), "", false},
        {"cut answer", standin::Reply::Cut(ReadFixture("hotel_answer.xml"), 1000000), "", false},
        {"endless body", standin::Reply::Endless(QByteArray(65536, 'e')), "", true},
        {"oversized body", standin::Reply::Plain(big), "", true},
        {"compressed bomb", standin::Reply::CompressedBomb(8 << 20), "gzip", true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a message shown by one is not counted against the next.
        MessageBox::ClearShown();
        server.Queue(c.reply);
        QString answer = "alt";
        QElapsedTimer clock;
        clock.start();
        if (c.tooLarge) {
            try {
                GetHalvexXML(SearchRequest(c.enc), 0, answer);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const EAnswerTooLarge& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(
                    "Fehler: Die Antwort des Servers ist größer als 1 MB und wurde verworfen.")) << c.name;
            }
        } else {
            EXPECT_NO_THROW(GetHalvexXML(SearchRequest(c.enc), 0, answer)) << c.name;
        }
        // Leaves ample room for the stall time of one second, but fails if a call hangs.
        EXPECT_LT(clock.elapsed(), 5000) << c.name;
        EXPECT_TRUE(answer.isEmpty()) << c.name;
        EXPECT_TRUE(MessageBox::ShownTexts().isEmpty()) << c.name;
    }
    // Within the limits the answer comes through.
    server.Queue(standin::Reply::Compressed(ReadFixture("hotel_answer.xml")));
    QString answer;
    GetHalvexXML(SearchRequest("gzip"), 0, answer);
    EXPECT_TRUE(answer.contains("</VembaXmlResponse>"));
}

TEST_F(TransportPeers, TheFailureDumpIsNeverWrittenThroughALink)
{
    EnterLogMode();
    const QString target = workDir.filePath("elsewhere.txt");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("unberuehrt");
    }
    ::chmod(QFile::encodeName(target).constData(), 0644);
    // The link has the name of the dump, so simply opening that name for writing would overwrite
    // the target.
    ASSERT_TRUE(QFile::link(target, workDir.filePath("Halvexlog.log")));

    server.Queue(standin::Reply::Plain(ReadFixture("hotel_answer.xml")));
    QString answer;
    EXPECT_THROW(GetHalvexXML(SearchRequest("gzip"), 0, answer), PlatformError);   // the unpacking error still comes

    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("unberuehrt"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The owner-only mode given to a dump must not reach the target through the link either.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // The link is left in place and not replaced by a new file.
    EXPECT_TRUE(QFileInfo(workDir.filePath("Halvexlog.log")).isSymLink());
}

TEST(UnzipAnswer, InflatingStopsAtTheLimit)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\r\n<VembaXmlResponse>";
    QByteArray result;
    // Three MiB of spaces pack into a few kilobytes, so the limit of 2 MB must be counted on the
    // inflated bytes and not on the input.
    EXPECT_THROW(UnzipAnswer(head + "\r\n" + Zlib(QByteArray(3 << 20, ' ')), "", result, 2), EAnswerTooLarge);
    EXPECT_TRUE(result.isEmpty());
    UnzipAnswer(head + "\r\n" + Zlib(QByteArray(1 << 20, ' ')), "", result, 2);
    // One MiB stays below the limit. The size is the head, the two bytes of the inserted line
    // break and 1048576 spaces.
    EXPECT_EQ(result.size(), head.size() + 2 + (1 << 20));
}

}  // namespace
