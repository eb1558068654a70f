#include "booking/mask_widgets.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

bool IsRefusedTypedChar(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('<');
}

TReplyEdit::TReplyEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    UseFocusColour(this);
    // textEdited comes only from the user (typing, pasting, deleting), never from setText.
    connect(this, &QLineEdit::textEdited, this, &TReplyEdit::Edited);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_last = text; });
}

void TReplyEdit::Edited(const QString& text)
{
    QString t;
    for (const QChar c : text)
        if (!IsRefusedTypedChar(c) && (m_allowed.isEmpty() || m_allowed.contains(c)))
            t += c;
    if (m_upper)
        t = t.toUpper();
    if (m_limit > 0 && t.size() > m_limit && t.size() > m_last.size())
        t = m_last;   // typing beyond the limit is refused; a longer text the program set stays
    if (t != text) {
        const int pos = qMin<int>(cursorPosition() - int(text.size() - t.size()), int(t.size()));
        {
            const QSignalBlocker block(this);
            setText(t);
        }
        setCursorPosition(qMax(0, pos));
        emit textEdited(t);
    }
    m_last = t;
}

namespace {

class TFocusColour : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && event->type() == QEvent::FocusIn)
            w->setStyleSheet(QString::fromLatin1(kFocusColourSheet));
        else if (w && event->type() == QEvent::FocusOut)
            w->setStyleSheet(QString());
        return false;
    }
};

}  // namespace

void UseFocusColour(QWidget* field)
{
    field->installEventFilter(new TFocusColour(field));
}

QLabel* PlainLabel(const QString& text, QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

TPaymentFormBase::TPaymentFormBase(const QString& caption, int width, int height, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setFixedSize(width, height);
    stTxt = PlainLabel(caption, this, QStringLiteral("stTxt"));
    stTxt->setFrameShape(QFrame::Panel);
    stTxt->setFrameShadow(QFrame::Sunken);
    stTxt->setMinimumHeight(24);
    stTxt->setWordWrap(true);
    QFont f = stTxt->font();
    f.setBold(true);
    stTxt->setFont(f);
}

void TPaymentFormBase::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
