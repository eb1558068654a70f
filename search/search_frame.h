#pragma once
// The search frame of a search tab: the search mask, one page per travel type with its result
// grids, and the information pane. The frame reads its controls into a mask value, lets the search
// controller run the requests and shows what comes back.
#include <QDate>
#include <QTimer>

#include <functional>
#include <memory>

#include "search/offer_handover.h"
#include "search/print_list.h"
#include "search/result_frame.h"
#include "search/search_controller.h"
#include "shell/frame_factory.h"
#include "shell/frame_host.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class TWebPane;
class TFlexduoPage;

class TframKVX : public TSearchFrameBase, public ISearchView {
    Q_OBJECT
public:
    // transport: the page request (GetSearchResult when empty); tests hand their own.
    TframKVX(QWidget* parent, THalvexHost& host, TSearchTransport transport = {});
    ~TframKVX() override;

    void Init() override;
    void LoadVeranstalter() override;
    // Applies a saved search text to the mask, on the page its search type asks for, and searches.
    void LoadRequest(const QString& text) override;
    void RefreshHotelSelection() override;
    // The search element of the active page's last search; empty before one ran there and on the
    // flight-hotel page.
    QString SavedRequestText() override;

    void SetMaskDefaults();
    void ClearResults();
    void ClearAuswahl();
    void pbLeerenClick();
    void pbSuchenClick();
    // The search a page without results runs by itself (first through Autostart_Suche).
    void AutoSearch();
    void cmbVAExit(QWidget* field);
    void dfPersonenExit();

    // The mask as the search reads it.
    TMaskState ReadMask() const;
    // "today" of the mask defaults; the system date unless a test sets it.
    void SetClock(std::function<QDate()> today) { FToday = std::move(today); }

    TSearchController& Suche() { return FSearch; }

    // The flight-hotel combination of the tab "NEU!  Flug-Hotel-Mix".
    TFlexduoPage* Flexduo = nullptr;
    void FlexduoHotelStep(int Row);
    void RunFlexduoHotel();
    void FlexduoGesamtPreis();
    void FlexduoStartQVD();
    // The search objects the main window saves a search from.
    TVembaSearch* SuchePauschal() const { return FSearch.SuchePauschal.get(); }
    TVembaCharterSearch* SucheCharter() const { return FSearch.SucheCharter.get(); }
    TVembaSearch* SucheNurHotel() const { return FSearch.SucheNurHotel.get(); }
    TVembaSearch* SucheAutoreisen() const { return FSearch.SucheAutoreisen.get(); }

    // The print list; null until the first offer is put into it.
    std::unique_ptr<TDruckliste> FDruckliste;

    // ---- Price check, "Buchen", print list, price comparison (search_frame_offers.cpp) ----
    // Appends the travellers of the mask to Personen.
    void FillPersonen(TVembaPersonen* Personen);
    // Checks price and availability of the offer of Grid's current row for the travellers of the
    // mask; nothing when the row has no offer or its offer was checked already.
    void CheckAngebot(int ServerType, THalvexGrid* Grid, int StatusCol, int TotalCol);
    // Clicks on an offer row (grid rows, 1 = first data row): check, or "Buchen" once checked.
    void framKVXPauschalgrdDetailsClickCell(int ARow, int ACol);
    void framKVXFerienHotelsgrdDetailsClickCell(int ARow, int ACol);
    void framKVXAutoReisengrdDetailsClickCell(int ARow, int ACol);
    void grdCharterMainClickCell(int ARow, int ACol);
    void framKVXPauschalpbBuchenClick();
    void framKVXNurHotelpbBuchenClick();
    void framKVXAutopbBuchenClick();
    void pbCharterBuchenClick();
    // The party of the mask at this moment.
    TMaskParty MaskParty() const;
    void HandOver(const QString& Hsc, bool NewTab, int GroupTag, const QString& Caption);
    // "In Druckliste" and "Druck / E-Mail".
    void DruckListeClick(TResultArea area);
    void pbDruckListeClick();
    void DruckCenterClick();
    // "Preisvergleich" / "<< Zurück" of a hotel tab.
    void framKVXPauschalpbPreisvergleichClick();
    void framKVXFerienHotelspbPreisvergleichClick();
    void framKVXAutoReisenpbPreisvergleichClick();
    void SearchByHotel(const TVembaList& Hotel);
    // Fetches the trips of a hotel into its sub-items (the hotel selection's trip request); the
    // print list takes all dates of several marked hotels through it. Empty: no dates are fetched.
    std::function<void(TResultArea area, TVembaList& hotel)> TripFetch;

    // ---- Mask behaviour, result tabs, date picker (search_frame_mask.cpp) ----
    void pcDataChange();
    void rbCharterOnewayClick();
    void cmbAbflughafenExit();
    void dfVonExit();
    void dfBisExit();
    void dfCharterVonExit();
    void dfMaxChange(QLineEdit* Sender);
    void sbKalVonClick();
    void sbKalBisClick();
    void sbKalCharterVonClick();
    // Shows the date picker below Edit with Date; 1 with Date set when a day was chosen.
    int ShowKalender(QLineEdit* Edit, QDate& Date);
    void PlaceSearchButtons();
    void ResizeTimerTimer();
    void Autostart_SucheTimer();

    QTimer* Autostart_Suche = nullptr;
    QTimer* ResizeTimer = nullptr;

    // Mask.
    QFrame* panMainIn = nullptr;
    QFrame* panBasisSuche = nullptr;
    QFrame* panStdAbflug = nullptr;
    QFrame* panStdSuche = nullptr;
    QFrame* panCharterSuche = nullptr;
    QRadioButton* rbHinRueck = nullptr;
    QRadioButton* rbCharterOneway = nullptr;
    QComboBox* cmbVA = nullptr;
    QLineEdit* dfPersonen = nullptr;
    QComboBox* cmbKind1 = nullptr;
    QComboBox* cmbKind2 = nullptr;
    QComboBox* cmbKind3 = nullptr;
    QComboBox* cmbKind4 = nullptr;
    QComboBox* cmbAbflughafen = nullptr;
    QLineEdit* dfZielflughafen = nullptr;
    QLineEdit* dfVon = nullptr;
    QLineEdit* dfBis = nullptr;
    QToolButton* sbKalVon = nullptr;
    QToolButton* sbKalBis = nullptr;
    QLineEdit* dfMin = nullptr;
    QLineEdit* dfMax = nullptr;
    QComboBox* cmbUnterkunft = nullptr;
    QComboBox* cmbVerpflegung = nullptr;
    QComboBox* cmbKategorie = nullptr;
    QLineEdit* dfPPab = nullptr;
    QLineEdit* dfPPbis = nullptr;
    QComboBox* cmbSuchArt = nullptr;
    QLineEdit* dfSuchBegriff = nullptr;
    QComboBox* cmbHotelChain = nullptr;
    QLineEdit* dfCharterAbflug = nullptr;
    QLineEdit* dfCharterZielflug = nullptr;
    QLineEdit* dfCharterVon = nullptr;
    QToolButton* sbKalCharterVon = nullptr;
    QLineEdit* dfCharterToleranz = nullptr;
    QPushButton* pbLeeren = nullptr;
    QPushButton* pbSuchen = nullptr;

    // Pages.
    QTabWidget* pcData = nullptr;
    QWidget* tsPauschal = nullptr;
    QWidget* tsFlexduo = nullptr;
    QWidget* tscharter = nullptr;
    QWidget* tsFerienhotels = nullptr;
    QWidget* tsAutoreisen = nullptr;
    TframKVXData* framKVXPauschal = nullptr;
    TframKVXData* framKVXFerienHotels = nullptr;
    TframKVXData* framKVXAutoReisen = nullptr;

    TRegionTree* grdCharterRegion = nullptr;
    TCharterGrid* grdCharterMain = nullptr;
    TNavigationPanel* panCharterNav = nullptr;
    QPlainTextEdit* memCharterInfo = nullptr;
    QPushButton* pbCharterBuchen = nullptr;
    QPushButton* pbDruckListe = nullptr;
    QPushButton* pbCharterEMail = nullptr;
    QPushButton* pbCharterMietwagen = nullptr;

    QTabWidget* pcFlexduo = nullptr;
    QWidget* tsFlexduoFlug = nullptr;
    QWidget* tsFlexduoHotel = nullptr;
    TRegionTree* grdFlexduoRegion = nullptr;
    TRegionTree* grdFlexduoRegionRueck = nullptr;
    TCharterGrid* grdFlexduoMain = nullptr;
    TCharterGrid* grdFlexduoMainRueck = nullptr;
    TNavigationPanel* FlexduoNavigationPanel = nullptr;
    TNavigationPanel* FlexduoNavigationRueckPanel = nullptr;
    THotelGrid* grdFlexduoHotel = nullptr;
    TNavigationPanel* FlexduoHotelNavigationPanel = nullptr;
    THalvexGrid* grdFlexduoHotelDetails = nullptr;

    QFrame* panInfo = nullptr;
    TWebPane* wbInfo = nullptr;

    // ISearchView
    void BeginHotelRun(TResultArea area) override;
    void ShowRegions(TResultArea area, const TRegionView& view) override;
    void ShowHotels(TResultArea area, const THotelPageView& page) override;
    void ShowCharters(TResultArea area, const TCharterPageView& page) override;
    void ShowNavigation(TResultArea area, const TNavigationView& view) override;
    void HotelSelection(TResultArea area) override;
    void Information(const QString& text) override;
    void Error(const QString& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The mask is laid out once, 20 ms after the last resize.
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TFlexduoPage;
    void BuildMask();
    QWidget* BuildCharterPage();
    QWidget* BuildFlexduoPage();
    void BindResultFrame(TframKVXData* frame, TResultArea area, TSortTarget detailSort, TSortTarget regionSort,
                         bool sorts);
    void ShowPanelsForPage();
    // The information pane beside the result pages at width; 0 folds it away (the flight-hotel
    // flight step).
    void ShowInfoPane(int width);
    static constexpr int kInfoPaneWidth = 215;
    static constexpr int kInfoPaneMinWidth = 120;
    // The duration fields: "Min" and "Max" with their captions, or "Toleranz" alone for one-way flights.
    void ShowDurationFields(bool oneway);
    void UpdatePageSize();
    TFragmentContext FragmentContext() const;
    TframKVXData* ResultFrame(TResultArea area) const;
    TRegionTree* RegionGrid(TResultArea area) const;
    TNavigationPanel* NavigationPanel(TResultArea area) const;
    TCharterGrid* CharterGrid(TResultArea area) const;
    THotelGrid* HotelGrid(TResultArea area) const;
    void RegionClicked(TResultArea area, TRegionItem* item);
    // The trip request of a hotel of a hotel tab, with the hotel chain of the mask.
    void FetchTripsOfHotel(TResultArea area, TVembaList* hotel);
    void SortRequest(TSortTarget target, int column);
    // Binds the offer buttons and rows and the mask behaviour; run once by the constructor.
    void BindOffers();
    void BindMask();
    // The mask's part of the event filter; true when the event was consumed.
    bool MaskEvent(QObject* watched, QEvent* event);
    void DateRowClick(TResultArea area, int ARow);
    void BuchenDate(TResultArea area);
    void PreisvergleichClick(TResultArea area);

    THalvexHost& FHost;
    TSearchController FSearch;
    // The last page-size measurement and what it was taken of.
    QSize FMeasuredSize;
    QWidget* FMeasuredGrid = nullptr;
    int FMeasuredPageSize = 1;
    int FAutostartWaits = 0;   // times the first search has waited for its window to come on the screen
    std::function<QDate()> FToday;
    // A field's exit is running: the focus it moves back to a field leaves no further exit.
    bool FInExit = false;
};
