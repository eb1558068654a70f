/*
 * Decodes the entities in the service's texts and tests texts for a plain substring. HtmlDecode
 * runs a fixed table of replacements over a copy of its input, one full pass per pair. ContainsStr
 * lets the library find the first character of Sub and compares the rest in place. Neither changes
 * shared state, so calls need no order.
 */
#include "xmlclient/string_routines.h"

#include <array>
#include <utility>

QString HtmlDecode(const QString& Text)
{
    // The order matters: each step sees what the earlier ones produced.
    static const std::array<std::pair<QString, QString>, 14> steps = {{
        {QStringLiteral("&amp;amp;"), QStringLiteral("&&")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&auml;"), QStringLiteral("ä")},
        {QStringLiteral("&Auml;"), QStringLiteral("Ä")},
        {QStringLiteral("&ouml;"), QStringLiteral("ö")},
        {QStringLiteral("&Ouml;"), QStringLiteral("Ö")},
        {QStringLiteral("&uuml;"), QStringLiteral("ü")},
        {QStringLiteral("&Uuml;"), QStringLiteral("Ü")},
        {QStringLiteral("&szlig;"), QStringLiteral("ß")},
        {QStringLiteral("&#180;"), QStringLiteral("'")},
        {QStringLiteral("<br>"), QStringLiteral("\r\n")},
    }};
    QString result = Text;
    // Each pattern in the table begins with one of these two characters, so a text without them
    // skips the passes.
    if (!result.contains(QLatin1Char('&')) && !result.contains(QLatin1Char('<')))
        return result;
    // The doubled form has to run before the plain one: a pass does not rescan its own output, so
    // "&amp;amp;" would otherwise end as "&amp;".
    for (const auto& [from, to] : steps)
        result.replace(from, to, Qt::CaseSensitive);
    return result;
}

void HtmlDecode(const QString& Text, QString& Result)
{
    Result = HtmlDecode(Text);
}

bool ContainsStr(QStringView Text, QStringView Sub)
{
    const QStringView text = Text;
    const QStringView sub = Sub;
    if (sub.isEmpty())
        return true;
    const qsizetype n = sub.size();
    const qsizetype last = text.size() - n;   // the last place where sub can start
    if (last < 0)
        return false;
    // Bounding the starts keeps t[p + k] inside Text: with five characters and a Sub of two, last
    // is 3 and p + k reaches at most 4.
    const QStringView starts = text.first(last + 1);
    const QChar* t = text.data();
    const QChar* u = sub.data();
    const char16_t head = u[0].unicode();
    for (qsizetype p = starts.indexOf(QChar(head)); p >= 0; p = starts.indexOf(QChar(head), p + 1)) {
        // Tags are short: compared in place rather than through a library call per candidate.
        qsizetype k = 1;
        while (k < n && t[p + k] == u[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}
