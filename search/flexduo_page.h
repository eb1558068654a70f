#pragma once
// The tab "NEU!  Flug-Hotel-Mix" at work: the summary beside its steps, the region clicks that
// search both flight legs and the hotels, the checks of a flight and of a hotel date, the step
// pages and the hand-over of a combination to its booking tabs. The rules are flexduo_rules.h, the
// requests flexduo_search.h; this class reads the frame's controls and writes the results back.
#include <QObject>

#include <functional>
#include <map>

#include "search/flexduo_rules.h"
#include "search/flexduo_search.h"
#include "search/paging.h"

class QFrame;
class QLabel;
class QWidget;
class TframKVX;
class THalvexGrid;
class THalvexHost;
class TRegionItem;

class TFlexduoPage : public QObject {
    Q_OBJECT
public:
    TFlexduoPage(TframKVX& frame, THalvexHost& host, TSearchController& search, const QString& mappingFile);

    // The price check of a grid's current row (status and total columns); the frame's check.
    std::function<void(int ServerType, THalvexGrid* Grid, int StatusCol, int TotalCol)> CheckAngebot;

    // Region grid of the flight step: both legs, then the hotels of the row.
    void RegionClick(TRegionItem* item);
    // The return leg of a region row.
    void ReturnRegionClick(TRegionItem* item);
    // A flight of the outbound (true) or return grid.
    void FlightClick(bool outbound);
    // The hotel of the hotel grid's current row: its dates.
    void HotelSelectionChanged();
    void HotelPage(TPageMode mode);
    void HotelDateClick();
    void PageChange();
    void TripKindChanged();
    // The tab becomes the current page of the frame.
    void EnterTab();
    void FlexduoHotelStep(TRegionItem* row);
    void RunFlexduoHotel();
    void FlexduoGesamtPreis();
    void FlexduoStartQVD();
    // "Leeren": every summary label "-" and nothing chosen.
    void ClearSummary();

    TFlexduoSearch& Requests() { return FRequests; }

    QFrame* panFlexduoSumme = nullptr;
    QWidget* tsFlexduoFlugKombi = nullptr;
    QWidget* tsFlexduoErgebnis = nullptr;
    QWidget* tsFlexduoUebernameQVD = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSummary();
    void BuildPages();
    void ShowSummary();
    void Totals();
    QString ChainCode() const;
    void DirectCheck(THalvexGrid* grid, int statusCol, int totalCol);

    TframKVX& F;
    // The tab whose hiding closes the introduction, kept apart from F: the tab is hidden also while
    // the frame is being destroyed, when F's members are no longer there to be read.
    QObject* FTab = nullptr;
    THalvexHost& FHost;
    TSearchController& FSearch;
    TFlexduoSearch FRequests;
    TFlexduoSummary FSummary;
    TKombiChoice FChoice;
    std::map<QString, QLabel*> FLabels;
    bool FSelecting = false;
};

// The group id of the last combination handed over in this run (0 before the first).
int& LastKombiGroupId();
