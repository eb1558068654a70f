#include "search/kalender_form.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

TfrmKalender::TfrmKalender(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Kalender"));
    setWindowTitle(QStringLiteral("Kalender"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcKalender = new QCalendarWidget(this);
    pcKalender->setObjectName(QStringLiteral("pcKalender"));
    pcKalender->setLocale(QLocale(QLocale::German, QLocale::Germany));
    pcKalender->setFirstDayOfWeek(Qt::Monday);
    pcKalender->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    pcKalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    pcKalender->setGridVisible(true);
    // Saturday and Sunday are the inactive days, drawn in red; the chosen day is teal.
    QTextCharFormat weekend;
    weekend.setForeground(QColor(255, 0, 0));
    pcKalender->setWeekdayTextFormat(Qt::Saturday, weekend);
    pcKalender->setWeekdayTextFormat(Qt::Sunday, weekend);
    pcKalender->setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView { selection-background-color: teal; "
                                             "selection-color: white; }"));
    layout->addWidget(pcKalender);
    // Escape is seen here whichever part of the calendar has the focus.
    for (QWidget* part : pcKalender->findChildren<QWidget*>())
        part->installEventFilter(this);
    connect(pcKalender, &QCalendarWidget::clicked, this, &TfrmKalender::DayChosen);
    connect(pcKalender, &QCalendarWidget::activated, this, &TfrmKalender::DayChosen);
    // The window takes the calendar's size.
    setFixedSize(pcKalender->sizeHint());
}

void TfrmKalender::FitToCalendar()
{
    // The calendar's own size hint does not know the sizes a skin gives the days: every week and
    // the row of day names get at least the height their rows take, the days their width.
    auto* days = pcKalender->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!days || !days->model())
        return;
    pcKalender->ensurePolished();
    days->ensurePolished();
    QSize size = pcKalender->sizeHint();
    pcKalender->resize(size);
    if (pcKalender->layout())
        pcKalender->layout()->activate();
    const QAbstractItemView* view = days;
    int height = 2 * days->frameWidth();
    int width = height;
    for (int r = 0; r < days->model()->rowCount(); ++r)
        height += std::max(view->sizeHintForRow(r), days->verticalHeader()->minimumSectionSize());
    for (int c = 0; c < days->model()->columnCount(); ++c)
        width += std::max(view->sizeHintForColumn(c), days->horizontalHeader()->minimumSectionSize());
    size += QSize(std::max(0, width - days->width()), std::max(0, height - days->height()));
    setFixedSize(size);
}

void TfrmKalender::showEvent(QShowEvent* event)
{
    FitToCalendar();
    if (Date.isValid())
        pcKalender->setSelectedDate(Date);
    QDialog::showEvent(event);
    pcKalender->setFocus();
}

void TfrmKalender::PlaceFrameAt(const QPoint& corner)
{
    FFrameCorner = corner;
    FCornerMoves = 0;
    move(corner);
}

void TfrmKalender::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    KeepFrameCorner();
}

void TfrmKalender::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Activated, the window has its frame.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        KeepFrameCorner();
}

void TfrmKalender::KeepFrameCorner()
{
    // A window shown for the first time is placed by its inner corner, before the window manager
    // has told the size of its frame: once the frame is known, the window moves to stand by its
    // outer corner. A few tries at most, so that a window manager with its own idea never loops.
    if (!FFrameCorner || !isVisible() || frameGeometry().topLeft() == *FFrameCorner || FCornerMoves >= 3)
        return;
    // No frame known yet: a move now changes nothing and would only use up a try.
    if (frameGeometry() == geometry())
        return;
    ++FCornerMoves;
    move(*FFrameCorner);
}

void TfrmKalender::DayChosen(const QDate& day)
{
    Date = day;
    done(1);
}

void TfrmKalender::keyPressEvent(QKeyEvent* event)
{
    // Escape closes on its release, not as the dialog's own reject.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmKalender::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        done(2);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

bool TfrmKalender::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        done(2);
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return true;
    return QDialog::eventFilter(watched, event);
}
