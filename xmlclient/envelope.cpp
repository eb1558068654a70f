/*
 * Wraps request content in the XML declaration and a root element carrying the header's
 * attributes, and puts the form field name in front. It also holds the percent-coding for form
 * bodies and a smaller escaper for single texts. Form coding works on the bytes of ToWire, not on
 * characters, and decoding goes back through FromWire; of the envelope functions, only
 * QvdEnvelopeFormEncoded applies it.
 */
#include "xmlclient/envelope.h"

#include "platform/text_codec.h"

#include <QByteArray>

namespace {

QString RootStart(const char* rootName, const THalvexHeader& h)
{
    QString s;
    s.reserve(160 + h.Usr.size() + h.Pwd.size());
    s += QLatin1Char('<');
    s += QLatin1String(rootName);
    const auto attr = [&s](const char* name, const QString& value) {
        s += QLatin1Char(' ');
        s += QLatin1String(name);
        s += QLatin1String("=\"");
        s += value;
        s += QLatin1Char('"');
    };
    attr("ver", h.Ver);
    attr("usr", h.Usr);
    attr("pwd", h.Pwd);
    attr("typ", h.Typ);
    attr("rip", h.Rip);
    attr("sid", h.MacAddress);
    attr("lng", h.Lng);
    attr("enc", h.Enc);
    s += QLatin1Char('>');
    return s;
}

bool StaysInForm(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!': case '$': case '\'': case '(': case ')': case '*': case '-': case '.': case '@': case '_':
        return true;
    default:
        return false;
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

QString SearchRootStart(const THalvexHeader& header) { return RootStart("VembaXmlRequest", header); }
QString QvdRootStart(const THalvexHeader& header) { return RootStart("QvdXmlRequest", header); }

QString SearchEnvelope(const THalvexHeader& header, const QString& content)
{
    return kFormFieldName + kXmlDeclaration + kCRLF + SearchRootStart(header) + content + kSearchRootEnd;
}

QString QvdEnvelope(const THalvexHeader& header, const QString& content)
{
    return kFormFieldName + kXmlDeclaration + kCRLF + QvdRootStart(header) + content + kQvdRootEnd;
}

QString QvdEnvelopeFormEncoded(const THalvexHeader& header, const QString& content)
{
    // The field name stays outside the encoding; the declaration, root and content are encoded as
    // one text.
    return kFormFieldName + FormEncode(kXmlDeclaration + kCRLF + QvdRootStart(header) + content + kQvdRootEnd);
}

QString FormEncode(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = ToWire(text);
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // A byte above 127 can be negative as char and would index hex out of range. '&' (0x26)
        // splits into 2 and 6 and becomes "%26".
        const auto c = static_cast<unsigned char>(ch);
        if (StaysInForm(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    // At this point out holds ASCII only, so Latin-1 loses nothing.
    return QString::fromLatin1(out);
}

bool FormDecode(const QString& text, QString& Result)
{
    const QByteArray in = ToWire(text);
    QByteArray bytes;
    bytes.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // Both hex digits must lie inside the text: "%4" fails, "%41" gives 4 * 16 + 1 = 65,
            // 'A'. A failure leaves Result untouched, because it is assigned only at the end.
            if (i + 2 >= in.size() || HexValue(in.at(i + 1)) < 0 || HexValue(in.at(i + 2)) < 0)
                return false;
            bytes += static_cast<char>(HexValue(in.at(i + 1)) * 16 + HexValue(in.at(i + 2)));
            i += 2;
        } else {
            bytes += c;
        }
    }
    Result = FromWire(bytes);
    return true;
}

void UrlEscape(const QString& Text, QString& Dest)
{
    // Appends to Dest and keeps what it holds. '%' is not among the escaped characters, so "a&b"
    // becomes "a%26b", and a second pass leaves that unchanged.
    Dest.reserve(Dest.size() + Text.size());
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case '&': Dest += QLatin1String("%26"); break;
        case '+': Dest += QLatin1String("%2B"); break;
        case '"': Dest += QLatin1String("%22"); break;
        case '\'': Dest += QLatin1String("%27"); break;
        case '\\': Dest += QLatin1String("%5C"); break;
        default: Dest += c; break;
        }
    }
}

QString UrlEscaped(const QString& Text)
{
    QString out;
    UrlEscape(Text, out);
    return out;
}
