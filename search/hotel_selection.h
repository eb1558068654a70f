#pragma once
// Selecting a hotel row of a hotel page: its trips are fetched once, the date grid shows them, a
// date row is selected and the information pane shows the hotel's page. And the mouse over the
// hotel grids: the offer-kind hint over column 0, the rating pop-up over column 9.
#include <QObject>

#include <functional>

class QWidget;
class THalvexGrid;
class THotelGrid;
class TVembaList;
class TVembaSearch;
class TWebPane;

// Set while a selection handler runs: a selection change that its message processing causes is
// skipped. Shared by every search frame.
extern bool SelectionBusy;
// The hotel-grid row for which the rating pop-up was opened last; -1000 when none.
extern int LastBewertungRow;

struct THotelSelectionPage {
    THotelGrid* Hotels = nullptr;
    THalvexGrid* Dates = nullptr;
    TVembaSearch* Search = nullptr;       // its Auswahl holds the chosen hotel and date
    bool Pauschal = false;                // airport columns and bare day counts
    bool RestoresDate = false;            // the remembered date row is selected again
    std::function<void(TVembaList*)> FetchTrips;   // the page's trip request
    TWebPane* Info = nullptr;
};

// The selection handler of a hotel page; reads the selected row from the hotel grid.
void SelectHotel(const THotelSelectionPage& page);

// The mouse over a hotel grid at pos (viewport coordinates).
void HotelGridMouseMove(THotelGrid* grid, const QPoint& pos);

// Watches the hotel grids (hint and rating pop-up) and the panels over which the pop-up goes.
class THotelHover : public QObject {
    Q_OBJECT
public:
    explicit THotelHover(QObject* parent) : QObject(parent) {}
    void WatchGrid(THotelGrid* grid);
    void WatchPanel(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
