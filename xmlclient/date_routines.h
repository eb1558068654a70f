#pragma once
// Date routines: the normaliser of typed date entries and the readers of the service's time stamps
// and dates. Dates are written in the program's short date format "dd.MM.yyyy".
#include <QDate>
#include <QDateTime>
#include <QString>

inline const QString kShortDateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString kDateDigitsOnlyText =
    QStringLiteral("Überprüfen Sie Ihre Datumseingabe, sie darf nur Ziffern enthalten!");
inline const QString kDateInvalidText = QStringLiteral("Aus '%1' läßt sich kein gültiges Datum erzeugen!");

// The date-time value 0 of the service's conventions: 30.12.1899 00:00.
QDateTime ZeroDateTime();

// The short-date conversion: d.m[.y] with blanks allowed around the parts; a missing year is
// today's, a year of one or two digits goes through a 50-year window before today's year.
// An invalid QDate when the text names no date.
QDate ParseShortDate(const QString& text, const QDate& today);
QString FormatShortDate(const QDate& date);

struct DateEntryResult {
    enum Kind {
        Ok,          // text holds the normalised date
        NotDigits,   // four or more characters that are not all digits
        NoDate,      // digits that build no valid date
    };
    Kind kind = Ok;
    QString text;
};

// The rules of CheckDateEdit (shell/check_date_edit.h) as a function of the typed text, the base
// date and today: a valid date is reformatted; up to 3 characters give BaseDate + n days (or
// BaseDate itself when they are no integer); otherwise digits ddmm[yyyy] with the parts of BaseDate as defaults, a year
// below 2000 gets 2000 added, and a date before today moves one year on.
DateEntryResult NormaliseDateEntry(const QString& text, const QDate& baseDate, const QDate& today);

// Fourteen digits yyyyMMddhhmmss; any failure gives ZeroDateTime().
QDateTime TimeStampToDateTime(const QString& Text);

// yyyy-MM-dd (year from characters 1-4, month 6-7, day 9-10); malformed text raises EConvertError.
QDate IsoStrToDate(const QString& Text);
