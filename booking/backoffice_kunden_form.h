#pragma once
// "Backoffice-Kunden": the modal pick list of the addresses the back-office program found.
// A double-click (or Enter) on a row writes its number into the hidden sEdit1 and closes the list;
// the close button and Escape close it with nothing picked.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "booking/backoffice_search.h"
#include "ui/halvex_grid.h"

class TfrmBackofficeKunden : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackofficeKunden(QWidget* parent = nullptr);

    // One row per address, in list order: row i + 1 shows entry i.
    void FillKunden(const TKundenList& List);

    void grdDetailsSelectCell(int row);
    void grdDetailsDblClick();
    void MainCloseBtnClick();

    QLabel* lblTitle = nullptr;
    QToolButton* MainCloseBtn = nullptr;
    QLabel* lblHinweis = nullptr;
    QLineEdit* sEdit1 = nullptr;
    THalvexGrid* grdDetails = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int FSelectedRow = 0;
};
