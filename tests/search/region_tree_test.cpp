// The region tree's columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>

#include "search/result_grids.h"

namespace {

TEST(RegionTree, ThePriceCaptionIsNeverCut) {
    // As the skins draw headers: bold, with padding.
    qApp->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; padding: 3px 5px; }"));
    {
        QWidget window;
        auto* tree = new TRegionTree(QStringLiteral("grdRegion"), &window);
        tree->resize(150, 300);
        window.show();
        QHeaderView* header = tree->header();
        // Room for the sort mark where it stands, and only there.
        for (int marked : {-1, 1, 2}) {
            SCOPED_TRACE(marked);
            tree->SetSortMark(marked, true);
            EXPECT_GE(tree->columnWidth(2), 39);
            header->setSortIndicatorShown(marked == 2);
            const int need = header->sectionSizeHint(2);
            header->setSortIndicatorShown(true);
            EXPECT_GE(tree->columnWidth(2), need);
        }
    }
    qApp->setStyleSheet(QString());
}

}  // namespace
