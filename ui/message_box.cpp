#include "ui/message_box.h"

#include "platform/errors.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <deque>

namespace {

struct State {
    std::deque<MessageBox::Answer> answers;
    bool testMode = false;
    QList<MessageBox::Shown> shown;
};

State& state() {
    static State s;
    return s;
}

QString captionOf(MessageBox::Kind kind) {
    switch (kind) {
    case MessageBox::Error: return QStringLiteral("Fehler");
    case MessageBox::Information: return QStringLiteral("Information");
    case MessageBox::Confirmation: return QStringLiteral("Bestätigen");
    case MessageBox::Warning: return QStringLiteral("Warnung");
    case MessageBox::System: return QApplication::applicationDisplayName();
    }
    return {};
}

QMessageBox::Icon iconOf(MessageBox::Kind kind) {
    switch (kind) {
    case MessageBox::Error: return QMessageBox::Critical;
    case MessageBox::Information: return QMessageBox::Information;
    case MessageBox::Confirmation: return QMessageBox::Question;
    case MessageBox::Warning: return QMessageBox::Warning;
    case MessageBox::System: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// Records the box; answers it from the queue or, in test mode, with the default. Otherwise opens it.
MessageBox::Answer show(MessageBox::Kind kind, QMessageBox::Icon icon, const QString& caption,
                        const QString& text, bool yesNo, QWidget* parent) {
    State& s = state();
    // Recorded before any answer is looked up, so boxes that never open a window are listed too.
    s.shown.append(MessageBox::Shown{kind, caption, text});
    // Every box takes an answer, even one with only an OK button. If a test queues a single Yes
    // and an error box comes before the confirmation, the error box uses it up and the
    // confirmation falls back to No in test mode.
    if (!s.answers.empty()) {
        const MessageBox::Answer a = s.answers.front();
        s.answers.pop_front();
        return a;
    }
    if (s.testMode)
        return yesNo ? MessageBox::No : MessageBox::Ok;

    QMessageBox box(icon, caption, text, QMessageBox::NoButton, MessageBox::OwnerFor(parent));
    box.setObjectName(QStringLiteral("MessageBox"));
    // Keeps Qt from reading a text with angle brackets as rich text, so it appears exactly as
    // passed.
    box.setTextFormat(Qt::PlainText);
    if (yesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        yes->setObjectName(QStringLiteral("btnYes"));
        QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        no->setObjectName(QStringLiteral("btnNo"));
        box.setDefaultButton(yes);
        // Escape or closing the window counts as No, while Enter takes the default button, Yes.
        box.setEscapeButton(no);
        box.exec();
        // The buttons are added with own captions and roles, so the result is read from the
        // clicked button and not from what exec() returns.
        return box.clickedButton() == yes ? MessageBox::Yes : MessageBox::No;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return MessageBox::Ok;
}

}  // namespace

void MessageBox::ShowError(const QString& text, QWidget* parent) {
    show(Error, iconOf(Error), captionOf(Error), text, false, parent);
}

void MessageBox::ShowInformation(const QString& text, QWidget* parent) {
    show(Information, iconOf(Information), captionOf(Information), text, false, parent);
}

void MessageBox::ShowWarning(const QString& text, QWidget* parent) {
    show(Warning, iconOf(Warning), captionOf(Warning), text, false, parent);
}

bool MessageBox::Confirm(const QString& text, QWidget* parent) {
    // Only Yes confirms; a queued Ok or Cancel gives false just like No.
    return show(Confirmation, iconOf(Confirmation), captionOf(Confirmation), text, true, parent) == Yes;
}

bool MessageBox::Confirm(const QString& text, QWidget* parent, const QString& caption) {
    return show(Confirmation, iconOf(Confirmation), caption, text, true, parent) == Yes;
}

bool MessageBox::AskInformation(const QString& text, QWidget* parent) {
    return show(Information, iconOf(Information), captionOf(Information), text, true, parent) == Yes;
}

void MessageBox::ShowStandardError(const QString& text, QWidget* parent) {
    // The record holds the text after StandardErrorText, so a test has to compare with that form
    // and not with the text passed in.
    show(Error, iconOf(Error), QApplication::applicationDisplayName(), StandardErrorText(text), false, parent);
}

void MessageBox::ShowSystem(const QString& caption, const QString& text, Kind icon, QWidget* parent) {
    // The kind recorded is System whatever icon is chosen; the icon argument affects only the
    // picture.
    show(System, iconOf(icon), caption, text, false, parent);
}

QWidget* MessageBox::OwnerFor(QWidget* parent) {
    QWidget* owner = parent ? parent : QApplication::activeWindow();
    // An owner that is not on the screen would place the box at its stale place: a hidden one, or
    // one being shown whose window the window system has not mapped yet (the sign-on runs while
    // the main window is shown, before it appears).
    const QWindow* window = owner ? owner->window()->windowHandle() : nullptr;
    if (owner && (!owner->isVisible() || !window || !window->isExposed()))
        owner = nullptr;
    return owner;
}

void MessageBox::SetNextAnswer(Answer answer) {
    state().answers.push_back(answer);
}

void MessageBox::SetTestMode(bool on) {
    state().testMode = on;
}

bool MessageBox::TestMode() {
    return state().testMode;
}

const QList<MessageBox::Shown>& MessageBox::ShownBoxes() {
    return state().shown;
}

QStringList MessageBox::ShownTexts() {
    QStringList texts;
    for (const Shown& b : state().shown)
        texts << b.text;
    return texts;
}

// Queued answers go as well, so none is left for the next test. Test mode is not reset here.
void MessageBox::ClearShown() {
    state().shown.clear();
    state().answers.clear();
}
