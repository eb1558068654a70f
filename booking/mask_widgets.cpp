#include "booking/mask_widgets.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>

#include "booking/mask_style.h"

bool IsRefusedTypedChar(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('<');
}

bool IsRefusedEscapedChar(QChar c) { return c == QLatin1Char('<'); }

TReplyEdit::TReplyEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    UseFocusColour(this);
    // textEdited comes only from the user (typing, pasting, deleting), never from setText.
    connect(this, &QLineEdit::textEdited, this, &TReplyEdit::Edited);
    // The signal may carry a text that Edited has corrected meanwhile; the field's own text counts.
    connect(this, &QLineEdit::textChanged, this, [this] { m_last = text(); });
}

void TReplyEdit::SetFixedTextWidth(int designWidth, const QString& sample)
{
    m_designWidth = designWidth;
    m_sample = sample;
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
    updateGeometry();
}

QSize TReplyEdit::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    if (m_designWidth <= 0)
        return size;
    ensurePolished();
    QStyleOptionFrame option;
    initStyleOption(&option);
    // As the line edit measures itself: its text margins and caret inside the style's frame and padding.
    const QMargins margins = textMargins() + contentsMargins();
    const int inner = fontMetrics().horizontalAdvance(m_sample) + 2 * 2 + 1 + margins.left() + margins.right();
    const int needed = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, size.height()), this).width();
    size.setWidth(std::max(m_designWidth, needed));
    return size;
}

QSize TReplyEdit::minimumSizeHint() const
{
    return m_designWidth > 0 ? sizeHint() : QLineEdit::minimumSizeHint();
}

void TReplyEdit::Edited(const QString& text)
{
    // Only what the user put in is checked; the rest of the text stays as it was.
    const QString& old = m_last;
    qsizetype p = 0;
    while (p < old.size() && p < text.size() && old.at(p) == text.at(p))
        ++p;
    qsizetype s = 0;
    while (s < old.size() - p && s < text.size() - p && old.at(old.size() - 1 - s) == text.at(text.size() - 1 - s))
        ++s;
    QString inserted;
    for (const QChar c : text.mid(p, text.size() - p - s))
        if (!(m_escaped ? IsRefusedEscapedChar(c) : IsRefusedTypedChar(c)) &&
            (m_allowed.isEmpty() || m_allowed.contains(c)))
            inserted += c;
    if (m_upper)
        inserted = inserted.toUpper();
    QString t = text.left(p) + inserted + text.right(s);
    int caret = int(p + inserted.size());
    if (m_limit > 0 && t.size() > m_limit && t.size() > old.size()) {
        t = old;   // typing beyond the limit is refused; a longer text the program set stays
        caret = int(p);
    }
    if (t != text) {
        {
            const QSignalBlocker block(this);
            setText(t);
        }
        setCursorPosition(caret);
        m_last = t;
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
        if (!w || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
            return false;
        // A read-only field keeps its own colour.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isReadOnly())
            return false;
        SetFieldColour(w, event->type() == QEvent::FocusIn ? TFieldPaint::Highlight : TFieldPaint::Window);
        return false;
    }
};

}  // namespace

void UseFocusColour(QWidget* field)
{
    field->installEventFilter(new TFocusColour(field));
}

void SetEnabledKeepingFocus(QWidget* control, bool enabled, QWidget* next)
{
    const bool handOver = !enabled && control->hasFocus();
    control->setEnabled(enabled);
    if (handOver && next->isEnabled() && next->isVisible())
        next->setFocus(Qt::OtherFocusReason);
}

TFitButton::TFitButton(const QString& text, QWidget* parent, const QString& name) : QPushButton(text, parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TFitButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    // Asked without the text, the style adds margins, frame and a skin's padding but no minimum width.
    option.text.clear();
    QSize size = style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, this);
    // Room for the focus frame the style draws inside the button.
    size.rwidth() += 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this);
    size.setHeight(QPushButton::sizeHint().height());
    return size;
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
