#include "shell/operator_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "shell/state_icons.h"
#include "shell/wait_cursor.h"
#include "xmlclient/globales.h"
#include "xmlclient/info_requests.h"

const char* const kOperatorsSavedText = "Einstellungen wurden gespeichert!";

namespace {

constexpr int kIconColumn = 0;
constexpr int kCodeColumn = 1;
constexpr int kNameColumn = 2;

}  // namespace

TOperatorPage::TOperatorPage(QWidget* parent, THalvexHost& host)
    : QWidget(parent), FHost(host), FVisibleIcon(TickMarkIcon()), FHiddenIcon(CrossMarkIcon()) {
    setObjectName(QStringLiteral("OperatorPage"));
    grdVA = new QTableWidget(0, 3, this);
    grdVA->setObjectName(QStringLiteral("grdVA"));
    grdVA->setHorizontalHeaderLabels({QString(), QStringLiteral("Code"), QStringLiteral("Veranstaltername")});
    grdVA->verticalHeader()->hide();
    grdVA->verticalHeader()->setDefaultSectionSize(19);
    grdVA->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVA->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVA->setIconSize(QSize(16, 16));
    grdVA->setColumnWidth(kIconColumn, 25);
    grdVA->setColumnWidth(kCodeColumn, 52);
    grdVA->horizontalHeader()->setSectionResizeMode(kIconColumn, QHeaderView::Fixed);
    grdVA->horizontalHeader()->setStretchLastSection(true);
    grdVA->horizontalHeader()->setSectionsClickable(true);
    grdVA->horizontalHeader()->setHighlightSections(false);

    pbSave = new QPushButton(QStringLiteral("&Speichern"), this);
    pbSave->setObjectName(QStringLiteral("pbSave"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdVA, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pbSave);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setTabOrder(grdVA, pbSave);

    connect(grdVA, &QTableWidget::cellClicked, this,
            [this](int row, int column) { Guarded([this, row, column] { grdVAClickCell(column, row); }); });
    connect(grdVA->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { Guarded([this, column] { grdVACanSort(column); }); });
    connect(pbSave, &QPushButton::clicked, this, [this] { Guarded([this] { pbSaveClick(); }); });
}

void TOperatorPage::EnterPage() {
    LoadNVTOCodes();
    LoadVAListe();
    FillVAGrid();
}

void TOperatorPage::LoadNVTOCodes() { FHost.Session().FNVTOCodes = ::LoadNVTOCodes(CurrentUserNr); }

void TOperatorPage::LoadVAListe() {
    THalvexSession& session = FHost.Session();
    // Read into a list of its own first: an error answer leaves the page as it was.
    TVembaList operators;
    GetInfoList(session.FHeader, QStringLiteral("description"), QStringLiteral("toc"), QStringLiteral("cde"), &operators);
    session.FVAListe.Clear();
    session.FVAListe.TakeEntriesFrom(operators);
}

void TOperatorPage::FillVAGrid() {
    const THalvexSession& session = FHost.Session();
    FRows = OperatorRows(session.FVAListe, session.FNVTOCodes);
    FSortColumn = -1;
    grdVA->horizontalHeader()->setSortIndicatorShown(false);
    grdVA->setUpdatesEnabled(false);
    grdVA->setRowCount(static_cast<int>(FRows.size()));
    for (int row = 0; row < grdVA->rowCount(); ++row)
        ShowRow(row);
    grdVA->setUpdatesEnabled(true);
}

void TOperatorPage::ShowRow(int row) {
    const TOperatorRow& data = FRows[static_cast<size_t>(row)];
    auto* icon = new QTableWidgetItem(data.Hidden ? FHiddenIcon : FVisibleIcon, QString());
    icon->setData(Qt::UserRole, data.Hidden);
    icon->setToolTip(data.Hidden ? QStringLiteral("ausgeblendet") : QStringLiteral("sichtbar"));
    grdVA->setItem(row, kIconColumn, icon);
    grdVA->setItem(row, kCodeColumn, new QTableWidgetItem(data.Code));
    grdVA->setItem(row, kNameColumn, new QTableWidgetItem(data.Name));
}

void TOperatorPage::grdVAClickCell(int column, int row) {
    Q_UNUSED(column);
    if (row < 0 || row >= static_cast<int>(FRows.size()))
        return;
    FRows[static_cast<size_t>(row)].Hidden = !FRows[static_cast<size_t>(row)].Hidden;
    ShowRow(row);
    pbSave->setDefault(true);
}

void TOperatorPage::grdVACanSort(int column) {
    if (column != kCodeColumn && column != kNameColumn)
        return;
    FSortAscending = column == FSortColumn ? !FSortAscending : true;
    FSortColumn = column;
    const int current = grdVA->currentRow();
    const QString currentCode = current >= 0 ? FRows[static_cast<size_t>(current)].Code : QString();
    SortOperatorRows(FRows, column, FSortAscending);
    grdVA->setUpdatesEnabled(false);
    for (int row = 0; row < grdVA->rowCount(); ++row) {
        ShowRow(row);
        if (!currentCode.isEmpty() && FRows[static_cast<size_t>(row)].Code == currentCode)
            grdVA->selectRow(row);
    }
    grdVA->setUpdatesEnabled(true);
    grdVA->horizontalHeader()->setSortIndicatorShown(true);
    grdVA->horizontalHeader()->setSortIndicator(column, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TOperatorPage::pbSaveClick() {
    {
        TWaitCursor cursor;
        SaveOperatorSelection(FRows, CurrentUserNr, FHost.Session().FVeranstalter);
    }
    MessageBox::ShowInformation(QString::fromUtf8(kOperatorsSavedText), this);
    pbSave->setDefault(false);
    grdVA->setFocus();
}

void TOperatorPage::keyPressEvent(QKeyEvent* event) {
    // The grid passes Enter on: with a change pending, Enter saves.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && pbSave->isDefault()) {
        Guarded([this] { pbSaveClick(); });
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
