#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "platform/errors.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { MessageBox::ClearShown(); }
    void TearDown() override { MessageBox::ClearShown(); }
};

TEST_F(MessageBoxTest, QueuedAnswersAreTakenInOrderThenTheDefault) {
    MessageBox::SetNextAnswer(MessageBox::Yes);
    MessageBox::SetNextAnswer(MessageBox::No);
    MessageBox::SetNextAnswer(MessageBox::Yes);
    EXPECT_TRUE(MessageBox::Confirm(QStringLiteral("eins?")));
    EXPECT_FALSE(MessageBox::Confirm(QStringLiteral("zwei?")));
    EXPECT_TRUE(MessageBox::Confirm(QStringLiteral("drei?")));
    // Queue empty, test mode on: a confirmation answers No without opening a window.
    EXPECT_FALSE(MessageBox::Confirm(QStringLiteral("vier?")));
    EXPECT_EQ(MessageBox::ShownTexts(),
              (QStringList{"eins?", "zwei?", "drei?", "vier?"}));
}

TEST(StandardErrorText, AddsAFinalFullStopWhenThereIsNone) {
    const struct { const char* text; const char* shown; } cases[] = {
        {"Fehler: Der Update-Server ist nicht erreichbar", "Fehler: Der Update-Server ist nicht erreichbar."},
        {"Anmeldung nicht erfolgreich.", "Anmeldung nicht erfolgreich."},
        {"wenden Sie sich bitte an den Support. ", "wenden Sie sich bitte an den Support. "},
        {"Der Updater läuft bereits!", "Der Updater läuft bereits!"},
        {"Wirklich?", "Wirklich?"},
        {"Zeile eins\r\nZeile zwei", "Zeile eins\r\nZeile zwei."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StandardErrorText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

TEST_F(MessageBoxTest, TheStandardErrorDisplayHasTheProgramsTitleAndTheErrorIcon) {
    const QString title = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("HalvexPelora - Desktop"));
    MessageBox::ShowStandardError(QStringLiteral("Bitte ein Datum angeben"));
    QApplication::setApplicationDisplayName(title);
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBox::ShownBoxes()[0].kind, MessageBox::Error);   // shown with the critical icon
    EXPECT_EQ(MessageBox::ShownBoxes()[0].caption, QStringLiteral("HalvexPelora - Desktop"));
    EXPECT_EQ(MessageBox::ShownBoxes()[0].text, QStringLiteral("Bitte ein Datum angeben."));
}

TEST_F(MessageBoxTest, BoxesBeforeAnyWindowShowsHaveNoOwnerAndAreCentredOnTheScreen) {
    QWidget hidden;
    EXPECT_EQ(MessageBox::OwnerFor(&hidden), nullptr);
    QWidget shown;
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    EXPECT_EQ(MessageBox::OwnerFor(&shown), &shown);

    // A window that asks while it is being shown is not on the screen yet.
    class AsksWhenShown : public QWidget {
    public:
        QWidget* owner = this;
    protected:
        void showEvent(QShowEvent* event) override {
            QWidget::showEvent(event);
            owner = MessageBox::OwnerFor(this);
        }
    } showing;
    showing.show();
    EXPECT_EQ(showing.owner, nullptr);
}

TEST_F(MessageBoxTest, AnOkBoxUsesUpOneQueuedAnswer) {
    MessageBox::SetNextAnswer(MessageBox::Yes);
    MessageBox::SetNextAnswer(MessageBox::Yes);
    MessageBox::ShowError(QStringLiteral("Fehler: x"));
    EXPECT_TRUE(MessageBox::Confirm(QStringLiteral("weiter?")));
    EXPECT_FALSE(MessageBox::Confirm(QStringLiteral("noch einmal?")));
}

TEST_F(MessageBoxTest, EveryKindIsRecordedWithCaptionAndExactText) {
    const QString offline = QStringLiteral("Zeile 1\r\nZeile 2\r\n\nZeile 3 ");
    MessageBox::ShowError(offline);
    MessageBox::ShowInformation(QStringLiteral("Info"));
    MessageBox::ShowWarning(QStringLiteral("Achtung"));
    MessageBox::Confirm(QStringLiteral("Sicher?"));
    MessageBox::ShowSystem(QStringLiteral("Falscher Programmaufruf!"), QStringLiteral("<b>kein HTML</b>"));

    const QList<MessageBox::Shown>& boxes = MessageBox::ShownBoxes();
    ASSERT_EQ(boxes.size(), 5);
    const MessageBox::Kind kinds[] = {MessageBox::Error, MessageBox::Information, MessageBox::Warning,
                                      MessageBox::Confirmation, MessageBox::System};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(boxes[i].kind, kinds[i]) << i;
    EXPECT_EQ(boxes[0].text, offline);
    EXPECT_EQ(boxes[4].caption, QStringLiteral("Falscher Programmaufruf!"));
    EXPECT_EQ(boxes[4].text, QStringLiteral("<b>kein HTML</b>"));

    MessageBox::ClearShown();
    EXPECT_TRUE(MessageBox::ShownBoxes().isEmpty());
}

TEST_F(MessageBoxTest, ClearShownDropsAnswersLeftOver) {
    MessageBox::SetNextAnswer(MessageBox::Yes);
    MessageBox::ClearShown();
    EXPECT_FALSE(MessageBox::Confirm(QStringLiteral("?")));
}

TEST(FileDialogTest, QueuedNamesAnswerTheDialogsInOrder) {
    FileDialog::SetNextFileName(QStringLiteral("/tmp/a.kvx"));
    FileDialog::SetNextFileName(QString());
    EXPECT_EQ(FileDialog::GetSaveFileName(nullptr, "Speichern", "/tmp", "*.kvx"), QStringLiteral("/tmp/a.kvx"));
    EXPECT_EQ(FileDialog::GetOpenFileName(nullptr, "Laden", "/tmp", "*.kvx"), QString());
    // Nothing queued in test mode: cancelled, no window.
    EXPECT_EQ(FileDialog::GetOpenFileName(nullptr, "Laden", "/tmp", "*.kvx"), QString());
}

}  // namespace
