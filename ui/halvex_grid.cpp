#include "ui/halvex_grid.h"

#include <QHeaderView>
#include <algorithm>

THalvexGrid::THalvexGrid(QWidget* parent) : QTableWidget(parent) {
    setRowCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setWordWrap(false);
}

// SetRowCount(5) drops objects from grid row 5 on and leaves four table rows, 0 to 3, for grid
// rows 1 to 4.
void THalvexGrid::SetRowCount(int count) {
    if (count < 2)
        count = 2;
    // Objects of rows that disappear go with them.
    for (auto it = FObjects.begin(); it != FObjects.end();)
        it = it->first.second >= count ? FObjects.erase(it) : std::next(it);
    setRowCount(count - 1);
}

void THalvexGrid::SetColCount(int count) {
    if (count < 1)
        count = 1;
    for (auto it = FObjects.begin(); it != FObjects.end();)
        it = it->first.first >= count ? FObjects.erase(it) : std::next(it);
    setColumnCount(count);
}

QString THalvexGrid::Cells(int col, int row) const {
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        return {};
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return cell ? cell->text() : QString();
}

void THalvexGrid::SetCells(int col, int row, const QString& text) {
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        return;
    if (row == 0) {
        QTableWidgetItem* header = horizontalHeaderItem(col);
        if (!header) {
            header = new QTableWidgetItem;
            setHorizontalHeaderItem(col, header);
        }
        header->setText(text);
        return;
    }
    // Never null here: the range was checked above and row 0 has already returned.
    CellItem(col, row)->setText(text);
}

QTableWidgetItem* THalvexGrid::CellItem(int col, int row) {
    if (col < 0 || col >= columnCount() || row < 1 || row >= RowCount())
        return nullptr;
    QTableWidgetItem* cell = item(row - 1, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        // The table takes ownership of the item; callers must not delete it.
        setItem(row - 1, col, cell);
    }
    return cell;
}

void THalvexGrid::SetRow(int row) {
    if (row < 1 || row >= RowCount())
        return;
    setCurrentCell(row - 1, currentColumn() < 0 ? 0 : currentColumn());
}

void THalvexGrid::MergeRow(int col, int row, int count) {
    // With five columns, col 2 and count 3 just fit, covering columns 2 to 4; count 4 would be
    // ignored.
    if (row < 1 || row >= RowCount() || col < 0 || count < 2 || col + count > columnCount())
        return;
    setSpan(row - 1, col, 1, count);
}

void THalvexGrid::ClearNonFixed() {
    FObjects.clear();
    clearSpans();
    // Going through zero rows deletes the old items, so the one row added next is blank.
    setRowCount(0);
    setRowCount(1);
}

void THalvexGrid::WidenToValues(int first, int last) {
    for (int c = first; c <= last && c < columnCount(); ++c)
        setColumnWidth(c, std::max(columnWidth(c), sizeHintForColumn(c)));
}
