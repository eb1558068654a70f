#include "xmlclient/date_routines.h"

#include "platform/errors.h"

#include <gtest/gtest.h>


namespace {

TEST(DateRules, NormaliseTable)
{
    const QDate today(2024, 6, 15);
    const QDate base(2024, 3, 1);
    using K = DateEntryResult;
    struct Case { const char* text; K::Kind kind; const char* out; };
    const Case cases[] = {
        // a valid date is only reformatted (a missing year is today's, short years through the window)
        {"1.3.2025", K::Ok, "01.03.2025"},
        {" 5 . 6 . 24 ", K::Ok, "05.06.2024"},
        {"1.3", K::Ok, "01.03.2024"},
        {"1.3.80", K::Ok, "01.03.1980"},
        {"1.3.73", K::Ok, "01.03.2073"},
        {"1.1.2020", K::Ok, "01.01.2020"},   // a typed past date stays
        // up to three characters: a day offset from the base date, or the base date itself
        {"7", K::Ok, "08.03.2024"},
        {"-1", K::Ok, "29.02.2024"},
        {"365", K::Ok, "01.03.2025"},
        {"x", K::Ok, "01.03.2024"},
        {"", K::Ok, "01.03.2024"},
        {"1.3.", K::NotDigits, "1.3."},
        {"abcd", K::NotDigits, "abcd"},
        {"32.1.2024", K::NotDigits, "32.1.2024"},
        // digits: ddmm[yyyy], defaults from the base date, moved a year on when before today
        {"0102", K::Ok, "01.02.2025"},
        {"0107", K::Ok, "01.07.2024"},
        {"1506", K::Ok, "15.06.2024"},
        {"010825", K::Ok, "01.08.2025"},
        {"01085", K::Ok, "01.08.2006"},
        {"01082026", K::Ok, "01.08.2026"},
        {"01082025999", K::Ok, "01.08.2025"},
        {"31022025", K::NoDate, "31022025"},
        {"3104", K::NoDate, "3104"},
        {"29022024", K::NoDate, "29022024"},  // before today, and 29 February 2025 does not exist
        {"0113", K::NoDate, "0113"},
    };
    for (const Case& c : cases) {
        const DateEntryResult r = NormaliseDateEntry(QString::fromUtf8(c.text), base, today);
        EXPECT_EQ(r.kind, c.kind) << c.text;
        EXPECT_EQ(r.text, QString::fromUtf8(c.out)) << c.text;
    }
}

TEST(DateRules, DefaultsComeFromTheBaseDate)
{
    const QDate today(2024, 6, 15);
    EXPECT_EQ(NormaliseDateEntry("2012", QDate(2030, 5, 9), today).text, "20.12.2030");
    EXPECT_EQ(NormaliseDateEntry("20", QDate(2030, 5, 9), today).text, "29.05.2030");
}

TEST(TimeStampToDateTime, ReadsFourteenDigitsOrGivesZero)
{
    EXPECT_EQ(TimeStampToDateTime("20240315123045"), QDateTime(QDate(2024, 3, 15), QTime(12, 30, 45)));
    EXPECT_EQ(ZeroDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    for (const char* bad : {"", "2024031512", "2024031512304x", "20241315000000", "20240230000000",
                            "20240315250000", "2024-03-15 12:"}) {
        EXPECT_EQ(TimeStampToDateTime(bad), ZeroDateTime()) << bad;
    }
}

TEST(IsoStrToDate, ReadsYearMonthDayOrRaises)
{
    EXPECT_EQ(IsoStrToDate("2024-03-05"), QDate(2024, 3, 5));
    EXPECT_EQ(IsoStrToDate("1999-12-31T08:00"), QDate(1999, 12, 31));
    for (const char* bad : {"", "2024-3-05", "24-03-05", "2023-02-29", "2024-13-01", "abcd-ef-gh"}) {
        EXPECT_THROW(IsoStrToDate(bad), EConvertError) << bad;
    }
}

}  // namespace
