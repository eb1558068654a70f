/*
 * Turns typed dates and the service's time stamps into Qt dates, mostly by cutting fixed character
 * positions and testing the digits. The entry normaliser tries the dotted form first, then a day
 * offset, then plain digits. Failures show differently by reader: an invalid date or a result kind
 * for typed text, the zero date-time for stamps, an exception for ISO dates.
 */
#include "xmlclient/date_routines.h"

#include "platform/errors.h"

#include <QRegularExpression>

namespace {

bool AllDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// An integer as the conversion routines read it: optional blanks before, an optional sign, digits.
bool ToInteger(const QString& s, int& value)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d+$"));
    if (!re.match(s).hasMatch())
        return false;
    bool ok = false;
    value = s.trimmed().toInt(&ok);
    return ok;
}

// Reads the given digits of the text (1-based start, count characters); false when it is no number.
bool Part(const QString& text, int start, int count, int& value)
{
    // mid() shortens at the end of the text, so a lone "5" passes as a two-digit part; past the
    // end it is empty, and value keeps what the caller put in.
    const QString part = text.mid(start - 1, count);
    if (!AllDigits(part))
        return false;
    value = part.toInt();
    return true;
}

} // namespace

QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDate ParseShortDate(const QString& text, const QDate& today)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,4})\\s*\\.\\s*(\\d{1,4})\\s*(?:\\.\\s*(\\d{1,4}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = today.year();
    if (m.hasCaptured(3)) {
        const QString y = m.captured(3);
        year = y.toInt();
        if (y.size() <= 2) {
            // With today in 2024 the base is 1974: 74 stays 1974, while 73 gives 1973 and moves to
            // 2073. Three or four typed digits are taken literally.
            const int centuryBase = today.year() - 50;
            year += centuryBase / 100 * 100;
            if (year < centuryBase)
                year += 100;
        }
    }
    if (year < 1)
        return {};
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QString FormatShortDate(const QDate& date)
{
    return date.toString(kShortDateFormat);
}

DateEntryResult NormaliseDateEntry(const QString& text, const QDate& baseDate, const QDate& today)
{
    if (const QDate d = ParseShortDate(text, today); d.isValid())
        return {DateEntryResult::Ok, FormatShortDate(d)};

    // Dotted dates are already dealt with, so "1.5" is a date, while "+7" is seven days after
    // baseDate.
    if (text.size() <= 3) {
        int n = 0;
        if (ToInteger(text, n))
            return {DateEntryResult::Ok, FormatShortDate(baseDate.addDays(n))};
        return {DateEntryResult::Ok, FormatShortDate(baseDate)};
    }
    if (!AllDigits(text))
        return {DateEntryResult::NotDigits, text};

    int day = baseDate.day();
    int month = baseDate.month();
    int year = baseDate.year();
    Part(text, 1, 2, day);
    if (text.size() >= 3)
        Part(text, 3, 2, month);
    // "010524" gives 24 and so 2024; a year taken from baseDate skips this step.
    if (text.size() >= 5) {
        Part(text, 5, 4, year);
        if (year < 2000)
            year += 2000;
    }
    QDate date(year, month, day);
    // One year is added, once: "0105" with a 2024 base on 10.06.2024 gives 01.05.2025. A 29
    // February moved this way is no longer valid and ends as NoDate.
    if (date.isValid() && date < today)
        date = QDate(year + 1, month, day);
    if (!date.isValid())
        return {DateEntryResult::NoDate, text};
    return {DateEntryResult::Ok, FormatShortDate(date)};
}

QDateTime TimeStampToDateTime(const QString& Text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Part(Text, 1, 4, year) || !Part(Text, 5, 2, month) || !Part(Text, 7, 2, day) || !Part(Text, 9, 2, hour)
        || !Part(Text, 11, 2, minute) || !Part(Text, 13, 2, second))
        return ZeroDateTime();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return ZeroDateTime();
    return QDateTime(date, time);
}

QDate IsoStrToDate(const QString& Text)
{
    const auto number = [&Text](int start, int count) {
        int value = 0;
        if (!ToInteger(Text.mid(start - 1, count), value))
            throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(Text.mid(start - 1, count)));
        return value;
    };
    // The separators at 5 and 8 are not compared and text after character 10 is ignored, so a date
    // followed by a time is also read.
    const int year = number(1, 4);
    const int month = number(6, 2);
    const int day = number(9, 2);
    const QDate date(year, month, day);
    // QDate accepts negative years and a sign passes ToInteger, hence the extra test.
    if (!date.isValid() || year < 1)
        throw EConvertError(QStringLiteral("Ungültiges Argument für Datumskodierung"));
    return date;
}
