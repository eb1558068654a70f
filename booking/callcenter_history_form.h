#pragma once
// The call-centre history of the booking in a booking tab: twenty entries a page with author,
// date, time, remark, booking status and call-centre status, and the comment of the selected entry
// below. The window pages itself with the booking frame's back-office request.
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>
#include <QToolButton>
#include <memory>

#include "booking/office_calls.h"
#include "ui/halvex_grid.h"
#include "xmlclient/backoffice_requests.h"

class THalvexHost;

class TfrmCallcenterHistorie : public QDialog {
    Q_OBJECT
public:
    TfrmCallcenterHistorie(QWidget* parent, THalvexHost& host);
    ~TfrmCallcenterHistorie() override;

    // Keeps the frame's request for the further pages; any Mode but 1 shows the window modally.
    void OpenHistory(TQVDBackofficeRequest* Request, int Mode);
    // Asks for the page beginning at Start; the shown page and FStart change only when it came.
    void DoRequest(int Start);
    // Fills the grid from an answer (the frame's first page or the window's own). What cannot be
    // read raises before anything shown changes.
    void CreateHistoryAnzeige(const TQVDBackofficeResponseList& Answer);
    void ShowNavigation();

    void btnFirstClick();
    void btnBackClick();
    void btnNextClick();
    void btnLastClick();
    void MainCloseBtnClick();
    void grdDetailsRowChanging(int Row);

    int FStart = 1;
    int FTotal = 0;
    // Entry id -> its comment lines, copied out of the answer.
    QHash<QString, QStringList> FComments;

    QLabel* sLabelFX1 = nullptr;
    QLabel* sLabel1 = nullptr;
    QToolButton* MainCloseBtn = nullptr;
    QPushButton *btnFirst = nullptr, *btnBack = nullptr, *btnNext = nullptr, *btnLast = nullptr;
    QLabel* lblNavigation = nullptr;
    THalvexGrid* grdDetails = nullptr;
    QSplitter* sSplitter1 = nullptr;
    QPlainTextEdit* MemoKommentar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Move(TPageMove move);

    THalvexHost& FHost;
    TQVDBackofficeRequest* FBackofficeRequest = nullptr;
    std::unique_ptr<TQVDBackofficeResponseList> FBackofficeResponse;
    int FShown = 0;
};
