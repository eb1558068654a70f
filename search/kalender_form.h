#pragma once
// The date picker "Kalender": a month calendar below a date field. A click on a day closes it with
// that day (result 1); Escape closes it without one (result 2).
#include <QDate>
#include <QDialog>
#include <QPoint>

#include <optional>

class QCalendarWidget;

class TfrmKalender : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKalender(QWidget* owner = nullptr);
    // Places the window's outer corner, title bar included, at a point of the screen.
    void PlaceFrameAt(const QPoint& corner);

    // The chosen date; a null date is none.
    QDate Date;
    QCalendarWidget* pcKalender = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DayChosen(const QDate& day);
    void FitToCalendar();
    void KeepFrameCorner();

    std::optional<QPoint> FFrameCorner;
    int FCornerMoves = 0;
};
