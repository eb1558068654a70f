/*
 * Shows requests and answers in an editable log window, with passwords and certain attribute
 * values replaced by asterisks. A request is first decoded to readable form, then masked, split
 * into lines and appended between marker lines. The password found in it is kept in the window,
 * because the answer logged next is masked with it as well; LogRequest therefore has to run before
 * the matching LogAnswer. The formatting functions need no window and work on strings alone.
 * Saving writes the text as it currently stands in the editor, including edits by the user.
 */
#include "xmlclient/log_window.h"

#include "platform/errors.h"
#include "platform/exception_guard.h"
#include "platform/file_dialog.h"
#include "platform/text_codec.h"
#include "xmlclient/envelope.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include <array>

TfrmLog* frmLog = nullptr;

namespace {

const QString kQuote = QStringLiteral("\"");
const QString kEncodedQuote = QStringLiteral("%22");

// Overwrites text[from, to) with asterisks.
void Blank(QString& text, qsizetype from, qsizetype to)
{
    // One asterisk per character keeps the length, so positions found in the source stay valid in
    // the masked copy through all passes.
    for (qsizetype i = from; i < to; ++i)
        text[i] = QLatin1Char('*');
}

// Masks in out the value after every occurrence of opener in source up to closer, where opener
// follows a blank (or the encoder's '+', or stands at the start), so that "xpwd=" is no match.
// Every search runs on the unmasked source: a password masked first must not hide an attribute name
// (a password "n" would otherwise turn cnb=" into c*b=" and leave the card number in the clear).
void MaskAttribute(const QString& source, QString& out, const QString& opener, const QString& closer, bool encoded)
{
    qsizetype pos = 0;
    while ((pos = source.indexOf(opener, pos)) >= 0) {
        // For a blank followed by cnb="4711" the opener is found at 1, the value runs from 6 up to
        // 10, and four asterisks are written. The search goes on at 11, behind the closing quote.
        const qsizetype valueStart = pos + opener.size();
        bool boundary = pos == 0;
        if (!boundary) {
            const QChar before = source.at(pos - 1);
            // In encoded text a line feed, tab or carriage return before the name appears as three
            // characters, so the check looks back that far.
            boundary = before.isSpace() || (encoded && before == QLatin1Char('+'))
                || (encoded && pos >= 3 && (source.mid(pos - 3, 3) == QLatin1String("%0A")
                                            || source.mid(pos - 3, 3) == QLatin1String("%09")
                                            || source.mid(pos - 3, 3) == QLatin1String("%0D")));
        }
        if (!boundary) {
            pos = valueStart;
            continue;
        }
        const qsizetype valueEnd = source.indexOf(closer, valueStart);
        if (valueEnd < 0) {
            // Without a closer the end of the value is unknown, so everything up to the end of the
            // text is masked.
            Blank(out, valueStart, out.size());
            return;
        }
        Blank(out, valueStart, valueEnd);
        pos = valueEnd + closer.size();
    }
}

void MaskEvery(const QString& source, QString& out, const QString& secret)
{
    // An empty secret would match at every position without moving pos forward, and the loop would
    // not end.
    if (secret.isEmpty())
        return;
    qsizetype pos = 0;
    while ((pos = source.indexOf(secret, pos)) >= 0) {
        Blank(out, pos, pos + secret.size());
        pos += secret.size();
    }
}

QString MaskAll(const QString& text, const QStringList& passwords)
{
    QString out = text;
    for (const QString& password : passwords) {
        MaskEvery(text, out, password);
        if (!password.isEmpty()) {
            // The password may also stand in the text in its form-encoded spelling: "a b" appears
            // there as "a+b". When encoding changes nothing, the second pass is skipped.
            const QString encoded = FormEncode(password);
            if (encoded != password)
                MaskEvery(text, out, encoded);
        }
    }
    static const std::array<const char*, 4> names = {"pwd", "cnb", "ano", "num"};
    for (const char* name : names) {
        // Both spellings of each attribute are masked, and all passes search the untouched text
        // while adding their asterisks to the same out.
        MaskAttribute(text, out, QLatin1String(name) + QStringLiteral("=\""), kQuote, false);
        MaskAttribute(text, out, QLatin1String(name) + QStringLiteral("%3D%22"), kEncodedQuote, true);
    }
    return out;
}

// The root's pwd value between opener and terminator; false when the root carries none.
bool RootValue(const QString& request, const QString& root, const QString& opener, const QString& terminator,
               QString& value)
{
    const qsizetype rootPos = request.indexOf(root);
    if (rootPos < 0)
        return false;
    // Starting at the root skips any pwd attribute that stands earlier in the text.
    const qsizetype start = request.indexOf(opener, rootPos);
    if (start < 0)
        return false;
    const qsizetype valueStart = start + opener.size();
    // Callers pass a terminator that includes the following typ attribute. Header values are
    // written unescaped, so a quote inside the password must not end it: pwd="a"b" typ=" gives
    // a"b. This relies on typ coming directly after pwd in the root tag.
    const qsizetype end = request.indexOf(terminator, valueStart);
    if (end < 0)
        return false;
    value = request.mid(valueStart, end - valueStart);
    return true;
}

QStringList SplitLines(const QString& text)
{
    QString t = text;
    // The pair is replaced first; otherwise one CRLF would become two breaks. Text ending in a
    // break yields a final empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

QString HeaderPassword(const QString& request)
{
    QString value;
    for (const char* root : {"<VembaXmlRequest ", "<QvdXmlRequest "}) {
        if (RootValue(request, QLatin1String(root), QStringLiteral(" pwd=\""), QStringLiteral("\" typ=\""), value))
            return value;
    }
    for (const char* root : {"%3CVembaXmlRequest+", "%3CQvdXmlRequest+"}) {
        if (RootValue(request, QLatin1String(root), QStringLiteral("+pwd%3D%22"), QStringLiteral("%22+typ%3D%22"),
                      value)) {
            QString decoded;
            // A value that cannot be decoded is returned as it stands, still encoded.
            return FormDecode(value, decoded) ? decoded : value;
        }
    }
    return {};
}

QString MaskSecrets(const QString& text, const QString& password)
{
    return MaskAll(text, {password});
}

QString MaskSecrets(const QString& text)
{
    return MaskSecrets(text, HeaderPassword(text));
}

QString UniformLineBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            // Skips the line feed of a CRLF pair, which would otherwise produce a second break.
            // "a\rb\r\nc" comes out with two breaks, both CRLF.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString ShownRequest(const QString& request)
{
    QString shown;
    // Text with a '%' that is not followed by two hex digits fails to decode and is shown
    // unchanged.
    if (!FormDecode(request, shown))
        shown = request;
    return shown;
}

QStringList FormatRequestLog(const QString& request)
{
    QStringList lines{QString(), kRequestStartLine};
    lines += SplitLines(MaskSecrets(ShownRequest(request)));
    lines << kRequestEndLine;
    return lines;
}

QStringList FormatAnswerLog(const QString& answer, const QString& requestPassword)
{
    const QString text = UniformLineBreaks(answer);
    QStringList lines{QString(), kResponseStartLine};
    // Two passwords are masked: the one from the request and one the answer may carry in a root
    // element of its own. Either may be empty and is then skipped.
    lines += SplitLines(MaskAll(text, {requestPassword, HeaderPassword(text)}));
    lines << kResponseEndLine;
    return lines;
}

TfrmLog::TfrmLog(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Log"));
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
    // QFontInfo describes the font really chosen, which can be a proportional substitute when
    // Courier New is not installed.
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

    // Saving can throw, and Qt does not support exceptions leaving a slot, so both handlers run
    // through Guarded.
    connect(pbClear, &QPushButton::clicked, this, [this] { Guarded([this] { pbClearClick(); }); });
    connect(pbSave, &QPushButton::clicked, this, [this] { Guarded([this] { pbSaveClick(); }); });
}

TfrmLog::~TfrmLog()
{
    // The global is cleared only if it refers to this window; another instance stays registered.
    if (frmLog == this)
        frmLog = nullptr;
}

void TfrmLog::AddLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    // A cursor of its own appends at the end wherever the user has placed the visible one;
    // moveCursor afterwards scrolls to the new text.
    QTextCursor cursor(memLog->document());
    cursor.movePosition(QTextCursor::End);
    QString text = lines.join(QLatin1Char('\n'));
    // The separating break is left out for the first block, so the log does not begin with an
    // extra empty line.
    if (m_lineCount > 0)
        text.prepend(QLatin1Char('\n'));
    cursor.insertText(text);
    m_lineCount += lines.size();
    memLog->moveCursor(QTextCursor::End);
}

void TfrmLog::LogRequest(const QString& Request)
{
    AddLines(FormatRequestLog(Request));
    // Taken from the decoded form. A request without a password sets it to empty, so an older one
    // is not applied to the next answer.
    m_requestPassword = HeaderPassword(ShownRequest(Request));
}

void TfrmLog::LogAnswer(const QString& Answer)
{
    AddLines(FormatAnswerLog(Answer, m_requestPassword));
}

QStringList TfrmLog::Lines() const
{
    // Splitting an empty text would give one empty line, so an untouched or cleared log is
    // answered with no lines.
    if (m_lineCount == 0 && memLog->document()->isEmpty())
        return {};
    return memLog->toPlainText().split(QLatin1Char('\n'));
}

void TfrmLog::pbClearClick()
{
    memLog->clear();
    // Must go back to zero together with the text, as AddLines uses it to decide on the separating
    // break.
    m_lineCount = 0;
}

void TfrmLog::pbSaveClick()
{
    QString fileName = FileDialog::GetSaveFileName(this, QString(), QString(), dlgSaveFilter);
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + dlgSaveDefaultExt;

    // Collecting everything first allows a single write, whose returned size reveals an incomplete
    // one.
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
    const QScreen* s = screen();
    // Every show moves the window to the top left and stretches it to the screen's height, keeping
    // its width. Without a screen the present height stays.
    const int height = s ? s->geometry().height() : this->height();
    move(0, 0);
    resize(width(), height);
}
