#include "shell/whats_new.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "ui/exception_guard.h"
#include "shell/change_log.h"
#include "shell/state_icons.h"

namespace {

constexpr int kDateColumn = 0;
constexpr int kTextColumn = 1;
constexpr int kStatusColumn = 2;
constexpr int kDateWidth = 78;
constexpr int kTextWidth = 697;
constexpr int kStatusWidth = 64;

// Draws the status icon in the middle of its cell.
class TCentredIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QIcon icon = plain.icon;
        plain.icon = QIcon();
        plain.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        if (!icon.isNull()) {
            const QSize size = plain.decorationSize;
            const QRect target(QPoint(option.rect.center().x() - size.width() / 2 + 1,
                                      option.rect.center().y() - size.height() / 2 + 1),
                               size);
            icon.paint(painter, target);
        }
    }
};

}  // namespace

TFWhatsNew::TFWhatsNew(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FWhatsNew"));
    setWindowTitle(QStringLiteral("What's New"));
    resize(870, 630);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xD2, 0xDA, 0xDD));
    setPalette(background);
    setAutoFillBackground(true);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("TopPanel"));
    top->setFixedHeight(71);
    auto* picture = new QLabel(top);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    auto* title = new QLabel(QStringLiteral("What's New?"), top);
    title->setObjectName(QStringLiteral("lblWhatsNew"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 9);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* shadow = new QGraphicsDropShadowEffect(title);
    shadow->setBlurRadius(6);
    shadow->setOffset(2, 2);
    shadow->setColor(QColor(0, 0, 0, 90));
    title->setGraphicsEffect(shadow);
    auto* subtitle = new QLabel(QStringLiteral("Hier finden Sie eine Übersicht zu den neuesten Erweiterungen und "
                                               "Verbesserungen des HalvexPelora - Desktop Edition."),
                                top);
    subtitle->setObjectName(QStringLiteral("lblUntertitel"));
    subtitle->setTextFormat(Qt::PlainText);
    MainCloseBtn = new QToolButton(top);
    MainCloseBtn->setObjectName(QStringLiteral("MainCloseBtn"));
    MainCloseBtn->setAutoRaise(true);
    MainCloseBtn->setCursor(Qt::PointingHandCursor);
    MainCloseBtn->setToolTip(QStringLiteral("Übersicht schließen."));
    MainCloseBtn->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    MainCloseBtn->setIconSize(QSize(20, 20));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(8, 4, 4, 4);
    topLayout->addWidget(picture);
    topLayout->addSpacing(8);
    topLayout->addLayout(texts, 1);
    topLayout->addWidget(MainCloseBtn, 0, Qt::AlignTop);

    grdDetails = new QTableWidget(1, 3, this);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Beschreibung"), QStringLiteral("Status")});
    grdDetails->verticalHeader()->hide();
    grdDetails->verticalHeader()->setDefaultSectionSize(21);
    grdDetails->setColumnWidth(kDateColumn, kDateWidth);
    grdDetails->setColumnWidth(kTextColumn, kTextWidth);
    grdDetails->setColumnWidth(kStatusColumn, kStatusWidth);
    grdDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdDetails->viewport()->setCursor(Qt::PointingHandCursor);
    grdDetails->setItemDelegateForColumn(kStatusColumn, new TCentredIconDelegate(grdDetails));
    // A description longer than its column goes on in a second line of its row.
    grdDetails->setWordWrap(true);
    grdDetails->setTextElideMode(Qt::ElideNone);
    QPalette white = grdDetails->palette();
    white.setColor(QPalette::Base, Qt::white);
    grdDetails->setPalette(white);
    // The header's own colour; a skin paints it in its look.
    QPalette header = grdDetails->horizontalHeader()->palette();
    header.setColor(QPalette::Button, QColor(0xD2, 0xDA, 0xDD));
    header.setColor(QPalette::Window, QColor(0xD2, 0xDA, 0xDD));
    grdDetails->horizontalHeader()->setPalette(header);
    // The viewport's size is the grid's client area once the grid has been laid out anew.
    grdDetails->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(grdDetails, 1);

    connect(MainCloseBtn, &QToolButton::clicked, this, [this] { Guarded([this] { MainCloseBtnClick(); }); });
    FormCreate();
}

void TFWhatsNew::FormCreate() {
    const QIcon status = TickMarkIcon();
    // Each entry adds a row before it is written, so one empty row stays below the last entry.
    try {
        int row = 0;
        for (const TChangeLogEntry& entry : ChangeLog()) {
            grdDetails->setRowCount(grdDetails->rowCount() + 1);
            grdDetails->setItem(row, kDateColumn, new QTableWidgetItem(QString::fromUtf8(entry.Date)));
            grdDetails->setItem(row, kTextColumn, new QTableWidgetItem(QString::fromUtf8(entry.Text)));
            grdDetails->setItem(row, kStatusColumn, new QTableWidgetItem(QString()));
            ++row;
        }
    } catch (...) {
        // What was written stays; the selection below is made in any case.
    }
    const int last = grdDetails->rowCount() - 2;
    if (last >= 0) {
        grdDetails->selectRow(last);
        grdDetails->scrollToItem(grdDetails->item(last, kDateColumn));
    }
    const QColor tint = QApplication::palette().color(QPalette::ToolTipBase);
    for (int row = 0; row < grdDetails->rowCount(); ++row) {
        QTableWidgetItem* text = grdDetails->item(row, kTextColumn);
        if (!text || text->text().isEmpty()) {
            for (int column = 0; column < 3; ++column) {
                if (!grdDetails->item(row, column))
                    grdDetails->setItem(row, column, new QTableWidgetItem(QString()));
                grdDetails->item(row, column)->setBackground(tint);
            }
        } else {
            grdDetails->item(row, kStatusColumn)->setIcon(status);
        }
    }
}

void TFWhatsNew::grdDetailsResize() {
    grdDetails->setUpdatesEnabled(false);
    grdDetails->setColumnWidth(kTextColumn,
                               std::max(0, grdDetails->viewport()->width() - kDateWidth - kStatusWidth));
    // Each row as high as its description needs at this width, never below the grid's row height.
    const int rowHeight = grdDetails->verticalHeader()->defaultSectionSize();
    for (int row = 0; row < grdDetails->rowCount(); ++row) {
        grdDetails->resizeRowToContents(row);
        if (grdDetails->rowHeight(row) < rowHeight)
            grdDetails->setRowHeight(row, rowHeight);
    }
    // The selected entry is brought into view once the grid knows its own height.
    if (QTableWidgetItem* current = grdDetails->currentItem())
        grdDetails->scrollToItem(current);
    grdDetails->setUpdatesEnabled(true);
}

void TFWhatsNew::MainCloseBtnClick() { close(); }

bool TFWhatsNew::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdDetails->viewport() && event->type() == QEvent::Resize)
        Guarded([this] { grdDetailsResize(); });
    return QDialog::eventFilter(watched, event);
}

void ShowWhatsNew() {
    TFWhatsNew window;
    window.exec();
}
