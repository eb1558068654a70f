#pragma once
// The result grids of a search tab: the region tree shared by every region grid, the hotel grid,
// the flight grid with its own header sorting, and the navigation panel under each. They draw the
// row values of result_rows.h and keep each row's result item alive.
#include <QFrame>
#include <QIcon>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <vector>

#include "ui/halvex_grid.h"
#include "search/paging.h"
#include "search/result_rows.h"

class QLabel;
class QPushButton;

// A push button of the result pages: its objectName, caption and least width; never a default button.
QPushButton* NewButton(const QString& name, const QString& caption, QWidget* parent, int minWidth = 0);

// Columns whose texts would be cut grow to them (a column that takes the rest stays as it is).
void WidenColumnsToTexts(THalvexGrid* grid);

// The grids' shared picture list: offer kinds (0, 1, 3, 4, 6) and rating steps (11 to 15).
QIcon GridPicture(int index);

// A region or area row with its result item.
class TRegionItem : public QTreeWidgetItem {
public:
    TRegionItem(std::shared_ptr<TVembaList> item, bool isArea) : Item(std::move(item)), IsArea(isArea) {}
    std::shared_ptr<TVembaList> Item;
    bool IsArea;
};

// Regions with their areas as child rows (columns "", "Region", "Preis"). An expanded region is
// bold; Enter runs the region click, Left and Right collapse and expand.
class TRegionTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TRegionTree(const QString& name, QWidget* parent = nullptr);

    void Show(const TRegionView& view);
    // Empties the grid (no rows, no items held).
    void ClearNonFixed();
    void SetSortMark(int column, bool ascending);
    void ClearSortMark();
    int SortColumn() const;
    // The row that is current, null when none.
    TRegionItem* CurrentRegion() const;
    // The first region row ("row 1"), null when the grid is empty.
    TRegionItem* FirstRegion() const;
    // From now on the tree is never narrower than its captions need, wherever the sort mark stands.
    void KeepRoomForCaptions();

signals:
    void RegionClicked(TRegionItem* item);
    void SortClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateBold(QTreeWidgetItem* item);
    void FitColumns();
    bool FKeepRoom = false;
    int FPriceFitted = 0;   // the price column's width as last fitted to its caption
    int FMarkColumn = -1;
    Qt::SortOrder FMarkOrder = Qt::AscendingOrder;
};

// The hotel grid: one row per hotel of the page, the hotel item held by column 0.
class THotelGrid : public THalvexGrid {
    Q_OBJECT
public:
    explicit THotelGrid(const QString& name, QWidget* parent = nullptr);

    void Show(const THotelPageView& page);
    // The hotel of a data row; null for the limit row, an empty row or row 0.
    TVembaList* HotelAt(int row) const { return Object<TVembaList>(0, row); }
    // The rating figures of a data row as they were when the row was filled; null when it has none.
    const THotelbewertungsRec* RatingAt(int row) const { return Object<THotelbewertungsRec>(9, row); }
    void SetSortMark(int column, bool ascending);
    void ClearSortMark();
    int SortColumn() const;

signals:
    void SortClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int FMarkColumn = -1;
    Qt::SortOrder FMarkOrder = Qt::AscendingOrder;
};

// The flight grid: one page of offers; a header click orders the rows of the page shown.
class TCharterGrid : public THalvexGrid {
    Q_OBJECT
public:
    // headers: the eleven column captions.
    TCharterGrid(const QString& name, const QStringList& headers, QWidget* parent = nullptr);

    void Show(const TCharterPageView& page);
    TVembaCharterEntry* OfferAt(int row) const { return Object<TVembaCharterEntry>(0, row); }
    // Orders the rows shown by a column's texts (numbers by value, dates by date); the limit row stays last.
    void SortRows(int column, bool ascending);
    void ClearNonFixedRows();
    // Takes what the price check wrote into a row (price, status, total and the price mark) into the
    // page, so that a new order of the rows keeps it.
    void KeepCheck(int row);
    // The width a column has unless its caption needs more.
    void SetColumnBase(int column, int width);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitCaptions();
    void Render();
    std::vector<int> FWidths;   // the widths the columns have unless their captions need more
    TCharterPageView FPage;
    std::map<const TVembaCharterEntry*, int> FMarks;   // price marks of the rows of FPage
    int FSortColumn = -1;
    bool FAscending = true;
};

// The navigation panel below a result grid: the paging caption and "Anfang", "Zurück", "Vorwärts",
// "Ende". prefix names the buttons ("pb" gives pbFirst ..., "pbCharter" pbCharterFirst ...).
class TNavigationPanel : public QFrame {
    Q_OBJECT
public:
    TNavigationPanel(const QString& name, const QString& prefix, QWidget* parent = nullptr);

    void Update(const TNavigationView& view);
    QString Caption() const;

    QPushButton* pbFirst = nullptr;
    QPushButton* pbBack = nullptr;
    QPushButton* pbForward = nullptr;
    QPushButton* pbLast = nullptr;

signals:
    void Page(TPageMode mode);

private:
    QLabel* FCaption = nullptr;
};
