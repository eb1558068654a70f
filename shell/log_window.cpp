#include "shell/log_window.h"

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "ui/exception_guard.h"
#include "ui/file_dialog.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>

TfrmLog* frmLog = nullptr;

TfrmLog::TfrmLog(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Log"));
    // The program ends with its main window, whether or not the log still shows.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(554, 704);

    Label1 = new QLabel(QStringLiteral("Request"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);

    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(false);
    memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::Monospace);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(8);
    }
    memLog->setFont(font);

    pbClear = new QPushButton(QStringLiteral("Leeren"), this);
    pbClear->setObjectName(QStringLiteral("pbClear"));
    pbSave = new QPushButton(QStringLiteral("Speichern"), this);
    pbSave->setObjectName(QStringLiteral("pbSave"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pbClear);
    buttons->addWidget(pbSave);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(memLog, 1);
    layout->addLayout(buttons);

    ConnectGuarded(pbClear, &QPushButton::clicked, this, &TfrmLog::pbClearClick);
    ConnectGuarded(pbSave, &QPushButton::clicked, this, &TfrmLog::pbSaveClick);
}

TfrmLog::~TfrmLog()
{
    if (frmLog == this)
        frmLog = nullptr;
    if (LogSink() == this)
        SetLogSink(nullptr);
}

void TfrmLog::AddLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    QTextCursor cursor(memLog->document());
    cursor.movePosition(QTextCursor::End);
    QString text = lines.join(QLatin1Char('\n'));
    if (m_lineCount > 0)
        text.prepend(QLatin1Char('\n'));
    cursor.insertText(text);
    m_lineCount += lines.size();
    memLog->moveCursor(QTextCursor::End);
}

void TfrmLog::LogRequest(const QString& Request)
{
    AddLines(m_format.Request(Request));
}

void TfrmLog::LogAnswer(const QString& Answer)
{
    AddLines(m_format.Answer(Answer));
}

QStringList TfrmLog::Lines() const
{
    if (m_lineCount == 0 && memLog->document()->isEmpty())
        return {};
    return memLog->toPlainText().split(QLatin1Char('\n'));
}

void TfrmLog::pbClearClick()
{
    memLog->clear();
    m_lineCount = 0;
}

void TfrmLog::pbSaveClick()
{
    QString fileName = FileDialog::GetSaveFileName(this, QString(), QString(), dlgSaveFilter);
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + dlgSaveDefaultExt;

    QByteArray bytes;
    for (const QString& line : Lines()) {
        bytes += ToWire(line);
        bytes += "\r\n";
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw PlatformError(QStringLiteral("Die Datei %1 kann nicht erstellt werden.").arg(fileName));
}

void TfrmLog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmLog::FormShow()
{
    PlaceOnScreen();
    // The window manager tells the frame's size only once the window is mapped: place it again then.
    QTimer::singleShot(150, this, [this] { PlaceOnScreen(); });
}

void TfrmLog::PlaceOnScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    // At the top left with the full height of what the screen offers, frame included, so that the
    // buttons at the bottom stay on the screen; and in front of the main window.
    const QRect area = s->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    setGeometry(area.left() + frame.left(), area.top() + frame.top(), width(),
                area.height() - frame.top() - frame.bottom());
    raise();
    activateWindow();
}
