#pragma once
// The frame every request to the XML service shares: the root element's header attributes, the form
// field name, the declaration and the two roots. Bodies are built by plain concatenation.
#include <QString>

// The eight attributes of every request root element, in the order they are written.
struct THalvexHeader {
    QString Ver;         // ver: protocol version, "1.0"
    QString Usr;         // usr: user name of the logged-in user
    QString Pwd;         // pwd: password of the logged-in user
    QString Typ;         // typ: request type, set by each caller ("search", "user", "price", ...)
    QString Rip;         // rip: local IP address as dotted text
    QString MacAddress;  // sid: first adapter address "AA-BB-CC-DD-EE-FF", empty when none
    QString Lng;         // lng: "de"
    QString Enc;         // enc: "gzip" when compressed answers are asked for, else "text"
};

inline const QString kCRLF = QStringLiteral("\r\n");
// The same form field name precedes both root elements.
inline const QString kFormFieldName = QStringLiteral("VembaXmlRequest=");
inline const QString kXmlDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>");
inline const QString kSearchRootEnd = QStringLiteral("</VembaXmlRequest>");
inline const QString kQvdRootEnd = QStringLiteral("</QvdXmlRequest>");

// The root start tags, header values written unescaped.
QString SearchRootStart(const THalvexHeader& header);  // <VembaXmlRequest ver=".." ... enc="..">
QString QvdRootStart(const THalvexHeader& header);     // <QvdXmlRequest ver=".." ... enc="..">

// field name + declaration + CRLF + root start + content + root end. Content carries every line
// break the builder needs after the root start tag.
QString SearchEnvelope(const THalvexHeader& header, const QString& content);
QString QvdEnvelope(const THalvexHeader& header, const QString& content);

// The booking-mask admin request: field name + form-encode(declaration + CRLF + root start + content
// + root end). The field name itself is not encoded.
QString QvdEnvelopeFormEncoded(const THalvexHeader& header, const QString& content);

// The HTTP form encoder: A-Z a-z 0-9 and ! $ ' ( ) * - . @ _ stay, a blank becomes '+', every other
// byte of the Windows-1252 text becomes %XX (upper-case hex). The result is plain ASCII.
QString FormEncode(const QString& text);
// Its inverse, for showing an encoded request readably: '+' becomes a blank, '%' with two hex digits
// that byte (read as Windows-1252). False, and Result untouched, on a '%' without two hex digits.
bool FormDecode(const QString& text, QString& Result);

// Appends Text to Dest, writing & + " ' \ as %26 %2B %22 %27 %5C and every other character as is.
void UrlEscape(const QString& Text, QString& Dest);
// The same, returning the escaped text.
QString UrlEscaped(const QString& Text);
