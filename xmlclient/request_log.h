#pragma once
// The request and answer log of log mode: masking and the lines shown for each request and answer.
// The transport hands every request before it is sent and every answer after it arrived to the log
// sink that the shell installs in log mode; passwords, card and account numbers never reach it.
#include <QString>
#include <QStringList>

// The password of the request's root element: the text between pwd=" and the " typ=" that follows it
// (so a password holding a double quote is found whole), also in the form-encoded spelling. Empty
// when the request has none.
QString HeaderPassword(const QString& request);

// Replaces by asterisks every occurrence of Password (as written and form-encoded) and the values of
// the attributes pwd, cnb, ano and num (name="..." and its form-encoded spelling).
QString MaskSecrets(const QString& text, const QString& password);
// The same with the password of the text's own root element.
QString MaskSecrets(const QString& text);

// Every lone CR or LF becomes CR LF.
QString UniformLineBreaks(const QString& text);

// The lines the window adds for a request and for an answer: an empty line, the start line, the
// (form-decoded, masked) text split into lines, the end line.
QStringList FormatRequestLog(const QString& request);
// An answer may echo the password of the request before it: requestPassword is masked in it too.
QStringList FormatAnswerLog(const QString& answer, const QString& requestPassword = QString());
// The request as the window shows it: form-decoded, or as it came when it does not decode.
QString ShownRequest(const QString& request);

inline const QString kRequestStartLine = QStringLiteral("+++++++++++ Request Start ++++++++++++++++");
inline const QString kRequestEndLine = QStringLiteral("*********** Request End ******************");
inline const QString kResponseStartLine = QStringLiteral("+++++++++++ Response Start ++++++++++++++++");
inline const QString kResponseEndLine = QStringLiteral("*********** Response End ******************");

// Where the transport writes in log mode; the shell installs its log window here.
class THalvexLogSink {
public:
    virtual ~THalvexLogSink() = default;
    virtual void LogRequest(const QString& Request) = 0;
    virtual void LogAnswer(const QString& Answer) = 0;
};

// The installed sink (not owned), or null: then nothing is logged.
void SetLogSink(THalvexLogSink* sink);
THalvexLogSink* LogSink();

// The lines of one request and of the answer after it; the request's password is remembered so that
// an answer echoing it is masked too.
class TRequestLogFormatter {
public:
    QStringList Request(const QString& request);
    QStringList Answer(const QString& answer) const;

private:
    QString m_requestPassword;
};
