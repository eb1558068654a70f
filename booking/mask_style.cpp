#include "booking/mask_style.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QVariant>

#include "booking/mask_editors.h"
#include "ui/halvex_grid.h"

namespace {

constexpr int kRowHeight = 19;

const char* const kPaintNames[] = {"", "highlight", "silver", "button"};

// Rules for every paint, keyed on the property; the line edit of an editable combo box follows its box.
QString FieldColourSheet() {
    QString sheet;
    const QString colours[] = {QString(), kHighlightColour.name(), kSilverColour.name(), QStringLiteral("palette(button)")};
    for (int i = 1; i < 4; ++i)
        sheet += QStringLiteral("*[fieldPaint=\"%1\"], *[fieldPaint=\"%1\"] QLineEdit { background-color: %2; }\n")
                     .arg(QLatin1String(kPaintNames[i]), colours[i]);
    return sheet;
}

void Repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

void SetFieldColour(QWidget* field, TFieldPaint paint) {
    const QString name = QLatin1String(kPaintNames[int(paint)]);
    if (field->property("fieldPaint").toString() == name)
        return;
    static const QString sheet = FieldColourSheet();
    if (paint != TFieldPaint::Window && field->styleSheet() != sheet)
        field->setStyleSheet(sheet);
    field->setProperty("fieldPaint", name);
    Repolish(field);
    for (QLineEdit* edit : field->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        Repolish(edit);
}

QColor FieldColour(const QWidget* field) {
    const QString name = field->property("fieldPaint").toString();
    if (name == QLatin1String(kPaintNames[int(TFieldPaint::Highlight)]))
        return kHighlightColour;
    if (name == QLatin1String(kPaintNames[int(TFieldPaint::Silver)]))
        return kSilverColour;
    if (name == QLatin1String(kPaintNames[int(TFieldPaint::Button)]))
        return field->palette().color(QPalette::Button);
    return {};
}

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
