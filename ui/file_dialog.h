#pragma once
// File dialogs that a test can answer before they open. Filters are in Qt's form
// ("Abfragen (*.kvx);;Alle Dateien (*)"). While message boxes are in test mode, a dialog without a
// queued name returns an empty text (cancelled) instead of opening.
#include <QString>
#include <QWidget>

class FileDialog {
public:
    static QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter);
    static QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter);
    // A folder chooser; an empty text when cancelled. Answered from the same queue.
    static QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir);
    // The next dialog returns this name (an empty text: cancelled) without opening. Several calls
    // queue names for the dialogs that follow, in order.
    static void SetNextFileName(const QString& fileName);
};
