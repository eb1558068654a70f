/*
 * Asks for one line of text and notes each caption asked. Ask looks for a queued answer first,
 * then for test mode, and opens a real dialog only when neither applies. On every cancelled path
 * value keeps what the caller put in.
 */
#include "ui/input_query.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include <deque>

#include "ui/message_box.h"

namespace {

struct State {
    std::deque<std::optional<QString>> answers;
    QStringList asked;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool InputQuery::Ask(const QString& caption, const QString& prompt, QString& value, bool password, QWidget* parent) {
    State& s = state();
    s.asked << caption;
    if (!s.answers.empty()) {
        const std::optional<QString> answer = s.answers.front();
        s.answers.pop_front();
        // An empty optional means cancelled, whereas an optional holding an empty text is a
        // confirmed empty input and overwrites value.
        if (answer)
            value = *answer;
        return answer.has_value();
    }
    if (MessageBox::TestMode())
        return false;

    QInputDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    // Wide enough for the question, which stands in the title bar.
    dialog.setMinimumWidth(400);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

void InputQuery::SetNextAnswer(std::optional<QString> answer) { state().answers.push_back(std::move(answer)); }

const QStringList& InputQuery::AskedCaptions() { return state().asked; }

// Drops unused answers as well, so they can't reach a later question. Test mode belongs to
// MessageBox and stays as it is.
void InputQuery::Clear() {
    state().answers.clear();
    state().asked.clear();
}
