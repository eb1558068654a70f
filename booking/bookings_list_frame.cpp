#include "booking/bookings_list_frame.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

#include "booking/bookings_list_rules.h"
#include "booking/mask_widgets.h"
#include "platform/ini_file.h"
#include "platform/text_codec.h"
#include "shell/frame_host.h"
#include "shell/wait_cursor.h"
#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/transport.h"
#include "xmlclient/vocabulary.h"

namespace {

// The design widths, wider where dates, prices and captions need it in this platform's fonts.
const int kWidths[kBookingsCols] = {53, 93, 100, 75, 70, 90, 36, 40, 82, 45, 72, 67, 67, 118, 118, 167};
// The position is the column number used throughout: kWidths and the cells from BookingRow follow
// the same order. Column 1 is the clickable booking number, column 2 decides the row colour and
// column 15 takes the remaining width, so moving an entry means changing those places too.
const char* const kHeaders[kBookingsCols] = {"Bearb.", "Buchungsnr.", "Typ",     "Reiseart", "Referenz", "Name",
                                             "Pax",    "VA",          "Hin",     "Ziel",     "Preis",    "Vorgang",
                                             "Terminal", "Eingang",   "Änderung", "Status"};
const QString kGridsKey = QStringLiteral("HalvexGrids");

// The path comes from QStandardPaths on each call; it depends on the application's name, which
// must therefore be set before the first call.
QString GridsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') + kGridsKey +
           QStringLiteral(".ini");
}

// The booking a row shows: its answer kept alive with it, and its place in that answer.
struct TBookingRow {
    // Shared ownership: QueryList replaces FBackofficeResponse with each new answer, and a row
    // that still holds the old list can go on reading from it.
    std::shared_ptr<TQVDBackofficeResponseList> Answer;
    int Index = -1;
    // The pointer belongs to Answer and is valid only while that list lives. A row without an
    // answer gives null.
    const TQVDBackofficeResponse* Booking() const { return Answer ? Answer->GetItem(Index) : nullptr; }
};

}  // namespace

TframBuchungen::TframBuchungen(QWidget* parent, THalvexHost& host) : TBookingsListFrameBase(parent), FHost(host) {
    setObjectName(QStringLiteral("framBuchungen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(8);
    filters->setVerticalSpacing(2);
    auto labelled = [&](int col, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        filters->addWidget(label, 0, col);
        filters->addWidget(field, 1, col);
    };
    // The filter goes into the request as typed (escaped only for the form layer).
    auto* filter = new TReplyEdit(this, QStringLiteral("dfFilter"));
    filter->SetEscapedInRequest(true);
    dfFilter = filter;
    dfFilter->setMinimumWidth(160);
    cmbFelder = new QComboBox(this);
    cmbFelder->setObjectName(QStringLiteral("cmbFelder"));
    cmbTyp = new QComboBox(this);
    cmbTyp->setObjectName(QStringLiteral("cmbTyp"));
    cmbTyp->setMaxVisibleItems(24);
    // Their entries come after the page is shown: as wide as the longest of them, once they are there,
    // and never squeezed below that.
    for (QComboBox* box : {cmbFelder, cmbTyp}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setSizePolicy(QSizePolicy::Minimum, box->sizePolicy().verticalPolicy());
    }
    cmbElementsPage = new QComboBox(this);
    cmbElementsPage->setObjectName(QStringLiteral("cmbElementsPage"));
    for (const char* n : {"10", "25", "50", "100", "150", "200", "250"})
        cmbElementsPage->addItem(QLatin1String(n));
    cmbSort = new QComboBox(this);
    cmbSort->setObjectName(QStringLiteral("cmbSort"));
    cmbSort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbSort->setSizePolicy(QSizePolicy::Minimum, cmbSort->sizePolicy().verticalPolicy());
    labelled(0, QStringLiteral("Suchen nach..."), dfFilter);
    labelled(1, QStringLiteral("in Feld"), cmbFelder);
    labelled(2, QStringLiteral("Einschränken auf Typ"), cmbTyp);
    labelled(3, QStringLiteral("Einträge/Seite"), cmbElementsPage);
    labelled(4, QStringLiteral("Sortieren nach"), cmbSort);
    btnAufsteig = new QRadioButton(QStringLiteral("Aufsteigend"), this);
    btnAufsteig->setObjectName(QStringLiteral("btnAufsteig"));
    btnAufsteig->setChecked(true);
    btnAbsteig = new QRadioButton(QStringLiteral("Absteigend"), this);
    btnAbsteig->setObjectName(QStringLiteral("btnAbsteig"));
    filters->addWidget(btnAufsteig, 0, 5);
    filters->addWidget(btnAbsteig, 1, 5);
    sBitBtn2 = new QPushButton(QStringLiteral("Filter und Sortierung zurücksetzen"), this);
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    pbStart = new QPushButton(QStringLiteral("&Start"), this);
    pbStart->setObjectName(QStringLiteral("pbStart"));
    pbStart->setDefault(true);
    pbStart->setMinimumWidth(90);
    filters->addWidget(pbStart, 1, 6);
    filters->setColumnStretch(0, 2);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(2, 1);
    filters->setColumnStretch(7, 1);
    layout->addLayout(filters);

    auto* nav = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    pbFirst = button("pbFirst", QStringLiteral("<< &Anfang"));
    pbBack = button("pbBack", QStringLiteral("< &zurück"));
    pbNext = button("pbNext", QStringLiteral("&vorwärts >"));
    pbLast = button("pbLast", QStringLiteral("&Ende >>"));
    lblNavigation = new QLabel(this);
    lblNavigation->setObjectName(QStringLiteral("lblNavigation"));
    lblNavigation->setAlignment(Qt::AlignCenter);
    lblNavigation->setFrameShape(QFrame::StyledPanel);
    lblNavigation->setMinimumWidth(200);
    pbBOUebernahme = button("pbBOUebernahme", QStringLiteral("Ü&bernahme Backoffice"));
    pbBOUebernahme->setToolTip(QStringLiteral("Übernimmt die ausgewählte Buchung in das Backoffice"));
    sBitBtn1 = button("sBitBtn1", QStringLiteral("Spaltenbreiten wiederherstellen"));
    sBitBtn1->hide();
    nav->addWidget(pbFirst);
    nav->addWidget(pbBack);
    nav->addWidget(lblNavigation, 1);
    nav->addWidget(pbNext);
    nav->addWidget(pbLast);
    // Here rather than beside "Start": the row of the lists needs the room for their longest entries.
    nav->addSpacing(12);
    nav->addWidget(sBitBtn2);
    nav->addWidget(pbBOUebernahme);
    nav->addWidget(sBitBtn1);
    layout->addLayout(nav);

    grdBuchungen = new THalvexGrid(this);
    grdBuchungen->setObjectName(QStringLiteral("grdBuchungen"));
    grdBuchungen->SetColCount(kBookingsCols);
    for (int c = 0; c < kBookingsCols; ++c) {
        grdBuchungen->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        grdBuchungen->setColumnWidth(c, std::max(kWidths[c], grdBuchungen->horizontalHeader()->sectionSizeHint(c)));
    }
    grdBuchungen->verticalHeader()->hide();
    grdBuchungen->verticalHeader()->setDefaultSectionSize(19);
    grdBuchungen->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBuchungen->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBuchungen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBuchungen->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Column 15 stretches over what the others leave.
    grdBuchungen->horizontalHeader()->setStretchLastSection(true);
    grdBuchungen->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #d4d4d4; border: none; border-right: 1px solid white; }"));
    grdBuchungen->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #c0c0c0; }"));
    grdBuchungen->viewport()->setMouseTracking(true);
    grdBuchungen->viewport()->installEventFilter(this);
    layout->addWidget(grdBuchungen, 1);

    setTabOrder(dfFilter, cmbFelder);
    setTabOrder(cmbFelder, cmbTyp);
    setTabOrder(cmbTyp, cmbElementsPage);
    setTabOrder(cmbElementsPage, cmbSort);
    setTabOrder(cmbSort, btnAufsteig);
    setTabOrder(btnAufsteig, sBitBtn2);
    setTabOrder(sBitBtn2, pbStart);
    setTabOrder(pbStart, pbFirst);
    setTabOrder(pbFirst, pbBack);
    setTabOrder(pbBack, pbNext);
    setTabOrder(pbNext, pbLast);
    setTabOrder(pbLast, grdBuchungen);

    // Enter anywhere in the frame starts the query, as the default button of a form does.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        ConnectGuarded(enter, &QShortcut::activated, this, [this] { pbStartClick(); });
    }
    ConnectGuarded(pbStart, &QPushButton::clicked, this, [this] { pbStartClick(); });
    ConnectGuarded(sBitBtn2, &QPushButton::clicked, this, [this] { sBitBtn2Click(); });
    ConnectGuarded(pbFirst, &QPushButton::clicked, this, [this] { pbFirstClick(); });
    ConnectGuarded(pbBack, &QPushButton::clicked, this, [this] { pbBackClick(); });
    ConnectGuarded(pbNext, &QPushButton::clicked, this, [this] { pbNextClick(); });
    ConnectGuarded(pbLast, &QPushButton::clicked, this, [this] { pbLastClick(); });
    ConnectGuarded(sBitBtn1, &QPushButton::clicked, this, [this] {
        LoadWidths(QStringLiteral("BuchungenStandard"));
        FUserSized.fill(false);
    });
    ConnectGuarded(grdBuchungen, &QTableWidget::cellDoubleClicked, this, [this](int, int) { grdBuchungenDblClick(); });
    // A click on a booking number acts as a double click.
    ConnectGuarded(grdBuchungen, &QTableWidget::cellClicked, this, [this](int, int col) {
        if (col == 1)
            grdBuchungenDblClick();
    });
    connect(cmbElementsPage, &QComboBox::currentIndexChanged, this, [this] { ShowNavigation(); });
    // Only what the user resized is saved; the stretch column follows the window.
    connect(grdBuchungen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int) {
        if (!FLoadingWidths && isVisible() && col != kBookingsCols - 1 && QApplication::mouseButtons() != Qt::NoButton) {
            FUserSized.setBit(col);
            SaveWidths(QStringLiteral("Buchungen"));
        }
    });
    ShowNavigation();
    lblNavigation->clear();
}

TframBuchungen::~TframBuchungen() = default;

// Text that is empty or no number converts to 0 and is raised to 1, so the paging rules get no
// page size below 1: "50" gives 50, an empty text gives 1.
int TframBuchungen::PerPage() const { return qMax(1, cmbElementsPage->currentText().toInt()); }

void TframBuchungen::Init() {
    pbBOUebernahme->hide();
    // The widths as they stand go to the standard section before the user's own are loaded. In the
    // other order the standard section would receive the user's widths.
    SaveWidths(QStringLiteral("BuchungenStandard"));
    LoadWidths(QStringLiteral("Buchungen"));

    // Clearing the list resets its index to -1, so the choice is read first and put back
    // afterwards. With no earlier choice (-1) the first field is selected.
    const int feld = cmbFelder->currentIndex();
    cmbFelder->clear();
    for (int i = 0; i < static_cast<int>(BuchungsSuchfelder.size()); ++i)
        cmbFelder->addItem(BuchungsSuchfelder[static_cast<size_t>(i)].Caption, i);
    cmbFelder->setCurrentIndex(feld >= 0 ? feld : 0);

    // Refilled only when the count differs, so a repeated Init keeps the chosen sort order.
    if (cmbSort->count() != static_cast<int>(BuchungsSortfelder.size())) {
        cmbSort->clear();
        for (int i = 0; i < static_cast<int>(BuchungsSortfelder.size()); ++i)
            cmbSort->addItem(BuchungsSortfelder[static_cast<size_t>(i)].Caption, i);
    }

    cmbTyp->clear();
    // The empty first entry stands for no restriction; QueryList passes a caption only for an
    // index above 0.
    cmbTyp->addItem(QString());
    // The service's own list goes before the built-in table. QueryList hands the same session list
    // to BuildBookingsQuery together with the chosen caption, so both must come from one source.
    if (const TVembaList* status = FHost.Session().FBuchungsStatus.get())
        for (int i = 0; i < status->Count(); ++i)
            cmbTyp->addItem(status->ValueAt(i));
    else
        for (int i = 0; i < static_cast<int>(BuchungsStatusCodes.size()); ++i)
            cmbTyp->addItem(BuchungsStatusCodes[static_cast<size_t>(i)].Caption, i);

    cmbElementsPage->setCurrentIndex(cmbElementsPage->findText(QStringLiteral("50")));
    // Has to follow the page size selection, whose change signal runs ShowNavigation and writes a
    // caption.
    lblNavigation->clear();
    update();
}

// A new search begins at entry 1, whatever page was shown. The focus moves to the grid only if the
// query returns normally.
void TframBuchungen::pbStartClick() {
    QueryList(1, false);
    grdBuchungen->setFocus(Qt::OtherFocusReason);
}

void TframBuchungen::sBitBtn2Click() {
    QueryList(1, true);
    grdBuchungen->setFocus(Qt::OtherFocusReason);
}

// The target start comes from the page last read and the page size now selected. QueryList reads
// the filter controls anew, so a filter edited since the last query also applies to a page move.
void TframBuchungen::Move(TPageMove move) { QueryList(PageStart(move, FStart, FTotal, PerPage()), false); }
void TframBuchungen::pbFirstClick() { Move(TPageMove::First); }
void TframBuchungen::pbBackClick() { Move(TPageMove::Back); }
void TframBuchungen::pbNextClick() { Move(TPageMove::Next); }
void TframBuchungen::pbLastClick() { Move(TPageMove::Last); }

// Start is the number of the first entry wanted, counted from 1. The controls are reset before
// they are read, so a reset query goes out with the emptied filter. The members describing the
// page change only after the answer has been parsed; an exception before that leaves the old rows,
// start and total in agreement.
void TframBuchungen::QueryList(int Start, bool Reset) {
    TWaitCursor cursor;
    // Made on first use and then reused, so whatever ApplyBookingsQuery does not overwrite carries
    // over to the next query.
    if (!FBackofficeRequest)
        FBackofficeRequest = std::make_unique<TQVDBackofficeRequest>();
    if (Reset) {
        dfFilter->clear();
        cmbFelder->setCurrentIndex(-1);
        cmbSort->setCurrentIndex(-1);
        cmbTyp->setCurrentIndex(-1);
    }
    const TVembaList* statusTexts = FHost.Session().FBuchungsStatus.get();
    TBookingsQueryInput input;
    input.Filter = dfFilter->text();
    input.Feld = cmbFelder->currentIndex();
    // Index 0 (the empty entry) and -1 (after a reset) both give an empty caption.
    input.StatusCaption = cmbTyp->currentIndex() > 0 ? cmbTyp->currentText() : QString();
    input.Sort = cmbSort->currentIndex();
    input.Absteigend = btnAbsteig->isChecked();
    input.Start = Start;
    input.PerPage = PerPage();
    const TBookingsQuery query = BuildBookingsQuery(input, statusTexts, QDate::currentDate());
    // The message does not end the query: once it is closed, the request goes out as the rules
    // built it.
    if (query.DateError)
        MessageBox::ShowError(kDateErrorText, this);
    ApplyBookingsQuery(query, FHost.Session().FHeader, *FBackofficeRequest);

    QString answer;
    GetHalvexXML(ToWire(BuildBackofficeXML(*FBackofficeRequest, kBackofficeList)), 0, answer);
    auto list = std::make_shared<TQVDBackofficeResponseList>();
    ParseBackofficeResponse(answer, list.get());
    // Taken while the list is still local, so a failure here cannot leave a new list beside the
    // old FStart and FTotal.
    const int total = TotalOf(*list);
    // Only an answer that was read replaces the page shown.
    FBackofficeResponse = std::move(list);
    FStart = Start;
    FTotal = total;
    FillGrid();
    ShowNavigation();
}

void TframBuchungen::FillGrid() {
    const TVembaList* statusTexts = FHost.Session().FBuchungsStatus.get();
    grdBuchungen->ClearNonFixed();
    const int count = FBackofficeResponse ? FBackofficeResponse->Count() : 0;
    FShown = count;
    grdBuchungen->SetRowCount(count + 1);
    QFont underlined = grdBuchungen->font();
    underlined.setUnderline(true);
    for (int i = 1; i <= count; ++i) {
        const TQVDBackofficeResponse* booking = FBackofficeResponse->GetItem(i - 1);
        const auto cells = BookingRow(*booking, statusTexts);
        const QColor colour = BookingRowColour(cells[2]);
        for (int c = 0; c < kBookingsCols; ++c) {
            grdBuchungen->SetCells(c, i, cells[static_cast<size_t>(c)]);
            grdBuchungen->CellItem(c, i)->setForeground(colour);
        }
        QTableWidgetItem* number = grdBuchungen->CellItem(1, i);
        number->setFont(underlined);
        number->setToolTip(TQVDBackofficeResponse::ValueOf(booking->Attachment.get(), QStringLiteral("arm")));
        grdBuchungen->SetObject(0, i, std::make_shared<TBookingRow>(TBookingRow{FBackofficeResponse, i - 1}));
    }
    // A column grows to a value it would cut ("Buchung bestätigt"), unless the user chose its width; the
    // last one takes the rest anyway.
    for (int c = 0; c < kBookingsCols - 1; ++c)
        if (!FUserSized.testBit(c))
            grdBuchungen->WidenToValues(c, c);
}

// Works from the members and the selected page size alone, so it can run at any time, even before
// the first answer.
void TframBuchungen::ShowNavigation() {
    const TPageNavigation nav = PageNavigation(FStart, FTotal, FShown, PerPage());
    lblNavigation->setText(nav.Caption);
    pbFirst->setEnabled(nav.First);
    pbBack->setEnabled(nav.Back);
    pbNext->setEnabled(nav.Next);
    pbLast->setEnabled(nav.Last);
}

// Uses the grid's current row, not the position of the click. A row with no booking attached does
// nothing.
void TframBuchungen::grdBuchungenDblClick() {
    const TBookingRow* row = grdBuchungen->Object<TBookingRow>(0, grdBuchungen->Row());
    const TQVDBackofficeResponse* booking = row ? row->Booking() : nullptr;
    if (booking)
        OpenBooking(TQVDBackofficeResponse::ValueOf(booking->Transaction.get(), QStringLiteral("bkc")));
}

// Passes on only the booking's code with the session's values; the row's other data is not handed
// over. Without a server object the production flag is false.
void TframBuchungen::OpenBooking(const QString& Bkc) {
    const THalvexSession& session = FHost.Session();
    FHost.OpenBuchung(OpenBookingParams(session.FHeader, Bkc, session.FUser.Tml,
                                        HalvexServer() && HalvexServer()->Production));
}

bool TframBuchungen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdBuchungen->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Only the horizontal position counts, so the hand also appears in this column below the
        // last row. Right of all columns columnAt gives -1, hence the arrow.
        const bool overNumber = grdBuchungen->columnAt(pos.x()) == 1;
        grdBuchungen->viewport()->setCursor(overNumber ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The move is not consumed here; the base class decides, so the grid can still handle it.
    return TBookingsListFrameBase::eventFilter(watched, event);
}

void TframBuchungen::SaveWidths(const QString& section) const {
    // On a fresh account the configuration folder does not exist yet, and the widths would be lost.
    QDir().mkpath(QFileInfo(GridsFile()).absolutePath());
    IniFile ini(GridsFile());
    for (int c = 0; c < kBookingsCols; ++c)
        ini.WriteInteger(section, QStringLiteral("Col%1").arg(c), grdBuchungen->columnWidth(c));
}

void TframBuchungen::LoadWidths(const QString& section) {
    const IniFile ini(GridsFile());
    FLoadingWidths = true;
    const bool users = section == QLatin1String("Buchungen");
    for (int c = 0; c < kBookingsCols; ++c) {
        const int width = ini.ReadInteger(section, QStringLiteral("Col%1").arg(c), -1);
        // The status column takes what the others leave: its stored width is that of the moment
        // another column was resized, before it gave that column the room.
        if (width > 0 && c != kBookingsCols - 1)
            grdBuchungen->setColumnWidth(c, width);
        if (users)
            FUserSized.setBit(c, width > 0);
    }
    FLoadingWidths = false;
}
