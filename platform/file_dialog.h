#pragma once
// File dialogs that a test can answer before they open.
#include <QString>
#include <QWidget>

class FileDialog {
public:
    static QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter);
    static QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter);
    // The next dialog returns this name (an empty text: cancelled) without opening.
    static void SetNextFileName(const QString& fileName);
};
