#include "standin/standin_server.h"

#include "standin/default_answers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace standin {

namespace {

// Limits that keep a broken or hostile client from tying the stand-in up.
constexpr int kHeadLimit = 1 << 20;
// 256 MiB. A larger Content-Length is refused as soon as the head is parsed, before the body is
// awaited.
constexpr qint64 kBodyLimit = qint64(256) << 20;
// Counts for each wait for more bytes, not for the request as a whole, so a slow client that keeps
// sending is not cut off.
constexpr int kIdleTimeoutMs = 30000;

// A status without an entry gets a filler word, so a scripted reply may use any number and the
// status line still has its three parts.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

void addHeader(HeaderList& headers, const QByteArray& name, const QByteArray& value) {
    headers.append(qMakePair(name, value));
}

// Returns -1 for anything but a hex digit, which is how the decoders recognise a broken escape and
// leave it alone.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded: '+' is a blank, %XX a byte; a broken escape stays as it is.
QByteArray formDecode(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // Example: "%3C" gives 3 * 16 + 12 = 60, the byte '<'. The two digits are skipped
            // here, the '%' by the loop itself.
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// %XX only; '+' stays (a path, not a form).
QByteArray percentDecode(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%41" at the very end is decoded, a trailing "%4"
        // is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Sends all of data or returns false once the connection fails. One send may take only part of the
// bytes, hence the loop.
bool sendAll(int fd, const QByteArray& data) {
    qsizetype sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole process by default.
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        sent += n;
    }
    return true;
}

// Parses the head (request line and header lines, without the blank line) into request.
bool parseHead(const QByteArray& head, RecordedRequest& request) {
    // Splitting at LF and dropping a trailing CR accepts heads with either kind of line ending.
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    if (lines.isEmpty()) return false;
    // Exactly three parts are required, so a doubled blank in the request line, which yields an
    // empty fourth part, makes the head malformed.
    const QList<QByteArray> parts = lines.first().split(' ');
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty() || !parts[2].startsWith("HTTP/"))
        return false;
    request.method = parts[0];
    request.target = parts[1];
    request.version = parts[2];
    // The path loses the query but stays percent-encoded; FromFolder decodes it when it needs a
    // file name.
    const qsizetype query = request.target.indexOf('?');
    request.path = query < 0 ? request.target : request.target.left(query);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty()) continue;
        // Only the first colon separates, so "Host: a:80" keeps the value "a:80". A line with no
        // colon or an empty name rejects the whole head.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return false;
        addHeader(request.headers, line.left(colon), line.mid(colon + 1).trimmed());
    }
    return true;
}

}  // namespace

// Names match without regard to case and the first of several equal headers wins. A missing header
// and one without a value both come back empty.
QByteArray RecordedRequest::Header(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) return header.second;
    }
    return {};
}

// Takes the document from either form of body: raw XML, or the form field with its escapes.
QByteArray RecordedRequest::XmlDocument() const {
    static const QByteArray field = "VembaXmlRequest=";
    const QByteArray document = body.startsWith(field) ? body.mid(field.size()) : body;
    // A document that starts with an escaped '<' must be form-encoded: "%3Ca+b%3D%221%22%3E"
    // becomes <a b="1">. Raw XML is returned untouched, since decoding would turn each '+' in its
    // text into a blank.
    if (document.left(3).compare("%3C", Qt::CaseInsensitive) == 0) return formDecode(document);
    return document;
}

// The bytes go out as given, without conversion, so xml has to be in ISO-8859-1 already to agree
// with the announced charset.
Reply Reply::Plain(const QByteArray& xml, int status) {
    Reply reply;
    reply.status = status;
    addHeader(reply.headers, "Content-Type", "text/xml; charset=ISO-8859-1");
    reply.body = xml;
    return reply;
}

Reply Reply::Compressed(const QByteArray& xml) {
    // The client reads the head up to the second '>', skips the two bytes of the line break and
    // inflates the rest; it puts CR LF back itself, so the line break after the head is not packed.
    qsizetype end = -1;
    // For a document with an XML declaration the two '>' close the declaration and the root's
    // start tag, so both stay readable in front of the packed part.
    for (int found = 0; found < 2;) {
        end = xml.indexOf('>', end + 1);
        if (end < 0) break;
        ++found;
    }
    // With fewer than two '>' the whole text counts as head and the packed part is the stream of
    // an empty text.
    const qsizetype headLength = end < 0 ? xml.size() : end + 1;
    QByteArray rest = xml.mid(headLength);
    if (rest.startsWith("\r\n"))
        rest.remove(0, 2);
    else if (rest.startsWith('\n'))
        rest.remove(0, 1);

    // packedLength goes in as the room available and comes out as the size used, which the
    // truncate below relies on.
    uLongf packedLength = compressBound(uLong(rest.size()));
    QByteArray packed(qsizetype(packedLength), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLength,
                             reinterpret_cast<const Bytef*>(rest.constData()), uLong(rest.size()),
                             Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK) packedLength = 0;   // only on lack of memory; an empty stream then fails to inflate
    packed.truncate(qsizetype(packedLength));

    Reply reply;
    addHeader(reply.headers, "Content-Type", "application/octet-stream");
    reply.body = xml.left(headLength) + "\r\n" + packed;
    return reply;
}

Reply Reply::Empty() {
    return Reply{};
}

Reply Reply::Status(int status, const QByteArray& body) {
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// Sets the Location header alone; location is passed on exactly as given, relative or absolute.
Reply Reply::Redirect(const QByteArray& location, int status) {
    Reply reply;
    reply.status = status;
    addHeader(reply.headers, "Location", location);
    return reply;
}

// The connection stays open without an answer, which lets a test reach the client's own timeout.
Reply Reply::Stall() {
    Reply reply;
    reply.mode = Mode::Stall;
    return reply;
}

// Announces a length other than the body's. With 1000 announced and 10 bytes given, the client
// sees the connection end 990 bytes short.
Reply Reply::Cut(const QByteArray& body, qint64 announced) {
    Reply reply = Plain(body);
    reply.announcedLength = announced;
    return reply;
}

// Repeats chunk until the client closes or the server stops. Serve writes a fixed head for this
// mode, so the status and headers set by Plain are not sent.
Reply Reply::Endless(const QByteArray& chunk) {
    Reply reply = Plain(chunk);
    reply.mode = Mode::Endless;
    return reply;
}

// A count below 1 becomes 1, which keeps the piece size division in Serve away from zero and sends
// the body in one go.
Reply Reply::Trickle(const QByteArray& body, int count, int pauseMs) {
    Reply reply = Plain(body);
    reply.pieces = std::max(1, count);
    reply.pauseMs = pauseMs;
    return reply;
}

// Builds a small body that inflates to inflatedBytes blanks, to test the client's limit on
// unpacked data. Input is fed in blocks, so the unpacked text never exists in memory as a whole.
Reply Reply::CompressedBomb(qint64 inflatedBytes) {
    Reply reply;
    addHeader(reply.headers, "Content-Type", "application/octet-stream");
    reply.body = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<VembaXmlResponse ver=\"1.0\">\r\n";
    z_stream zs{};
    if (deflateInit(&zs, Z_BEST_COMPRESSION) != Z_OK) return reply;
    // One block of 1 MiB is reused for every round: 3 MiB take three rounds, and the third, which
    // brings left to 0, also finishes the stream.
    const QByteArray blanks(1 << 20, ' ');
    char out[65536];
    for (qint64 left = inflatedBytes;;) {
        const qint64 now = std::min<qint64>(left, blanks.size());
        left -= now;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(blanks.constData()));
        zs.avail_in = uInt(now);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        // A full output buffer means deflate may hold more, so it is called again. In the last
        // round the loop goes on until the stream's end is written, as the client could not finish
        // inflating without it.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out);
            zs.avail_out = sizeof out;
            rc = deflate(&zs, flush);
            reply.body.append(out, qsizetype(sizeof out - zs.avail_out));
        } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        if (left == 0) break;
    }
    deflateEnd(&zs);
    return reply;
}

// Serve sends nothing for this mode and closes the connection once the request has been read.
Reply Reply::Drop() {
    Reply reply;
    reply.mode = Mode::Drop;
    return reply;
}

// Both arguments are inserted as they are, so markup characters in them have to be escaped by the
// caller.
QByteArray Reply::ServiceErrorDocument(const QByteArray& ern, const QByteArray& text) {
    // The client finds the number between ern=" and the next ">, the text between the errortext tags.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
           "<VembaXmlResponse ver=\"1.0\">\r\n"
           "<error ern=\"" + ern + "\">\r\n"
           "<errortext>" + text + "</errortext>\r\n"
           "</error>\r\n"
           "</VembaXmlResponse>\r\n";
}

Reply Reply::ServiceError(const QByteArray& ern, const QByteArray& text) {
    return Plain(ServiceErrorDocument(ern, text));
}

// ---------------------------------------------------------------------------------------------

struct Server::Impl {
    // Owned by the connections list through a unique_ptr, so its address stays the same for the
    // running thread even when the list entry moves. done is set by that thread as its last step
    // and tells ReapConnections that joining will not take long.
    struct Connection {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> done{false};
    };
    // prefix begins and ends with '/', as ServeFolder sees to.
    struct Folder {
        QByteArray prefix;
        QString path;
    };

    mutable std::mutex mutex;   // guards everything below except the sockets
    std::deque<Reply> queue;
    Handler handler;
    // The catalogue of this server, made when it is first switched on; it keeps what is sent to it.
    std::shared_ptr<const AnswerRegistry> defaultAnswers;
    bool defaultsOn = false;
    std::vector<Folder> folders;
    std::vector<RecordedRequest> requests;

    std::mutex answerMutex;     // one answer is chosen at a time, so handlers never run in parallel

    // -1 means not running; Stop uses this to tell whether there is anything to do.
    int listenFd = -1;
    // A byte written to the second end wakes the accept loop from its poll.
    int wakePipe[2] = {-1, -1};
    quint16 port = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptThread;
    // Guards the list only. Serve never takes it, so a connection thread cannot block the accept
    // loop through it.
    std::mutex connectionsMutex;
    std::list<std::unique_ptr<Connection>> connections;

    void AcceptLoop();
    void Serve(Connection* connection);
    // Complete is recorded and answered, Malformed gets a 400 and is not recorded, Gone gets no
    // answer at all.
    enum class ReadResult { Complete, Malformed, Gone };
    ReadResult ReadRequest(int fd, RecordedRequest& request);
    Reply Choose(const RecordedRequest& request);
    std::optional<Reply> FromFolder(const RecordedRequest& request);
    void ReapConnections(bool all);
};

// Waits for a client, the wake pipe or one second, whichever comes first. Each round also clears
// away finished connections, so their threads and sockets do not pile up while no new client
// arrives.
void Server::Impl::AcceptLoop() {
    while (!stopping) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        const int n = ::poll(fds, 2, 1000);
        if (stopping) break;
        ReapConnections(false);
        if (n <= 0 || !(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        Connection* raw = connection.get();
        // Held until the thread is stored: otherwise the connection could be reaped and destroyed
        // before its thread member is set.
        std::lock_guard lock(connectionsMutex);
        connections.push_back(std::move(connection));
        raw->thread = std::thread([this, raw] { Serve(raw); });
    }
}

// Joins and closes the finished connections, or with all every one of them. Shutting down a socket
// first wakes a thread blocked in poll, recv or send, so that the join can return.
void Server::Impl::ReapConnections(bool all) {
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard lock(connectionsMutex);
        for (auto it = connections.begin(); it != connections.end();) {
            if (all) ::shutdown((*it)->fd, SHUT_RDWR);
            if (all || (*it)->done) {
                finished.push_back(std::move(*it));
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Joining may wait, so it happens after the lock is released. The socket is closed only after
    // the join, since its number could otherwise be given to a new connection while the old thread
    // still uses it.
    for (auto& connection : finished) {
        if (connection->thread.joinable()) connection->thread.join();
        ::close(connection->fd);
    }
}

// Collects bytes until the head and the announced body are there. Without a Content-Length the
// body counts as empty, and bytes after the announced length are ignored.
Server::Impl::ReadResult Server::Impl::ReadRequest(int fd, RecordedRequest& request) {
    QByteArray data;
    qsizetype headEnd = -1;
    qsizetype separator = 0;
    qint64 contentLength = 0;
    bool continueSent = false;
    char buffer[16384];
    for (;;) {
        if (headEnd < 0) {
            qsizetype crlf = data.indexOf("\r\n\r\n");
            qsizetype lf = data.indexOf("\n\n");
            // The earlier of the two blank-line forms ends the head, so an LF pair inside the body
            // of a CR LF request is not mistaken for it.
            if (crlf >= 0 && (lf < 0 || crlf <= lf)) {
                headEnd = crlf;
                separator = 4;
            } else if (lf >= 0) {
                headEnd = lf;
                separator = 2;
            }
            if (headEnd >= 0) {
                if (!parseHead(data.left(headEnd), request)) return ReadResult::Malformed;
                bool ok = true;
                const QByteArray length = request.Header("Content-Length");
                contentLength = length.isEmpty() ? 0 : length.toLongLong(&ok);
                if (!ok || contentLength < 0 || contentLength > kBodyLimit) return ReadResult::Malformed;
            } else if (data.size() > kHeadLimit) {
                return ReadResult::Malformed;
            }
        }
        if (headEnd >= 0) {
            // Example: a head of 200 bytes, 4 separator bytes and a Content-Length of 1000 make a
            // total of 1204.
            const qsizetype total = headEnd + separator + qsizetype(contentLength);
            if (data.size() >= total) {
                request.raw = data.left(total);
                request.body = data.mid(headEnd + separator, qsizetype(contentLength));
                return ReadResult::Complete;
            }
            // A client that sends Expect holds its body back until told to go on. The interim
            // answer goes out once, and not at all if the body has arrived already.
            if (!continueSent && request.Header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0) {
                continueSent = true;
                if (!sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) return ReadResult::Gone;
            }
        }
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, kIdleTimeoutMs);
        if (ready <= 0 || stopping) return ReadResult::Gone;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return ReadResult::Gone;
        data.append(buffer, n);
    }
}

// No value means "not mine": another method than GET or HEAD, or no matching prefix. Once a prefix
// matches, the answer is final, even a 403 or 404; folders are tried in the order they were added,
// so "/" added first hides later ones.
std::optional<Reply> Server::Impl::FromFolder(const RecordedRequest& request) {
    if (request.method != "GET" && request.method != "HEAD") return std::nullopt;
    std::vector<Folder> known;
    {
        std::lock_guard lock(mutex);
        // Copied so that the file is read without holding the mutex.
        known = folders;
    }
    // Decoded before the checks below, so an escaped "%2e%2e" is seen as "..".
    const QByteArray path = percentDecode(request.path);
    for (const Folder& folder : known) {
        if (!path.startsWith(folder.prefix)) continue;
        const QByteArray relative = path.mid(folder.prefix.size());
        // Nothing may lead out of the folder: no "..", no absolute part, no backslash or NUL.
        if (relative.isEmpty() || relative.startsWith('/') || relative.contains('\\') || relative.contains('\0'))
            return Reply::Status(403);
        for (const QByteArray& segment : relative.split('/')) {
            if (segment == ".." || segment == "." || segment.isEmpty()) return Reply::Status(403);
        }
        // Links are resolved here too, as the resolved file path is compared with this one. The
        // '/' added in that comparison keeps a root "/srv/upd" from matching "/srv/upd2/x".
        const QString root = QFileInfo(folder.path).canonicalFilePath();
        const QFileInfo file(QDir(folder.path).filePath(QString::fromUtf8(relative)));
        if (root.isEmpty() || !file.exists() || !file.isFile()) return Reply::Status(404);
        // A link inside the folder must not lead out of it either.
        if (!file.canonicalFilePath().startsWith(root + QLatin1Char('/'))) return Reply::Status(403);
        QFile in(file.filePath());
        if (!in.open(QIODevice::ReadOnly)) return Reply::Status(404);
        Reply reply = Reply::Status(200, in.readAll());
        addHeader(reply.headers, "Content-Type", "application/octet-stream");
        return reply;
    }
    return std::nullopt;
}

Reply Server::Impl::Choose(const RecordedRequest& request) {
    std::lock_guard answering(answerMutex);
    Handler current;
    std::shared_ptr<const AnswerRegistry> defaults;
    {
        std::lock_guard lock(mutex);
        if (!queue.empty()) {
            Reply reply = queue.front();
            queue.pop_front();
            return reply;
        }
        current = handler;
        if (defaultsOn)
            defaults = defaultAnswers;
    }
    if (current) {
        if (std::optional<Reply> reply = current(request)) return *reply;
    }
    if (defaults) {
        if (std::optional<Reply> reply = defaults->Answer(request)) return *reply;
    }
    if (std::optional<Reply> reply = FromFolder(request)) return *reply;
    return Reply::Status(404);
}

// Runs on the connection's own thread. It only shuts the socket down at the end; ReapConnections
// closes it after joining the thread.
void Server::Impl::Serve(Connection* connection) {
    const int fd = connection->fd;
    RecordedRequest request;
    const ReadResult result = ReadRequest(fd, request);
    if (result == ReadResult::Complete) {
        {
            std::lock_guard lock(mutex);
            // Stored before the reply is chosen, so a client that has its answer can count on
            // finding the request in Requests().
            requests.push_back(request);
        }
        const Reply reply = Choose(request);
        if (reply.mode == Reply::Mode::Stall) {
            // Holds the connection without a byte until the client gives up or the server stops.
            char sink[4096];
            // The poll ends every 200 ms to look at the stop flag. Bytes that still arrive are
            // thrown away, and a recv of 0 or less means the client is gone.
            while (!stopping) {
                pollfd pfd{fd, POLLIN, 0};
                if (::poll(&pfd, 1, 200) > 0 && ::recv(fd, sink, sizeof sink, 0) <= 0) break;
            }
        } else if (reply.mode == Reply::Mode::Endless) {
            // No Content-Length is given, so for the client the body lasts until the connection
            // closes.
            QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
            bool open = sendAll(fd, head);
            while (open && !stopping && !reply.body.isEmpty()) open = sendAll(fd, reply.body);
        } else if (reply.mode == Reply::Mode::Normal) {
            QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
            for (const auto& header : reply.headers) {
                // These two are written below by the server itself; passing on a reply's own would
                // send them twice. Cut replies change the length through announcedLength instead.
                if (header.first.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
                    header.first.compare("Connection", Qt::CaseInsensitive) == 0)
                    continue;
                answer += header.first + ": " + header.second + "\r\n";
            }
            const qint64 length = reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size();
            answer += "Content-Length: " + QByteArray::number(length) + "\r\n";
            answer += "Connection: close\r\n\r\n";
            // HEAD gets the same head as GET, with the body's length but without the body.
            if (request.method == "HEAD" || reply.pieces <= 1) {
                if (request.method != "HEAD") answer += reply.body;
                sendAll(fd, answer);
            } else {
                bool open = sendAll(fd, answer);
                // Rounded up so that the pieces cover the whole body: 10 bytes in 4 pieces give
                // (10 + 3) / 4 = 3, sent as 3, 3, 3 and 1.
                const qsizetype piece = (reply.body.size() + reply.pieces - 1) / reply.pieces;
                for (qsizetype at = 0; open && at < reply.body.size() && !stopping; at += piece) {
                    // No pause before the first piece. The wait is cut into steps of 20 ms so that
                    // Stop need not sit out a long one; a pause of 50 ms thus takes three steps,
                    // about 60 ms.
                    for (int waited = 0; at > 0 && waited < reply.pauseMs && !stopping; waited += 20)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    open = sendAll(fd, reply.body.mid(at, piece));
                }
            }
        }
    } else if (result == ReadResult::Malformed) {
        sendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    ::shutdown(fd, SHUT_RDWR);
    connection->done = true;
}

// ---------------------------------------------------------------------------------------------

Server::Server() : d(std::make_unique<Impl>()) {}

// The threads use Impl through plain pointers, so they must have ended before it is destroyed.
Server::~Server() {
    Stop();
}

// Restarts a running server. Port 0 lets the system choose a free port, which Port() then reports.
// Queue, handler, folders and recorded requests are kept from before.
bool Server::Start(quint16 port) {
    Stop();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Bound to the loopback address, so other machines cannot connect.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return false;
    }
    if (::pipe2(d->wakePipe, O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    // Set only when nothing can fail by return value any more, so after a failed Start there is
    // nothing for Stop to undo.
    d->listenFd = fd;
    d->port = ntohs(address.sin_port);
    // Cleared before the thread starts, as a flag left over from an earlier Stop would end the
    // loop at once.
    d->stopping = false;
    d->acceptThread = std::thread([this] { d->AcceptLoop(); });
    return true;
}

// Does nothing when not running, so it may be called repeatedly. It must not be called from a
// handler, whose own thread it would wait for.
void Server::Stop() {
    if (d->listenFd < 0) return;
    d->stopping = true;
    const char wake = 1;
    if (::write(d->wakePipe[1], &wake, 1) < 0) {
        // The loop also looks at the flag once a second.
    }
    // The accept thread goes first: after this join nobody uses the listening socket and no
    // connection can be added behind the reaping below.
    if (d->acceptThread.joinable()) d->acceptThread.join();
    ::close(d->listenFd);
    d->listenFd = -1;
    d->ReapConnections(true);
    ::close(d->wakePipe[0]);
    ::close(d->wakePipe[1]);
    d->wakePipe[0] = d->wakePipe[1] = -1;
}

// 0 before the first successful Start; after Stop the last port is still returned.
quint16 Server::Port() const {
    return d->port;
}

QString Server::HostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(d->port);
}

QString Server::BaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(d->port);
}

void Server::Queue(const Reply& reply) {
    std::lock_guard lock(d->mutex);
    d->queue.push_back(reply);
}

void Server::SetHandler(Handler handler) {
    std::lock_guard lock(d->mutex);
    d->handler = std::move(handler);
}

void Server::SetDefaultAnswers(bool on) {
    std::lock_guard lock(d->mutex);
    if (on && !d->defaultAnswers)
        d->defaultAnswers = std::make_shared<const AnswerRegistry>(DefaultAnswers());
    d->defaultsOn = on;
}

// Brings the prefix into the form "/updates/" from "updates" or "/updates". The closing '/' keeps
// it from matching "/updatesold/x".
void Server::ServeFolder(const QByteArray& urlPrefix, const QString& folder) {
    QByteArray prefix = urlPrefix.startsWith('/') ? urlPrefix : '/' + urlPrefix;
    if (!prefix.endsWith('/')) prefix += '/';
    std::lock_guard lock(d->mutex);
    d->folders.push_back({prefix, folder});
}

// Returns a copy, as connection threads may add to the list at any moment.
std::vector<RecordedRequest> Server::Requests() const {
    std::lock_guard lock(d->mutex);
    return d->requests;
}

// An empty request when none has been recorded, so callers need no check before reading it.
RecordedRequest Server::LastRequest() const {
    std::lock_guard lock(d->mutex);
    return d->requests.empty() ? RecordedRequest{} : d->requests.back();
}

void Server::ClearRequests() {
    std::lock_guard lock(d->mutex);
    d->requests.clear();
}

}  // namespace standin
