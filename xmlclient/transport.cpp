#include "xmlclient/transport.h"

#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "platform/text_codec.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/request_log.h"
#include "xmlclient/vemba_list.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>

namespace {

// The dump holds customer and payment data: it is readable by its owner only, and it is never
// written through a symbolic link or into a file of another user that was planted in its place.
void WriteFailureDump(const QByteArray& request, const QByteArray& header, const QByteArray& stream)
{
    const QString requestText = FromWire(request);
    const QString password = HeaderPassword(requestText);
    // One section per dump, so that its three keys stay together.
    const QString section = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));

    const QByteArray path = QFile::encodeName(kFailureDumpFileName);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0)
        return;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return;
    ::fchmod(fd, 0600);

    QFile file;
    if (!file.open(fd, QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
        return;
    IniFile dump;
    dump.FromBytes(file.readAll());
    dump.WriteString(section, QStringLiteral("Request:"), MaskSecrets(requestText, password));
    dump.WriteString(section, QStringLiteral("Header:"), MaskSecrets(FromWire(header), password));
    dump.WriteString(section, QStringLiteral("Response:"), MaskSecrets(FromWire(stream), password));
    const QByteArray bytes = dump.ToBytes();
    if (file.seek(0) && file.resize(0))
        file.write(bytes);
    file.close();
}

enum class Inflated { Complete, Broken, TooLarge };

// Inflates the zlib stream data[0, size) and appends it to out, which never grows beyond maxSize.
// Broken on a data or format error or a stream that ends before its end mark.
Inflated InflateAppend(const char* data, qsizetype size, QByteArray& out, qsizetype maxSize)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return Inflated::Broken;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(size);

    qsizetype used = out.size();
    // One byte beyond the limit tells a stream that passes it from one that ends exactly there.
    const qsizetype ceiling = std::max(maxSize, used) + 1;
    // Answers compress about ten to one; start near that and double when full, up to the limit.
    qsizetype capacity = std::min(ceiling, used + std::max<qsizetype>(size * 8, 64 * 1024));
    out.resize(capacity);
    int rc = Z_OK;
    Inflated result = Inflated::Broken;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        zs.avail_out = static_cast<uInt>(capacity - used);
        rc = inflate(&zs, Z_NO_FLUSH);
        used = capacity - zs.avail_out;
        if (used >= ceiling) {
            result = Inflated::TooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            result = Inflated::Complete;
            break;
        }
        if (rc == Z_OK && zs.avail_out == 0) {
            capacity = std::min(ceiling, capacity * 2);
            out.resize(capacity);
            continue;
        }
        if (rc == Z_OK)
            continue;   // more input was taken; the next round tells whether it ends properly
        break;          // Z_BUF_ERROR (no progress: the stream is cut short), data, memory or dictionary error
    }
    inflateEnd(&zs);
    out.resize(used);
    return result;
}

struct TransportLimits {
    int stallSeconds = kDefaultStallSeconds;
    qsizetype maxAnswerBytes = kDefaultMaxAnswerMB * qsizetype(1024 * 1024);
    int maxAnswerMB = kDefaultMaxAnswerMB;
};

// [Server] StallSeconds and MaxAnswerMB of the program's settings file, read at each call like the
// rest of the server settings.
TransportLimits ReadTransportLimits()
{
    const IniFile ini(ProgramIniPath());
    TransportLimits limits;
    const int stall = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("StallSeconds"), kDefaultStallSeconds);
    if (stall > 0)
        limits.stallSeconds = stall;
    const int mb = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("MaxAnswerMB"), kDefaultMaxAnswerMB);
    if (mb > 0 && mb <= 2048) {   // zlib counts its output room in 32 bits
        limits.maxAnswerMB = mb;
        limits.maxAnswerBytes = qsizetype(mb) * 1024 * 1024;
    }
    return limits;
}

} // namespace

bool RequestAsksForGzip(const QByteArray& Request)
{
    struct Spelling { const char* root; const char* enc; const char* quote; };
    static const Spelling spellings[] = {
        {"<VembaXmlRequest ", " enc=\"", "\""},
        {"<QvdXmlRequest ", " enc=\"", "\""},
        {"%3CVembaXmlRequest+", "+enc%3D%22", "%22"},
        {"%3CQvdXmlRequest+", "+enc%3D%22", "%22"},
    };
    // The root that comes first in the body is the request's own.
    const Spelling* found = nullptr;
    qsizetype rootPos = -1;
    for (const Spelling& s : spellings) {
        const qsizetype p = Request.indexOf(s.root);
        if (p >= 0 && (rootPos < 0 || p < rootPos)) {
            rootPos = p;
            found = &s;
        }
    }
    if (!found)
        return false;
    const QByteArray enc(found->enc);
    const qsizetype encPos = Request.indexOf(enc, rootPos);
    if (encPos < 0)
        return false;
    const qsizetype valueStart = encPos + enc.size();
    const qsizetype valueEnd = Request.indexOf(found->quote, valueStart);
    if (valueEnd < 0)
        return false;
    return Request.mid(valueStart, valueEnd - valueStart) == "gzip";
}

QString AnswerTooLargeText(int maxAnswerMB)
{
    return QStringLiteral("Fehler: Die Antwort des Servers ist größer als %1 MB und wurde verworfen.").arg(maxAnswerMB);
}

void UnzipAnswer(const QByteArray& Stream, const QByteArray& Request, QByteArray& Result, int maxAnswerMB)
{
    Result.clear();
    // The plain head runs up to and including the second '>'.
    qsizetype headEnd = Stream.size();
    const qsizetype first = Stream.indexOf('>');
    if (first >= 0) {
        const qsizetype second = Stream.indexOf('>', first + 1);
        if (second >= 0)
            headEnd = second + 1;
    }
    const qsizetype dataStart = headEnd + 2;   // the line break after the head is skipped
    if (dataStart > Stream.size())
        throw PlatformError(QStringLiteral("Fehler: Die Antwortdaten sind unvollständig."));

    Result.append(Stream.constData(), headEnd);
    Result.append("\r\n", 2);
    const Inflated inflated = InflateAppend(Stream.constData() + dataStart, Stream.size() - dataStart, Result,
                                            qsizetype(maxAnswerMB) * 1024 * 1024);
    if (inflated == Inflated::TooLarge) {
        Result.clear();
        throw EAnswerTooLarge(AnswerTooLargeText(maxAnswerMB));
    }
    if (inflated == Inflated::Broken) {
        Result.clear();
        if (LogMode)
            WriteFailureDump(Request, Stream.left(headEnd), Stream);
    }
}

void GetHalvexXML(const QByteArray& Request, int ServerType, QString& Answer)
{
    THalvexLogSink* log = LogMode ? LogSink() : nullptr;
    if (log)
        log->LogRequest(FromWire(Request));
    if (ServerType != 0)
        throw PlatformError(kWrongServerTypeText);
    if (!HalvexServer()) {
        Answer.clear();
        return;
    }

    HttpRequest http;
    http.method = "POST";
    http.url = HttpUrl(HalvexServer()->Server, HalvexServer()->Script);
    http.headerLines = {QByteArray(kFormContentType)};
    http.agent = kHalvexAgent;
    http.body = Request;
    http.noCache = true;
    const TransportLimits limits = ReadTransportLimits();
    http.stallSeconds = limits.stallSeconds;
    http.maxBodyBytes = limits.maxAnswerBytes;
    const HttpResponse response = HttpClient::Perform(http);
    if (response.tooLarge) {
        Answer.clear();
        throw EAnswerTooLarge(AnswerTooLargeText(limits.maxAnswerMB));
    }

    QString answer;
    bool unpackFailed = false;
    // A transfer that failed (stalled, cut short, reset) counts as an unreachable host.
    if (response.Complete()) {
        if (response.body.isEmpty()) {
            Answer.clear();
            throw PlatformError(kEmptyAnswerText);
        }
        if (RequestAsksForGzip(Request)) {
            QByteArray unpacked;
            try {
                UnzipAnswer(response.body, Request, unpacked, limits.maxAnswerMB);
            } catch (...) {
                Answer.clear();
                throw;
            }
            unpackFailed = unpacked.isEmpty();
            answer = FromWire(unpacked);
        } else {
            answer = FromWire(response.body);
        }
    }
    // An unreachable host leaves the answer empty, without a message.
    if (log)
        log->LogAnswer(answer);
    Answer = answer;
    // The caller's guard shows it; the answer stays empty as for an unreachable host.
    if (unpackFailed)
        throw PlatformError(kUnzipErrorText);
    if (ContainsStr(answer, QStringLiteral("<error")))
        throw EHalvexXml(answer);
}
