#pragma once
// The load dialog of the saved queries ("Gespeicherte Anfragen") and its file list.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QString>

// A read-only list of the files of one folder: 17-pixel rows, each with the small icon of its file
// (looked up by name, the file is not opened) and the name beside it.
class TFileListBoxEx : public QListWidget {
    Q_OBJECT
public:
    explicit TFileListBoxEx(QWidget* parent = nullptr);

    // The folder shown and the ';'-separated name patterns; setting either reads the folder again.
    void SetDirectory(const QString& folder);
    const QString& Directory() const { return FDirectory; }
    void SetMask(const QString& mask);
    const QString& Mask() const { return FMask; }

    // Reads the folder into the list; from the hundredth entry on the hour-glass shows.
    void ReadDirectory();
    // Name of the selected file without its folder; empty without a selection.
    QString SelectedName() const;

private:
    QString FDirectory;
    QString FMask = QStringLiteral("*");
};

class TfrmRequestList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRequestList(QWidget* owner = nullptr);

    // Shows the files of the kind's folder below FDir.
    void ShowFolder(const QString& folder);
    // "Laden" and the double click: takes the selected file and closes with OK.
    void pbLadenClick();

    TFileListBoxEx* flbRequests = nullptr;
    QPushButton* pbLaden = nullptr;
    QPushButton* pbCancel = nullptr;

    int FKind = 0;
    QString FDir;    // the user's data folder
    QString FName;   // the chosen query's file name
    QString FText;   // and its content
};

// The load dialog for queries of kind below the user data folder dir. On OK text and name hold the
// chosen query; they are emptied first. A missing folder is reported and no dialog shows (0).
int ShowRequestList(QWidget* owner, int kind, const QString& dir, QString& text, QString& name);
