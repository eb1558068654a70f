#pragma once
// The request and answer log of log mode. The transport appends every request before it is sent and
// every answer after it arrived; passwords, card and account numbers never reach the window.
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The password of the request's root element: the text between pwd=" and the " typ=" that follows it
// (so a password holding a double quote is found whole), also in the form-encoded spelling. Empty
// when the request has none.
QString HeaderPassword(const QString& request);

// Replaces by asterisks every occurrence of Password (as written and form-encoded) and the values of
// the attributes pwd, cnb, ano and num (name="..." and its form-encoded spelling).
QString MaskSecrets(const QString& text, const QString& password);
// The same with the password of the text's own root element.
QString MaskSecrets(const QString& text);

// Every lone CR or LF becomes CR LF.
QString UniformLineBreaks(const QString& text);

// The lines the window adds for a request and for an answer: an empty line, the start line, the
// (form-decoded, masked) text split into lines, the end line.
QStringList FormatRequestLog(const QString& request);
// An answer may echo the password of the request before it: requestPassword is masked in it too.
QStringList FormatAnswerLog(const QString& answer, const QString& requestPassword = QString());
// The request as the window shows it: form-decoded, or as it came when it does not decode.
QString ShownRequest(const QString& request);

inline const QString kRequestStartLine = QStringLiteral("+++++++++++ Request Start ++++++++++++++++");
inline const QString kRequestEndLine = QStringLiteral("*********** Request End ******************");
inline const QString kResponseStartLine = QStringLiteral("+++++++++++ Response Start ++++++++++++++++");
inline const QString kResponseEndLine = QStringLiteral("*********** Response End ******************");

class TfrmLog : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLog(QWidget* parent = nullptr);
    ~TfrmLog() override;   // clears frmLog when it points here

    void LogRequest(const QString& Request);
    void LogAnswer(const QString& Answer);

    // The memo's lines as they stand.
    QStringList Lines() const;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* memLog = nullptr;
    QPushButton* pbClear = nullptr;
    QPushButton* pbSave = nullptr;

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
    void AddLines(const QStringList& lines);
    int m_lineCount = 0;
    QString m_requestPassword;   // of the request logged last, masked in the answer that follows
};

// The program-wide log window; null outside log mode.
extern TfrmLog* frmLog;
