/*
 * Checks the fixed vocabulary tables and their lookup functions row by row against literals
 * written out here. Most tests pick single rows by index, so they pin the order of a table as well
 * as its texts; inserting or moving a row makes them fail even when every text is still right.
 * Loops over whole tables add what samples can't show: distinct codes, known colour names and no
 * empty rows. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "xmlclient/vocabulary.h"

namespace {

TEST(Vocabulary, BookingStatusCodes)
{
    // A sample of rows, each given with its position in the table. The index is not derived from
    // the code: "E" stands at 3 and "PD" at 9.
    const struct {
        size_t index;
        const char* code;
        const char* caption;
        const char* colour;
    } rows[] = {
        {0, "A", "Anmeldung", "clblack"},
        {1, "B", "Buchung", "clred"},
        {3, "E", "Erledigt", "clgreen"},
        {9, "PD", "Buchung mit Direktinkasso", "clblue"},
        {12, "PX", "Direktinkasso erfasst", "clgreen"},
        {21, "SR", "Anfragestorno", "clblack"},
    };
    for (const auto& r : rows) {
        const TBuchungsStatusCode& row = BuchungsStatusCodes[r.index];
        EXPECT_EQ(row.Code, QString::fromUtf8(r.code));
        EXPECT_EQ(row.Caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(row.Colour, QString::fromUtf8(r.colour));
    }
    // A set drops duplicates, so 22 counts distinct codes. In a table of 22 rows, one code entered
    // twice would give 21.
    QSet<QString> codes;
    for (const auto& row : BuchungsStatusCodes)
        codes.insert(row.Code);
    EXPECT_EQ(codes.size(), 22);
}

TEST(Vocabulary, ColourNames)
{
    EXPECT_EQ(ColourFromName(QStringLiteral("clgreen")), QColor(0, 128, 0));
    EXPECT_EQ(ColourFromName(QStringLiteral("clred")), QColor(255, 0, 0));
    EXPECT_EQ(ColourFromName(QStringLiteral("clblue")), QColor(0, 0, 255));
    EXPECT_EQ(ColourFromName(QStringLiteral("clblack")), QColor(0, 0, 0));
    // Black is accepted only for the name clblack. Any other colour name in the table must resolve
    // to something else, so a name that came back as black is reported with the code of its row.
    for (const auto& row : BuchungsStatusCodes)
        EXPECT_TRUE(row.Colour == "clblack" || ColourFromName(row.Colour) != QColor(0, 0, 0)) << row.Code.toStdString();
}

TEST(Vocabulary, CallcenterStatusLists255BetweenFiveAndSix)
{
    QList<int> order;
    // Collects the codes in table order, because position and code part ways after 5: index 6
    // holds code 255 and index 7 holds code 6. Code that takes a status code for an index would
    // pick the wrong row from there on.
    for (const auto& row : CallcenterStatusCodes)
        order << row.Code;
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3, 4, 5, 255, 6, 7, 8}));
    EXPECT_EQ(CallcenterStatusCodes[6].Caption, QStringLiteral("erledigt"));
    EXPECT_EQ(CallcenterStatusCodes[1].Caption, QStringLiteral("offen - bestätigt"));
    EXPECT_EQ(CallcenterStatusCodes[7].Caption, QStringLiteral("CRS nicht verfügbar"));
}

TEST(Vocabulary, BookingsListFields)
{
    EXPECT_EQ(BuchungsSuchfelder[0].Caption, QStringLiteral("Alle Felder"));
    EXPECT_EQ(BuchungsSuchfelder[0].Key, QStringLiteral("sal"));
    EXPECT_EQ(BuchungsSuchfelder[8].Key, QStringLiteral("vnds"));
    EXPECT_EQ(BuchungsSuchfelder[18].Caption, QStringLiteral("Änderungsdatum"));
    EXPECT_EQ(BuchungsSuchfelder[18].Key, QStringLiteral("vnc"));

    EXPECT_EQ(BuchungsSortfelder[0].Caption, QStringLiteral("Keine Sortierung"));
    // The first sort entry means no sorting, so its key is empty on purpose. The first search
    // field differs: "Alle Felder" has the key "sal".
    EXPECT_TRUE(BuchungsSortfelder[0].Key.isEmpty());
    EXPECT_EQ(BuchungsSortfelder[9].Key, QStringLiteral("ttp"));
    EXPECT_EQ(BuchungsSortfelder[15].Caption, QStringLiteral("Callcenter-MA"));
    EXPECT_EQ(BuchungsSortfelder[15].Key, QStringLiteral("anm"));
}

// The arrays have their sizes by type; a row missing from a table would stand there empty.
TEST(Vocabulary, NoRowIsLeftEmpty)
{
    for (const auto& row : BuchungsSuchfelder)
        EXPECT_FALSE(row.Caption.isEmpty() || row.Key.isEmpty());
    // Runs by index because entry 0 is allowed an empty key; from entry 1 on, both caption and key
    // must be filled.
    for (size_t i = 0; i < BuchungsSortfelder.size(); ++i)
        EXPECT_FALSE(BuchungsSortfelder[i].Caption.isEmpty() || (i > 0 && BuchungsSortfelder[i].Key.isEmpty())) << i;
    for (const auto& caption : VerfuegbarkeitsTexte)
        EXPECT_FALSE(caption.isEmpty());
    for (const auto& row : VerpflegungsArten)
        EXPECT_FALSE(row.Caption.isEmpty() || row.Codes.isEmpty());
    for (const auto& row : CallcenterStatusCodes)
        EXPECT_FALSE(row.Caption.isEmpty()) << row.Code;
}

TEST(Vocabulary, AvailabilityCaptions)
{
    // Covers the edges of the lookup too. The numbers 12 and -1 have no caption and give an empty
    // text, while input that is no number ("x" or an empty code) gives the same text as code 0.
    const struct {
        QString code;
        QString caption;
    } rows[] = {
        {"0", "VA offline"}, {"1", "Buchbar"},    {"4", "Rückflug ausgebucht"}, {"9", "Nur über VA"},
        {"11", "Hinweis beachten"}, {"12", ""},   {"-1", ""},                    {"x", "VA offline"},
        {"", "VA offline"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(VerfuegbarkeitsText(r.code), r.caption) << r.code.toStdString();
}

TEST(Vocabulary, BoardTypes)
{
    EXPECT_EQ(VerpflegungsArten[0].Caption, QStringLiteral("alle"));
    // Codes is one comma-separated text, compared whole, so the order of the codes and the absence
    // of blanks count too.
    EXPECT_EQ(VerpflegungsArten[0].Codes, QStringLiteral("OV,UF,HP,VP,AI,LP"));
    EXPECT_EQ(VerpflegungsArten[5].Codes, QStringLiteral("HP,VP,AI,LP"));
    EXPECT_EQ(VerpflegungsArten[9].Caption, QStringLiteral("lt. Prg."));
    EXPECT_EQ(VerpflegungsArten[9].Codes, QStringLiteral("LP"));
}

TEST(Vocabulary, AirportGroups)
{
    // One row for each airport group, in table order. Airports may belong to several groups: TXL
    // and THF are the ends of both OST and BERLIN.
    const struct {
        const char* region;
        int count;
        const char* first;
        const char* last;
    } rows[] = {
        {"NORD", 4, "HAM", "BRE"},     {"OST", 7, "TXL", "THF"},      {"SÜD", 6, "STR", "SZG"},
        {"WEST", 7, "DUS", "MGL"},     {"MITTE", 4, "FRA", "KSF"},    {"BERLIN", 3, "TXL", "THF"},
        {"ÖSTERREICH", 4, "SZG", "INN"}, {"SCHWEIZ", 2, "BSL", "ZRH"}, {"BASEL/MÜHLHAUSEN", 2, "BSL", "MLH"},
    };
    // The bound comes from the table under test while rows is read with the same index, so a group
    // added to the table needs its row here as well.
    for (size_t i = 0; i < FlughafenGruppen.size(); ++i) {
        const auto& group = FlughafenGruppen[i];
        EXPECT_EQ(group.Region, QString::fromUtf8(rows[i].region));
        // ASSERT leaves the test on a wrong count, so first() and last() below are never called on
        // an empty list. Every expected count is at least 2.
        ASSERT_EQ(group.Codes->size(), rows[i].count) << rows[i].region;
        EXPECT_EQ(group.Codes->first(), QString::fromUtf8(rows[i].first));
        EXPECT_EQ(group.Codes->last(), QString::fromUtf8(rows[i].last));
    }
    EXPECT_EQ(FlughafenSued.at(3), QStringLiteral("NUE"));
}

TEST(Vocabulary, FlightHotelMixText)
{
    EXPECT_EQ(FlugHotelMixInfo[0], QStringLiteral("Der neue Flug-Hotel-Mix:"));
    // These lines are the blank separators of the text, so an empty string is right here, unlike
    // in the tables above.
    for (size_t empty : {1u, 3u, 10u})
        EXPECT_TRUE(FlugHotelMixInfo[empty].isEmpty()) << empty;
    for (size_t step = 4; step <= 9; ++step)
        EXPECT_TRUE(FlugHotelMixInfo[step].startsWith(QStringLiteral("  ") + QString::number(step - 3) + ". "));
    EXPECT_EQ(FlugHotelMixInfo[9], QStringLiteral("  6. Übernahme des Gesamtpaketes in die QVD (Buchungsmaske)"));
    EXPECT_TRUE(FlugHotelMixInfo[11].endsWith(QStringLiteral("in den anderen QVD übernommen.")));
}

}  // namespace
