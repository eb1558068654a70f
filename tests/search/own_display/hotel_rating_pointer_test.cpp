// The rating pop-up under the pointer of a real display of this program's own: the pointer moves
// on the screen as the clerk's mouse does, so the window system reports the crossings it makes.
#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QTest>

#include "search/hotel_rating_window.h"
#include "search/search_frame.h"
#include "shell/skin_manager.h"
#include "shell/skins.h"
#include "support/search_fixture.h"

namespace {

class RatingUnderThePointer : public ShownSearchWindow {
protected:
    // Moves the pointer to the centre of a hotel cell and lets the window system report it.
    QPoint MoveTo(THotelGrid* grid, int row, int col)
    {
        const QPoint at = grid->viewport()->mapToGlobal(grid->visualItemRect(grid->item(row - 1, col)).center());
        QCursor::setPos(at);
        QTest::qWait(150);
        return at;
    }
};

TEST_F(RatingUnderThePointer, OpensBesideThePointerAndClosesWhenThePointerMovesOntoIt)
{
    Search();
    THotelGrid* grid = frame->framKVXPauschal->grdMain;
    // The hotel with the highest figures: its values take the most room beside the captions.
    int rated = 0;
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->RatingAt(r) && (!rated || grid->RatingAt(r)->Htl > grid->RatingAt(rated)->Htl))
            rated = r;
    ASSERT_GT(rated, 0);

    // The skins draw the pop-up larger than the plain look.
    for (const QString& skin : EverySkinAndNone()) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(PutSkinInForce(skin));
        MoveTo(grid, rated, 4);
        ASSERT_TRUE(FHotelbewertung.isNull());
        const QPoint pointer = MoveTo(grid, rated, 9);
        ASSERT_FALSE(FHotelbewertung.isNull()) << "the pop-up closed itself as it opened";
        EXPECT_TRUE(FHotelbewertung->isVisible());
        const QRect popup = FHotelbewertung->frameGeometry();
        EXPECT_EQ(popup.left() + popup.width() + 20, pointer.x()) << "to the left of the pointer";
        EXPECT_EQ(popup.top() + popup.height() / 2, pointer.y());
        EXPECT_NE(FHotelbewertung->LbAnz->text(), QStringLiteral("0"));
        for (const QLabel* label : FHotelbewertung->findChildren<QLabel*>())
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                << "cut: " << label->text().toStdString();

        // Onto the pop-up: it goes.
        QCursor::setPos(popup.center());
        QTest::qWait(150);
        EXPECT_TRUE(FHotelbewertung.isNull());
    }
}

TEST_F(RatingUnderThePointer, GoesWithItsGridWhenTheClerkTurnsToAnotherTravelType)
{
    Search();
    THotelGrid* grid = frame->framKVXPauschal->grdMain;
    int rated = 1;
    while (rated < grid->RowCount() && !grid->RatingAt(rated))
        ++rated;
    ASSERT_LT(rated, grid->RowCount());
    MoveTo(grid, rated, 9);
    ASSERT_FALSE(FHotelbewertung.isNull());

    // The pointer stays where it is: only the click turns the page.
    ClickTab(*frame, frame->tsFerienhotels);
    ASSERT_EQ(frame->pcData->currentWidget(), frame->tsFerienhotels);
    QTest::qWait(50);
    EXPECT_TRUE(FHotelbewertung.isNull() || !FHotelbewertung->isVisible());
}

}  // namespace
