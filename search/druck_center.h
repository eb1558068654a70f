#pragma once
// The print centre "Druckcenter": the search frame's print list with its ticks, emptying the list,
// and the post of the print document to the online print service in the main window's print-centre
// page.
#include <QDialog>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

#include "search/print_list.h"
#include "shell/frame_host.h"

class TfrmDruckCenter : public QDialog {
    Q_OBJECT
public:
    TfrmDruckCenter(QWidget* owner, THalvexHost& host);

    // Both set before the dialog is shown; the list is the frame's, not owned.
    TDruckliste* FList = nullptr;
    THalvexHeader FHeader;

    QTableWidget* grdHotels = nullptr;
    QTableWidget* grdDetails = nullptr;
    QPushButton* pbOnlineDruck = nullptr;
    QPushButton* pbEmptyList = nullptr;
    QPushButton* pbClose = nullptr;
    QIcon ImageList1[2];   // 0 ticked, 1 not ticked

    void FormShow();
    // The details of grdHotels' current row; a hotel without dates raises kNoDetailsText.
    void grdHotelsClick();
    void grdHotelsClickCell(int row, int column);
    void grdDetailsClickCell(int row, int column);
    void pbEmptyListClick();
    void pbCloseClick();
    void pbOnlineDruckClick();

    // The entry (hotel TVembaList or TVembaCharterEntry) of a grdHotels row; null for the separator.
    TObjectBase* HotelRowEntry(int row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillHotels();
    void ClearDetails();
    void SetTick(QTableWidget* grid, int row, bool ticked);

    THalvexHost& FHost;
    std::vector<TObjectBase*> FHotelRows;    // per grid row
    std::vector<TObjectBase*> FDetailRows;   // TVembaTrip or TVembaCharterEntry per grid row
};

// Creates the dialog on owner with the list and a copy of the header, shows it modally.
void ShowDruckCenter(QWidget* owner, TDruckliste& list, const THalvexHeader& header, THalvexHost& host);
// "Druck / E-Mail" of the search frame: a notice while the frame has no list, else the print centre
// with the session's header.
void OpenDruckCenter(QWidget* owner, TDruckliste* list, THalvexHost& host);
