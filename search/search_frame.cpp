#include "search/search_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "search/hotel_selection.h"
#include "search/trip_request.h"
#include "search/flexduo_page.h"
#include "search/flexduo_rules.h"
#include "shell/wait_cursor.h"
#include "shell/web_browser.h"
#include "shell/web_pane.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/hotel_ratings.h"
#include "xmlclient/vocabulary.h"
#include "search/saved_search.h"

namespace {

constexpr int kGridRowHeight = 17;

// Typed text that goes into a request refuses the characters that would reshape it; code fields
// turn what is typed into upper case.
class TMaskValidator : public QValidator {
public:
    TMaskValidator(bool upper, QObject* parent) : QValidator(parent), FUpper(upper) {}
    State validate(QString& input, int&) const override
    {
        if (HasRefusedMaskChar(input))
            return Invalid;
        if (FUpper)
            input = input.toUpper();
        return Acceptable;
    }

private:
    bool FUpper;
};

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A field with its caption in a row of the mask, a little space before all but the first.
void AddField(QHBoxLayout* row, const QString& caption, QWidget* field, QWidget* extra = nullptr)
{
    if (row->count() > 0)
        row->addSpacing(8);
    row->addWidget(Caption(caption, field, field->parentWidget()));
    row->addWidget(field);
    if (extra)
        row->addWidget(extra);
}

QLineEdit* Edit(const char* name, QWidget* parent, int width, bool upper = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new TMaskValidator(upper, edit));
    edit->setFixedWidth(width);
    return edit;
}

QComboBox* Combo(const char* name, QWidget* parent, int width, bool editable)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setValidator(new TMaskValidator(false, combo));
    }
    combo->setMinimumWidth(width);
    combo->setMaximumWidth(width + 60);
    return combo;
}

QFrame* MaskPanel(const char* name, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    // The mask panels show no bevel of their own.
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QStringList Names(const TStringList& list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Strings(i);
    return names;
}

const QStringList kFlightHeaders = {QStringLiteral("VA"),       QStringLiteral("Abflughafen"), QString(),
                                    QStringLiteral("Zielflughafen"), QString(),              QStringLiteral("Abreise"),
                                    QStringLiteral("Rückreise"), QStringLiteral("Dauer"),     QStringLiteral("Preis"),
                                    QStringLiteral("Status"),   QStringLiteral("Gesamt")};

QStringList FlexduoHeaders(const QString& outbound)
{
    return {QStringLiteral("VA"), QStringLiteral("Abflugh."), QString(), QStringLiteral("Zielflugh."), QString(),
            outbound, QStringLiteral("Rückreise"), QStringLiteral("Dauer"), QStringLiteral("Preis"),
            QStringLiteral("Status"), QStringLiteral("Gesamt")};
}

THalvexGrid* DateGrid(const char* name, QWidget* parent)
{
    auto* grid = new THalvexGrid(parent);
    grid->setObjectName(QLatin1String(name));
    const QStringList headers = {QString(), QStringLiteral("Reisedatum"), QStringLiteral("ab"), QStringLiteral("Flughafen"),
                                 QStringLiteral("Tage"), QStringLiteral("Preis"), QStringLiteral("Status"),
                                 QStringLiteral("Gesamt")};
    grid->SetColCount(int(headers.size()));
    for (int c = 0; c < headers.size(); ++c)
        grid->SetCells(c, 0, headers.at(c));
    grid->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    grid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    return grid;
}

QFrame* CaptionPanel(const char* name, const QString& text, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 2, 6, 2);
    auto* label = new QLabel(text, panel);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    layout->addWidget(label);
    return panel;
}

}  // namespace

TframKVX::TframKVX(QWidget* parent, THalvexHost& host, TSearchTransport transport)
    : TSearchFrameBase(parent), FHost(host), FSearch(*this, std::move(transport)), FToday([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("framKVX"));
    Autostart_Suche = new QTimer(this);
    Autostart_Suche->setObjectName(QStringLiteral("Autostart_Suche"));
    Autostart_Suche->setInterval(2000);
    Autostart_Suche->setSingleShot(true);
    ConnectGuarded(Autostart_Suche, &QTimer::timeout, this, &TframKVX::Autostart_SucheTimer);
    ResizeTimer = new QTimer(this);
    ResizeTimer->setObjectName(QStringLiteral("ResizeTimer"));
    ResizeTimer->setInterval(20);
    ResizeTimer->setSingleShot(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    BuildMask();
    outer->addWidget(panMainIn);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splInfo"));
    split->setChildrenCollapsible(true);

    pcData = new QTabWidget(split);
    pcData->setObjectName(QStringLiteral("pcData"));
    {
        QFont f = pcData->tabBar()->font();
        f.setBold(true);
        pcData->tabBar()->setFont(f);
    }
    tsPauschal = new QWidget;
    tsPauschal->setObjectName(QStringLiteral("tsPauschal"));
    framKVXPauschal = new TframKVXData(QStringLiteral("framKVXPauschal"), tsPauschal);
    (new QVBoxLayout(tsPauschal))->addWidget(framKVXPauschal);
    tsFlexduo = BuildFlexduoPage();
    tscharter = BuildCharterPage();
    tsFerienhotels = new QWidget;
    tsFerienhotels->setObjectName(QStringLiteral("tsFerienhotels"));
    framKVXFerienHotels = new TframKVXData(QStringLiteral("framKVXFerienHotels"), tsFerienhotels);
    (new QVBoxLayout(tsFerienhotels))->addWidget(framKVXFerienHotels);
    tsAutoreisen = new QWidget;
    tsAutoreisen->setObjectName(QStringLiteral("tsAutoreisen"));
    framKVXAutoReisen = new TframKVXData(QStringLiteral("framKVXAutoReisen"), tsAutoreisen);
    (new QVBoxLayout(tsAutoreisen))->addWidget(framKVXAutoReisen);
    for (QWidget* page : {tsPauschal, tsFerienhotels, tsAutoreisen})
        page->layout()->setContentsMargins(2, 2, 2, 2);
    // Hotel-only and car-holiday dates name no airport: the two airport columns stay untitled.
    for (TframKVXData* data : {framKVXFerienHotels, framKVXAutoReisen})
        for (int c : {2, 3})
            data->grdDetails->SetCells(c, 0, QString());

    pcData->addTab(tsPauschal, QStringLiteral("Pauschal"));
    pcData->addTab(tsFlexduo, QStringLiteral("NEU!  Flug-Hotel-Mix"));
    pcData->addTab(tscharter, QStringLiteral("Charterflüge"));
    pcData->addTab(tsFerienhotels, QStringLiteral("Nur Hotel"));
    pcData->addTab(tsAutoreisen, QStringLiteral("Autoreisen"));

    panInfo = new QFrame(split);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setFrameShape(QFrame::StyledPanel);
    auto* infoLayout = new QVBoxLayout(panInfo);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    wbInfo = new TWebPane(panInfo);
    wbInfo->setObjectName(QStringLiteral("wbInfo"));
    infoLayout->addWidget(wbInfo);
    // The pane takes the width the splitter gives it, whatever address its page shows.
    wbInfo->setSizePolicy(QSizePolicy::Ignored, wbInfo->sizePolicy().verticalPolicy());
    // New windows of the information page open in pop-up browsers of this frame.
    wbInfo->SetNewWindowHandler([this] { return OpenPopupBrowser(this); });
    panInfo->setMinimumWidth(kInfoPaneMinWidth);

    split->addWidget(pcData);
    split->addWidget(panInfo);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({820, 180});
    outer->addWidget(split, 1);

    BindResultFrame(framKVXPauschal, TResultArea::Pauschal, TSortTarget::PauschalDetail, TSortTarget::PauschalRegion, true);
    BindResultFrame(framKVXFerienHotels, TResultArea::NurHotel, TSortTarget::HotelDetail, TSortTarget::HotelRegion, true);
    BindResultFrame(framKVXAutoReisen, TResultArea::Autoreisen, TSortTarget::PauschalDetail, TSortTarget::PauschalRegion,
                    false);

    // Hints and the rating pop-up of the hotel grids; the mask and paging panels close the pop-up.
    auto* hover = new THotelHover(this);
    for (THotelGrid* grid : {framKVXPauschal->grdMain, framKVXFerienHotels->grdMain, framKVXAutoReisen->grdMain,
                             grdFlexduoHotel})
        hover->WatchGrid(grid);
    for (QWidget* panel : {static_cast<QWidget*>(panMainIn), static_cast<QWidget*>(panStdSuche),
                           static_cast<QWidget*>(panBasisSuche), static_cast<QWidget*>(panStdAbflug),
                           static_cast<QWidget*>(FlexduoNavigationPanel),
                           static_cast<QWidget*>(FlexduoNavigationRueckPanel),
                           static_cast<QWidget*>(FlexduoHotelNavigationPanel),
                           static_cast<QWidget*>(framKVXPauschal->panNavigation),
                           static_cast<QWidget*>(framKVXFerienHotels->panNavigation),
                           static_cast<QWidget*>(framKVXAutoReisen->panNavigation)})
        hover->WatchPanel(panel);

    ConnectGuarded(pcData, &QTabWidget::currentChanged, this, &TframKVX::pcDataChange);
    Flexduo = new TFlexduoPage(*this, host, FSearch, MappingFilePath(QCoreApplication::applicationFilePath()));
    // The combination checks its offers as every other grid does.
    Flexduo->CheckAngebot = [this](int serverType, THalvexGrid* grid, int statusCol, int totalCol) {
        CheckAngebot(serverType, grid, statusCol, totalCol);
    };
    // The print list fetches the dates of marked hotels as the hotel selection does.
    TripFetch = [this](TResultArea area, TVembaList& hotel) { FetchTripsOfHotel(area, &hotel); };
    ConnectGuarded(pbSuchen, &QPushButton::clicked, this, &TframKVX::pbSuchenClick);
    ConnectGuarded(pbLeeren, &QPushButton::clicked, this, &TframKVX::pbLeerenClick);
    BindOffers();
    BindMask();
}

TframKVX::~TframKVX() = default;

void TframKVX::BuildMask()
{
    panMainIn = MaskPanel("panMainIn", this);
    auto* mainLayout = new QHBoxLayout(panMainIn);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(8);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(3);
    mainLayout->addLayout(rows, 1);

    // Operator and party, with the trip kind of the flight searches at the right.
    panBasisSuche = MaskPanel("panBasisSuche", panMainIn);
    auto* basis = new QHBoxLayout(panBasisSuche);
    basis->setContentsMargins(0, 0, 0, 0);
    basis->setSpacing(4);
    cmbVA = Combo("cmbVA", panBasisSuche, 80, true);
    dfPersonen = Edit("dfPersonen", panBasisSuche, 36);
    dfPersonen->setToolTip(QStringLiteral("Anzahl der Erwachsenen"));
    AddField(basis, QStringLiteral("VA"), cmbVA);
    AddField(basis, QStringLiteral("Person"), dfPersonen);
    QComboBox** kinds[] = {&cmbKind1, &cmbKind2, &cmbKind3, &cmbKind4};
    const char* kindNames[] = {"cmbKind1", "cmbKind2", "cmbKind3", "cmbKind4"};
    QStringList ages{QString()};
    for (int i = 1; i <= 17; ++i)
        ages << QString::number(i);
    for (int k = 0; k < 4; ++k) {
        QComboBox* combo = Combo(kindNames[k], panBasisSuche, 48, true);
        combo->addItems(ages);
        combo->setToolTip(QStringLiteral("Alter des Kindes in Jahren"));
        *kinds[k] = combo;
        AddField(basis, QStringLiteral("Kind %1").arg(k + 1), combo);
    }
    basis->addStretch(1);
    auto* topRow = new QHBoxLayout;
    topRow->setSpacing(12);
    topRow->addWidget(panBasisSuche, 1);
    rbHinRueck = new QRadioButton(QStringLiteral(" Hin- und Rückflug"), panMainIn);
    rbHinRueck->setObjectName(QStringLiteral("rbHinRueck"));
    rbCharterOneway = new QRadioButton(QStringLiteral(" Einfachflug / Oneway"), panMainIn);
    rbCharterOneway->setObjectName(QStringLiteral("rbCharterOneway"));
    topRow->addWidget(rbHinRueck);
    topRow->addWidget(rbCharterOneway);
    rows->addLayout(topRow);

    // Departure, destination, period and durations.
    panStdAbflug = MaskPanel("panStdAbflug", panMainIn);
    auto* abflug = new QHBoxLayout(panStdAbflug);
    abflug->setContentsMargins(0, 0, 0, 0);
    abflug->setSpacing(4);
    cmbAbflughafen = Combo("cmbAbflughafen", panStdAbflug, 130, true);
    cmbAbflughafen->setMaxVisibleItems(20);
    dfZielflughafen = Edit("dfZielflughafen", panStdAbflug, 56, true);
    dfVon = Edit("dfVon", panStdAbflug, 84);
    dfBis = Edit("dfBis", panStdAbflug, 84);
    dfMin = Edit("dfMin", panStdAbflug, 36);
    dfMax = Edit("dfMax", panStdAbflug, 36);
    auto calendar = [](const char* name, QWidget* parent) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setText(QStringLiteral("…"));
        b->setToolTip(QStringLiteral("Kalender"));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    sbKalVon = calendar("sbKalVon", panStdAbflug);
    sbKalBis = calendar("sbKalBis", panStdAbflug);
    AddField(abflug, QStringLiteral("Abflughafen"), cmbAbflughafen);
    AddField(abflug, QStringLiteral("Zielflughafen"), dfZielflughafen);
    AddField(abflug, QStringLiteral("Von"), dfVon, sbKalVon);
    AddField(abflug, QStringLiteral("Bis"), dfBis, sbKalBis);
    AddField(abflug, QStringLiteral("Min"), dfMin);
    AddField(abflug, QStringLiteral("Max"), dfMax);
    abflug->addStretch(1);

    // Hotel criteria in two lines.
    panStdSuche = MaskPanel("panStdSuche", panMainIn);
    auto* suche = new QGridLayout(panStdSuche);
    suche->setContentsMargins(0, 0, 0, 0);
    suche->setHorizontalSpacing(4);
    suche->setVerticalSpacing(3);
    cmbUnterkunft = Combo("cmbUnterkunft", panStdSuche, 70, false);
    cmbVerpflegung = Combo("cmbVerpflegung", panStdSuche, 80, false);
    cmbVerpflegung->setMaxVisibleItems(10);
    cmbKategorie = Combo("cmbKategorie", panStdSuche, 55, false);
    cmbKategorie->addItems({QStringLiteral("alle"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4"), QStringLiteral("5")});
    dfPPab = Edit("dfPPab", panStdSuche, 56);
    dfPPbis = Edit("dfPPbis", panStdSuche, 56);
    cmbSuchArt = Combo("cmbSuchArt", panStdSuche, 140, false);
    cmbSuchArt->addItems({QString(), QStringLiteral("Hotelname"), QStringLiteral("Hotelort"), QStringLiteral("Hotelcode"),
                          QStringLiteral("Unterbringungscode"), QStringLiteral("Giata-ID")});
    dfSuchBegriff = Edit("dfSuchBegriff", panStdSuche, 170);
    cmbHotelChain = Combo("cmbHotelChain", panStdSuche, 150, false);
    auto* line1 = new QHBoxLayout;
    line1->setSpacing(4);
    AddField(line1, QStringLiteral("&Unterk."), cmbUnterkunft);
    AddField(line1, QStringLiteral("&Verpfl."), cmbVerpflegung);
    AddField(line1, QStringLiteral("&Kat. ab"), cmbKategorie);
    AddField(line1, QStringLiteral("PP ab"), dfPPab);
    AddField(line1, QStringLiteral("PP bis"), dfPPbis);
    line1->addStretch(1);
    auto* line2 = new QHBoxLayout;
    line2->setSpacing(4);
    AddField(line2, QStringLiteral("Suche in"), cmbSuchArt);
    AddField(line2, QStringLiteral("Suchbegriff"), dfSuchBegriff);
    AddField(line2, QStringLiteral("Hotelkette"), cmbHotelChain);
    line2->addStretch(1);
    suche->addLayout(line1, 0, 0);
    suche->addLayout(line2, 1, 0);

    // The fields of the charter page.
    panCharterSuche = MaskPanel("panCharterSuche", panMainIn);
    auto* charter = new QHBoxLayout(panCharterSuche);
    charter->setContentsMargins(0, 0, 0, 0);
    charter->setSpacing(4);
    dfCharterAbflug = Edit("dfCharterAbflug", panCharterSuche, 56, true);
    dfCharterZielflug = Edit("dfCharterZielflug", panCharterSuche, 56, true);
    dfCharterVon = Edit("dfCharterVon", panCharterSuche, 84);
    sbKalCharterVon = calendar("sbKalCharterVon", panCharterSuche);
    dfCharterToleranz = Edit("dfCharterToleranz", panCharterSuche, 36, true);
    AddField(charter, QStringLiteral("Abflughafen"), dfCharterAbflug);
    AddField(charter, QStringLiteral("Zielflughafen"), dfCharterZielflug);
    AddField(charter, QStringLiteral("Abflug von"), dfCharterVon, sbKalCharterVon);
    AddField(charter, QStringLiteral("Toleranz"), dfCharterToleranz);
    charter->addStretch(1);

    // The mask keeps one height on every page, so the row of result tabs below it never moves: the
    // departure fields and the charter fields take turns in one slot as high as the higher of them,
    // and the hotel criteria keep their room while a flight page hides them.
    auto* slot = new QStackedLayout;
    slot->setStackingMode(QStackedLayout::StackAll);
    slot->addWidget(panStdAbflug);
    slot->addWidget(panCharterSuche);
    rows->addLayout(slot);
    QSizePolicy keepRoom = panStdSuche->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    panStdSuche->setSizePolicy(keepRoom);
    rows->addWidget(panStdSuche);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    pbSuchen = NewButton(QStringLiteral("pbSuchen"), QStringLiteral("Suchen"), panMainIn, 110);
    pbLeeren = NewButton(QStringLiteral("pbLeeren"), QStringLiteral("    Leeren"), panMainIn, 110);
    for (QPushButton* b : {pbSuchen, pbLeeren}) {
        b->setMinimumWidth(100);
        b->setMinimumHeight(28);
    }
    QFont bold = pbSuchen->font();
    bold.setBold(true);
    pbSuchen->setFont(bold);
    buttons->addWidget(pbSuchen);
    buttons->addWidget(pbLeeren);
    buttons->addStretch(1);
    mainLayout->addLayout(buttons);

    // Enter in a field of the mask searches; leaving the party fields checks them.
    for (QWidget* w : std::initializer_list<QWidget*>{cmbVA, dfPersonen, cmbKind1, cmbKind2, cmbKind3, cmbKind4,
                                                     cmbAbflughafen, dfZielflughafen, dfVon, dfBis, dfMin, dfMax,
                                                     cmbUnterkunft, cmbVerpflegung, cmbKategorie, dfPPab, dfPPbis,
                                                     cmbSuchArt, dfSuchBegriff, cmbHotelChain, dfCharterAbflug,
                                                     dfCharterZielflug, dfCharterVon, dfCharterToleranz})
        w->installEventFilter(this);

    QWidget* previous = cmbVA;
    for (QWidget* w : std::initializer_list<QWidget*>{dfPersonen, cmbKind1, cmbKind2, cmbKind3, cmbKind4, rbHinRueck,
                                                     rbCharterOneway, cmbAbflughafen, dfZielflughafen, dfVon, dfBis,
                                                     dfMin, dfMax, cmbUnterkunft, cmbVerpflegung, cmbKategorie, dfPPab,
                                                     dfPPbis, cmbSuchArt, dfSuchBegriff, cmbHotelChain, dfCharterAbflug,
                                                     dfCharterZielflug, dfCharterVon, dfCharterToleranz, pbSuchen,
                                                     pbLeeren}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

QWidget* TframKVX::BuildCharterPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tscharter"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    auto* split = new QSplitter(Qt::Horizontal, page);
    grdCharterRegion = new TRegionTree(QStringLiteral("grdCharterRegion"), split);
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    grdCharterMain = new TCharterGrid(QStringLiteral("grdCharterMain"), kFlightHeaders, right);
    panCharterNav = new TNavigationPanel(QStringLiteral("panCharterNav"), QStringLiteral("pbCharter"), right);
    rightLayout->addWidget(grdCharterMain, 1);
    rightLayout->addWidget(panCharterNav);
    split->addWidget(grdCharterRegion);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({190, 700});
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    memCharterInfo = new QPlainTextEdit(page);
    memCharterInfo->setObjectName(QStringLiteral("memCharterInfo"));
    memCharterInfo->setReadOnly(true);
    memCharterInfo->setFixedHeight(110);
    bottom->addWidget(memCharterInfo, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    pbCharterBuchen = NewButton(QStringLiteral("pbCharterBuchen"), QStringLiteral("&Buchen"), page, 110);
    pbDruckListe = NewButton(QStringLiteral("pbDruckListe"), QStringLiteral("In Druckliste"), page, 110);
    pbCharterEMail = NewButton(QStringLiteral("pbCharterEMail"), QStringLiteral("Druck / E-Mail"), page, 110);
    pbCharterMietwagen = NewButton(QStringLiteral("pbCharterMietwagen"), QStringLiteral("Mietwagen"), page, 110);
    pbCharterMietwagen->hide();
    for (QPushButton* b : {pbCharterBuchen, pbDruckListe, pbCharterEMail, pbCharterMietwagen})
        buttons->addWidget(b);
    buttons->addStretch(1);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);

    ConnectGuarded(grdCharterRegion, &TRegionTree::RegionClicked, this,
                   [this](TRegionItem* item) { RegionClicked(TResultArea::Charter, item); });
    ConnectGuarded(grdCharterRegion, &TRegionTree::SortClicked, this,
                   [this](int column) { SortRequest(TSortTarget::CharterRegion, column); });
    ConnectGuarded(panCharterNav, &TNavigationPanel::Page, this, [this](TPageMode mode) {
        TWaitCursor wait;
        FSearch.PageCharter(TResultArea::Charter, mode);
    });
    return page;
}

QWidget* TframKVX::BuildFlexduoPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsFlexduo"));
    // The steps, with the summary of the combination beside them.
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    pcFlexduo = new QTabWidget(page);
    pcFlexduo->setObjectName(QStringLiteral("pcFlexduo"));
    layout->addWidget(pcFlexduo, 1);

    tsFlexduoFlug = new QWidget;
    tsFlexduoFlug->setObjectName(QStringLiteral("tsFlexduoFlug"));
    auto* flugLayout = new QHBoxLayout(tsFlexduoFlug);
    flugLayout->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Horizontal, tsFlexduoFlug);
    grdFlexduoRegion = new TRegionTree(QStringLiteral("grdFlexduoRegion"), split);
    auto* legs = new QWidget(split);
    auto* legsLayout = new QHBoxLayout(legs);
    legsLayout->setContentsMargins(0, 0, 0, 0);
    legsLayout->setSpacing(4);
    // Outbound and return leg side by side; a two-way flight needs the outbound grid only.
    auto leg = [legs](const char* name) {
        auto* panel = new QFrame(legs);
        panel->setObjectName(QLatin1String(name));
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        return panel;
    };
    QFrame* sPanel2 = leg("sPanel2");
    sPanel2->layout()->addWidget(CaptionPanel("sPanel4", QStringLiteral("Hinflug"), sPanel2));
    grdFlexduoMain = new TCharterGrid(QStringLiteral("grdFlexduoMain"), FlexduoHeaders(QStringLiteral("Hinreise")), sPanel2);
    sPanel2->layout()->addWidget(grdFlexduoMain);
    FlexduoNavigationPanel = new TNavigationPanel(QStringLiteral("FlexduoNavigationPanel"), QStringLiteral("pbFlexduo"), sPanel2);
    sPanel2->layout()->addWidget(FlexduoNavigationPanel);
    QFrame* back = leg("FlexduoMainRueck");
    back->layout()->addWidget(CaptionPanel("sPanel5", QStringLiteral("Rückflug (Oneway)"), back));
    grdFlexduoMainRueck =
        new TCharterGrid(QStringLiteral("grdFlexduoMainRueck"), FlexduoHeaders(QStringLiteral("Rückreise")), back);
    back->layout()->addWidget(grdFlexduoMainRueck);
    FlexduoNavigationRueckPanel =
        new TNavigationPanel(QStringLiteral("FlexduoNavigationRueckPanel"), QStringLiteral("pbFlexduoRueck"), back);
    back->layout()->addWidget(FlexduoNavigationRueckPanel);
    legsLayout->addWidget(sPanel2, 1);
    legsLayout->addWidget(back, 1);
    split->addWidget(grdFlexduoRegion);
    split->addWidget(legs);
    split->setStretchFactor(1, 1);
    split->setCollapsible(0, false);
    // The region list as wide as its captions need; the flights take the rest.
    grdFlexduoRegion->KeepRoomForCaptions();
    split->setSizes({grdFlexduoRegion->minimumWidth(), 720});
    flugLayout->addWidget(split);
    // The return leg's region grid is filled but never shown.
    grdFlexduoRegionRueck = new TRegionTree(QStringLiteral("grdFlexduoRegionRueck"), tsFlexduoFlug);
    grdFlexduoRegionRueck->hide();

    tsFlexduoHotel = new QWidget;
    tsFlexduoHotel->setObjectName(QStringLiteral("tsFlexduoHotel"));
    auto* hotelLayout = new QVBoxLayout(tsFlexduoHotel);
    hotelLayout->setContentsMargins(2, 2, 2, 2);
    grdFlexduoHotel = new THotelGrid(QStringLiteral("grdFlexduoHotel"), tsFlexduoHotel);
    FlexduoHotelNavigationPanel =
        new TNavigationPanel(QStringLiteral("FlexduoHotelNavigationPanel"), QStringLiteral("pbFlexduoHotel"), tsFlexduoHotel);
    grdFlexduoHotelDetails = DateGrid("grdFlexduoHotelDetails", tsFlexduoHotel);
    grdFlexduoHotelDetails->setFixedHeight(150);
    hotelLayout->addWidget(grdFlexduoHotel, 1);
    hotelLayout->addWidget(FlexduoHotelNavigationPanel);
    hotelLayout->addWidget(grdFlexduoHotelDetails);

    pcFlexduo->addTab(tsFlexduoFlug, QStringLiteral("    1. Flug"));
    pcFlexduo->addTab(tsFlexduoHotel, QStringLiteral("    2. Hotel"));

    ConnectGuarded(grdFlexduoRegion, &TRegionTree::SortClicked, this,
                   [this](int column) { SortRequest(TSortTarget::FlexduoRegion, column); });
    ConnectGuarded(grdFlexduoHotel, &THotelGrid::SortClicked, this,
                   [this](int column) { SortRequest(TSortTarget::FlexduoHotelDetail, column); });
    ConnectGuarded(FlexduoNavigationPanel, &TNavigationPanel::Page, this, [this](TPageMode mode) {
        TWaitCursor wait;
        FSearch.PageCharter(TResultArea::FlexduoHin, mode);
    });
    ConnectGuarded(FlexduoNavigationRueckPanel, &TNavigationPanel::Page, this, [this](TPageMode mode) {
        TWaitCursor wait;
        FSearch.PageCharter(TResultArea::FlexduoRueck, mode);
    });
    return page;
}

void TframKVX::BindResultFrame(TframKVXData* frame, TResultArea area, TSortTarget detailSort, TSortTarget regionSort,
                               bool sorts)
{
    ConnectGuarded(frame->grdRegion, &TRegionTree::RegionClicked, this,
                   [this, area](TRegionItem* item) { RegionClicked(area, item); });
    ConnectGuarded(frame->panNavigation, &TNavigationPanel::Page, this, [this, area](TPageMode mode) {
        TWaitCursor wait;
        FSearch.PageHotels(area, mode);
        // The grid fills a page without telling of the row it selects: the selection runs here, once,
        // so that the dates, the information page and "Buchen" follow the hotel highlighted.
        HotelSelection(area);
    });
    ConnectGuarded(frame->grdMain, &QTableWidget::currentCellChanged, this, [this, area](int row, int, int previous, int) {
        if (row != previous)
            HotelSelection(area);
    });
    // The grids of "Autoreisen" have no header sorting: their headers take no click.
    if (!sorts) {
        frame->grdMain->horizontalHeader()->setSectionsClickable(false);
        frame->grdRegion->header()->setSectionsClickable(false);
        return;
    }
    ConnectGuarded(frame->grdMain, &THotelGrid::SortClicked, this,
                   [this, detailSort](int column) { SortRequest(detailSort, column); });
    ConnectGuarded(frame->grdRegion, &TRegionTree::SortClicked, this,
                   [this, regionSort](int column) { SortRequest(regionSort, column); });
}

// ---- Set-up and defaults ----

void TframKVX::Init()
{
    Autostart_Suche->start();
    QCoreApplication::processEvents();
    LoadVeranstalter();

    const THalvexSession& session = FHost.Session();
    cmbAbflughafen->clear();
    cmbAbflughafen->addItems(DepartureItems(Names(session.FFlughaefen)));

    cmbUnterkunft->clear();
    cmbUnterkunft->addItems(Names(session.FUnterkuenfte));
    cmbUnterkunft->insertItem(0, QStringLiteral("Alle"));

    cmbHotelChain->clear();
    for (int i = 0; i < session.FHotelketten.Count(); ++i) {
        const QString name = session.FHotelketten.ValueAt(i);
        cmbHotelChain->addItem(name.isEmpty() ? session.FHotelketten.Strings(i) : name);
    }
    cmbHotelChain->insertItem(0, QStringLiteral("Alle"));
    cmbHotelChain->setCurrentIndex(0);

    cmbVerpflegung->clear();
    for (const TVerpflegungsArt& art : VerpflegungsArten)
        cmbVerpflegung->addItem(art.Caption);

    SetMaskDefaults();
    cmbVA->setEditText(QString());
    ShowPanelsForPage();
    pcData->setCurrentWidget(tsPauschal);
}

void TframKVX::LoadVeranstalter()
{
    cmbVA->clear();
    const QStringList codes = Names(FHost.Session().FVeranstalter);
    // The first item stands for all operators, whatever the list holds.
    if (codes.isEmpty() || !codes.first().isEmpty())
        cmbVA->addItem(QString());
    cmbVA->addItems(codes);
}

namespace {

// Combo boxes take a value as their text; a list box without that item shows none.
void SetComboText(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text));
    if (combo->isEditable())
        combo->setEditText(text);
}

}  // namespace

void TframKVX::LoadRequest(const QString& text)
{
    const TSavedSearch saved = ParseSavedSearch(text);
    if (saved.Page) {
        QWidget* page = *saved.Page == TSearchPage::Charter      ? tscharter
                        : *saved.Page == TSearchPage::NurHotel   ? tsFerienhotels
                        : *saved.Page == TSearchPage::Autoreisen ? tsAutoreisen
                                                                 : tsPauschal;
        // Directly, without the page-change handling; only the mask panels follow the page.
        {
            const QSignalBlocker blocker(pcData);
            pcData->setCurrentWidget(page);
        }
        ShowPanelsForPage();
        // The search below measures its page size on the mask as it is now shown.
        if (layout())
            layout()->activate();
    }
    if (saved.Oneway) {
        // A click runs the trip-kind switch as the user's click would.
        QRadioButton* kind = *saved.Oneway ? rbCharterOneway : rbHinRueck;
        kind->click();
    }

    SetComboText(cmbVA, saved.VA);
    dfPersonen->setText(saved.Personen);
    const std::array<QComboBox*, 4> kinds = {cmbKind1, cmbKind2, cmbKind3, cmbKind4};
    for (size_t i = 0; i < kinds.size(); ++i)
        SetComboText(kinds[i], saved.Kind[i]);

    if (saved.CharterFields) {
        dfCharterVon->setText(saved.CharterVon);
        dfCharterAbflug->setText(saved.CharterAbflug);
        dfCharterZielflug->setText(saved.CharterZielflug);
        dfCharterToleranz->setText(saved.CharterToleranz);
    }
    if (saved.StdFields) {
        dfVon->setText(saved.Von);
        dfBis->setText(saved.Bis);
        dfMin->setText(saved.Min);
        dfMax->setText(saved.Max);
        SetComboText(cmbAbflughafen, saved.Abflughafen);
        dfZielflughafen->setText(saved.Zielflughafen);
    }
    if (saved.HotelFields) {
        SetComboText(cmbUnterkunft, saved.Unterkunft);
        cmbVerpflegung->setCurrentIndex(saved.Verpflegung);
        // A text without a term leaves no term of an earlier search behind.
        dfSuchBegriff->setText(saved.SuchBegriff);
        if (saved.SuchArt)
            cmbSuchArt->setCurrentIndex(*saved.SuchArt);
        dfPPab->setText(saved.PPab);
        dfPPbis->setText(saved.PPbis);
    }
    pbSuchenClick();
}

QString TframKVX::SavedRequestText()
{
    QWidget* page = pcData->currentWidget();
    const TVembaSearchBase* search = page == tsPauschal       ? static_cast<TVembaSearchBase*>(SuchePauschal())
                                     : page == tscharter      ? static_cast<TVembaSearchBase*>(SucheCharter())
                                     : page == tsFerienhotels ? SucheNurHotel()
                                     : page == tsAutoreisen   ? SucheAutoreisen()
                                                              : nullptr;
    // A search object that never searched holds no search yet.
    if (!search || search->Params.Typ.isEmpty())
        return {};
    return search->GetSearchXml();
}

void TframKVX::SetMaskDefaults()
{
    const TMaskDefaults d = MaskDefaults(FToday());
    cmbVA->setCurrentIndex(0);
    cmbVA->setEditText(cmbVA->itemText(0));
    dfPersonen->setText(d.Personen);
    for (QComboBox* kind : {cmbKind1, cmbKind2, cmbKind3, cmbKind4}) {
        kind->setCurrentIndex(0);
        kind->setEditText(QString());
    }
    cmbAbflughafen->setCurrentIndex(-1);
    cmbAbflughafen->setEditText(QString());
    for (QLineEdit* e : {dfZielflughafen, dfSuchBegriff, dfCharterAbflug, dfCharterZielflug})
        e->clear();
    dfVon->setText(d.Von);
    dfBis->setText(d.Bis);
    dfMin->setText(d.Min);
    dfMax->setText(d.Max);
    cmbUnterkunft->setCurrentIndex(0);
    cmbVerpflegung->setCurrentIndex(0);
    cmbKategorie->setCurrentIndex(0);
    dfPPab->clear();
    dfPPbis->clear();
    cmbSuchArt->setCurrentIndex(1);
    dfCharterVon->setText(d.CharterVon);
    dfCharterToleranz->setText(d.CharterToleranz);
}

void TframKVX::ClearResults()
{
    for (TframKVXData* frame : {framKVXPauschal, framKVXFerienHotels, framKVXAutoReisen})
        frame->ClearGrids();
    for (TRegionTree* tree : {grdCharterRegion, grdFlexduoRegion, grdFlexduoRegionRueck})
        tree->ClearNonFixed();
    for (TCharterGrid* grid : {grdCharterMain, grdFlexduoMain, grdFlexduoMainRueck})
        grid->ClearNonFixedRows();
    grdFlexduoHotel->ClearNonFixed();
    grdFlexduoHotelDetails->ClearNonFixed();
    memCharterInfo->clear();
    // The paging panels show no results either, as on a new tab: a button left on would page
    // through a search that is gone.
    for (TNavigationPanel* panel : {framKVXPauschal->panNavigation, framKVXFerienHotels->panNavigation,
                                    framKVXAutoReisen->panNavigation, panCharterNav, FlexduoNavigationPanel,
                                    FlexduoNavigationRueckPanel, FlexduoHotelNavigationPanel})
        panel->Update(TNavigationView{});
}

void TframKVX::ClearAuswahl()
{
    FSearch.ClearAuswahl();
}

void TframKVX::pbLeerenClick()
{
    Hotelbewertungen().clear();
    // The grids let go of their rows before the objects behind them are replaced.
    ClearResults();
    FSearch.ReplaceSearchObjects();
    SetMaskDefaults();
    ClearAuswahl();
    cmbVA->setFocus();
    for (TframKVXData* frame : {framKVXPauschal, framKVXFerienHotels}) {
        frame->grdRegion->ClearSortMark();
        frame->grdMain->ClearSortMark();
    }
    grdCharterRegion->ClearSortMark();
    grdFlexduoRegion->ClearSortMark();
    grdFlexduoHotel->ClearSortMark();
    Flexduo->ClearSummary();
    // The new search objects are out of any price comparison.
    for (TframKVXData* frame : {framKVXPauschal, framKVXFerienHotels, framKVXAutoReisen})
        frame->pbPreisvergleich->setText(QStringLiteral("Preisvergleich"));
}

void TframKVX::cmbVAExit(QWidget* field)
{
    // The focus colour of the field goes back to the window colour.
    field->setPalette(QPalette());
}

void TframKVX::dfPersonenExit()
{
    dfPersonen->setPalette(QPalette());
    const TPersonenCheck check = CheckPersonen(dfPersonen->text());
    if (check.TooMany)
        MessageBox::ShowError(QStringLiteral("Es können maximal %1 Personen angefragt werden!").arg(kMaxPersonen), this);
    if (check.Text != dfPersonen->text())
        dfPersonen->setText(check.Text);
}

bool TframKVX::eventFilter(QObject* watched, QEvent* event)
{
    if (MaskEvent(watched, event))
        return true;
    if (event->type() == QEvent::FocusOut) {
        Guarded([&] {
            if (watched == dfPersonen)
                dfPersonenExit();
            else if (watched == cmbVA || watched == cmbKind1 || watched == cmbKind2 || watched == cmbKind3 ||
                     watched == cmbKind4)
                cmbVAExit(static_cast<QWidget*>(watched));
        });
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            auto* combo = qobject_cast<QComboBox*>(watched);
            if (!combo || !combo->view()->isVisible()) {
                Guarded([&] {
                    if (watched == dfPersonen)
                        dfPersonenExit();
                    pbSuchenClick();
                });
                return true;
            }
        }
    }
    return TSearchFrameBase::eventFilter(watched, event);
}

// ---- The search ----

TMaskState TframKVX::ReadMask() const
{
    TMaskState m;
    QWidget* page = pcData->currentWidget();
    m.Page = page == tsFlexduo        ? TSearchPage::Flexduo
             : page == tscharter      ? TSearchPage::Charter
             : page == tsFerienhotels ? TSearchPage::NurHotel
             : page == tsAutoreisen   ? TSearchPage::Autoreisen
                                      : TSearchPage::Pauschal;
    QWidget* step = pcFlexduo->currentWidget();
    m.FlexduoStep = step == tsFlexduoFlug ? TFlexduoStep::Flug : step == tsFlexduoHotel ? TFlexduoStep::Hotel
                                                                                         : TFlexduoStep::Other;
    m.Oneway = rbCharterOneway->isChecked();
    m.OfferKind = {framKVXPauschal->CheckedOfferKind(), framKVXFerienHotels->CheckedOfferKind(),
                   framKVXAutoReisen->CheckedOfferKind()};
    m.VA = cmbVA->currentText();
    m.Personen = dfPersonen->text();
    m.Kind = {cmbKind1->currentText(), cmbKind2->currentText(), cmbKind3->currentText(), cmbKind4->currentText()};
    m.Abflughafen = cmbAbflughafen->currentText();
    m.Zielflughafen = dfZielflughafen->text();
    m.Von = dfVon->text();
    m.Bis = dfBis->text();
    m.Min = dfMin->text();
    m.Max = dfMax->text();
    m.Unterkunft = cmbUnterkunft->currentIndex();
    m.UnterkunftText = cmbUnterkunft->currentText();
    m.Verpflegung = cmbVerpflegung->currentIndex();
    m.Kategorie = cmbKategorie->currentIndex();
    m.KategorieText = cmbKategorie->currentText();
    m.PPab = dfPPab->text();
    m.PPbis = dfPPbis->text();
    m.SuchArt = cmbSuchArt->currentIndex();
    m.SuchBegriff = dfSuchBegriff->text();
    m.HotelChain = cmbHotelChain->currentIndex();
    m.CharterAbflug = dfCharterAbflug->text();
    m.CharterZielflug = dfCharterZielflug->text();
    m.CharterVon = dfCharterVon->text();
    m.CharterToleranz = dfCharterToleranz->text();
    return m;
}

TFragmentContext TframKVX::FragmentContext() const
{
    const THalvexSession& session = FHost.Session();
    TFragmentContext context;
    context.Header = session.FHeader;
    context.Zipped = HalvexServer() ? HalvexServer()->Zipped : true;
    context.Operators = Names(session.FVeranstalter);
    context.ChainCodes = Names(session.FHotelketten);
    return context;
}

void TframKVX::UpdatePageSize()
{
    // The flight grid counts the rows also for the hotel pages: their grids are lower, so a hotel page may
    // hold more rows than it shows at once and the user scrolls to its last hotels.
    QWidget* pageOfGrid = pcData->currentWidget() == tsFlexduo ? tsFlexduo : tscharter;
    TCharterGrid* grid = pageOfGrid == tsFlexduo ? grdFlexduoMain : grdCharterMain;
    // A page that is not shown has no size of its own yet: lay it out as the shown page for the
    // measurement, without telling anyone about the switch.
    QWidget* shown = pcData->currentWidget();
    QWidget* shownStep = pcFlexduo->currentWidget();
    // The rows that fit change only with the size of the pages.
    const QSize size = pcData->size();
    if (size == FMeasuredSize && grid == FMeasuredGrid) {
        SetPageSize(FMeasuredPageSize);
        return;
    }
    {
        const QSignalBlocker pages(pcData);
        const QSignalBlocker steps(pcFlexduo);
        if (shown != pageOfGrid)
            pcData->setCurrentWidget(pageOfGrid);
        if (grid == grdFlexduoMain && shownStep != tsFlexduoFlug)
            pcFlexduo->setCurrentWidget(tsFlexduoFlug);
        for (QWidget* w = grid; w && w != this; w = w->parentWidget())
            if (w->layout())
                w->layout()->activate();
        const int client = grid->horizontalHeader()->height() + grid->viewport()->height();
        SetPageSize(ComputePageSize(client, grid->verticalHeader()->defaultSectionSize()));
        // Only a laid-out grid tells its height; a frame not shown yet is measured again next time.
        if (grid->isVisible()) {
            FMeasuredSize = size;
            FMeasuredGrid = grid;
            FMeasuredPageSize = PageSize();
        }
        pcFlexduo->setCurrentWidget(shownStep);
        pcData->setCurrentWidget(shown);
    }
}

void TframKVX::pbSuchenClick()
{
    TWaitCursor wait;
    UpdatePageSize();
    QCoreApplication::processEvents();
    FSearch.Search(ReadMask(), FragmentContext());
}

void TframKVX::AutoSearch()
{
    QWidget* window = FHost.HostWindow();
    if (!window || !window->isVisible()) {
        pbSuchenClick();
        return;
    }
    // Frame and main window stay closed to the user while the search runs, and open again on every path.
    struct Disabled {
        QWidget* a;
        QWidget* b;
        ~Disabled()
        {
            a->setEnabled(true);
            b->setEnabled(true);
        }
    } disabled{this, window};
    setEnabled(false);
    window->setEnabled(false);
    pbSuchenClick();
}

void TframKVX::RegionClicked(TResultArea area, TRegionItem* item)
{
    if (!item)
        return;
    TWaitCursor wait;
    TRegionTree* tree = RegionGrid(area);
    tree->viewport()->repaint();
    QCoreApplication::processEvents();
    // The row's own hold on its item keeps it alive while the grid is refilled.
    const std::shared_ptr<TVembaList> held = item->Item;
    const bool isArea = item->IsArea;
    if (area == TResultArea::Charter) {
        memCharterInfo->clear();
        FSearch.CharterRegionClick(held, isArea, rbCharterOneway->isChecked());
        return;
    }
    TframKVXData* frame = ResultFrame(area);
    // Leaving the price comparison.
    frame->pbPreisvergleich->setText(QStringLiteral("Preisvergleich"));
    FSearch.RegionClick(area, held, isArea, OfferKindSub(frame->CheckedOfferKind()));
}

void TframKVX::SortRequest(TSortTarget target, int column)
{
    const std::optional<TRegionSortParams> sort = FSearch.ChooseSort(target, column);
    if (!sort)
        return;
    const bool ascending = sort->Qdr == QLatin1String("up");
    switch (target) {
    case TSortTarget::PauschalDetail: framKVXPauschal->grdMain->SetSortMark(column, ascending); break;
    case TSortTarget::HotelDetail: framKVXFerienHotels->grdMain->SetSortMark(column, ascending); break;
    case TSortTarget::FlexduoHotelDetail: grdFlexduoHotel->SetSortMark(column, ascending); break;
    case TSortTarget::PauschalRegion: framKVXPauschal->grdRegion->SetSortMark(column, ascending); break;
    case TSortTarget::HotelRegion: framKVXFerienHotels->grdRegion->SetSortMark(column, ascending); break;
    case TSortTarget::CharterRegion: grdCharterRegion->SetSortMark(column, ascending); break;
    case TSortTarget::FlexduoRegion: grdFlexduoRegion->SetSortMark(column, ascending); break;
    }
    pbSuchenClick();
}

// ---- What the controller shows ----

TframKVXData* TframKVX::ResultFrame(TResultArea area) const
{
    switch (area) {
    case TResultArea::Pauschal: return framKVXPauschal;
    case TResultArea::NurHotel: return framKVXFerienHotels;
    case TResultArea::Autoreisen: return framKVXAutoReisen;
    default: return nullptr;
    }
}

TRegionTree* TframKVX::RegionGrid(TResultArea area) const
{
    switch (area) {
    case TResultArea::Charter: return grdCharterRegion;
    case TResultArea::FlexduoHin: return grdFlexduoRegion;
    case TResultArea::FlexduoRueck: return grdFlexduoRegionRueck;
    case TResultArea::FlexduoHotel: return grdFlexduoRegion;
    default: return ResultFrame(area)->grdRegion;
    }
}

TNavigationPanel* TframKVX::NavigationPanel(TResultArea area) const
{
    switch (area) {
    case TResultArea::Charter: return panCharterNav;
    case TResultArea::FlexduoHin: return FlexduoNavigationPanel;
    case TResultArea::FlexduoRueck: return FlexduoNavigationRueckPanel;
    case TResultArea::FlexduoHotel: return FlexduoHotelNavigationPanel;
    default: return ResultFrame(area)->panNavigation;
    }
}

TCharterGrid* TframKVX::CharterGrid(TResultArea area) const
{
    switch (area) {
    case TResultArea::FlexduoHin: return grdFlexduoMain;
    case TResultArea::FlexduoRueck: return grdFlexduoMainRueck;
    default: return grdCharterMain;
    }
}

THotelGrid* TframKVX::HotelGrid(TResultArea area) const
{
    return area == TResultArea::FlexduoHotel ? grdFlexduoHotel : ResultFrame(area)->grdMain;
}

void TframKVX::BeginHotelRun(TResultArea area)
{
    TframKVXData* frame = ResultFrame(area);
    frame->grdDetails->ClearNonFixed();
    if (area == TResultArea::Pauschal)
        frame->grdMain->ClearNonFixed();
    wbInfo->Navigate(QUrl(QStringLiteral("about:blank")));
}

void TframKVX::ShowRegions(TResultArea area, const TRegionView& view)
{
    RegionGrid(area)->Show(view);
}

void TframKVX::ShowHotels(TResultArea area, const THotelPageView& page)
{
    HotelGrid(area)->Show(page);
}

void TframKVX::ShowCharters(TResultArea area, const TCharterPageView& page)
{
    CharterGrid(area)->Show(page);
}

void TframKVX::ShowNavigation(TResultArea area, const TNavigationView& view)
{
    NavigationPanel(area)->Update(view);
}

void TframKVX::RefreshHotelSelection()
{
    QWidget* page = pcData->currentWidget();
    if (page == tsPauschal)
        HotelSelection(TResultArea::Pauschal);
    else if (page == tsFerienhotels)
        HotelSelection(TResultArea::NurHotel);
    else if (page == tsAutoreisen)
        HotelSelection(TResultArea::Autoreisen);
}

void TframKVX::HotelSelection(TResultArea area)
{
    // The flight-hotel hotel step has a selection of its own.
    if (area == TResultArea::FlexduoHotel) {
        Flexduo->HotelSelectionChanged();
        return;
    }
    TframKVXData* frame = ResultFrame(area);
    if (!frame)
        return;
    THotelSelectionPage page;
    page.Hotels = frame->grdMain;
    page.Dates = frame->grdDetails;
    page.Search = FSearch.HotelSearch(area);
    page.Pauschal = area == TResultArea::Pauschal;
    page.RestoresDate = area != TResultArea::NurHotel;
    page.Info = wbInfo;
    page.FetchTrips = [this, area](TVembaList* hotel) { FetchTripsOfHotel(area, hotel); };
    SelectHotel(page);
}

void TframKVX::FetchTripsOfHotel(TResultArea area, TVembaList* hotel)
{
    const TVembaSearch* search = FSearch.HotelSearch(area);
    if (!search)
        return;
    const QString chain = ChainCode(cmbHotelChain->currentIndex(), FragmentContext().ChainCodes);
    if (area == TResultArea::Pauschal)
        FetchTripsPauschal(hotel, *search, chain);
    else if (area == TResultArea::NurHotel)
        FetchTrips(hotel, *search, chain);
    else
        FetchTripsAutoreisen(hotel, *search, chain);
}

void TframKVX::FlexduoHotelStep(int Row)
{
    Flexduo->FlexduoHotelStep(static_cast<TRegionItem*>(grdFlexduoRegion->topLevelItem(Row - 1)));
}

void TframKVX::RunFlexduoHotel()
{
    Flexduo->RunFlexduoHotel();
}

void TframKVX::FlexduoGesamtPreis()
{
    Flexduo->FlexduoGesamtPreis();
}

void TframKVX::FlexduoStartQVD()
{
    Flexduo->FlexduoStartQVD();
}

void TframKVX::Information(const QString& text)
{
    MessageBox::ShowInformation(text, this);
}

void TframKVX::Error(const QString& text)
{
    MessageBox::ShowError(text, this);
}
