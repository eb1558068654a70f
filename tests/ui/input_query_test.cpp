// The one-line question as it opens: wide enough for the question in its title bar, its prompt whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QTimer>

#include "ui/input_query.h"
#include "ui/message_box.h"

namespace {

TEST(InputQueryWindow, WideEnoughForItsQuestionAndPrompt) {
    const struct { const char* caption; const char* prompt; bool password; } cases[] = {
        {"Geben Sie den User für das Backoffice ein", "User:", false},
        {"Geben Sie das Passwort für das Backoffice ein", "Passwort:", true},
    };
    MessageBox::SetTestMode(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const QString caption = QString::fromUtf8(c.caption);
        int width = 0;
        int need = 0;
        bool promptWhole = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            width = dialog->width();
            // The title bar holds the question beside its icon and buttons; its font is at least as
            // wide as the bold dialog font.
            QFont bold = dialog->font();
            bold.setBold(true);
            need = QFontMetrics(bold).horizontalAdvance(caption) + 140;
            const auto* label = dialog->findChild<QLabel*>();
            promptWhole = label && label->width() >= label->fontMetrics().horizontalAdvance(label->text());
            dialog->reject();
        });
        QString value;
        EXPECT_FALSE(InputQuery::Ask(caption, QString::fromUtf8(c.prompt), value, c.password));
        EXPECT_GE(width, need);
        EXPECT_TRUE(promptWhole);
    }
    MessageBox::SetTestMode(true);
}

}  // namespace
