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
        EXPECT_GE(tree->columnWidth(2), 39);
        EXPECT_GE(tree->columnWidth(2), tree->header()->sectionSizeHint(2));
    }
    qApp->setStyleSheet(QString());
}

}  // namespace
