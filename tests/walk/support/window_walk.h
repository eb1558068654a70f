#pragma once
// A walk over one shown window as a user does it: every visible drop-down is opened with a click on
// its arrow and closed with Escape, every clickable header section takes a click, and every visible
// button, label and column caption is measured against its rectangle. In dialogs every enabled
// button is pressed as well. What goes wrong is collected as findings, one line each.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QComboBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QTableView;

class TWindowWalk {
public:
    // The texts a widget shows that do not fit, one finding each.
    void MeasureTexts(QWidget* window);
    // Opens and closes every visible, enabled drop-down of window.
    void OpenDropDowns(QWidget* window);
    // Clicks every visible section of every clickable header of window.
    void ClickHeaders(QWidget* window);
    // Presses each enabled, visible button of the dialog once; open() builds the dialog again when a
    // press closed it (a closed dialog is built anew before the next button).
    void PressButtons(std::function<QWidget*()> open);

    QStringList findings;

private:
    void MeasureButton(QAbstractButton* button);
    void MeasureLabel(QLabel* label);
    void MeasureHeader(QHeaderView* header);
    void MeasureEdit(QLineEdit* edit);
    void MeasureRows(QTableView* view);
    void MeasureCells(QTableView* view);
    void Note(const QWidget* widget, const QString& what);
};

// The three walks of what window shows now (texts, drop-downs, headers); the findings.
QStringList WalkWindow(QWidget* window);

// The widget's name for findings: objectName, else its class, with the window it is in.
QString WidgetName(const QWidget* widget);

// While alive, closes any modal window or popup that opens over the walked windows (a box, a
// calendar, a menu), so that a pressed button never waits for a person; links go nowhere.
class TModalCloser {
public:
    TModalCloser();
    ~TModalCloser();
    TModalCloser(const TModalCloser&) = delete;
    TModalCloser& operator=(const TModalCloser&) = delete;
    // Windows the closer leaves alone (the walked ones).
    void Keep(QWidget* window) { FKeep = window; }
    QStringList closed;   // window titles / classes of what it closed

private:
    class Impl;
    Impl* FImpl;
    QPointer<QWidget> FKeep;
    friend class Impl;
};
