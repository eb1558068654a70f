#pragma once
// Small widgets the booking dialogs share: an entry field whose rules apply to what the user types
// (upper case, allowed characters, length), the light-yellow focus colour, plain-text labels and
// the caption strip of the payment forms.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

// Typed characters that would reshape a reply that carries the text unescaped.
bool IsRefusedTypedChar(QChar c);
// The one of them that UrlEscape leaves as it is ('"' travels as %22): all that a field whose text
// passes through UrlEscape refuses.
bool IsRefusedEscapedChar(QChar c);

class TReplyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TReplyEdit(QWidget* parent = nullptr, const QString& name = {});

    void SetUpperCase(bool on) { m_upper = on; }
    // At most this many characters may be typed (0: no limit); text set by the program is kept whole.
    void SetTypedLimit(int limit) { m_limit = limit; }
    // Only these characters may be typed (empty: any that is not refused).
    void SetAllowedChars(const QString& chars) { m_allowed = chars; }
    // The text passes through UrlEscape on its way into the request.
    void SetEscapedInRequest(bool on) { m_escaped = on; }
    // A fixed width: the design width, wider when sample would not fit in the font and skin in force.
    void SetFixedTextWidth(int designWidth, const QString& sample);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void Edited(const QString& text);

    bool m_upper = false;
    int m_limit = 0;
    QString m_allowed;
    QString m_last;
    bool m_escaped = false;
    int m_designWidth = 0;
    QString m_sample;
};

// Paints a field light yellow while it has the focus and gives it the window colour back after.
void UseFocusColour(QWidget* field);

// Enables or disables a control. One that loses the focus this way, such as a button that has
// just been pressed, hands it to next rather than to whatever follows it in the window.
void SetEnabledKeepingFocus(QWidget* control, bool enabled, QWidget* next);

// A small button exactly as wide as its text needs in the font and skin in force, where the style
// would make a button at least 80 pixels wide or a fixed width would cut its text.
class TFitButton : public QPushButton {
    Q_OBJECT
public:
    TFitButton(const QString& text, QWidget* parent, const QString& name = {});
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// A label whose text is never read as HTML.
QLabel* PlainLabel(const QString& text, QWidget* parent, const QString& name = {});

// The frame of the payment forms: caption, the caption strip stTxt at the top, fixed size, centred.
class TPaymentFormBase : public QDialog {
    Q_OBJECT
public:
    TPaymentFormBase(const QString& caption, int width, int height, QWidget* parent = nullptr);

    QLabel* stTxt = nullptr;

protected:
    // Centres the fixed-size form on the screen.
    void showEvent(QShowEvent* event) override;
};
