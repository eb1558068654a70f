#pragma once
// The request and answer log window of log mode; the shell installs it as the transport's log sink.
#include "xmlclient/request_log.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmLog : public QWidget, public THalvexLogSink {
    Q_OBJECT
public:
    explicit TfrmLog(QWidget* parent = nullptr);
    ~TfrmLog() override;   // clears frmLog and the log sink when they point here

    void LogRequest(const QString& Request) override;
    void LogAnswer(const QString& Answer) override;

    // At the top left of the screen's free area with its full height, frame included, in front.
    void PlaceOnScreen();

    // The memo's lines as they stand.
    QStringList Lines() const;

    // Settings of the save dialog.
    const QString dlgSaveDefaultExt = QStringLiteral("txt");
    const QString dlgSaveFilter = QStringLiteral("Textdateien (*.txt);;Alle Dateien (*.*)");

public slots:
    void pbClearClick();
    void pbSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QLabel* Label1 = nullptr;
    QPlainTextEdit* memLog = nullptr;
    QPushButton* pbClear = nullptr;
    QPushButton* pbSave = nullptr;
    void AddLines(const QStringList& lines);
    int m_lineCount = 0;
    TRequestLogFormatter m_format;
};

// The program-wide log window; null outside log mode.
extern TfrmLog* frmLog;
