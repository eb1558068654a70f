#include "booking/notes_frame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "booking/booking_mask.h"
#include "booking/mask_editors.h"
#include "booking/mask_style.h"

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
}

THalvexGrid* TframQVDVAHinweise::NewGrid(const QString& name, TMaskGridDelegate** editors) {
    auto* grid = new THalvexGrid(panVAHinweisBottom);
    grid->setObjectName(name);
    grid->SetColCount(kTravellerCols);
    for (int c = 0; c < kTravellerCols; ++c) {
        grid->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
        grid->setColumnWidth(c, kWidths[c]);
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
