#pragma once
// The page "Veranstalterauswahl" of the main window: the user hides tour operators, which new
// search and booking tabs then leave out of their operator boxes.
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <vector>

#include "shell/frame_host.h"
#include "shell/operator_selection.h"

class TOperatorPage : public QWidget {
    Q_OBJECT
public:
    TOperatorPage(QWidget* parent, THalvexHost& host);

    QTableWidget* grdVA = nullptr;
    QPushButton* pbSave = nullptr;

    // Entering the page: the lists are rebuilt from the settings file and the service.
    void EnterPage();
    void LoadNVTOCodes();
    void LoadVAListe();
    void FillVAGrid();
    // A click on a data row toggles it between visible and hidden.
    void grdVAClickCell(int column, int row);
    // A click on a column header sorts by codes or names; the icon column does not sort.
    void grdVACanSort(int column);
    void pbSaveClick();

    // The rows in the grid's order.
    const std::vector<TOperatorRow>& Rows() const { return FRows; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowRow(int row);

    THalvexHost& FHost;
    std::vector<TOperatorRow> FRows;
    QIcon FVisibleIcon;
    QIcon FHiddenIcon;
    int FSortColumn = -1;
    bool FSortAscending = true;
};

extern const char* const kOperatorsSavedText;
