#include "search/flexduo_page.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "search/offer_handover.h"
#include "search/result_grids.h"
#include "search/search_frame.h"
#include "shell/info_content.h"
#include "shell/info_window.h"
#include "shell/wait_cursor.h"
#include "xmlclient/vocabulary.h"

namespace {

// Frame and cursor closed to the user while a check runs; open again on every path.
class TBusyFrame {
public:
    explicit TBusyFrame(QWidget* w) : FWidget(w) { w->setEnabled(false); }
    ~TBusyFrame() { FWidget->setEnabled(true); }
    TBusyFrame(const TBusyFrame&) = delete;
    TBusyFrame& operator=(const TBusyFrame&) = delete;

private:
    QWidget* FWidget;
    TWaitCursor FCursor;
};

TFlightCells FlightCells(const THalvexGrid& grid, int row)
{
    TFlightCells cells;
    for (int c = 0; c < int(cells.size()); ++c)
        cells[size_t(c)] = grid.Cells(c, row);
    return cells;
}

TDateCells DateCells(const THalvexGrid& grid, int row)
{
    TDateCells cells;
    for (int c = 0; c < int(cells.size()); ++c)
        cells[size_t(c)] = grid.Cells(c, row);
    return cells;
}

QString Currency(const TVembaVerifyResponse* verify)
{
    return verify ? TVembaVerifyResponse::ValueOf(verify->Price.get(), QStringLiteral("cur")) : QString();
}

// The offer of a grid row held with the list it belongs to; null when the list no longer holds it.
std::shared_ptr<TVembaCharterEntry> HeldEntry(const std::shared_ptr<TVembaCharterList>& list, const TVembaCharterEntry* e)
{
    if (!list || !e)
        return {};
    for (int i = 0; i < list->Count(); ++i)
        if (list->GetItem(i) == e)
            return std::shared_ptr<TVembaCharterEntry>(list, list->GetItem(i));
    return {};
}

std::shared_ptr<TVembaList> HeldHotel(const std::shared_ptr<TStringList>& list, const TVembaList* hotel)
{
    if (!list || !hotel)
        return {};
    for (int i = 0; i < list->Count(); ++i)
        if (list->ObjectAs<TVembaList>(i) == hotel)
            return std::shared_ptr<TVembaList>(list, list->ObjectAs<TVembaList>(i));
    return {};
}

QLabel* NewLabel(const QString& text, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

}  // namespace

int& LastKombiGroupId()
{
    static int last = 0;
    return last;
}

TFlexduoPage::TFlexduoPage(TframKVX& frame, THalvexHost& host, TSearchController& search, const QString& mappingFile)
    : QObject(&frame), F(frame), FHost(host), FSearch(search), FRequests(search, frame, mappingFile)
{
    setObjectName(QStringLiteral("FlexduoPage"));
    CheckAngebot = [this](int, THalvexGrid* grid, int statusCol, int totalCol) { DirectCheck(grid, statusCol, totalCol); };
    BuildSummary();
    BuildPages();
    // The two legs share the width: their paging captions stand above the buttons.
    for (TNavigationPanel* panel : {F.FlexduoNavigationPanel, F.FlexduoNavigationRueckPanel}) {
        auto* box = qobject_cast<QBoxLayout*>(panel->layout());
        auto* caption = panel->findChild<QLabel*>();
        if (!box || !caption)
            continue;
        box->removeWidget(caption);
        auto* buttons = new QHBoxLayout;
        for (QPushButton* b : {panel->pbFirst, panel->pbBack, panel->pbForward, panel->pbLast}) {
            box->removeWidget(b);
            b->setMinimumWidth(60);
            buttons->addWidget(b);
        }
        box->setDirection(QBoxLayout::TopToBottom);
        box->addWidget(caption);
        box->addLayout(buttons);
    }
    // The hotel step's dates have no departure airport.
    F.grdFlexduoHotelDetails->setColumnHidden(2, true);
    F.grdFlexduoHotelDetails->setColumnHidden(3, true);

    ConnectGuarded(F.grdFlexduoRegion, &TRegionTree::RegionClicked, this, &TFlexduoPage::RegionClick);
    ConnectGuarded(F.grdFlexduoRegionRueck, &TRegionTree::RegionClicked, this, &TFlexduoPage::ReturnRegionClick);
    ConnectGuarded(F.grdFlexduoMain, &QTableWidget::cellClicked, this, [this] { FlightClick(true); });
    ConnectGuarded(F.grdFlexduoMainRueck, &QTableWidget::cellClicked, this, [this] { FlightClick(false); });
    ConnectGuarded(F.grdFlexduoHotel, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            HotelSelectionChanged();
    });
    ConnectGuarded(F.FlexduoHotelNavigationPanel, &TNavigationPanel::Page, this, &TFlexduoPage::HotelPage);
    // A failed check of a hotel date says nothing: the date then counts as checked.
    connect(F.grdFlexduoHotelDetails, &QTableWidget::cellClicked, this, [this] {
        try {
            HotelDateClick();
        } catch (...) {
        }
    });
    ConnectGuarded(F.pcFlexduo, &QTabWidget::currentChanged, this, &TFlexduoPage::PageChange);
    for (QRadioButton* rb : {F.rbHinRueck, F.rbCharterOneway})
        ConnectGuarded(rb, &QRadioButton::clicked, this, [this] {
            if (F.pcData->currentWidget() == F.tsFlexduo)
                TripKindChanged();
        });
    ConnectGuarded(F.pcData, &QTabWidget::currentChanged, this, [this] {
        if (F.pcData->currentWidget() == F.tsFlexduo)
            EnterTab();
    });
    FTab = F.tsFlexduo;
    FTab->installEventFilter(this);

    FSearch.FlexduoFlightsFound = [this] {
        FlexduoHotelStep(F.grdFlexduoRegion->FirstRegion());
        HotelSelectionChanged();
    };
    FSearch.FlexduoHotelSearch = [this] { RunFlexduoHotel(); };
    ShowSummary();
}

void TFlexduoPage::BuildSummary()
{
    panFlexduoSumme = new QFrame(F.tsFlexduo);
    panFlexduoSumme->setObjectName(QStringLiteral("panFlexduoSumme"));
    panFlexduoSumme->setFrameShape(QFrame::StyledPanel);
    panFlexduoSumme->setFixedWidth(215);
    auto* grid = new QGridLayout(panFlexduoSumme);
    grid->setContentsMargins(4, 6, 4, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    auto heading = [&](const QString& text) {
        if (row > 0)
            grid->setRowMinimumHeight(row++, 8);
        grid->addWidget(NewLabel(text, panFlexduoSumme, true), row++, 0, 1, 2);
    };
    auto line = [&](const QString& caption, const char* name, bool shown = true) {
        auto* value = NewLabel(kNone, panFlexduoSumme);
        value->setObjectName(QLatin1String(name));
        value->setWordWrap(true);
        FLabels[QLatin1String(name)] = value;
        if (!shown) {
            value->hide();
            return;
        }
        grid->addWidget(NewLabel(caption, panFlexduoSumme), row, 0, Qt::AlignTop);
        grid->addWidget(value, row++, 1);
    };
    heading(QStringLiteral("Hinflug"));
    line(QStringLiteral("Abflug:"), "lbFlexduoAbflug");
    line(QStringLiteral("Ziel:"), "lbFlexduoZiel");
    line(QStringLiteral("Datum:"), "lbFlexduoDauer");
    line(QString(), "lbFlexduoCharterStatus", false);
    line(QStringLiteral("Preis:"), "lbFlexduoPreis");
    line(QStringLiteral("p. P.:"), "lbFlexduoPreisEinzel");
    heading(QStringLiteral("Rückflug"));
    line(QStringLiteral("Abflug:"), "lbFlexduoAbflugRueck");
    line(QStringLiteral("Ziel:"), "lbFlexduoZielRueck");
    line(QStringLiteral("Datum:"), "lbFlexduoDauerRueck");
    line(QString(), "lbFlexduoCharterStatusRueck", false);
    line(QStringLiteral("Preis:"), "lbFlexduoPreisRueck");
    line(QStringLiteral("p. P.:"), "lbFlexduoPreisRueckEinzel");
    heading(QStringLiteral("Hotel"));
    line(QStringLiteral("Hotel:"), "lbFlexduoHotel");
    line(QStringLiteral("Ort:"), "lbFlexduoHotelOrt");
    line(QStringLiteral("Datum:"), "lbFlexduoHotelDauer");
    line(QString(), "lbFlexduoHotelStatus", false);
    line(QStringLiteral("Preis:"), "lbFlexduoHotelPreis");
    line(QStringLiteral("p. P.:"), "lbFlexduoHotelPreisEinzel");
    heading(QStringLiteral("Gesamtpreis"));
    line(QStringLiteral("Gesamt:"), "PreisGesamtLabel");
    line(QStringLiteral("p. P.:"), "PreisGesamtLabelEinzel");
    for (const char* total : {"PreisGesamtLabel", "PreisGesamtLabelEinzel"}) {
        QFont f = FLabels[QLatin1String(total)]->font();
        f.setBold(true);
        FLabels[QLatin1String(total)]->setFont(f);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    // As wide as its captions and a total beside them; longer values wrap.
    int captions = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (QLayoutItem* item = grid->itemAtPosition(r, 0); item && item->widget() && grid->itemAtPosition(r, 1))
            captions = std::max(captions, item->widget()->sizeHint().width());
    QFont bold = panFlexduoSumme->font();
    bold.setBold(true);
    const int total = QFontMetrics(bold).horizontalAdvance(QStringLiteral("0000 EUR"));
    panFlexduoSumme->setFixedWidth(captions + grid->horizontalSpacing() + total + 8 + 2 * panFlexduoSumme->frameWidth());
    F.tsFlexduo->layout()->addWidget(panFlexduoSumme);
}

void TFlexduoPage::BuildPages()
{
    auto page = [](const char* name) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        return w;
    };
    tsFlexduoFlugKombi = page("tsFlexduoFlugKombi");
    tsFlexduoErgebnis = page("tsFlexduoErgebnis");
    tsFlexduoUebernameQVD = page("tsFlexduoUebernameQVD");
    const QSignalBlocker blocker(F.pcFlexduo);
    QTabWidget* pc = F.pcFlexduo;
    pc->insertTab(pc->indexOf(F.tsFlexduoHotel), tsFlexduoFlugKombi, QStringLiteral("Rückflug"));
    pc->addTab(tsFlexduoErgebnis, QStringLiteral("Zusammenfassung"));
    pc->addTab(tsFlexduoUebernameQVD, QStringLiteral("    3. Ü b e r n a h m e  Q V D"));
    for (QWidget* w : {tsFlexduoFlugKombi, tsFlexduoErgebnis, tsFlexduoUebernameQVD})
        pc->setTabVisible(pc->indexOf(w), false);
    pc->setCurrentWidget(F.tsFlexduoFlug);
}

void TFlexduoPage::ShowSummary()
{
    for (const auto& [name, field] : SummaryLabels())
        FLabels.at(QLatin1String(name))->setText(FSummary.*field);
    QTabWidget* pc = F.pcFlexduo;
    pc->setTabVisible(pc->indexOf(tsFlexduoUebernameQVD), FSummary.HandOverVisible);
}

void TFlexduoPage::Totals()
{
    ComputeTotals(FSummary);
    ShowSummary();
}

void TFlexduoPage::FlexduoGesamtPreis()
{
    Totals();
}

void TFlexduoPage::ClearSummary()
{
    FSummary = TFlexduoSummary{};
    FChoice = TKombiChoice{};
    ShowSummary();
}

QString TFlexduoPage::ChainCode() const
{
    const int index = F.cmbHotelChain->currentIndex();
    const TStringList& chains = FHost.Session().FHotelketten;
    return index > 0 && index <= chains.Count() ? chains.Strings(index - 1) : QString();
}

// ---- The flight step ----

void TFlexduoPage::RegionClick(TRegionItem* item)
{
    ResetOutboundAndHotel(FSummary);
    FChoice.Hin.reset();
    FChoice.Hotel.reset();
    FSearch.FSearchParams = BuildFragments(F.ReadMask(), F.FragmentContext());
    Totals();
    if (!item)
        return;
    TWaitCursor wait;
    // The row's own hold on its item keeps it alive while the grids are refilled.
    const std::shared_ptr<TVembaList> held = item->Item;
    const bool isArea = item->IsArea;
    const bool oneway = F.rbCharterOneway->isChecked();
    FRequests.OutboundLeg(held, isArea, oneway);
    ReturnRegionClick(item);
    FlexduoHotelStep(item);
    HotelSelectionChanged();
}

void TFlexduoPage::ReturnRegionClick(TRegionItem* item)
{
    ResetReturn(FSummary);
    FChoice.Rueck.reset();
    Totals();
    if (!item)
        return;
    TWaitCursor wait;
    const std::shared_ptr<TVembaList> held = item->Item;
    FRequests.ReturnLeg(held, item->IsArea, F.rbCharterOneway->isChecked(), F.dfBis->text());
}

void TFlexduoPage::FlexduoHotelStep(TRegionItem* row)
{
    QCoreApplication::processEvents();
    if (!row)
        return;
    TWaitCursor wait;
    const std::shared_ptr<TVembaList> held = row->Item;
    FRequests.HotelStep(held, row->IsArea, OfferKindSub(F.framKVXFerienHotels->CheckedOfferKind()));
}

void TFlexduoPage::RunFlexduoHotel()
{
    F.grdFlexduoHotelDetails->ClearNonFixed();
    FRequests.RunHotel();
}

void TFlexduoPage::FlightClick(bool outbound)
{
    TCharterGrid* grid = outbound ? F.grdFlexduoMain : F.grdFlexduoMainRueck;
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
    const int row = grid->Row();
    TVembaFlexduoSearch* leg = outbound ? FSearch.SucheFlexduoHin.get() : FSearch.SucheFlexduoRueck.get();
    const std::shared_ptr<TVembaCharterEntry> entry =
        row > 0 && leg ? HeldEntry(leg->Charters, grid->OfferAt(row)) : nullptr;
    if (!entry)
        return;
    if (!entry->Verify) {
        TBusyFrame busy(&F);
        CheckAngebot(0, grid, 9, 10);
    }
    const TFlightCells cells = FlightCells(*grid, row);
    const QString cur = Currency(entry->Verify.get());
    const bool oneway = F.rbCharterOneway->isChecked();
    // The summary remembers the offer whose check it shows: that is the one handed over.
    if (outbound) {
        OutboundChecked(FSummary, cells, cur, oneway);
        FChoice.Hin = entry;
    } else {
        ReturnChecked(FSummary, cells, cur);
        FChoice.Rueck = entry;
    }
    Totals();
    const TMaskDates dates = FlightDates(cells, outbound, oneway);
    if (dates.Von)
        F.dfVon->setText(*dates.Von);
    if (dates.Bis)
        F.dfBis->setText(*dates.Bis);
}

// ---- The hotel step ----

void TFlexduoPage::HotelSelectionChanged()
{
    // The messages let through below may select again; that selection waits for this one.
    if (FSelecting)
        return;
    FSelecting = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FSelecting};

    const int row = F.grdFlexduoHotel->Row();
    if (row <= 0)
        return;
    TWaitCursor wait;
    F.grdFlexduoHotel->viewport()->repaint();
    QCoreApplication::processEvents();
    THalvexGrid* dates = F.grdFlexduoHotelDetails;
    dates->ClearNonFixed();
    FChoice.Hotel.reset();
    TVembaSearch* search = FSearch.SucheFlexduoHotel.get();
    const std::shared_ptr<TVembaList> hotel = search ? HeldHotel(search->Hotels, F.grdFlexduoHotel->HotelAt(row)) : nullptr;
    if (!hotel)
        return;
    search->Auswahl.Hotel.Htc = hotel->GetValue(QStringLiteral("htc"));
    search->Auswahl.Hotel.Svc = hotel->GetValue(QStringLiteral("svc"));
    FRequests.FetchTrips(*hotel, ChainCode());
    HotelChosen(FSummary, F.grdFlexduoHotel->Cells(1, row), F.grdFlexduoHotel->Cells(3, row));
    Totals();
    if (!hotel->SubItems)
        return;
    const TObjectList& trips = *hotel->SubItems;
    dates->setUpdatesEnabled(false);
    dates->SetRowCount(std::max(2, trips.Count() + 1));
    for (int i = 0; i < trips.Count(); ++i) {
        TVembaTrip* trip = trips.ItemAs<TVembaTrip>(i);
        if (!trip)
            continue;
        const TDateCells cells = TripDateCells(*trip);
        for (int c = 1; c < int(cells.size()); ++c)
            dates->SetCells(c, i + 1, cells[size_t(c)]);
        dates->SetObject(0, i + 1, std::shared_ptr<TVembaTrip>(hotel, trip));
    }
    WidenColumnsToTexts(dates);
    dates->SetRow(trips.Count() > 0 ? 1 : 0);
    dates->setUpdatesEnabled(true);
}

void TFlexduoPage::HotelPage(TPageMode mode)
{
    TWaitCursor wait;
    FSearch.PageHotels(TResultArea::FlexduoHotel, mode);
    THotelGrid* grid = F.grdFlexduoHotel;
    if (grid->HotelAt(1)) {
        FLabels.at(QStringLiteral("lbFlexduoHotel"))->setText(grid->Cells(1, 1));
        FSummary.Hotel = grid->Cells(1, 1);
        const QSignalBlocker blocker(grid);
        grid->setCurrentCell(0, 1);
    }
    HotelSelectionChanged();
}

void TFlexduoPage::HotelDateClick()
{
    THalvexGrid* grid = F.grdFlexduoHotelDetails;
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
    const int row = grid->Row();
    TVembaTrip* trip = row > 0 ? grid->Object<TVembaTrip>(0, row) : nullptr;
    if (!trip)
        return;
    // The cell holds the trip together with its hotel.
    TVembaSearch* search = FSearch.SucheFlexduoHotel.get();
    const std::shared_ptr<TVembaList> hotel =
        search ? HeldHotel(search->Hotels, F.grdFlexduoHotel->HotelAt(F.grdFlexduoHotel->Row())) : nullptr;
    if (!trip->Verify)
        CheckAngebot(0, grid, 6, 7);
    HotelDateChecked(FSummary, DateCells(*grid, row), Currency(trip->Verify.get()));
    FChoice.Hotel = hotel ? std::shared_ptr<TVembaTrip>(hotel, trip) : nullptr;
    Totals();
}

// ---- Pages, trip kind, hand-over ----

void TFlexduoPage::PageChange()
{
    QWidget* page = F.pcFlexduo->currentWidget();
    if (page == tsFlexduoUebernameQVD) {
        {
            const QSignalBlocker blocker(F.pcFlexduo);
            F.pcFlexduo->setCurrentWidget(F.tsFlexduoHotel);
        }
        FlexduoStartQVD();
        return;
    }
    const bool oneway = F.rbCharterOneway->isChecked();
    if (page == F.tsFlexduoFlug) {
        F.rbHinRueck->show();
        F.rbCharterOneway->show();
        F.panStdSuche->hide();
        F.panStdAbflug->show();
        F.panCharterSuche->hide();
        F.cmbAbflughafen->setEnabled(true);
        F.dfZielflughafen->setEnabled(true);
        F.ShowDurationFields(oneway);
        F.ShowInfoPane(0);
        if (!F.grdFlexduoMain->OfferAt(1))
            F.AutoSearch();
    } else if (page == F.tsFlexduoHotel) {
        F.rbHinRueck->hide();
        F.rbCharterOneway->hide();
        F.panStdAbflug->show();
        F.panStdSuche->show();
        F.panCharterSuche->hide();
        if (!F.dfCharterZielflug->text().isEmpty())
            F.dfZielflughafen->setText(F.dfCharterZielflug->text());
        F.cmbAbflughafen->setEnabled(false);
        const QString days = WholeDays(F.dfVon->text(), F.dfBis->text());
        F.dfMin->setText(days);
        F.dfMax->setText(days);
        F.ShowDurationFields(false);
        F.ShowInfoPane(F.kInfoPaneWidth);
        if (!F.grdFlexduoHotel->HotelAt(1))
            F.AutoSearch();
    }
}

void TFlexduoPage::TripKindChanged()
{
    F.panStdAbflug->show();
    F.panCharterSuche->hide();
    ResetFlights(FSummary);
    FChoice.Hin.reset();
    FChoice.Rueck.reset();
    Totals();
    const bool oneway = F.rbCharterOneway->isChecked();
    if (auto* back = F.findChild<QWidget*>(QStringLiteral("FlexduoMainRueck")))
        back->setVisible(oneway);
    if (auto* caption = F.findChild<QFrame*>(QStringLiteral("sPanel4")))
        if (auto* label = caption->findChild<QLabel*>())
            label->setText(oneway ? QStringLiteral("Hinflug (Oneway)") : QStringLiteral("Hin- und Rückflug (Charter)"));
    F.ShowDurationFields(oneway);
    // One-way flights have no way back, and the half-wide grids no room for airport names.
    for (TCharterGrid* grid : {F.grdFlexduoMain, F.grdFlexduoMainRueck}) {
        for (int c : {2, 4, 6, 7})
            grid->setColumnHidden(c, oneway);
        // Dates, status and total as wide as their captions need, at least.
        const std::pair<int, int> widths[] = {{0, 34}, {1, 60}, {3, 60}, {5, 75}, {6, 75}, {7, 64}, {8, 40}, {9, 0},
                                              {10, 64}};
        for (const auto& [column, width] : widths)
            grid->SetColumnBase(column, width);
    }
}

void TFlexduoPage::EnterTab()
{
    // The introduction, until the user ticks it off.
    if (frmInfo && !IsFHMInfoHidden())
        frmInfo->ShowInfo(nullptr, true);
    {
        const QSignalBlocker blocker(F.pcFlexduo);
        F.pcFlexduo->setCurrentWidget(F.tsFlexduoFlug);
    }
    F.rbHinRueck->show();
    F.rbCharterOneway->show();
    F.rbCharterOneway->setText(QStringLiteral(" Einfachflug / Oneway / Flug-Kombination"));
    F.rbCharterOneway->setChecked(true);
    TripKindChanged();
    F.panStdSuche->hide();
    F.ShowInfoPane(0);
    F.dfMin->setText(QStringLiteral("3"));
    if (!F.grdFlexduoMain->OfferAt(1))
        F.AutoSearch();
}

bool TFlexduoPage::eventFilter(QObject* watched, QEvent* event)
{
    // The introduction belongs to the tab: another travel type or another tab of the main window
    // closes it, keeping the choice of its check box. A minimised window only hides it.
    if (watched == FTab && event->type() == QEvent::Hide && !event->spontaneous() && frmInfo &&
        frmInfo->ShowsIntroduction())
        frmInfo->close();
    return QObject::eventFilter(watched, event);
}

void TFlexduoPage::FlexduoStartQVD()
{
    MessageBox::ShowInformation(kKombiInfoText, &F);
    const int group = NextGroupId(LastKombiGroupId(), QTime::currentTime());
    LastKombiGroupId() = group;
    FChoice.ReturnOffered = F.grdFlexduoMainRueck->OfferAt(F.grdFlexduoMainRueck->Row()) != nullptr;
    const TMaskParty party{F.dfPersonen->text(), F.cmbKind1->currentText(), F.cmbKind2->currentText(),
                           F.cmbKind3->currentText(), F.cmbKind4->currentText()};
    for (const TKombiHandOver& part : KombiHandOvers(FChoice))
        HandOver(FHost, part.Hsc, party, true, group, part.Caption);
}

// ---- The check until the frame's own price check takes over ----

void TFlexduoPage::DirectCheck(THalvexGrid* grid, int statusCol, int totalCol)
{
    const int row = grid->Row();
    TVembaCharterEntry* entry = grid->Object<TVembaCharterEntry>(0, row);
    TVembaTrip* trip = grid->Object<TVembaTrip>(0, row);
    std::unique_ptr<TVembaVerifyResponse>* slot = entry ? &entry->Verify : trip ? &trip->Verify : nullptr;
    if (!slot || *slot)
        return;
    TWaitCursor wait;
    *slot = std::make_unique<TVembaVerifyResponse>();
    TVembaVerifyResponse* verify = slot->get();
    const QString hsc = entry ? entry->Hsc : trip->Attributes.GetValue(QStringLiteral("hsc"));
    TVembaPersonen persons;
    const int adults = std::max(1, F.dfPersonen->text().toInt());
    int id = 0;
    for (int i = 0; i < adults; ++i)
        persons.Add(++id, QStringLiteral("H"), QStringLiteral("VEMBA"), QString(QChar(u'A' + i)), QString());
    for (QComboBox* kind : {F.cmbKind1, F.cmbKind2, F.cmbKind3, F.cmbKind4}) {
        const QString age = kind->currentText().trimmed();
        if (age.isEmpty())
            continue;
        const bool baby = age.toInt() < 2;
        persons.Add(++id, baby ? QStringLiteral("B") : QStringLiteral("K"),
                    baby ? QStringLiteral("BABY") : QStringLiteral("KIND"), baby ? QStringLiteral("B") : QStringLiteral("K"), age);
    }
    const THalvexSession& session = FHost.Session();
    QString mid;
    GetVerify(session.FHeader, 0, QStringLiteral("price"), hsc, session.FUser.Tml, &persons, verify, mid);
    const QString rtc = TVembaVerifyResponse::ValueOf(verify->Verify.get(), QStringLiteral("rtc"));
    grid->SetCells(statusCol, row, rtc.isEmpty() ? QString() : VerfuegbarkeitsText(rtc));
    grid->SetCells(totalCol, row,
                   QStringLiteral("%1 %2").arg(TVembaVerifyResponse::ValueOf(verify->Price.get(), QStringLiteral("ttp")),
                                               Currency(verify)));
}
