#include "xmlclient/request_log.h"

#include "xmlclient/envelope.h"


#include <array>

namespace {

THalvexLogSink* g_logSink = nullptr;

const QString kQuote = QStringLiteral("\"");
const QString kEncodedQuote = QStringLiteral("%22");

// Overwrites text[from, to) with asterisks.
void Blank(QString& text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        text[i] = QLatin1Char('*');
}

// Masks in out the value after every occurrence of opener in source up to closer, where opener
// follows a blank (or the encoder's '+', or stands at the start), so that "xpwd=" is no match.
// Every search runs on the unmasked source: a password masked first must not hide an attribute name
// (a password "n" would otherwise turn cnb=" into c*b=" and leave the card number in the clear).
void MaskAttribute(const QString& source, QString& out, const QString& opener, const QString& closer, bool encoded)
{
    qsizetype pos = 0;
    while ((pos = source.indexOf(opener, pos)) >= 0) {
        const qsizetype valueStart = pos + opener.size();
        bool boundary = pos == 0;
        if (!boundary) {
            const QChar before = source.at(pos - 1);
            boundary = before.isSpace() || (encoded && before == QLatin1Char('+'))
                || (encoded && pos >= 3 && (source.mid(pos - 3, 3) == QLatin1String("%0A")
                                            || source.mid(pos - 3, 3) == QLatin1String("%09")
                                            || source.mid(pos - 3, 3) == QLatin1String("%0D")));
        }
        if (!boundary) {
            pos = valueStart;
            continue;
        }
        const qsizetype valueEnd = source.indexOf(closer, valueStart);
        if (valueEnd < 0) {
            Blank(out, valueStart, out.size());
            return;
        }
        Blank(out, valueStart, valueEnd);
        pos = valueEnd + closer.size();
    }
}

void MaskEvery(const QString& source, QString& out, const QString& secret)
{
    if (secret.isEmpty())
        return;
    qsizetype pos = 0;
    while ((pos = source.indexOf(secret, pos)) >= 0) {
        Blank(out, pos, pos + secret.size());
        pos += secret.size();
    }
}

QString MaskAll(const QString& text, const QStringList& passwords)
{
    QString out = text;
    for (const QString& password : passwords) {
        MaskEvery(text, out, password);
        if (!password.isEmpty()) {
            const QString encoded = FormEncode(password);
            if (encoded != password)
                MaskEvery(text, out, encoded);
        }
    }
    static const std::array<const char*, 4> names = {"pwd", "cnb", "ano", "num"};
    for (const char* name : names) {
        MaskAttribute(text, out, QLatin1String(name) + QStringLiteral("=\""), kQuote, false);
        MaskAttribute(text, out, QLatin1String(name) + QStringLiteral("%3D%22"), kEncodedQuote, true);
    }
    return out;
}

// The root's pwd value between opener and terminator; false when the root carries none.
bool RootValue(const QString& request, const QString& root, const QString& opener, const QString& terminator,
               QString& value)
{
    const qsizetype rootPos = request.indexOf(root);
    if (rootPos < 0)
        return false;
    const qsizetype start = request.indexOf(opener, rootPos);
    if (start < 0)
        return false;
    const qsizetype valueStart = start + opener.size();
    const qsizetype end = request.indexOf(terminator, valueStart);
    if (end < 0)
        return false;
    value = request.mid(valueStart, end - valueStart);
    return true;
}

// Cuts at CR LF, CR or LF; unlike the answer readers' line cutting, a break at the very end gives
// a last empty line, so the log shows the text exactly as it came.
QStringList SplitAtLineBreaks(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

QString HeaderPassword(const QString& request)
{
    QString value;
    for (const char* root : {"<VembaXmlRequest ", "<QvdXmlRequest "}) {
        if (RootValue(request, QLatin1String(root), QStringLiteral(" pwd=\""), QStringLiteral("\" typ=\""), value))
            return value;
    }
    for (const char* root : {"%3CVembaXmlRequest+", "%3CQvdXmlRequest+"}) {
        if (RootValue(request, QLatin1String(root), QStringLiteral("+pwd%3D%22"), QStringLiteral("%22+typ%3D%22"),
                      value)) {
            QString decoded;
            return FormDecode(value, decoded) ? decoded : value;
        }
    }
    return {};
}

QString MaskSecrets(const QString& text, const QString& password)
{
    return MaskAll(text, {password});
}

QString MaskSecrets(const QString& text)
{
    return MaskSecrets(text, HeaderPassword(text));
}

QString UniformLineBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString ShownRequest(const QString& request)
{
    QString shown;
    if (!FormDecode(request, shown))
        shown = request;
    return shown;
}

QStringList FormatRequestLog(const QString& request)
{
    QStringList lines{QString(), kRequestStartLine};
    lines += SplitAtLineBreaks(MaskSecrets(ShownRequest(request)));
    lines << kRequestEndLine;
    return lines;
}

QStringList FormatAnswerLog(const QString& answer, const QString& requestPassword)
{
    const QString text = UniformLineBreaks(answer);
    QStringList lines{QString(), kResponseStartLine};
    lines += SplitAtLineBreaks(MaskAll(text, {requestPassword, HeaderPassword(text)}));
    lines << kResponseEndLine;
    return lines;
}

void SetLogSink(THalvexLogSink* sink)
{
    g_logSink = sink;
}

THalvexLogSink* LogSink()
{
    return g_logSink;
}

QStringList TRequestLogFormatter::Request(const QString& request)
{
    m_requestPassword = HeaderPassword(ShownRequest(request));
    return FormatRequestLog(request);
}

QStringList TRequestLogFormatter::Answer(const QString& answer) const
{
    return FormatAnswerLog(answer, m_requestPassword);
}
