#include "booking/notes_frame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

#include "booking/booking_mask.h"
#include "booking/mask_editors.h"
#include "booking/mask_style.h"
#include "booking/notes_rules.h"
#include "ui/exception_guard.h"

namespace {
const int kWidths[kTravellerCols] = {30, 40, 315, 44, 74};
const char* const kHeaders[kTravellerCols] = {"Nr", "Anr", "Name/Vorname/Titel", "Alter", "Preis"};
}  // namespace

TframQVDVAHinweise::TframQVDVAHinweise(QWidget* parent, QWidget* BookingFrame)
    : QFrame(parent), FBookingFrame(BookingFrame) {
    setObjectName(QStringLiteral("framQVDVAHinweise"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    panVAHinweisMain = new QFrame(this);
    panVAHinweisMain->setObjectName(QStringLiteral("panVAHinweisMain"));
    auto* mainLayout = new QVBoxLayout(panVAHinweisMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    memQVDVAHinweis = new QPlainTextEdit(panVAHinweisMain);
    memQVDVAHinweis->setObjectName(QStringLiteral("memQVDVAHinweis"));
    memQVDVAHinweis->setReadOnly(true);
    memQVDVAHinweis->setFocusPolicy(Qt::ClickFocus);
    memQVDVAHinweis->setMinimumHeight(2 * fontMetrics().height() + 8);
    mainLayout->addWidget(memQVDVAHinweis);
    layout->addWidget(panVAHinweisMain, 1);

    panVAHinweisBottom = new QFrame(this);
    panVAHinweisBottom->setObjectName(QStringLiteral("panVAHinweisBottom"));
    auto* bottom = new QHBoxLayout(panVAHinweisBottom);
    bottom->setContentsMargins(2, 0, 2, 0);
    bottom->setSpacing(4);
    grdPersonen1 = NewGrid(QStringLiteral("grdPersonen1"), &FEditors1);
    grdPersonen2 = NewGrid(QStringLiteral("grdPersonen2"), &FEditors2);
    bottom->addWidget(grdPersonen1, 1);
    bottom->addWidget(grdPersonen2, 1);
    layout->addWidget(panVAHinweisBottom, 0);
    ClearGrids();

    for (THalvexGrid* grid : {grdPersonen1, grdPersonen2}) {
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int row, int col, int prevRow, int prevCol) {
            Q_UNUSED(row);
            Guarded([&] { grdPersonenColChanging(grid, prevRow + 1, prevCol, col); });
        });
    }
    FFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && (old == grdPersonen1 || grdPersonen1->isAncestorOf(old)) &&
            !(now && (now == grdPersonen1 || grdPersonen1->isAncestorOf(now))))
            Guarded([this] { grdPersonen1Exit(); });
    });
}

TframQVDVAHinweise::~TframQVDVAHinweise() {
    // The grids lose the focus while they go; the frame they would copy into is going too.
    disconnect(FFocusWatch);
}

void TframQVDVAHinweise::grdPersonenColChanging(THalvexGrid* grid, int row, int fromCol, int toCol) {
    if (fromCol != 2 || toCol == 2 || row < 1 || row >= grid->RowCount())
        return;
    const QString name = grid->Cells(2, row);
    const QString completed = CompleteTravellerName(name, RememberedSurname());
    if (completed != name)
        grid->SetCells(2, row, completed);
}

void TframQVDVAHinweise::grdPersonen1Exit() {
    auto* name = FBookingFrame ? FBookingFrame->findChild<QLineEdit*>(QStringLiteral("dfName")) : nullptr;
    auto* vorname = FBookingFrame ? FBookingFrame->findChild<QLineEdit*>(QStringLiteral("dfVorname")) : nullptr;
    if (!name || !vorname)
        return;
    const TCustomerNames names =
        CustomerNamesFrom(RememberedSurname(), {name->text(), vorname->text()}, grdPersonen1->Cells(2, 1));
    if (names.Name != name->text())
        name->setText(names.Name);
    if (names.Vorname != vorname->text())
        vorname->setText(names.Vorname);
}

bool TframQVDVAHinweise::grdPersonenKeyPress(THalvexGrid* grid, const QString& typed) {
    if (grid->currentColumn() != 1 || grid->Row() < 1 || !IsSalutationLetter(typed))
        return false;
    const int row = grid->Row();
    grid->SetCells(1, row, typed);
    grid->setCurrentCell(row - 1, 2);
    // The letter is taken here, so it never opens an editor in the name column as well.
    return true;
}

bool TframQVDVAHinweise::eventFilter(QObject* watched, QEvent* event) {
    auto* grid = qobject_cast<THalvexGrid*>(watched);
    if (grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return QFrame::eventFilter(watched, event);
        bool taken = false;
        Guarded([&] { taken = grdPersonenKeyPress(grid, key->text()); });
        if (taken)
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

THalvexGrid* TframQVDVAHinweise::NewGrid(const QString& name, TMaskGridDelegate** editors) {
    auto* grid = new THalvexGrid(panVAHinweisBottom);
    grid->setObjectName(name);
    grid->SetColCount(kTravellerCols);
    for (int c = 0; c < kTravellerCols; ++c) {
        grid->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        // Wider only where the caption would be cut in the skin's header font.
        grid->setColumnWidth(c, std::max(kWidths[c], grid->horizontalHeader()->sectionSizeHint(c)));
    }
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    *editors = new TMaskGridDelegate({{TColumnEditor::ReadOnly, 0},
                                      {TColumnEditor::UpperCase, 0},
                                      {TColumnEditor::UpperCase, 0},
                                      {TColumnEditor::UpperCase, 0},
                                      {TColumnEditor::ReadOnly, 0}},
                                     grid);
    StyleMaskGrid(grid, *editors, kTravellerRows,
                  {grid->palette().color(QPalette::Button), {}, {}, {}, kHighlightColour});
    return grid;
}

void TframQVDVAHinweise::ClearGrids() {
    memQVDVAHinweis->clear();
    int number = 1;
    for (THalvexGrid* grid : {grdPersonen1, grdPersonen2}) {
        SetMaskGridRows(grid, kTravellerRows + 1);
        for (int r = 1; r < grid->RowCount(); ++r) {
            for (int c = 0; c < grid->ColCount(); ++c)
                grid->SetCells(c, r, QString());
            grid->SetCells(0, r, QString::number(number + 2 * (r - 1)));
        }
        ++number;
        grid->setCurrentCell(0, 1);
    }
}

QString& TframQVDVAHinweise::RememberedSurname() {
    static QString surname;
    return surname;
}

void TframQVDVAHinweise::ClearFields() { RememberedSurname().clear(); }
