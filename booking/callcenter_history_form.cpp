#include "booking/callcenter_history_form.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/text_codec.h"
#include "shell/frame_host.h"
#include "shell/wait_cursor.h"
#include "ui/exception_guard.h"
#include "xmlclient/string_routines.h"
#include "xmlclient/transport.h"

namespace {
// The date needs more than its design width in the fonts of this platform.
const int kWidths[8] = {22, 0, 85, 80, 65, 202, 156, 112};
const char* const kHeaders[8] = {"", "Pos", "Expedient", "Datum", "Uhrzeit", "Bemerkung", "Buchungsstatus",
                                 "Callcenterstatus"};
}  // namespace

TfrmCallcenterHistorie::TfrmCallcenterHistorie(QWidget* parent, THalvexHost& host) : QDialog(parent), FHost(host) {
    setObjectName(QStringLiteral("frmCallcenterHistorie"));
    setWindowTitle(QStringLiteral("Callcenter-Historie"));
    resize(820, 560);
    auto* layout = new QVBoxLayout(this);

    auto* sPanel2 = new QFrame(this);
    sPanel2->setObjectName(QStringLiteral("sPanel2"));
    sPanel2->setFixedHeight(80);
    auto* top = new QGridLayout(sPanel2);
    top->setContentsMargins(4, 2, 4, 2);
    sLabelFX1 = new QLabel(QStringLiteral("Callcenter-Historie"), sPanel2);
    sLabelFX1->setObjectName(QStringLiteral("sLabelFX1"));
    QFont title = sLabelFX1->font();
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setBold(true);
    sLabelFX1->setFont(title);
    sLabel1 = new QLabel(QStringLiteral("Hier finden Sie eine Übersicht der Callcenter-Einträge zu Ihrer Buchung."),
                         sPanel2);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    MainCloseBtn = new QToolButton(sPanel2);
    MainCloseBtn->setObjectName(QStringLiteral("MainCloseBtn"));
    MainCloseBtn->setAutoRaise(true);
    MainCloseBtn->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    MainCloseBtn->setToolTip(QStringLiteral("Übersicht schließen."));
    auto pageButton = [&](const char* name, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(sPanel2);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setFixedWidth(36);
        return b;
    };
    btnFirst = pageButton("btnFirst", QStyle::SP_MediaSkipBackward);
    btnBack = pageButton("btnBack", QStyle::SP_MediaSeekBackward);
    btnNext = pageButton("btnNext", QStyle::SP_MediaSeekForward);
    btnLast = pageButton("btnLast", QStyle::SP_MediaSkipForward);
    lblNavigation = new QLabel(sPanel2);
    lblNavigation->setObjectName(QStringLiteral("lblNavigation"));
    lblNavigation->setAlignment(Qt::AlignCenter);
    lblNavigation->setMinimumWidth(160);
    auto* nav = new QHBoxLayout;
    nav->addStretch(1);
    nav->addWidget(btnFirst);
    nav->addWidget(btnBack);
    nav->addWidget(lblNavigation);
    nav->addWidget(btnNext);
    nav->addWidget(btnLast);
    top->addWidget(sLabelFX1, 0, 0);
    top->addWidget(MainCloseBtn, 0, 1, Qt::AlignRight | Qt::AlignTop);
    top->addWidget(sLabel1, 1, 0);
    top->addLayout(nav, 1, 1);
    layout->addWidget(sPanel2);

    sSplitter1 = new QSplitter(Qt::Vertical, this);
    sSplitter1->setObjectName(QStringLiteral("sSplitter1"));
    grdDetails = new THalvexGrid(sSplitter1);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->SetColCount(8);
    for (int c = 0; c < 8; ++c) {
        grdDetails->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        // Wider only where the caption would be cut in the skin's header font.
        grdDetails->setColumnWidth(c, std::max(kWidths[c], grdDetails->horizontalHeader()->sectionSizeHint(c)));
    }
    grdDetails->setColumnHidden(1, true);
    grdDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDetails->verticalHeader()->setDefaultSectionSize(19);
    grdDetails->verticalHeader()->hide();
    grdDetails->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // "Bemerkung" takes all remaining width.
    grdDetails->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    MemoKommentar = new QPlainTextEdit(sSplitter1);
    MemoKommentar->setObjectName(QStringLiteral("MemoKommentar"));
    MemoKommentar->setReadOnly(true);
    MemoKommentar->setLineWrapMode(QPlainTextEdit::NoWrap);
    sSplitter1->addWidget(grdDetails);
    sSplitter1->addWidget(MemoKommentar);
    sSplitter1->setStretchFactor(0, 3);
    sSplitter1->setStretchFactor(1, 1);
    layout->addWidget(sSplitter1, 1);

    ConnectGuarded(btnFirst, &QPushButton::clicked, this, [this] { btnFirstClick(); });
    ConnectGuarded(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    ConnectGuarded(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    ConnectGuarded(btnLast, &QPushButton::clicked, this, [this] { btnLastClick(); });
    ConnectGuarded(MainCloseBtn, &QToolButton::clicked, this, [this] { MainCloseBtnClick(); });
    connect(grdDetails, &QTableWidget::currentCellChanged, this, [this](int row, int, int prevRow, int) {
        if (row != prevRow)
            Guarded([&] { grdDetailsRowChanging(row + 1); });
    });
    ShowNavigation();
}

TfrmCallcenterHistorie::~TfrmCallcenterHistorie() = default;

void TfrmCallcenterHistorie::OpenHistory(TQVDBackofficeRequest* Request, int Mode) {
    FBackofficeRequest = Request;
    if (Mode != 1)
        exec();
}

void TfrmCallcenterHistorie::DoRequest(int Start) {
    if (!FBackofficeRequest)
        return;
    TWaitCursor cursor;
    FBackofficeRequest->SetNavigation(
        QStringLiteral("<navigation tsc=\"%1\" tmc=\"%2\" />").arg(Start).arg(kHistoryPageSize));
    QString answer;
    GetHalvexXML(ToWire(BuildBackofficeXML(*FBackofficeRequest, kBackofficeCallcenterList)), 0, answer);
    auto list = std::make_unique<TQVDBackofficeResponseList>();
    ParseBackofficeResponse(answer, list.get());
    const int previousStart = FStart;
    FStart = Start;
    try {
        CreateHistoryAnzeige(*list);
    } catch (...) {
        FStart = previousStart;
        throw;
    }
    FBackofficeResponse = std::move(list);
}

void TfrmCallcenterHistorie::CreateHistoryAnzeige(const TQVDBackofficeResponseList& Answer) {
    const int total = TotalOf(Answer);
    const std::vector<THistoryRow> rows = HistoryRows(Answer, FHost.Session().FBuchungsStatus.get());

    grdDetails->ClearNonFixed();
    FComments.clear();
    MemoKommentar->clear();
    FTotal = total;
    FShown = static_cast<int>(rows.size());
    grdDetails->SetRowCount(FShown + 1);
    const QIcon marker = style()->standardIcon(QStyle::SP_FileDialogInfoView);
    for (int k = 1; k <= FShown; ++k) {
        const THistoryRow& row = rows[static_cast<size_t>(k - 1)];
        grdDetails->SetCells(1, k, row.Id);
        if (!row.Comment.isEmpty()) {
            FComments.insert(row.Id, row.Comment);
            QTableWidgetItem* item = grdDetails->CellItem(0, k);
            item->setIcon(marker);
            item->setToolTip(QStringLiteral("Weitere Informationen verfügbar"));
        }
        grdDetails->SetCells(6, k, row.Buchungsstatus);
        grdDetails->SetCells(7, k, row.Callcenterstatus);
        grdDetails->SetCells(5, k, row.Bemerkung);
        grdDetails->SetCells(2, k, row.Anm);
        grdDetails->SetCells(3, k, row.Datum);
        grdDetails->SetCells(4, k, row.Uhrzeit);
    }
    if (FShown > 0) {
        grdDetails->setCurrentCell(0, 2);
        grdDetailsRowChanging(1);
    }
    ShowNavigation();
}

void TfrmCallcenterHistorie::ShowNavigation() {
    const TPageNavigation nav = PageNavigation(FStart, FTotal, FShown, kHistoryPageSize);
    lblNavigation->setText(nav.Caption);
    btnFirst->setEnabled(nav.First);
    btnBack->setEnabled(nav.Back);
    btnNext->setEnabled(nav.Next);
    btnLast->setEnabled(nav.Last);
}

void TfrmCallcenterHistorie::Move(TPageMove move) { DoRequest(PageStart(move, FStart, FTotal, kHistoryPageSize)); }
void TfrmCallcenterHistorie::btnFirstClick() { Move(TPageMove::First); }
void TfrmCallcenterHistorie::btnBackClick() { Move(TPageMove::Back); }
void TfrmCallcenterHistorie::btnNextClick() { Move(TPageMove::Next); }
void TfrmCallcenterHistorie::btnLastClick() { Move(TPageMove::Last); }

void TfrmCallcenterHistorie::MainCloseBtnClick() {
    FStart = 1;
    close();
}

void TfrmCallcenterHistorie::grdDetailsRowChanging(int Row) {
    MemoKommentar->clear();
    const auto it = FComments.constFind(grdDetails->Cells(1, Row));
    if (it != FComments.cend())
        MemoKommentar->setPlainText(HtmlDecode(it->join(QLatin1Char('\n'))));
}

void TfrmCallcenterHistorie::closeEvent(QCloseEvent* event) {
    FStart = 1;
    QDialog::closeEvent(event);
}

void TfrmCallcenterHistorie::reject() {
    // Escape closes the window as its close button does.
    FStart = 1;
    QDialog::reject();
}

