// The rating pop-up of the hotel grids under the mouse, in the search frame as a clerk works it.
// The mouse of the offscreen platform is this program's alone: on a display shared with other
// programs their windows would report crossings of their own.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "search/hotel_rating_window.h"
#include "search/search_frame.h"
#include "support/search_fixture.h"

namespace {

class RatingPopups : public SearchFrameEnvironment {
protected:
    void SetUp() override
    {
        SearchEnvironment::SetUp();
        frame = ShownFrame(host, QSize(1280, 680));
    }
    void TearDown() override
    {
        ReleaseHotelbewertung();
        SearchFrameEnvironment::TearDown();
    }
};

TEST_F(RatingPopups, EveryRatingShownOpensItsPopupWhicheverTabSearchedLast)
{
    Search();
    THotelGrid* grid = frame->framKVXPauschal->grdMain;
    auto cellCentre = [grid](int row, int col) {
        return grid->visualItemRect(grid->item(row - 1, col)).center();
    };
    auto ratedRows = [grid] {
        std::vector<int> rows;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->item(r - 1, 9) && !grid->item(r - 1, 9)->icon().isNull())
                rows.push_back(r);
        return rows;
    };
    const std::vector<int> rated = ratedRows();
    ASSERT_GE(rated.size(), 2u);

    auto moveTo = [grid](const QPoint& at) { QTest::mouseMove(grid->viewport(), at); };
    auto popupsOpen = [&] {
        for (int row : rated) {
            SCOPED_TRACE(row);
            grid->scrollToItem(grid->item(row - 1, 9));
            moveTo(cellCentre(row, 4));
            EXPECT_TRUE(FHotelbewertung.isNull());
            moveTo(cellCentre(row, 9));
            if (FHotelbewertung.isNull()) {
                ADD_FAILURE() << "no pop-up over the rating of row " << row;
                continue;
            }
            EXPECT_TRUE(FHotelbewertung->isVisible());
            EXPECT_NE(FHotelbewertung->LbAnz->text(), QStringLiteral("0"));
        }
        moveTo(cellCentre(1, 1));
    };
    popupsOpen();

    // Another tab searches; the package page still shows its ratings, and each still opens.
    ClickTab(*frame, frame->tsAutoreisen);
    ASSERT_NE(frame->framKVXAutoReisen->grdMain->HotelAt(1), nullptr);
    ClickTab(*frame, frame->tsPauschal);
    EXPECT_EQ(ratedRows(), rated);
    popupsOpen();
}

}  // namespace
