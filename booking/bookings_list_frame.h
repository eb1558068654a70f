#pragma once
// The list of the agency's bookings on the main window's "Buchungen" page: one page at a time from
// the service's back-office functions, filtered by one field, restricted to one status, sorted by
// one field. A booking number opens that booking in the first booking tab.
#include <QBitArray>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "booking/bookings_list_rules.h"
#include "booking/office_calls.h"
#include "shell/frame_factory.h"
#include "ui/halvex_grid.h"
#include "xmlclient/backoffice_requests.h"

class THalvexHost;

class TframBuchungen : public TBookingsListFrameBase {
    Q_OBJECT
public:
    TframBuchungen(QWidget* parent, THalvexHost& host);
    ~TframBuchungen() override;

    // Each time the page is shown: the lists filled, "Einträge/Seite" at 50, column widths loaded.
    void Init() override;
    void pbStartClick() override;
    // One list request for the page beginning at Start; the page shown changes only when it came.
    void QueryList(int Start, bool Reset);
    void OpenBooking(const QString& Bkc);

    void pbFirstClick();
    void pbBackClick();
    void pbNextClick();
    void pbLastClick();
    void sBitBtn2Click();
    void grdBuchungenDblClick();

    int PerPage() const;
    int FStart = 1;
    int FTotal = 0;

    QLineEdit* dfFilter = nullptr;
    QComboBox* cmbFelder = nullptr;
    QComboBox* cmbTyp = nullptr;
    QComboBox* cmbElementsPage = nullptr;
    QComboBox* cmbSort = nullptr;
    QRadioButton* btnAufsteig = nullptr;
    QRadioButton* btnAbsteig = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    QPushButton *pbFirst = nullptr, *pbBack = nullptr, *pbNext = nullptr, *pbLast = nullptr;
    QLabel* lblNavigation = nullptr;
    QPushButton* pbStart = nullptr;
    QPushButton* pbBOUebernahme = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    THalvexGrid* grdBuchungen = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Move(TPageMove move);
    void ShowNavigation();
    void FillGrid();
    void SaveWidths(const QString& section) const;
    void LoadWidths(const QString& section);

    THalvexHost& FHost;
    std::unique_ptr<TQVDBackofficeRequest> FBackofficeRequest;
    // The answer the grid shows; replaced only by an answer that was read.
    std::shared_ptr<TQVDBackofficeResponseList> FBackofficeResponse;
    int FShown = 0;
    bool FLoadingWidths = false;
    // Columns whose width the user set: a page's values never widen them again.
    QBitArray FUserSized{kBookingsCols};
};
