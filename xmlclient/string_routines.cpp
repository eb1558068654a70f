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
    if (!result.contains(QLatin1Char('&')) && !result.contains(QLatin1Char('<')))
        return result;
    for (const auto& [from, to] : steps)
        result.replace(from, to, Qt::CaseSensitive);
    return result;
}

void HtmlDecode(const QString& Text, QString& Result)
{
    Result = HtmlDecode(Text);
}
