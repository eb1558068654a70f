#pragma once
// A mouse click on a data cell of a grid (row 1 is the first data row), as the user clicks it.
#include <QTest>

#include "ui/halvex_grid.h"

inline void ClickCell(THalvexGrid* grid, int row, int col = 1)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row - 1, col)).center());
}
