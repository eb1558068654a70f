// Feeds arbitrary text to the string and date routines: entity decoding, value escaping, the
// date-entry rules and the service's time stamps and dates.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "xmlclient/date_routines.h"
#include "xmlclient/envelope.h"
#include "xmlclient/string_routines.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FromWire(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    const QString decoded = HtmlDecode(text);
    // A text with neither "&" nor "<br>" has to come back unchanged.
    if (!text.contains(u'&') && !text.contains(QLatin1String("<br>")))
        Check(decoded == text);
    // Decoding may lengthen the text by at most one character for each "<br>": "a<br>b" has 6
    // characters, so a result of up to 7 is accepted.
    Check(decoded.size() <= text.size() + text.count(QLatin1String("<br>")));

    const QString escaped = UrlEscaped(text);
    for (QChar c : {u'&', u'+', u'"', u'\'', u'\\'})
        Check(!escaped.contains(c));
    QString back;
    FormDecode(escaped, back);

    // Fixed dates instead of the clock, so that a failing input fails again on any other day.
    const QDate today(2025, 6, 15);
    const QDate base(2025, 7, 1);
    const DateEntryResult entry = NormaliseDateEntry(text, base, today);
    // Whatever the entry rules accept must also be readable by the date parser, given the same
    // today.
    if (entry.kind == DateEntryResult::Ok)
        Check(ParseShortDate(entry.text, today).isValid());
    const QDate parsed = ParseShortDate(text, today);
    if (parsed.isValid())
        Check(ParseShortDate(FormatShortDate(parsed), today) == parsed);

    const QDateTime stamp = TimeStampToDateTime(text);
    // Any text at all must give a valid time stamp, whereas the ISO reader below may refuse with a
    // PlatformError.
    Check(stamp.isValid());
    try {
        const QDate iso = IsoStrToDate(text);
        (void)iso;
    } catch (const PlatformError&) {
    }
    return 0;
}
