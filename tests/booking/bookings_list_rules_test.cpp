// The bookings list request from the frame's choices, the date reader and the rows.
#include <gtest/gtest.h>

#include "booking/bookings_list_rules.h"
#include "xmlclient/vocabulary.h"

namespace {

// Looks up the position by caption, so the tests do not depend on the order of the table. A
// caption that is not found gives -1.
int Feld(const char* caption) {
    for (size_t i = 0; i < BuchungsSuchfelder.size(); ++i)
        if (BuchungsSuchfelder[i].Caption == QString::fromUtf8(caption))
            return static_cast<int>(i);
    return -1;
}
int Sort(const char* caption) {
    for (size_t i = 0; i < BuchungsSortfelder.size(); ++i)
        if (BuchungsSortfelder[i].Caption == QString::fromUtf8(caption))
            return static_cast<int>(i);
    return -1;
}

// Passed in as the current day, so that dates without a year are completed the same way whenever
// the test runs.
const QDate kToday(2026, 5, 10);

TEST(BookingsQuery, FragmentsOfThePartsChoices) {
    TBookingsQueryInput in;
    in.Start = 51;
    in.PerPage = 50;
    // The null pointer means that there is no status list from the server; the built-in tables
    // have to be enough.
    TBookingsQuery q = BuildBookingsQuery(in, nullptr, kToday);
    EXPECT_EQ(q.Backoffice, "<backoffice typ=\"list\" bkc=\"\" subtyp=\"\" che=\"0\">");
    EXPECT_EQ(q.Selection, "<selection bkc=\"\" typ=\"\" sub=\"\" bst=\"\" toc=\"\" prc=\"\" psn=\"\" ahc=\"\" zhc=\"\" "
                           "sts=\"\" rem=\"\" sal=\"\" vnd=\"\" bsd=\"\" qst=\"\" qdr=\"\"/>");
    EXPECT_EQ(q.Timestamp, "<timestamp vni=\"\" bsi=\"\" vnc=\"\" bsc=\"\" />");
    EXPECT_EQ(q.Customer, "<customer anr=\"\" sur=\"\" pre=\"\" str=\"\" zip=\"\" cty=\"\" tel=\"\" add=\"\" tlf=\"\" "
                          "rmk=\"\" />");
    EXPECT_EQ(q.Navigation, "<navigation tsc=\"51\" tmc=\"50\" />");
    EXPECT_FALSE(q.DateError);

    // The chosen field decides which fragment takes the filter. "24.12" gets the year 2026 from
    // kToday, and a timestamp field turns it into the whole day, from 000000 to 235959. Von and
    // Bis keep the dotted form but are filled up, so "3.4.27" becomes "03.04.2027". The characters
    // & and + are sent as %26 and %2B.
    const struct {
        const char* feld;
        const char* filter;
        const char* fragmentHas;
    } cases[] = {
        {"Nachname Kunde", "Müller & Söhne", "sur=\"Müller %26 Söhne\""},
        {"Telefonnummer", "+49 40", "tel=\"%2B49 40\""},
        {"Veranstalter-Code", "SUN", "toc=\"SUN\""},
        {"Alle Felder", "Meer", "sal=\"Meer\""},
        {"Buchungsdatum", "24.12", "vni=\"20261224000000\" bsi=\"20261224235959\" vnc=\"\""},
        {"Änderungsdatum", "1.2.25", "vnc=\"20250201000000\" bsc=\"20250201235959\""},
        {"Von", "24.12.2007", "vnd=\"24.12.2007\""},
        {"Bis", "3.4.27", "bsd=\"03.04.2027\""},
    };
    for (const auto& c : cases) {
        in.Feld = Feld(c.feld);
        in.Filter = QString::fromUtf8(c.filter);
        q = BuildBookingsQuery(in, nullptr, kToday);
        // The three fragments are joined because the value can land in any of them, depending on
        // the field.
        EXPECT_TRUE((q.Selection + q.Timestamp + q.Customer).contains(QString::fromUtf8(c.fragmentHas)))
            << c.feld << ": " << (q.Selection + q.Timestamp + q.Customer).toStdString();
        EXPECT_FALSE(q.DateError) << c.feld;
        EXPECT_TRUE(q.Backoffice.contains("typ=\"list\"")) << c.feld;
    }

    in.Feld = Feld("Halvex-Buchungsnummer");
    in.Filter = QStringLiteral("20417");
    q = BuildBookingsQuery(in, nullptr, kToday);
    EXPECT_EQ(q.Backoffice, "<backoffice typ=\"detail\" bkc=\"20417\" subtyp=\"\" che=\"0\">");
    EXPECT_TRUE(q.Selection.startsWith("<selection bkc=\"\" "));

    in.Feld = Feld("Von");
    // 2026 has no 31 February. The error is reported through DateError, and the query is still
    // built, with both dates empty, so that the caller can list without the restriction.
    in.Filter = QStringLiteral("31.02.2026");
    q = BuildBookingsQuery(in, nullptr, kToday);
    EXPECT_TRUE(q.DateError);
    EXPECT_TRUE(q.Selection.contains("vnd=\"\" bsd=\"\""));
}

TEST(BookingsQuery, StatusAndSort) {
    TBookingsQueryInput in;
    in.StatusCaption = BuchungsStatusCodes[0].Caption;
    // This entry is a real position in the table but leaves both the sort field and the direction
    // empty.
    in.Sort = Sort("Keine Sortierung");
    TBookingsQuery q = BuildBookingsQuery(in, nullptr, kToday);
    EXPECT_TRUE(q.Selection.contains("sts=\"" + BuchungsStatusCodes[0].Code + "\""));
    EXPECT_TRUE(q.Selection.contains("qst=\"\" qdr=\"\""));
    in.Sort = Sort("Nachname Kunde");
    EXPECT_TRUE(BuildBookingsQuery(in, nullptr, kToday).Selection.contains("qst=\"sur\" qdr=\"up\""));
    // The input is reused, so the sort field stays the same and the direction alone changes from
    // "up" to "down".
    in.Absteigend = true;
    EXPECT_TRUE(BuildBookingsQuery(in, nullptr, kToday).Selection.contains("qst=\"sur\" qdr=\"down\""));

    // The list maps a code to its caption. "Sonderfall" is resolved through it to "X9", which
    // shows that captions known to the server work as well as the built-in ones.
    TVembaList server;
    server.AddObject(QStringLiteral("X9"), std::make_unique<TStringObject>(QStringLiteral("Sonderfall")));
    in.StatusCaption = QStringLiteral("Sonderfall");
    EXPECT_TRUE(BuildBookingsQuery(in, &server, kToday).Selection.contains("sts=\"X9\""));
}

// A missing year is taken from the day passed in, and a two-digit year is placed in the 2000s, so
// "99" means 2099 and not 1999. Three-digit years, other separators and days or months that do not
// exist are refused.
TEST(BookingsQuery, DatesThatAreReadAndThatAreNot) {
    EXPECT_EQ(ReadFilterDate("24.12.2007", kToday), QDate(2007, 12, 24));
    EXPECT_EQ(ReadFilterDate("24.12.07", kToday), QDate(2007, 12, 24));
    EXPECT_EQ(ReadFilterDate("24.12", kToday), QDate(2026, 12, 24));
    EXPECT_EQ(ReadFilterDate("1.2.99", kToday), QDate(2099, 2, 1));
    for (const char* bad : {"31.02.2026", "24-12-2007", "morgen", "24.13", "24.12.207"})
        EXPECT_FALSE(ReadFilterDate(QLatin1String(bad), kToday)) << bad;
}

TEST(BookingsRows, CellsOfABooking) {
    TQVDBackofficeResponseList list;
    ParseBackofficeResponse(
        QStringLiteral("<backoffice rcc=\"1\" >\r\n"
                       "<transaction bkc=\"20417\" sts=\"B\" rem=\"R\" psn=\"2\" toc=\"SUN\" ttp=\"1.298,00\" prc=\"P\" "
                       "bst=\"B1\" ind=\"20240312101500\" chd=\"2024061\" >\r\n"
                       "<marketing typ=\"PAUSCHAL\" vnd=\"01.06.2026\" zhc=\"PMI\" />\r\n"
                       "<customer sur=\"Müller\" />\r\n<attachment anm=\"MAYER\" ast=\"255\" arm=\"a\" >\r\n"
                       "</attachment>\r\n</transaction>\r\n</backoffice>\r\n"),
        &list);
    // Has to stop the test here, as the next line reads the first entry.
    ASSERT_EQ(list.Count(), 1);
    const auto cells = BookingRow(*list.GetItem(0), nullptr);
    // Codes become captions: sts "B" is "Buchung" and ast "255" is "erledigt". The time
    // 20240312101500 is shown without its seconds as "12.03.2024 10:15", while chd has just seven
    // digits, cannot be read as a time and leaves its cell empty.
    const std::array<QString, kBookingsCols> expected = {
        "MAYER", "20417", "Buchung", "Pauschal", "R", "Müller", "2", "SUN", "01.06.2026", "PMI", "1.298,00", "P", "B1",
        "12.03.2024 10:15", "", "erledigt"};
    for (int c = 0; c < kBookingsCols; ++c)
        EXPECT_EQ(cells[static_cast<size_t>(c)], expected[static_cast<size_t>(c)]) << "column " << c;
    // A status text that is not known falls back to black.
    EXPECT_EQ(BookingRowColour(QStringLiteral("kein Status")), QColor(Qt::black));

    // The header passed in is empty, so the type "admin" must be set by the function itself. The
    // last argument, false, appears as prd "no".
    const THalvexFillQVDParams p = OpenBookingParams(THalvexHeader{}, "20417", "T1", false);
    EXPECT_EQ(p.Header.Typ, "admin");
    EXPECT_EQ(p.Typ, "display");
    EXPECT_EQ(p.Bkc, "20417");
    EXPECT_EQ(p.Tml, "T1");
    EXPECT_EQ(p.Prd, "no");
    EXPECT_EQ(p.Rem, "QVDD");
    // No offer code is set, as the booking is identified by Bkc alone.
    EXPECT_TRUE(p.Hsc.isEmpty());
}

}  // namespace
