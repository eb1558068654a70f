#include "booking/backoffice_kunden_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/exception_guard.h"

namespace {

struct Column {
    const char* caption;
    const char* attribute;
    int width;
};

const Column kColumns[] = {
    {"", "", 20},           {"KD-Nummer", "csn", 76}, {"Nachname", "sur", 104}, {"Vorname", "pre", 83},
    {"Strasse", "str", 97}, {"Land", "cny", 41},      {"PLZ", "zip", 52},       {"Ort", "cty", 112},
    {"Telefon", "tel", 86}, {"Email", "eml", 100},    {"Fax", "fax", 75},       {"Mobil", "mob", 82},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

}  // namespace

TfrmBackofficeKunden::TfrmBackofficeKunden(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBackofficeKunden"));
    setWindowTitle(QStringLiteral("Backoffice-Kunden"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblTitle = new QLabel(QStringLiteral("Kunden-Stamm"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle->setFont(titleFont);
    top->addWidget(lblTitle);
    top->addStretch();
    MainCloseBtn = new QToolButton(this);
    MainCloseBtn->setObjectName(QStringLiteral("MainCloseBtn"));
    MainCloseBtn->setToolTip(QStringLiteral("Übersicht schließen."));
    MainCloseBtn->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    MainCloseBtn->setAutoRaise(true);
    top->addWidget(MainCloseBtn);
    layout->addLayout(top);

    lblHinweis = new QLabel(QStringLiteral("Doppelklick zur Auswahl eines Kunden"), this);
    lblHinweis->setObjectName(QStringLiteral("lblHinweis"));
    layout->addWidget(lblHinweis);

    sEdit1 = new QLineEdit(this);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setReadOnly(true);
    sEdit1->hide();

    grdDetails = new THalvexGrid(this);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->SetColCount(kColumnCount);
    int width = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        grdDetails->SetCells(c, 0, QString::fromUtf8(kColumns[c].caption));
        // Wider only where the caption (bold in the skins) would be cut.
        const int columnWidth = std::max(kColumns[c].width, grdDetails->horizontalHeader()->sectionSizeHint(c));
        grdDetails->setColumnWidth(c, columnWidth);
        width += columnWidth;
    }
    grdDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDetails->verticalHeader()->hide();
    layout->addWidget(grdDetails, 1);

    resize(width + 48, 360);
    grdDetails->setFocus();

    ConnectGuarded(MainCloseBtn, &QToolButton::clicked, this, &TfrmBackofficeKunden::MainCloseBtnClick);
    ConnectGuarded(grdDetails, &QTableWidget::currentCellChanged, this,
                   [this](int row) { grdDetailsSelectCell(row + 1); });
    ConnectGuarded(grdDetails, &QTableWidget::cellDoubleClicked, this, &TfrmBackofficeKunden::grdDetailsDblClick);
}

void TfrmBackofficeKunden::FillKunden(const TKundenList& List) {
    grdDetails->ClearNonFixed();
    grdDetails->SetRowCount(std::max<int>(2, static_cast<int>(List.size()) + 1));
    for (size_t i = 0; i < List.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        for (int c = 1; c < kColumnCount; ++c)
            grdDetails->SetCells(c, row, List[i]->GetValue(QString::fromLatin1(kColumns[c].attribute)));
    }
    // A column grows to a value it would cut (a long e-mail address).
    grdDetails->WidenToValues(1, kColumnCount - 1);
}

void TfrmBackofficeKunden::grdDetailsSelectCell(int row) { FSelectedRow = row; }

void TfrmBackofficeKunden::grdDetailsDblClick() {
    sEdit1->setText(QString::number(FSelectedRow));
    accept();
}

void TfrmBackofficeKunden::MainCloseBtnClick() { reject(); }

void TfrmBackofficeKunden::keyPressEvent(QKeyEvent* event) {
    // Enter picks the current row, as a double-click on it does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { grdDetailsDblClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}
