/*
 * Checks the rules behind the grid of travel dates without opening a window. Trips are built from
 * short attribute lists, and the functions turn them into row texts, into the row to select again,
 * and into hints and ids. The checks are plain input and output, so the tests share nothing and
 * need no order.
 */
#include <gtest/gtest.h>

#include "search/date_grid_rules.h"

namespace {

// The trip owns the value objects, so a test can pass temporary texts.
std::unique_ptr<TVembaTrip> Trip(std::initializer_list<std::pair<const char*, const char*>> values)
{
    auto trip = std::make_unique<TVembaTrip>();
    for (const auto& [name, value] : values)
        trip->Attributes.AddObject(name, std::make_unique<TStringObject>(value));
    return trip;
}

std::unique_ptr<TVembaList> List(const char* name, std::initializer_list<std::pair<const char*, const char*>> values)
{
    auto list = std::make_unique<TVembaList>(name);
    for (const auto& [key, value] : values)
        list->AddObject(key, std::make_unique<TStringObject>(value));
    return list;
}

TEST(DateGridRules, RowTexts)
{
    struct Case {
        const char* name;
        bool pauschal;
        const char* tdc;
        const char* vnd;
        int verify;   // 0 none, 1 with rtc/price, 2 answer without lists
        const char* rtc;
        TDateRowTexts expected;
    };
    // Package rows show the airport and the bare number of days, while hotel rows leave the
    // airport empty and write "1 Tag" or "7 Tage". A start of 01.07.2025 loses its year, and the
    // short 1.7. stays as it is. In the check result, code 8 gives "Ausgebucht", and 12 lies past
    // the table and gives an empty text.
    const Case cases[] = {
        {"pauschal", true, "7", "01.07.2025", 0, "",
         {"", "01.07. - 08.07.", "MUC", "München", "7", "599", "", ""}},
        {"hotel one day", false, "1", "01.07.2025", 0, "", {"", "01.07. - 08.07.", "", "", "1 Tag", "599", "", ""}},
        {"hotel a week", false, "7", "01.07.2025", 0, "", {"", "01.07. - 08.07.", "", "", "7 Tage", "599", "", ""}},
        {"short date", true, "7", "1.7.", 0, "", {"", "1.7. - 08.07.", "MUC", "München", "7", "599", "", ""}},
        {"checked", true, "7", "01.07.2025", 1, "8",
         {"", "01.07. - 08.07.", "MUC", "München", "7", "599", "Ausgebucht", "1198 EUR"}},
        {"checked empty rtc", false, "7", "01.07.2025", 1, "",
         {"", "01.07. - 08.07.", "", "", "7 Tage", "599", "", "1198 EUR"}},
        {"rtc beyond the table", true, "7", "01.07.2025", 1, "12",
         {"", "01.07. - 08.07.", "MUC", "München", "7", "599", "", "1198 EUR"}},
        {"failed check", true, "7", "01.07.2025", 2, "",
         {"", "01.07. - 08.07.", "MUC", "München", "7", "599", "", " "}},
    };
    for (const Case& c : cases) {
        auto trip = Trip({{"vnd", c.vnd}, {"bsd", "08.07.2025"}, {"ahc", "MUC"}, {"ahn", "München"},
                          {"tdc", c.tdc}, {"ppc", "599"}});
        if (c.verify) {
            // Kind 2 stops here, with an answer whose two lists are null. The price column then
            // holds a single space, unlike the empty text of a trip that was never checked.
            trip->Verify = std::make_unique<TVembaVerifyResponse>();
            if (c.verify == 1) {
                trip->Verify->Verify = List("verify", {{"rtc", c.rtc}});
                trip->Verify->Price = List("price", {{"ttp", "1198"}, {"cur", "EUR"}});
            }
        }
        EXPECT_EQ(DateRowTexts(*trip, c.pauschal), c.expected) << c.name;
    }
}

TEST(DateGridRules, RestoredRowLastMatchWins)
{
    TObjectList trips;
    // Rows 0, 3 and 4 fit the date searched for below, the last one because the airport is
    // compared without regard to case. Rows 1 and 2 differ in airport and duration.
    const char* rows[][3] = {{"MUC", "01.07.2025", "7"}, {"FRA", "01.07.2025", "7"}, {"MUC", "01.07.2025", "14"},
                             {"MUC", "01.07.2025", "7"}, {"muc", "01.07.2025", "7"}};
    for (const auto& r : rows)
        trips.Add(Trip({{"ahc", r[0]}, {"vnd", r[1]}, {"tdc", r[2]}}));
    const TAuswahlTermin termin{"MUC", "01.07.2025", "7"};
    EXPECT_EQ(RestoreRow(trips, termin, true), 4);
    // With false the result is -1 although fitting rows exist.
    EXPECT_EQ(RestoreRow(trips, termin, false), -1);
    EXPECT_EQ(RestoreRow(trips, {"MUC", "02.07.2025", "7"}, true), -1);

    // A restored row is taken as it is. With -1 the choice falls on row 1, or on row 0 if the
    // second argument allows no row 1.
    EXPECT_EQ(SelectedDateRow(4, 6), 4);
    EXPECT_EQ(SelectedDateRow(-1, 6), 1);
    EXPECT_EQ(SelectedDateRow(-1, 2), 1);
    EXPECT_EQ(SelectedDateRow(-1, 1), 0);
}

TEST(DateGridRules, OfferKindHintsAndRatingIds)
{
    const std::pair<const char*, const char*> hints[] = {
        {"lastmin", "LastMinute"}, {"catalog", "Katalog"},       {"netfares", "Netto"},
        {"roulette", "Glückshotel"}, {"bestmin", "BestMinute"}, {"earlybird", "Frühbucher"}};
    for (const auto& [sub, hint] : hints)
        EXPECT_EQ(OfferKindHint(sub), std::optional<QString>(QString::fromUtf8(hint))) << sub;
    // Here case does matter: "LASTMIN" gets no hint, just as an unknown or empty kind.
    for (const char* other : {"all", "", "LASTMIN"})
        EXPECT_FALSE(OfferKindHint(other).has_value()) << other;

    // Text that is not a number and negative numbers both become 0, so no caller sees a negative
    // id.
    const std::pair<const char*, int> gids[] = {{"777", 777}, {"0", 0}, {"", 0}, {"abc", 0}, {"-5", 0}};
    for (const auto& [gid, id] : gids)
        EXPECT_EQ(RatingGid(gid), id) << gid;
}

}  // namespace
