// The selection handler and the mouse over a hotel grid, with grids of their own and a trip
// request that the test answers.
#include <gtest/gtest.h>

#include <QTest>

#include "search/hotel_rating_window.h"
#include "search/hotel_selection.h"
#include "search/result_grids.h"
#include "xmlclient/hotel_ratings.h"

namespace {

std::shared_ptr<TStringList> Hotels(std::initializer_list<std::pair<const char*, const char*>> subAndGid)
{
    auto list = std::make_shared<TStringList>();
    int n = 1;
    for (const auto& [sub, gid] : subAndGid) {
        auto hotel = std::make_unique<TVembaList>("<hotel");
        for (const auto& [k, v] : {std::pair{"htc", QString("H%1").arg(n)}, std::pair{"svc", QString("S%1").arg(n)},
                                   std::pair{"sub", QString(sub)}, std::pair{"gid", QString(gid)}})
            hotel->AddObject(k, std::make_unique<TStringObject>(v));
        list->AddObject(QString::number(n++), std::move(hotel));
    }
    return list;
}

class HotelGridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SelectionBusy = false;
        LastBewertungRow = -1000;
        // The ratings of the answer are known before its page is shown, as after a search.
        ResetHotelbewertungen();
        ParseEvaluations(QStringLiteral("<evaluation gid=\"777\">\r\n<rating ovr=\"85\" cnt=\"3\" />\r\n</evaluation>\r\n"
                                        "<evaluation gid=\"888\">\r\n<rating ovr=\"45\" cnt=\"2\" />\r\n</evaluation>"),
                         1, kBewertungPauschal);
        hotels = Hotels({{"lastmin", "777"}, {"roulette", "0"}, {"strange", "888"}});
        TNavigation nav;
        nav.Tmc = 3;
        nav.Rcc = 3;
        grid.Show(BuildHotelPage(hotels, nav, {}));
        grid.resize(900, 300);
        dates.SetColCount(8);
        grid.show();
    }
    void TearDown() override
    {
        ReleaseHotelbewertung();
        ResetHotelbewertungen();
    }
    QPoint Cell(int col, int row) const
    {
        return {grid.columnViewportPosition(col) + 3, grid.rowViewportPosition(row - 1) + 3};
    }
    THotelSelectionPage Page()
    {
        THotelSelectionPage page;
        page.Hotels = &grid;
        page.Dates = &dates;
        page.Search = &search;
        page.Pauschal = true;
        page.RestoresDate = true;
        page.FetchTrips = [this](TVembaList* hotel) {
            ++fetches;
            hotel->SubItems = std::make_unique<TObjectList>();
            for (int i = 0; i < tripsPerHotel; ++i) {
                auto trip = std::make_unique<TVembaTrip>();
                trip->Attributes.AddObject("ahc", std::make_unique<TStringObject>("MUC"));
                trip->Attributes.AddObject("vnd", std::make_unique<TStringObject>(QString("0%1.07.2025").arg(i + 1)));
                trip->Attributes.AddObject("tdc", std::make_unique<TStringObject>("7"));
                hotel->SubItems->Add(std::move(trip));
            }
        };
        return page;
    }

    std::shared_ptr<TStringList> hotels;
    THotelGrid grid{"grdMain"};
    THalvexGrid dates;
    TVembaSearch search;
    int fetches = 0;
    int tripsPerHotel = 3;
};

TEST_F(HotelGridFixture, HintsByOfferKind)
{
    HotelGridMouseMove(&grid, Cell(0, 1));
    EXPECT_EQ(grid.property("HalvexHint").toString(), "LastMinute");
    HotelGridMouseMove(&grid, Cell(0, 2));
    EXPECT_EQ(grid.property("HalvexHint").toString(), QString::fromUtf8("Glückshotel"));
    // A kind outside the table keeps the hint before.
    HotelGridMouseMove(&grid, Cell(0, 3));
    EXPECT_EQ(grid.property("HalvexHint").toString(), QString::fromUtf8("Glückshotel"));
    EXPECT_TRUE(grid.property("HalvexHintOn").toBool());
    HotelGridMouseMove(&grid, Cell(1, 3));
    EXPECT_EQ(grid.property("HalvexHint").toString(), QString());
    EXPECT_FALSE(grid.property("HalvexHintOn").toBool());
}

TEST_F(HotelGridFixture, RatingPopupFollowsTheRatingColumn)
{
    HotelGridMouseMove(&grid, Cell(9, 1));
    QPointer<TFHotelbewertung> first = FHotelbewertung;
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    // Along the same row the pop-up stays.
    HotelGridMouseMove(&grid, Cell(9, 1) + QPoint(4, 2));
    EXPECT_EQ(FHotelbewertung, first);
    // A hotel with gid 0 has no rating of its own.
    HotelGridMouseMove(&grid, Cell(9, 2));
    EXPECT_TRUE(FHotelbewertung.isNull());
    HotelGridMouseMove(&grid, Cell(9, 3));
    ASSERT_FALSE(FHotelbewertung.isNull());
    EXPECT_NE(FHotelbewertung, first);
    EXPECT_EQ(LastBewertungRow, 3);
    HotelGridMouseMove(&grid, Cell(4, 3));
    EXPECT_TRUE(FHotelbewertung.isNull());
    EXPECT_EQ(LastBewertungRow, -1000);
}

TEST_F(HotelGridFixture, TripsFetchedOnceAndDateRowRestored)
{
    const THotelSelectionPage page = Page();
    search.Auswahl.Termin = {"MUC", "02.07.2025", "7"};
    grid.SetRow(1);
    SelectHotel(page);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(search.Auswahl.Hotel.Htc, "H1");
    EXPECT_EQ(search.Auswahl.Hotel.Svc, "S1");
    EXPECT_EQ(dates.RowCount(), 4);
    EXPECT_EQ(dates.Row(), 2);
    EXPECT_EQ(dates.Cells(2, 3), "MUC");

    THotelSelectionPage hotelOnly = page;
    hotelOnly.RestoresDate = false;
    SelectHotel(hotelOnly);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(dates.Row(), 1);
    EXPECT_FALSE(SelectionBusy);

    // A hotel without trips: one empty row, row 1 selected.
    tripsPerHotel = 0;
    grid.SetRow(2);
    SelectHotel(page);
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(dates.RowCount(), 2);
    EXPECT_EQ(dates.Row(), 1);
    EXPECT_EQ(dates.Object<TVembaTrip>(0, 1), nullptr);
}

TEST_F(HotelGridFixture, FailedRequestClearsTheFlagAndTriesAgain)
{
    THotelSelectionPage page = Page();
    grid.SetRow(1);
    SelectHotel(page);
    ASSERT_EQ(dates.RowCount(), 4);
    grid.SetRow(3);
    page.FetchTrips = [this](TVembaList*) { ++fetches; throw std::runtime_error("Fehler"); };
    EXPECT_THROW(SelectHotel(page), std::runtime_error);
    EXPECT_FALSE(SelectionBusy);
    EXPECT_EQ(dates.RowCount(), 2);
    EXPECT_EQ(grid.HotelAt(3)->SubItems, nullptr);
    EXPECT_THROW(SelectHotel(page), std::runtime_error);
    EXPECT_EQ(fetches, 3);

    // A run while another one is busy does nothing and leaves the flag to that one.
    SelectionBusy = true;
    SelectHotel(Page());
    EXPECT_TRUE(SelectionBusy);
    EXPECT_EQ(fetches, 3);
    SelectionBusy = false;
}

TEST_F(HotelGridFixture, HeaderRowDoesNothing)
{
    grid.setCurrentCell(-1, -1);
    dates.SetRowCount(3);
    dates.SetCells(1, 1, "bleibt");
    SelectHotel(Page());
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(dates.Cells(1, 1), "bleibt");
}

}  // namespace
