#include "search/result_grids.h"

#include "search/price_check.h"

#include <QDate>
#include <QFontMetrics>
#include <QSet>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <map>
#include <utility>

#include "ui/exception_guard.h"

namespace {

constexpr int kRowHeight = 17;

// Painting stays suspended while the guard lives, also when a fill fails halfway.
class TPaintingSuspended {
public:
    explicit TPaintingSuspended(QWidget* w) : FWidget(w), FWas(w->updatesEnabled()) { w->setUpdatesEnabled(false); }
    ~TPaintingSuspended() { FWidget->setUpdatesEnabled(FWas); }
    TPaintingSuspended(const TPaintingSuspended&) = delete;
    TPaintingSuspended& operator=(const TPaintingSuspended&) = delete;

private:
    QWidget* FWidget;
    bool FWas;
};

QPixmap OfferKindPixmap(const QString& letters, const QColor& colour)
{
    QPixmap pm(22, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 21, 13), 3, 3);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, letters);
    return pm;
}

// Rating steps: five dots, the better the rating the more of them filled.
QPixmap RatingPixmap(int filled)
{
    QPixmap pm(32, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        p.setPen(QColor(150, 110, 0));
        p.setBrush(i < filled ? QColor(240, 180, 20) : QColor(235, 235, 235));
        p.drawEllipse(QRectF(0.5 + i * 6.3, 2, 5.4, 5.4));
    }
    return pm;
}

void Bold(QTreeWidgetItem* item, bool bold)
{
    for (int c = 0; c < 3; ++c) {
        QFont f = item->font(c);
        f.setBold(bold);
        item->setFont(c, f);
    }
}

// A cell item built completely before it goes into the table: one change per cell.
QTableWidgetItem* TextItem(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    if (align != (Qt::AlignLeft | Qt::AlignVCenter))
        item->setTextAlignment(align);
    return item;
}

void AddLimitRow(THalvexGrid& grid, int row)
{
    auto* item = TextItem(kLimitRowText, Qt::AlignCenter);
    QFont f = grid.font();
    f.setBold(true);
    item->setFont(f);
    item->setForeground(Qt::red);
    item->setFlags(Qt::ItemIsEnabled);
    grid.setItem(row - 1, 0, item);
    grid.MergeRow(0, row, grid.ColCount());
}

void SetUpGrid(THalvexGrid& grid, const QString& name, const QStringList& headers, const QList<int>& widths)
{
    grid.setObjectName(name);
    grid.SetColCount(int(headers.size()));
    for (int c = 0; c < headers.size(); ++c) {
        grid.SetCells(c, 0, headers.at(c));
        if (c < widths.size())
            grid.setColumnWidth(c, widths.at(c));
    }
    grid.verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid.verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid.horizontalHeader()->setFixedHeight(kRowHeight + 3);
    grid.horizontalHeader()->setHighlightSections(false);
    grid.horizontalHeader()->setSectionsClickable(true);
    grid.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid.horizontalHeader()->setSortIndicatorShown(true);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.setIconSize(QSize(32, 14));
    grid.setShowGrid(true);
    grid.setAlternatingRowColors(false);
}

// The width a column needs so that none of its texts is cut, as the grid draws them. The grid's own
// measure asks the cell painter for every row, which costs more than filling a page of 250 hotels.
// Here each text is measured once by the font, and the painter is asked for the widest only: it
// rounds a text's width up where the font rounds it to the nearest pixel, hence the one pixel more.
int WidthForTexts(const THalvexGrid& grid, int column)
{
    const QFontMetrics metrics(grid.font());
    QSet<QString> measured;
    int widest = -1;
    int widestRow = -1;
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QTableWidgetItem* cell = grid.item(r, column);
        if (!cell || grid.isRowHidden(r) || measured.contains(cell->text()))
            continue;
        measured.insert(cell->text());
        const int advance = metrics.horizontalAdvance(cell->text());
        if (advance > widest) {
            widest = advance;
            widestRow = r;
        }
    }
    if (widestRow < 0)
        return 0;
    return grid.sizeHintForIndex(grid.model()->index(widestRow, column)).width() + 1 + (grid.showGrid() ? 1 : 0);
}

bool NumberLess(const QString& a, const QString& b, bool& comparable)
{
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    comparable = okA && okB;
    return x < y;
}

}  // namespace

QPushButton* NewButton(const QString& name, const QString& caption, QWidget* parent, int minWidth)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (minWidth > 0)
        b->setMinimumWidth(minWidth);
    return b;
}

QIcon GridPicture(int index)
{
    static std::map<int, QIcon> pictures;
    auto it = pictures.find(index);
    if (it != pictures.end())
        return it->second;
    QPixmap pm;
    switch (index) {
    case 0: pm = OfferKindPixmap(QStringLiteral("LM"), QColor(200, 40, 40)); break;     // last minute
    case 1: pm = OfferKindPixmap(QStringLiteral("FB"), QColor(30, 120, 60)); break;     // early bird
    case 3: pm = OfferKindPixmap(QStringLiteral("GH"), QColor(190, 120, 0)); break;     // lucky hotel
    case 4: pm = OfferKindPixmap(QStringLiteral("K"), QColor(40, 80, 160)); break;      // catalogue
    case 6: pm = OfferKindPixmap(QStringLiteral("BM"), QColor(120, 40, 140)); break;    // best minute
    case 11: case 12: case 13: case 14: case 15: pm = RatingPixmap(16 - index); break;
    default: break;
    }
    QIcon icon = pm.isNull() ? QIcon() : QIcon(pm);
    pictures.emplace(index, icon);
    return icon;
}

void WidenColumnsToTexts(THalvexGrid* grid)
{
    const QHeaderView* header = grid->horizontalHeader();
    const QAbstractItemView* view = grid;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || header->sectionResizeMode(c) == QHeaderView::Stretch ||
            (header->stretchLastSection() && c == grid->columnCount() - 1))
            continue;
        const int need = view->sizeHintForColumn(c);
        if (need > grid->columnWidth(c))
            grid->setColumnWidth(c, need);
    }
}

// ---- TRegionTree ----

namespace {

const int kPriceWidth = 39;

// A caption's width with the header's padding (bold in the skins), and the sort mark's room only
// when the column carries the mark.
int CaptionWidth(QHeaderView* header, int section, bool marked)
{
    header->setSortIndicatorShown(marked);
    const int need = header->sectionSizeHint(section);
    header->setSortIndicatorShown(true);
    return need;
}

}  // namespace

void TRegionTree::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    FitColumns();
}

void TRegionTree::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        FitColumns();
}

void TRegionTree::FitColumns()
{
    QHeaderView* h = header();
    // The price column is as wide as its caption needs, or as the user dragged it; the region
    // column takes the rest.
    const auto price = [h](bool marked) { return std::max(kPriceWidth, CaptionWidth(h, 2, marked)); };
    const int fit = price(h->sortIndicatorSection() == 2);
    if (columnWidth(2) == FPriceFitted || columnWidth(2) < fit) {
        setColumnWidth(2, fit);
        FPriceFitted = fit;
    }
    if (!FKeepRoom)
        return;
    // The mark stands on one of the two captions at a time; the wider case counts.
    const int captions = std::max(CaptionWidth(h, 1, true) + price(false), CaptionWidth(h, 1, false) + price(true));
    setMinimumWidth(columnWidth(0) + captions + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
}

void TRegionTree::KeepRoomForCaptions()
{
    FKeepRoom = true;
    FitColumns();
}

TRegionTree::TRegionTree(const QString& name, QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(name);
    setColumnCount(3);
    setHeaderLabels({QString(), QStringLiteral("Region"), QStringLiteral("Preis")});
    setColumnWidth(0, 25);
    setColumnWidth(1, 88);
    setColumnWidth(2, kPriceWidth);
    FPriceFitted = kPriceWidth;
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this] { FitColumns(); });
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The service sorts, never the tree; switching the tree's own sorting off also makes the header
    // unclickable and hides its mark, so that comes first.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
    header()->setFixedHeight(kRowHeight + 3);
    setIndentation(12);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(kRowHeight));

    connect(this, &QTreeWidget::itemExpanded, this, &TRegionTree::UpdateBold);
    connect(this, &QTreeWidget::itemCollapsed, this, &TRegionTree::UpdateBold);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit RegionClicked(static_cast<TRegionItem*>(item));
    });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The header turned its mark by itself; the mark follows the sort that is asked for.
        header()->setSortIndicator(FMarkColumn, FMarkOrder);
        emit SortClicked(column);
    });
}

void TRegionTree::UpdateBold(QTreeWidgetItem* item)
{
    Bold(item, item->childCount() > 0 && item->isExpanded());
}

void TRegionTree::Show(const TRegionView& view)
{
    TPaintingSuspended suspended(this);
    const QSignalBlocker blocker(this);
    clear();
    TRegionItem* selected = nullptr;
    for (int r = 0; r < int(view.Regions.size()); ++r) {
        const TRegionRow& region = view.Regions[size_t(r)];
        auto* row = new TRegionItem(region.Item, false);
        row->setText(1, region.Text);
        row->setText(2, region.Price);
        for (int a = 0; a < int(region.Areas.size()); ++a) {
            const TAreaRow& area = region.Areas[size_t(a)];
            auto* child = new TRegionItem(area.Item, true);
            child->setText(1, area.Text);
            child->setText(2, area.Price);
            row->addChild(child);
            if (r == view.SelectedRegion && a == view.SelectedArea)
                selected = child;
        }
        addTopLevelItem(row);
        if (r == view.SelectedRegion && view.SelectedArea < 0)
            selected = row;
    }
    collapseAll();
    if (selected && view.ExpandSelected && selected->parent()) {
        selected->parent()->setExpanded(true);
        UpdateBold(selected->parent());
    }
    for (int i = 0; i < topLevelItemCount(); ++i)
        UpdateBold(topLevelItem(i));
    if (selected)
        setCurrentItem(selected);
    if (SortColumn() < 0)
        SetSortMark(1, true);
}

void TRegionTree::ClearNonFixed()
{
    const QSignalBlocker blocker(this);
    clear();
}

void TRegionTree::SetSortMark(int column, bool ascending)
{
    FMarkColumn = column;
    FMarkOrder = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    header()->setSortIndicator(FMarkColumn, FMarkOrder);
}

void TRegionTree::ClearSortMark()
{
    SetSortMark(-1, true);
}

int TRegionTree::SortColumn() const
{
    return header()->sortIndicatorSection();
}

TRegionItem* TRegionTree::CurrentRegion() const
{
    return static_cast<TRegionItem*>(currentItem());
}

TRegionItem* TRegionTree::FirstRegion() const
{
    return static_cast<TRegionItem*>(topLevelItem(0));
}

void TRegionTree::keyPressEvent(QKeyEvent* event)
{
    QTreeWidgetItem* item = currentItem();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (item)
            emit RegionClicked(static_cast<TRegionItem*>(item));
        return;
    case Qt::Key_Left:
        event->accept();
        if (item && item->childCount() > 0)
            item->setExpanded(false);
        return;
    case Qt::Key_Right:
        event->accept();
        if (item && item->childCount() > 0)
            item->setExpanded(true);
        return;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}

// ---- THotelGrid ----

THotelGrid::THotelGrid(const QString& name, QWidget* parent) : THalvexGrid(parent)
{
    SetUpGrid(*this,
              name,
              {QStringLiteral(" "), QStringLiteral("Hotel"), QStringLiteral("Ziel"), QStringLiteral("Ort"),
               QStringLiteral("*"), QStringLiteral("VA"), QStringLiteral("U"), QStringLiteral("V"),
               QStringLiteral("UC"), QStringLiteral("HC"), QStringLiteral("Preis")},
              {30, 225, 64, 85, 26, 37, 29, 29, 42, 44, 65});
    // The hotel column takes the width the others leave.
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The header turned its mark by itself; the mark follows the sort that is asked for.
        horizontalHeader()->setSortIndicator(FMarkColumn, FMarkOrder);
        emit SortClicked(column);
    });
}

void THotelGrid::Show(const THotelPageView& page)
{
    TPaintingSuspended suspended(this);
    const QSignalBlocker blocker(this);
    ClearNonFixed();
    const int rows = int(page.Rows.size());
    SetRowCount(rows + 1 + (page.LimitRow ? 1 : 0));
    for (int i = 0; i < rows; ++i) {
        const THotelRow& r = page.Rows[size_t(i)];
        const int row = i + 1;
        auto* pictureCell = TextItem(QString(), Qt::AlignHCenter | Qt::AlignTop);
        if (r.OfferPicture >= 0)
            pictureCell->setIcon(GridPicture(r.OfferPicture));
        setItem(i, 0, pictureCell);
        for (int c = 1; c <= 8; ++c)
            setItem(i, c, TextItem(r.Texts[size_t(c)]));
        auto* ratingCell = TextItem(QString());
        if (r.RatingPicture >= 0)
            ratingCell->setIcon(GridPicture(r.RatingPicture));
        setItem(i, 9, ratingCell);
        setItem(i, 10, TextItem(r.Texts[10], Qt::AlignRight | Qt::AlignVCenter));
        SetObject(0, row, r.Item);
        if (r.Rating.Gid != -1)
            SetObject(9, row, std::make_shared<const THotelbewertungsRec>(r.Rating));
    }
    if (page.LimitRow)
        AddLimitRow(*this, rows + 1);
    if (page.Selected >= 0)
        SetRow(page.Selected + 1);
    else
        setCurrentCell(-1, -1);
    if (SortColumn() < 0)
        SetSortMark(10, true);
    // The place grows to a name it would cut; the hotel column gives the room.
    setColumnWidth(3, std::max(columnWidth(3), WidthForTexts(*this, 3)));
}

void THotelGrid::SetSortMark(int column, bool ascending)
{
    FMarkColumn = column;
    FMarkOrder = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    horizontalHeader()->setSortIndicator(FMarkColumn, FMarkOrder);
}

void THotelGrid::ClearSortMark()
{
    SetSortMark(-1, true);
}

int THotelGrid::SortColumn() const
{
    return horizontalHeader()->sortIndicatorSection();
}

void THotelGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    THalvexGrid::keyPressEvent(event);
}

// ---- TCharterGrid ----

TCharterGrid::TCharterGrid(const QString& name, const QStringList& headers, QWidget* parent) : THalvexGrid(parent)
{
    // Status and total are wide enough for the longest availability caption and a four-digit total.
    FWidths = {36, 84, 90, 88, 90, 80, 80, 58, 50, 130, 80};
    SetUpGrid(*this, name, headers, QList<int>(FWidths.begin(), FWidths.end()));
    // Eleven columns do not fit every window: the grid scrolls sideways rather than cut a date.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A page is as long as the grid is high: the room of a scroll bar goes to the columns.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        SortRows(column, FSortColumn == column ? !FAscending : true);
    });
}

void TCharterGrid::SetColumnBase(int column, int width)
{
    if (column < 0 || column >= int(FWidths.size()))
        return;
    FWidths[size_t(column)] = width;
    FitCaptions();
}

void TCharterGrid::FitCaptions()
{
    // A caption needs its text and the header's padding; only the column with the sort mark also
    // needs room for the mark.
    QHeaderView* header = horizontalHeader();
    const int marked = header->sortIndicatorSection();
    // A cell's text keeps the style's focus margin on either side.
    const int dateMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    for (int c = 0; c < columnCount() && c < int(FWidths.size()); ++c) {
        if (isColumnHidden(c))
            continue;
        int need = 0;
        if (!Cells(c, 0).isEmpty()) {
            need = CaptionWidth(header, c, c == marked);
        }
        // The dates of departure and return are never cut either.
        if (c == 5 || c == 6)
            need = std::max(need, fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + dateMargin);
        setColumnWidth(c, std::max(FWidths[size_t(c)], need));
    }
}

void TCharterGrid::changeEvent(QEvent* event)
{
    THalvexGrid::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        FitCaptions();
}

void TCharterGrid::showEvent(QShowEvent* event)
{
    THalvexGrid::showEvent(event);
    FitCaptions();
}

void TCharterGrid::Show(const TCharterPageView& page)
{
    FPage = page;
    FMarks.clear();
    // A new page shows in the order of the offer list.
    FSortColumn = -1;
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    FitCaptions();
    Render();
}

void TCharterGrid::ClearNonFixedRows()
{
    FPage = {};
    FMarks.clear();
    ClearNonFixed();
}

void TCharterGrid::KeepCheck(int row)
{
    const TVembaCharterEntry* entry = OfferAt(row);
    for (TCharterRow& r : FPage.Rows) {
        if (r.Entry.get() != entry || !entry)
            continue;
        for (int c : {8, 9, 10})
            r.Texts[size_t(c)] = Cells(c, row);
        if (const int* mark = Object<int>(8, row))
            FMarks[entry] = *mark;
    }
}

void TCharterGrid::SortRows(int column, bool ascending)
{
    if (column < 0 || column >= kCharterColumns)
        return;
    FSortColumn = column;
    FAscending = ascending;
    auto key = [column](const TCharterRow& r) -> const QString& { return r.Texts[size_t(column)]; };
    std::stable_sort(FPage.Rows.begin(), FPage.Rows.end(), [&](const TCharterRow& a, const TCharterRow& b) {
        const QString& x = ascending ? key(a) : key(b);
        const QString& y = ascending ? key(b) : key(a);
        const QDate dx = QDate::fromString(x, QStringLiteral("dd.MM.yyyy"));
        const QDate dy = QDate::fromString(y, QStringLiteral("dd.MM.yyyy"));
        if (dx.isValid() && dy.isValid())
            return dx < dy;
        bool comparable = false;
        const bool less = NumberLess(x.section(QLatin1Char(' '), 0, 0), y.section(QLatin1Char(' '), 0, 0), comparable);
        if (comparable)
            return less;
        return x.localeAwareCompare(y) < 0;
    });
    horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    FitCaptions();
    Render();
}

void TCharterGrid::Render()
{
    TPaintingSuspended suspended(this);
    const QSignalBlocker blocker(this);
    const int current = Row();
    TVembaCharterEntry* chosen = current > 0 ? OfferAt(current) : nullptr;
    ClearNonFixed();
    const int rows = int(FPage.Rows.size());
    SetRowCount(rows + 1 + (FPage.LimitRow ? 1 : 0));
    int select = rows > 0 ? 1 : 0;
    for (int i = 0; i < rows; ++i) {
        const TCharterRow& r = FPage.Rows[size_t(i)];
        for (int c = 0; c < kCharterColumns; ++c) {
            const bool right = c == 7 || c == 8 || c == 10;
            setItem(i, c, TextItem(r.Texts[size_t(c)], right ? Qt::AlignRight | Qt::AlignVCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter));
        }
        SetObject(0, i + 1, r.Entry);
        const auto mark = FMarks.find(r.Entry.get());
        if (mark != FMarks.end()) {
            SetObject(8, i + 1, std::make_shared<int>(mark->second));
            if (const std::optional<QColor> colour = PriceMarkColour(mark->second))
                item(i, 8)->setForeground(*colour);
        }
        if (chosen && r.Entry.get() == chosen)
            select = i + 1;
    }
    if (FPage.LimitRow)
        AddLimitRow(*this, rows + 1);
    if (select > 0)
        SetRow(select);
}

// ---- TNavigationPanel ----

TNavigationPanel::TNavigationPanel(const QString& name, const QString& prefix, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    auto button = [this, &prefix](const char* suffix, const QString& caption) {
        QPushButton* b = NewButton(prefix + QLatin1String(suffix), caption, this, 72);
        b->setEnabled(false);
        return b;
    };
    pbFirst = button("First", QStringLiteral("Anfang"));
    pbBack = button("Back", QStringLiteral("Zurück"));
    pbForward = button("Forward", QStringLiteral("Vorwärts"));
    pbLast = button("Last", QStringLiteral("Ende"));
    FCaption = new QLabel(this);
    FCaption->setObjectName(name + QStringLiteral("Caption"));
    FCaption->setTextFormat(Qt::PlainText);
    FCaption->setAlignment(Qt::AlignCenter);
    layout->addWidget(pbFirst);
    layout->addWidget(pbBack);
    layout->addWidget(FCaption, 1);
    layout->addWidget(pbForward);
    layout->addWidget(pbLast);
    ConnectGuarded(pbFirst, &QPushButton::clicked, this, [this] { emit Page(TPageMode::First); });
    ConnectGuarded(pbBack, &QPushButton::clicked, this, [this] { emit Page(TPageMode::Back); });
    ConnectGuarded(pbForward, &QPushButton::clicked, this, [this] { emit Page(TPageMode::Forward); });
    ConnectGuarded(pbLast, &QPushButton::clicked, this, [this] { emit Page(TPageMode::Last); });
}

void TNavigationPanel::Update(const TNavigationView& view)
{
    FCaption->setText(view.Caption);
    pbFirst->setEnabled(view.FirstBack);
    pbBack->setEnabled(view.FirstBack);
    pbForward->setEnabled(view.ForwardLast);
    pbLast->setEnabled(view.ForwardLast);
}

QString TNavigationPanel::Caption() const
{
    return FCaption->text();
}
