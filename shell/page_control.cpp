#include "shell/page_control.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>

namespace {

constexpr int kTabHeight = 24;

QStyleOptionTab TabOption(const TPageTab* tab)
{
    QStyleOptionTab opt;
    opt.initFrom(tab);
    opt.text = tab->text();
    opt.shape = QTabBar::RoundedNorth;
    opt.position = QStyleOptionTab::Middle;
    if (tab->isChecked())
        opt.state |= QStyle::State_Selected;
    return opt;
}

} // namespace

TPageTab::TPageTab(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);   // the page control keeps the keyboard (Ctrl+Tab)
}

QSize TPageTab::sizeHint() const
{
    const QStyleOptionTab opt = TabOption(this);
    // As a tab bar sizes its tabs: the text and the style's spacing around it.
    const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
    const QSize content(fontMetrics().horizontalAdvance(text()) + hspace, fontMetrics().height() + vspace);
    const QSize hint = style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, content, this);
    return {hint.width(), std::max(hint.height(), kTabHeight)};
}

void TPageTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionTab opt = TabOption(this);
    opt.rect = rect();
    style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
}

TPageTabRow::TPageTabRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pcMainTabs"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<QRect> TPageTabRow::TabPlaces(int width) const
{
    QList<QRect> places;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const TPageTab* tab : findChildren<TPageTab*>(Qt::FindDirectChildrenOnly)) {
        if (tab->isHidden())
            continue;
        const QSize size = tab->sizeHint();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        places << QRect(QPoint(x, y), size);
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    return places;
}

int TPageTabRow::heightForWidth(int width) const
{
    int bottom = 0;
    for (const QRect& r : TabPlaces(width))
        bottom = std::max(bottom, r.bottom() + 1);
    return bottom;
}

QSize TPageTabRow::sizeHint() const
{
    int width = 0;
    for (const QRect& r : TabPlaces(QWIDGETSIZE_MAX))
        width = r.right() + 1;
    return {width, heightForWidth(width)};
}

QSize TPageTabRow::minimumSizeHint() const
{
    int widest = 0;
    for (const TPageTab* tab : findChildren<TPageTab*>(Qt::FindDirectChildrenOnly))
        widest = std::max(widest, tab->sizeHint().width());
    return {widest, heightForWidth(widest)};
}

void TPageTabRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceTabs();
}

void TPageTabRow::PlaceTabs()
{
    const QList<QRect> places = TabPlaces(width());
    qsizetype i = 0;
    for (TPageTab* tab : findChildren<TPageTab*>(Qt::FindDirectChildrenOnly)) {
        if (tab->isHidden())
            continue;
        tab->setGeometry(places.at(i++));
    }
    if (height() != heightForWidth(width()))
        updateGeometry();
}

TPageControl::TPageControl(QWidget* parent)
    : QTabWidget(parent)
{
    tabBar()->hide();
    FHeader = new QWidget;
    FHeader->setObjectName(QStringLiteral("pcMainHeader"));
    FHeaderLayout = new QHBoxLayout(FHeader);
    FHeaderLayout->setContentsMargins(0, 2, 0, 0);
    FHeaderLayout->setSpacing(4);
    FRow = new TPageTabRow(FHeader);
    FHeaderLayout->addWidget(FRow, 1, Qt::AlignBottom);
    FGroup = new QButtonGroup(this);
    FGroup->setExclusive(true);
    connect(FGroup, &QButtonGroup::idClicked, this, [this](int index) { setCurrentIndex(index); });
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (QAbstractButton* tab = FGroup->button(index))
            tab->setChecked(true);
    });
    installEventFilter(this);
}

TPageControl::~TPageControl()
{
    if (FHeader && !FHeader->parent())
        delete FHeader;
}

void TPageControl::SetCornerWidget(QWidget* widget)
{
    FHeaderLayout->addWidget(widget, 0, Qt::AlignTop);
}

TPageTab* TPageControl::TabOf(const QWidget* page) const
{
    return qobject_cast<TPageTab*>(FGroup->button(indexOf(const_cast<QWidget*>(page))));
}

void TPageControl::setTabVisible(int index, bool visible)
{
    QTabWidget::setTabVisible(index, visible);
    Rebuild();
}

void TPageControl::setTabText(int index, const QString& text)
{
    QTabWidget::setTabText(index, text);
    Rebuild();
}

void TPageControl::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    Rebuild();
}

void TPageControl::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    Rebuild();
}

bool TPageControl::eventFilter(QObject* watched, QEvent* event)
{
    // The header goes and comes with the pages.
    if (watched == this && (event->type() == QEvent::Hide || event->type() == QEvent::Show) && FHeader)
        FHeader->setVisible(event->type() == QEvent::Show || !isHidden());
    return QTabWidget::eventFilter(watched, event);
}

void TPageControl::Rebuild()
{
    if (!FRow)
        return;
    for (QAbstractButton* tab : FGroup->buttons()) {
        FGroup->removeButton(tab);
        delete tab;
    }
    QFont font = tabBar()->font();
    for (int i = 0; i < count(); ++i) {
        auto* tab = new TPageTab(FRow);
        tab->setObjectName(widget(i)->objectName() + QStringLiteral("Tab"));
        tab->setText(tabText(i));
        tab->setFont(font);
        tab->setChecked(i == currentIndex());
        tab->setVisible(isTabVisible(i));
        FGroup->addButton(tab, i);
    }
    FRow->PlaceTabs();
    FRow->updateGeometry();
}
