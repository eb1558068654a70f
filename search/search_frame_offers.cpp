// The offer side of the search frame: the price check from the result rows, "Buchen", the print
// list and the print centre, and the price comparison of the hotel tabs.
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/exception_guard.h"
#include "search/druck_center.h"
#include "search/price_check.h"
#include "search/search_frame.h"
#include "search/trips_druck_auswahl.h"
#include "shell/wait_cursor.h"

namespace {

// Date grids: price, status and total in columns 5, 6, 7; flight grids in 8, 9, 10.
constexpr int kDateStatusCol = 6;
constexpr int kDateTotalCol = 7;
constexpr int kFlightStatusCol = 9;
constexpr int kFlightTotalCol = 10;

// The wait window over the frame and the frame closed to the user while a check runs; both come
// back on every path.
class TCheckWait {
public:
    explicit TCheckWait(QWidget* frame) : FFrame(frame)
    {
        if (PriceCheckWindows().WaitWindow)
            FWait = PriceCheckWindows().WaitWindow(frame);
        frame->setEnabled(false);
    }
    ~TCheckWait()
    {
        FWait.reset();
        FFrame->setEnabled(true);
    }
    TCheckWait(const TCheckWait&) = delete;
    TCheckWait& operator=(const TCheckWait&) = delete;

private:
    QWidget* FFrame;
    std::shared_ptr<void> FWait;
};

void RedrawAtOnce(QWidget* grid)
{
    grid->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool RowSelected(const QTableWidget* grid, int row)
{
    return row > 0 && grid->selectionModel() && grid->selectionModel()->isRowSelected(row - 1, QModelIndex());
}

}  // namespace

void TframKVX::BindOffers()
{
    const struct {
        TframKVXData* frame;
        TResultArea area;
        void (TframKVX::*click)(int, int);
        void (TframKVX::*buchen)();
        void (TframKVX::*vergleich)();
    } tabs[] = {
        {framKVXPauschal, TResultArea::Pauschal, &TframKVX::framKVXPauschalgrdDetailsClickCell,
         &TframKVX::framKVXPauschalpbBuchenClick, &TframKVX::framKVXPauschalpbPreisvergleichClick},
        {framKVXFerienHotels, TResultArea::NurHotel, &TframKVX::framKVXFerienHotelsgrdDetailsClickCell,
         &TframKVX::framKVXNurHotelpbBuchenClick, &TframKVX::framKVXFerienHotelspbPreisvergleichClick},
        {framKVXAutoReisen, TResultArea::Autoreisen, &TframKVX::framKVXAutoReisengrdDetailsClickCell,
         &TframKVX::framKVXAutopbBuchenClick, &TframKVX::framKVXAutoReisenpbPreisvergleichClick},
    };
    for (const auto& tab : tabs) {
        const auto click = tab.click;
        ConnectGuarded(tab.frame->grdDetails, &QTableWidget::cellClicked, this,
                       [this, click](int row, int column) { (this->*click)(row + 1, column); });
        ConnectGuarded(tab.frame->pbBuchen, &QPushButton::clicked, this, tab.buchen);
        ConnectGuarded(tab.frame->pbPreisvergleich, &QPushButton::clicked, this, tab.vergleich);
        const TResultArea area = tab.area;
        ConnectGuarded(tab.frame->pbDruckListe, &QPushButton::clicked, this, [this, area] { DruckListeClick(area); });
        ConnectGuarded(tab.frame->pbDruckCenter, &QPushButton::clicked, this, &TframKVX::DruckCenterClick);
    }
    ConnectGuarded(grdCharterMain, &QTableWidget::cellClicked, this,
                   [this](int row, int column) { grdCharterMainClickCell(row + 1, column); });
    ConnectGuarded(pbCharterBuchen, &QPushButton::clicked, this, &TframKVX::pbCharterBuchenClick);
    ConnectGuarded(pbDruckListe, &QPushButton::clicked, this, &TframKVX::pbDruckListeClick);
    ConnectGuarded(pbCharterEMail, &QPushButton::clicked, this, &TframKVX::DruckCenterClick);
}

// ---- The price check ----

TMaskParty TframKVX::MaskParty() const
{
    return {dfPersonen->text(), cmbKind1->currentText(), cmbKind2->currentText(), cmbKind3->currentText(),
            cmbKind4->currentText()};
}

void TframKVX::FillPersonen(TVembaPersonen* Personen)
{
    ::FillPersonen(Personen, MaskParty());
}

void TframKVX::CheckAngebot(int ServerType, THalvexGrid* Grid, int StatusCol, int TotalCol)
{
    const int row = Grid ? Grid->Row() : 0;
    if (row <= 0)
        return;
    TVembaTrip* trip = Grid->Object<TVembaTrip>(0, row);
    TVembaCharterEntry* entry = trip ? nullptr : Grid->Object<TVembaCharterEntry>(0, row);
    if (!trip && !entry)
        return;
    std::unique_ptr<TVembaVerifyResponse>& slot = trip ? trip->Verify : entry->Verify;
    if (slot)
        return;
    TWaitCursor wait;
    // The offer counts as checked from here on, also when the request fails.
    slot = std::make_unique<TVembaVerifyResponse>();
    TVembaVerifyResponse* verify = slot.get();
    const QString hsc = trip ? trip->Attributes.GetValue(QStringLiteral("hsc")) : entry->Hsc;
    {
        const auto personen = std::make_unique<TVembaPersonen>();
        FillPersonen(personen.get());
        const THalvexSession& session = FHost.Session();
        QString mid;
        GetVerify(session.FHeader, quint8(ServerType), QStringLiteral("price"), hsc, session.FUser.Tml, personen.get(),
                  verify, mid);
    }

    const int priceCol = StatusCol - 1;
    const TCheckRowResult result = CheckRowResult(*verify, Grid->Cells(priceCol, row));
    if (result.Mark) {
        Grid->SetObject(priceCol, row, std::make_shared<int>(*result.Mark));
        if (result.NewPrice) {
            Grid->SetCells(priceCol, row, QString::number(*result.NewPrice));
            if (trip)
                trip->Attributes.SetValue(QStringLiteral("ppc"), QString::number(*result.NewPrice));
            else
                entry->SetPpc(*result.NewPrice);
        }
        // The marks of the flight-hotel hotel dates are kept but not shown.
        if (Grid != grdFlexduoHotelDetails)
            if (const std::optional<QColor> colour = PriceMarkColour(*result.Mark))
                Grid->CellItem(priceCol, row)->setForeground(*colour);
    }
    Grid->SetCells(StatusCol, row, result.Status);
    Grid->SetCells(TotalCol, row, result.Total);
    if (auto* flights = qobject_cast<TCharterGrid*>(Grid))
        flights->KeepCheck(row);

    const TPriceCheckWindows& windows = PriceCheckWindows();
    if (trip) {
        if (windows.ShowInfo)
            windows.ShowInfo(*verify, false);
        return;
    }
    memCharterInfo->clear();
    memCharterInfo->setPlainText(CharterInfoText(*verify));
    const QString name = Grid->objectName();
    if ((name == QLatin1String("grdFlexduoMain") || name == QLatin1String("grdFlexduoMainRueck")) && windows.ShowInfo)
        windows.ShowInfo(*verify, false);
}

void TframKVX::DateRowClick(TResultArea area, int ARow)
{
    THalvexGrid* grid = ResultFrame(area)->grdDetails;
    RedrawAtOnce(grid);
    if (ARow <= 0)
        return;
    TVembaTrip* trip = grid->Object<TVembaTrip>(0, ARow);
    if (!trip)
        return;
    // The hotel selection finds this date again when the hotel is shown again.
    if (TVembaSearch* search = FSearch.HotelSearch(area))
        search->Auswahl.Termin = {trip->Attributes.GetValue(QStringLiteral("ahc")),
                                  trip->Attributes.GetValue(QStringLiteral("vnd")),
                                  trip->Attributes.GetValue(QStringLiteral("tdc"))};
    if (trip->Verify) {
        BuchenDate(area);
        return;
    }
    switch (area) {
    case TResultArea::Pauschal: {
        TCheckWait checking(this);
        CheckAngebot(0, grid, kDateStatusCol, kDateTotalCol);
        break;
    }
    case TResultArea::NurHotel:
        // A failed check of a hotel-only offer goes without a message.
        try {
            CheckAngebot(0, grid, kDateStatusCol, kDateTotalCol);
        } catch (...) {
        }
        break;
    default: CheckAngebot(0, grid, kDateStatusCol, kDateTotalCol); break;
    }
}

void TframKVX::framKVXPauschalgrdDetailsClickCell(int ARow, int)
{
    DateRowClick(TResultArea::Pauschal, ARow);
}

void TframKVX::framKVXFerienHotelsgrdDetailsClickCell(int ARow, int)
{
    DateRowClick(TResultArea::NurHotel, ARow);
}

void TframKVX::framKVXAutoReisengrdDetailsClickCell(int ARow, int)
{
    DateRowClick(TResultArea::Autoreisen, ARow);
}

void TframKVX::grdCharterMainClickCell(int ARow, int)
{
    RedrawAtOnce(grdCharterMain);
    if (ARow <= 0)
        return;
    memCharterInfo->clear();
    TVembaCharterEntry* entry = grdCharterMain->OfferAt(ARow);
    if (!entry)
        return;
    if (entry->Verify) {
        pbCharterBuchenClick();
        return;
    }
    TCheckWait checking(this);
    CheckAngebot(0, grdCharterMain, kFlightStatusCol, kFlightTotalCol);
}

// ---- "Buchen" ----

void TframKVX::HandOver(const QString& Hsc, bool NewTab, int GroupTag, const QString& Caption)
{
    ::HandOver(FHost, Hsc, MaskParty(), NewTab, GroupTag, Caption);
}

void TframKVX::BuchenDate(TResultArea area)
{
    THalvexGrid* grid = ResultFrame(area)->grdDetails;
    const TVembaTrip* trip = grid->Object<TVembaTrip>(0, grid->Row());
    if (!trip)
        return;
    if (PriceCheckWindows().CloseInfo)
        PriceCheckWindows().CloseInfo();
    BuchenTrip(FHost, trip, MaskParty());
}

void TframKVX::framKVXPauschalpbBuchenClick()
{
    BuchenDate(TResultArea::Pauschal);
}

void TframKVX::framKVXNurHotelpbBuchenClick()
{
    BuchenDate(TResultArea::NurHotel);
}

void TframKVX::framKVXAutopbBuchenClick()
{
    BuchenDate(TResultArea::Autoreisen);
}

void TframKVX::pbCharterBuchenClick()
{
    const TVembaCharterEntry* entry = grdCharterMain->OfferAt(grdCharterMain->Row());
    if (!entry)
        return;
    if (PriceCheckWindows().CloseInfo)
        PriceCheckWindows().CloseInfo();
    BuchenCharter(FHost, entry, MaskParty());
}

// ---- Print list and print centre ----

void TframKVX::DruckListeClick(TResultArea area)
{
    TframKVXData* frame = ResultFrame(area);
    THotelGrid* hotels = frame->grdMain;
    THalvexGrid* dates = frame->grdDetails;
    std::vector<TDruckHotelRow> hotelRows;
    for (int r = 1; r < hotels->RowCount(); ++r)
        hotelRows.push_back({hotels->HotelAt(r), RowSelected(hotels, r)});
    std::vector<TDruckTripRow> dateRows;
    for (int r = 1; r < dates->RowCount(); ++r)
        dateRows.push_back({dates->Object<TVembaTrip>(0, r), RowSelected(dates, r)});
    TVembaSearch* search = FSearch.HotelSearch(area);
    const THalvexSearchParams params = search ? search->Params : THalvexSearchParams{};
    const TDruckChoiceDialog chooser = [this](quint8& c) { return ShowTripsDruckAuswahl(this, c) == 1; };
    TFetchTrips fetchTrips;
    if (TripFetch)
        fetchTrips = [this, area](TVembaList& hotel) { TripFetch(area, hotel); };
    AddHotelsToDruckliste(FDruckliste, hotelRows, hotels->HotelAt(hotels->Row()), dateRows, params, chooser, fetchTrips);
}

void TframKVX::pbDruckListeClick()
{
    std::vector<TDruckCharterRow> rows;
    for (int r = 1; r < grdCharterMain->RowCount(); ++r)
        rows.push_back({grdCharterMain->OfferAt(r), RowSelected(grdCharterMain, r)});
    const TVembaCharterSearch* search = SucheCharter();
    const THalvexSearchParams params = search ? search->Params : THalvexSearchParams{};
    AddChartersToDruckliste(FDruckliste, rows, params,
                            [this](quint8& c) { return ShowTripsDruckAuswahl(this, c) == 1; });
}

void TframKVX::DruckCenterClick()
{
    OpenDruckCenter(this, FDruckliste.get(), FHost);
}

// ---- Price comparison ----

void TframKVX::PreisvergleichClick(TResultArea area)
{
    TVembaSearch* search = FSearch.HotelSearch(area);
    if (!search)
        return;
    TframKVXData* frame = ResultFrame(area);
    if (search->Preisvergleich) {
        frame->pbPreisvergleich->setText(QStringLiteral("Preisvergleich"));
        search->Preisvergleich = false;
        cmbSuchArt->setCurrentIndex(1);
        dfSuchBegriff->clear();
        pbSuchenClick();
        return;
    }
    frame->pbPreisvergleich->setText(QStringLiteral("<< Zurück"));
    search->Preisvergleich = true;
    THotelGrid* hotels = frame->grdMain;
    if (const TVembaList* hotel = hotels->HotelAt(hotels->Row()))
        SearchByHotel(*hotel);
}

void TframKVX::SearchByHotel(const TVembaList& Hotel)
{
    // Only values are taken: the search below replaces the list the hotel belongs to.
    const QString gid = Hotel.GetValue(QStringLiteral("gid"));
    if (!gid.isEmpty() && gid != QLatin1String("0")) {
        cmbSuchArt->setCurrentIndex(5);
        dfSuchBegriff->setText(gid);
    } else {
        cmbSuchArt->setCurrentIndex(1);
        dfSuchBegriff->setText(Hotel.GetValue(QStringLiteral("htn")));
    }
    pbSuchenClick();
}

void TframKVX::framKVXPauschalpbPreisvergleichClick()
{
    PreisvergleichClick(TResultArea::Pauschal);
}

void TframKVX::framKVXFerienHotelspbPreisvergleichClick()
{
    PreisvergleichClick(TResultArea::NurHotel);
}

void TframKVX::framKVXAutoReisenpbPreisvergleichClick()
{
    PreisvergleichClick(TResultArea::Autoreisen);
}
