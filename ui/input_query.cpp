#include "ui/input_query.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QInputDialog>
#include <QLineEdit>

#include <algorithm>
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
    // Wide enough for the question, which stands in the title bar beside the window's icon and buttons
    // (a title font is at least as wide as the bold dialog font). The dialog's layout sets its width
    // from its contents, so the edit carries it.
    QFont bold = dialog.font();
    bold.setBold(true);
    const int width = std::max(400, QFontMetrics(bold).horizontalAdvance(caption) + 140);
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        edit->setMinimumWidth(width - margins.left() - margins.right());
    }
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
