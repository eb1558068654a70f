#pragma once
// The notes frame of a booking tab: the tour operator's notes of the last answer and the two
// traveller grids of the mask (travellers 1, 3, 5, 7 in the first, 2, 4, 6, 8 in the second).
#include <QFrame>
#include <QPlainTextEdit>

#include "ui/halvex_grid.h"

class TMaskGridDelegate;

class TframQVDVAHinweise : public QFrame {
    Q_OBJECT
public:
    TframQVDVAHinweise(QWidget* parent, QWidget* BookingFrame);
    ~TframQVDVAHinweise() override;

    // Memo and both grids emptied, each grid back to its four numbered rows, cursor at row 1, column 1.
    void ClearGrids();
    // Empties the remembered surname.
    void ClearFields();
    // The surname remembered for the name aid, one for all tabs.
    static QString& RememberedSurname();

    QWidget* BookingFrame() const { return FBookingFrame; }
    TMaskGridDelegate* Editors1() const { return FEditors1; }
    TMaskGridDelegate* Editors2() const { return FEditors2; }

    // The typing aids of the traveller grids: the surname when the cursor leaves the name column,
    // the customer's names when the first grid is left, the salutation letter in "Anr".
    void grdPersonenColChanging(THalvexGrid* grid, int row, int fromCol, int toCol);
    void grdPersonen1Exit();
    // True when the key was taken (a letter in "Anr").
    bool grdPersonenKeyPress(THalvexGrid* grid, const QString& typed);

    QFrame* panVAHinweisMain = nullptr;
    QPlainTextEdit* memQVDVAHinweis = nullptr;
    QFrame* panVAHinweisBottom = nullptr;
    THalvexGrid* grdPersonen1 = nullptr;
    THalvexGrid* grdPersonen2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THalvexGrid* NewGrid(const QString& name, TMaskGridDelegate** editors);
    QWidget* FBookingFrame;
    QMetaObject::Connection FFocusWatch;
    TMaskGridDelegate* FEditors1 = nullptr;
    TMaskGridDelegate* FEditors2 = nullptr;
};
