#pragma once
// Text routines around the XML service: entity decoding of the service's texts. The escaping of
// single request values (UrlEscape) lives with the request envelope.
#include "xmlclient/envelope.h"

#include <QString>
#include <QStringView>

// Replaces, one after the other and each time every occurrence: &amp;amp; -> &&, &amp; -> &,
// &quot; &lt; &gt;, the umlaut entities and &szlig;, &#180; -> ', <br> -> CR LF. A text produced by
// one step is seen by the later ones ("&amp;lt;" gives "<").
QString HtmlDecode(const QString& Text);
void HtmlDecode(const QString& Text, QString& Result);

// True when Sub stands in Text (case-sensitive, plain substring); an empty Sub stands in every text.
bool ContainsStr(QStringView Text, QStringView Sub);
// For texts and literals (a view cannot be made from a character literal).
inline bool ContainsStr(const QString& Text, const QString& Sub)
{
    return ContainsStr(QStringView(Text), QStringView(Sub));
}
