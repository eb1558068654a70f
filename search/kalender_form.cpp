#include "search/kalender_form.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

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
}

void TfrmKalender::showEvent(QShowEvent* event)
{
    // The window takes the calendar's size as the skin in force draws it, all six weeks.
    for (QWidget* part : pcKalender->findChildren<QWidget*>())
        part->ensurePolished();
    setFixedSize(pcKalender->sizeHint());
    // A skin's frame around the days is not in the calendar's hint: the window grows by what the
    // last week and the last day lack.
    if (auto* days = pcKalender->findChild<QTableView*>()) {
        layout()->activate();
        pcKalender->layout()->activate();
        const QAbstractItemModel* model = days->model();
        const int rows = model->rowCount() - 1, columns = model->columnCount() - 1;
        const int high = days->rowViewportPosition(rows) + days->rowHeight(rows) - days->viewport()->height();
        const int wide = days->columnViewportPosition(columns) + days->columnWidth(columns) - days->viewport()->width();
        if (high > 0 || wide > 0)
            setFixedSize(width() + std::max(wide, 0), height() + std::max(high, 0));
    }
    if (Date.isValid())
        pcKalender->setSelectedDate(Date);
    QDialog::showEvent(event);
    pcKalender->setFocus();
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
