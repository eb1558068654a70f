#include "booking/mask_style.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPalette>
#include <QVariant>

#include "booking/mask_editors.h"
#include "ui/halvex_grid.h"

namespace {
constexpr int kRowHeight = 19;
}

void SetFieldColour(QWidget* field, const QColor& colour) {
    field->setProperty("fieldColour", colour);
    if (!colour.isValid()) {
        field->setStyleSheet(QString());
        return;
    }
    const QString name = colour.name();
    // A style sheet, so that the skin's style sheet does not paint over it.
    if (qobject_cast<QComboBox*>(field))
        field->setStyleSheet(QStringLiteral("QComboBox, QComboBox QLineEdit { background-color: %1; }").arg(name));
    else
        field->setStyleSheet(QStringLiteral("background-color: %1;").arg(name));
}

QColor FieldColour(const QWidget* field) { return field->property("fieldColour").value<QColor>(); }

void StyleMaskGrid(THalvexGrid* grid, TMaskGridDelegate* editors, int visibleRows,
                   const std::vector<QColor>& columnColours) {
    grid->setItemDelegate(editors);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    grid->setTabKeyNavigation(true);
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cursor cell is marked only while the grid has the focus, so three grids never look selected at once.
    grid->setStyleSheet(QStringLiteral(
        "QTableView:!focus { selection-background-color: transparent; selection-color: palette(text); }"));
    QVariantList colours;
    for (const QColor& c : columnColours)
        colours << QVariant::fromValue(c);
    grid->setProperty("columnColours", colours);
    grid->setMinimumHeight(kRowHeight + 2 + visibleRows * kRowHeight + 2 * grid->frameWidth());
    grid->setMaximumHeight(grid->minimumHeight());
}

void SetMaskGridRows(THalvexGrid* grid, int rowCount) {
    grid->SetRowCount(rowCount);
    const QVariantList colours = grid->property("columnColours").toList();
    for (int c = 0; c < colours.size() && c < grid->ColCount(); ++c) {
        const QColor colour = colours.at(c).value<QColor>();
        if (!colour.isValid())
            continue;
        for (int r = 1; r < grid->RowCount(); ++r)
            grid->CellItem(c, r)->setBackground(colour);
    }
}
