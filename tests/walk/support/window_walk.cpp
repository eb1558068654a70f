#include "window_walk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {

// A text as it is drawn: the mnemonic marks gone.
QString Shown(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

// A text shortened with an ellipsis; an ellipsis alone is a caption of its own ("…" buttons).
bool Elided(const QString& text)
{
    return text.contains(QChar(0x2026)) && text.trimmed() != QString(QChar(0x2026));
}

// Only widgets a user can see: shown, with some area inside every parent (not scrolled away).
bool Seen(const QWidget* w)
{
    if (!w->isVisible())
        return false;
    QRect area = w->rect();
    for (const QWidget* p = w; area.isValid() && !p->isWindow(); p = p->parentWidget())
        area = area.translated(p->pos()) & p->parentWidget()->rect();
    return area.isValid() && !area.isEmpty();
}

QString Size(int need, int have)
{
    return QStringLiteral("needs %1 px, has %2 px").arg(need).arg(have);
}

}  // namespace

QString WidgetName(const QWidget* widget)
{
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    // The nearest named ancestor tells which part of the window it is.
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            name = p->objectName() + QLatin1Char('/') + name;
            break;
        }
    return name;
}

QStringList WalkWindow(QWidget* window)
{
    TWindowWalk walk;
    walk.MeasureTexts(window);
    walk.OpenDropDowns(window);
    walk.ClickHeaders(window);
    return walk.findings;
}

void TWindowWalk::Note(const QWidget* widget, const QString& what)
{
    const QString line = WidgetName(widget) + QLatin1String(": ") + what;
    if (!findings.contains(line))
        findings << line;
}

void TWindowWalk::MeasureTexts(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (Seen(button))
            MeasureButton(button);
    for (QLabel* label : window->findChildren<QLabel*>())
        if (Seen(label))
            MeasureLabel(label);
    for (QHeaderView* header : window->findChildren<QHeaderView*>())
        if (Seen(header) && header->orientation() == Qt::Horizontal)
            MeasureHeader(header);
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (Seen(edit))
            MeasureEdit(edit);
    for (QTableView* view : window->findChildren<QTableView*>())
        if (Seen(view)) {
            MeasureRows(view);
            MeasureCells(view);
        }
}

void TWindowWalk::MeasureCells(QTableView* view)
{
    // A value the grid shows elided (its own elide mode) is cut; only the rows in sight count.
    const QAbstractItemModel* model = view->model();
    if (!model || view->textElideMode() == Qt::ElideNone)
        return;
    const QRect sight = view->viewport()->rect();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c) || view->columnWidth(c) <= 0)
            continue;
        const int left = view->columnViewportPosition(c);
        if (left < 0 || left + view->columnWidth(c) > sight.width() || view->wordWrap())
            continue;   // partly scrolled away, or wrapping
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QRect cell = view->visualRect(index);
            if (view->isRowHidden(r) || !sight.intersects(cell))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || text.contains(QLatin1Char('\n')))
                continue;
            const QSize need = view->sizeHintForIndex(index);
            if (need.width() > view->columnWidth(c)) {
                Note(view, QStringLiteral("cell \"%1\" in column %2 %3").arg(text.left(40)).arg(c).arg(Size(need.width(), view->columnWidth(c))));
                break;   // one cut cell tells of its column
            }
        }
    }
}

void TWindowWalk::MeasureEdit(QLineEdit* edit)
{
    // A field shows its value whole when it holds no more than it was made for; a longer typed
    // text may scroll.
    const QString text = edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
    if (text.isEmpty() || (edit->maxLength() < 32767 && text.size() > edit->maxLength()))
        return;
    if (!edit->isReadOnly() && edit->isEnabled() && edit->maxLength() >= 32767)
        return;
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins margins = edit->textMargins();
    const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                           .marginsRemoved(margins)
                           .adjusted(2, 0, -2, 0);   // the field's own margin either side of the text
    const int need = QFontMetrics(edit->font()).horizontalAdvance(text);
    if (need > room.width())
        Note(edit, QStringLiteral("\"%1\" %2").arg(text.left(40), Size(need, room.width())));
}

void TWindowWalk::MeasureRows(QTableView* view)
{
    // A view that cannot scroll must show every row and column it has.
    const QAbstractItemModel* model = view->model();
    if (!model || model->rowCount() == 0 || model->columnCount() == 0)
        return;
    if (view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        int last = model->rowCount() - 1;
        while (last >= 0 && view->isRowHidden(last))
            --last;
        if (last >= 0 && view->rowViewportPosition(last) + view->rowHeight(last) > view->viewport()->height())
            Note(view, QStringLiteral("row %1 %2").arg(last).arg(Size(view->rowViewportPosition(last) + view->rowHeight(last),
                                                                    view->viewport()->height())));
    }
    if (view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        int last = model->columnCount() - 1;
        while (last >= 0 && view->isColumnHidden(last))
            --last;
        if (last >= 0 && view->columnViewportPosition(last) + view->columnWidth(last) > view->viewport()->width())
            Note(view, QStringLiteral("column %1 %2").arg(last).arg(Size(view->columnViewportPosition(last) + view->columnWidth(last),
                                                                       view->viewport()->width())));
    }
}

void TWindowWalk::MeasureButton(QAbstractButton* button)
{
    const QString text = Shown(button->text());
    if (text.trimmed().isEmpty())
        return;
    if (Elided(text)) {
        Note(button, QStringLiteral("\"%1\" is elided").arg(text));
        return;
    }
    const QFontMetrics fm(button->font());
    int need = fm.horizontalAdvance(text);
    QRect room;
    QStyle* style = button->style();
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.text = push->text();
        opt.icon = push->icon();
        opt.iconSize = push->iconSize();
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (push->menu())
            opt.features |= QStyleOptionButton::HasMenu;
        room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        if (!push->icon().isNull())
            need += push->iconSize().width() + 4;
        if (push->menu())
            need += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, push);
    } else if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        room = style->subElementRect(qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                                                                     : QStyle::SE_RadioButtonContents,
                                     &opt, button);
        if (!button->icon().isNull())
            need += button->iconSize().width() + 4;
    } else {
        auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return;
        // Tool buttons and tabs draw their label inside the style's margins, which their size hint holds.
        const QSize hint = button->sizeHint();
        if (button->width() < hint.width() || button->height() < fm.height())
            Note(button, QStringLiteral("\"%1\" %2").arg(text, Size(hint.width(), button->width())));
        return;
    }
    if (room.width() < need)
        Note(button, QStringLiteral("\"%1\" %2").arg(text, Size(need, room.width())));
    else if (button->height() < fm.height())
        Note(button, QStringLiteral("\"%1\" is %2 px high, its font %3 px").arg(text).arg(button->height()).arg(fm.height()));
}

void TWindowWalk::MeasureLabel(QLabel* label)
{
    // A label with a buddy draws its mnemonic mark as an underline.
    const QString text = label->buddy() ? Shown(label->text()) : label->text();
    if (text.trimmed().isEmpty() || label->textFormat() == Qt::MarkdownText)
        return;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QSize need;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        need = QSize(label->wordWrap() ? 0 : int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
        if (Elided(doc.toPlainText())) {
            Note(label, QStringLiteral("\"%1\" is elided").arg(doc.toPlainText()));
            return;
        }
    } else {
        if (Elided(text)) {
            Note(label, QStringLiteral("\"%1\" is elided").arg(text));
            return;
        }
        const QFontMetrics fm(label->font());
        // Measured from the top left corner: an alignment inside a far larger rectangle only adds rounding.
        const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs;
        const QRect bounds = fm.boundingRect(label->wordWrap() ? room : QRect(0, 0, 100000, 100000), flags, text);
        need = QSize(label->wordWrap() ? 0 : bounds.width(), bounds.height());
    }
    const QString shown = rich ? QStringLiteral("(rich text)") : text.left(40);
    if (need.width() > room.width())
        Note(label, QStringLiteral("\"%1\" %2 wide").arg(shown, Size(need.width(), room.width())));
    else if (need.height() > room.height())
        Note(label, QStringLiteral("\"%1\" %2 high").arg(shown, Size(need.height(), room.height())));
}

void TWindowWalk::MeasureHeader(QHeaderView* header)
{
    QAbstractItemModel* model = header->model();
    if (!model)
        return;
    const int viewWidth = header->viewport()->width();
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) <= 0)
            continue;
        const int left = header->sectionViewportPosition(i);
        if (left < 0 || left >= viewWidth)
            continue;   // scrolled out of sight
        const QString text = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            continue;
        const QWidget* owner = header->parentWidget() ? header->parentWidget() : header;
        if (Elided(text)) {
            Note(owner, QStringLiteral("column \"%1\" is elided").arg(text));
            continue;
        }
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.section = i;
        opt.orientation = Qt::Horizontal;
        opt.text = text;
        opt.textAlignment = header->defaultAlignment();
        const QVariant font = model->headerData(i, Qt::Horizontal, Qt::FontRole);
        if (font.canConvert<QFont>())
            opt.fontMetrics = QFontMetrics(font.value<QFont>());
        const QVariant icon = model->headerData(i, Qt::Horizontal, Qt::DecorationRole);
        opt.icon = icon.value<QIcon>();
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == i)
            opt.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                    : QStyleOptionHeader::SortUp;
        const int need = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
        // The last section may reach beyond the view; what the user sees is what lies inside.
        const int have = std::min(header->sectionSize(i), viewWidth - left);
        if (have < need)
            Note(owner, QStringLiteral("column \"%1\" %2").arg(text, Size(need, have)));
    }
}

void TWindowWalk::OpenDropDowns(QWidget* window)
{
    for (QPointer<QComboBox> combo : window->findChildren<QComboBox*>()) {
        if (!combo || !Seen(combo) || !combo->isEnabled() || combo->count() == 0)
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        opt.subControls = QStyle::SC_All;
        QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
        if (!arrow.isValid() || !combo->rect().contains(arrow.center()))
            arrow = QRect(combo->width() - 12, 0, 12, combo->height());
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
        if (!combo)
            continue;
        QAbstractItemView* view = combo->view();
        if (!QTest::qWaitFor([&] { return combo && view->isVisible(); }, 2000)) {
            if (combo)
                Note(combo, QStringLiteral("its drop-down does not open on a click on the arrow"));
            continue;
        }
        QTest::keyClick(view, Qt::Key_Escape);
        if (!QTest::qWaitFor([&] { return !combo || !view->isVisible(); }, 2000))
            Note(combo, QStringLiteral("its drop-down does not close on Escape"));
    }
}

void TWindowWalk::ClickHeaders(QWidget* window)
{
    for (QPointer<QHeaderView> header : window->findChildren<QHeaderView*>()) {
        if (!header || !Seen(header) || !header->sectionsClickable() || header->orientation() != Qt::Horizontal)
            continue;
        for (int i = 0; header && i < header->count(); ++i) {
            if (!Seen(header) || header->isSectionHidden(i) || header->sectionSize(i) <= 0)
                continue;
            const int left = header->sectionViewportPosition(i);
            const int width = std::min(header->sectionSize(i), header->viewport()->width() - left);
            if (left < 0 || width <= 0)
                continue;
            QSignalSpy clicked(header.data(), &QHeaderView::sectionClicked);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(left + width / 2, header->height() / 2));
            if (header && clicked.count() != 1)
                Note(header, QStringLiteral("section %1 does not take a click").arg(i));
            // Apart, so that two sections never make a double click.
            QTest::qWait(QApplication::doubleClickInterval() / 10);
        }
    }
}

void TWindowWalk::PressButtons(std::function<QWidget*()> open)
{
    QPointer<QWidget> window = open();
    for (int i = 0;; ++i) {
        if (!window || !window->isVisible())
            window = open();
        if (!window)
            return;
        const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
        if (i >= buttons.size())
            return;
        QAbstractButton* button = buttons.at(i);
        if (!Seen(button) || !button->isEnabled())
            continue;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QApplication::processEvents();
    }
}

// ---- TModalCloser ----

class TModalCloser::Impl : public QObject {
    Q_OBJECT
public:
    explicit Impl(TModalCloser& owner) : FOwner(owner)
    {
        connect(&FTimer, &QTimer::timeout, this, &Impl::Tick);
        FTimer.start(25);
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~Impl() override
    {
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

public slots:
    void open(const QUrl&) {}

private:
    void Tick()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            FOwner.closed << QStringLiteral("menu");
            menu->close();
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == FOwner.FKeep || !modal->isVisible())
            return;
        FOwner.closed << (modal->windowTitle().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                          : modal->windowTitle());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    TModalCloser& FOwner;
    QTimer FTimer;
};

TModalCloser::TModalCloser() : FImpl(new Impl(*this)) {}

TModalCloser::~TModalCloser() { delete FImpl; }

#include "window_walk.moc"
