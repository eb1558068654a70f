#pragma once
// A local stand-in for the servers outside the system (XML service, update server, web hosts).
// It listens on 127.0.0.1, records every request byte for byte and answers from, in this order:
// the queue of answers, the installed handler, the default answers (when switched on), else 404.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace standin {

struct RecordedRequest {
    QByteArray raw;      // the whole request as received: request line, header lines, body
    QByteArray method;   // "POST"
    QByteArray target;   // "/vembaxml.php?x=1" as sent
    QByteArray path;     // "/vembaxml.php"
    QByteArray version;  // "HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers;   // in order, names as sent
    QByteArray body;
    // Value of the first header of that name (case-insensitive); empty when absent.
    QByteArray Header(const QByteArray& name) const;
    // For an XML service request: the body after "VembaXmlRequest=", form-decoded when it was
    // form-encoded (the booking-mask admin request), else as sent.
    QByteArray XmlDocument() const;
};

struct Reply {
    enum class Mode { Normal, Drop, Stall, Endless };
    Mode mode = Mode::Normal;
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;   // Content-Length is added
    QByteArray body;
    qint64 announcedLength = -1;   // Content-Length to announce instead of the body's size
    int pieces = 1;                // the body is sent in this many pieces ...
    int pauseMs = 0;               // ... with this pause before each one after the first

    static Reply Plain(const QByteArray& xml, int status = 200);
    // The compressed layout: the answer's head up to and including its second '>', CR LF,
    // then the rest of the answer as one zlib stream.
    static Reply Compressed(const QByteArray& xml);
    static Reply Empty();                               // 200 with an empty body
    static Reply Status(int status, const QByteArray& body = {});
    static Reply Redirect(const QByteArray& location, int status = 302);
    static Reply Drop();                                // closes the connection without an answer
    // Misbehaving peers: accepts and reads the request, never answers (until the client hangs up);
    static Reply Stall();
    // announces `announced` bytes, sends body and closes;
    static Reply Cut(const QByteArray& body, qint64 announced);
    // 200 without a length, repeating chunk until the client hangs up;
    static Reply Endless(const QByteArray& chunk);
    // a slow answer that keeps sending: body in `count` pieces, pauseMs apart;
    static Reply Trickle(const QByteArray& body, int count, int pauseMs);
    // the compressed layout whose zlib stream inflates to inflatedBytes blanks after an XML head.
    static Reply CompressedBomb(qint64 inflatedBytes);
    // A service error answer with error number and text.
    static Reply ServiceError(const QByteArray& ern, const QByteArray& text);
    // Its document, for sending it compressed (AnswerAsAsked) when the request asked for that.
    static QByteArray ServiceErrorDocument(const QByteArray& ern, const QByteArray& text);
};

using Handler = std::function<std::optional<Reply>(const RecordedRequest&)>;

class Server {
public:
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // port 0: a free port. False when it cannot listen.
    bool Start(quint16 port = 0);
    void Stop();
    quint16 Port() const;
    QString HostPort() const;   // "127.0.0.1:<port>"
    QString BaseUrl() const;    // "http://127.0.0.1:<port>/"

    void Queue(const Reply& reply);     // the next request gets it (first in, first out)
    void SetHandler(Handler handler);   // asked when the queue is empty
    // The demo catalogue (default_answers.h); what is sent to it this server keeps while it runs.
    void SetDefaultAnswers(bool on);
    // Files served by GET below a path ("/kvx/" -> folder); the update server of the demo.
    void ServeFolder(const QByteArray& urlPrefix, const QString& folder);

    std::vector<RecordedRequest> Requests() const;
    RecordedRequest LastRequest() const;   // empty when none
    void ClearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace standin
