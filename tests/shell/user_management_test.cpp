// The dialog "User-Management": adding, changing and deleting remembered users in a data folder of
// the test's own, with the passwords sealed on disk.
#include <gtest/gtest.h>

#include "tests/support/control.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"
#include "shell/password_protection.h"
#include "shell/user_management.h"
#include "shell/user_management_state.h"
#include "shell/user_store.h"
#include "support/shell_fixture.h"
#include "xmlclient/globales.h"

namespace {

using S = TUserEditState;

class UserManagement : public ShellEnvironment {
protected:
    QByteArray IniBytes() const {
        QFile file(ProgramIniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Stored(const char* section, const QString& key) const {
        return IniFile(ProgramIniPath()).ReadString(QString::fromLatin1(section), key);
    }
    // The dialog as opened: shown, so that it reads the users.
    std::unique_ptr<TFUserManagement> Open() {
        auto dialog = std::make_unique<TFUserManagement>();
        dialog->show();
        return dialog;
    }
};

QStringList Listed(const TFUserManagement& dialog) {
    QStringList names;
    for (int i = 0; i < dialog.sListBox1->count(); ++i)
        names << dialog.sListBox1->item(i)->text();
    return names;
}

QStringList Fields(const TFUserManagement& dialog) {
    return {dialog.BenutzerEdit->text(), dialog.PWEdit->text(), dialog.BBenutzerEdit->text(), dialog.BPWEdit->text()};
}

TEST(UserManagementState, WhatEachStateShows) {
    const struct {
        S state;
        TUserManagementView view;
    } cases[] = {{S::Browsing, {"&Neu", true, false, true}},
                 {S::New, {"&Speichern", false, true, false}},
                 {S::Changed, {"&Speichern", false, true, false}}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewOf(c.state), c.view) << static_cast<int>(c.state);
}

TEST(UserManagementState, EditsAndDeletions) {
    const TUserFields stored{"meier", "pw", "bo", "bopw"};
    TUserFields changed = stored;
    changed.BoPassword = QStringLiteral("neu");
    const struct {
        S state;
        bool usersExist;
        TUserFields edits;
        S next;
    } cases[] = {{S::Browsing, true, changed, S::Changed}, {S::Changed, true, stored, S::Browsing},
                 {S::Changed, true, changed, S::Changed},  {S::New, true, changed, S::New},
                 {S::Filling, true, changed, S::Filling},  {S::Browsing, false, changed, S::Browsing}};
    for (const auto& c : cases)
        EXPECT_EQ(StateAfterEdit(c.state, c.usersExist, stored, c.edits), c.next);

    const struct {
        int position, remaining, selected;
    } deletions[] = {{0, 2, 0}, {2, 2, 1}, {1, 2, 0}, {0, 0, -1}};
    for (const auto& d : deletions)
        EXPECT_EQ(SelectionAfterDelete(d.position, d.remaining), d.selected) << d.position;
    EXPECT_EQ(DeleteUserQuestion(QStringLiteral("meier")), QStringLiteral("Möchten Sie den Benutzer \"meier\" wirklich löschen?"));
}

TEST_F(UserManagement, TheDialog) {
    auto dialog = Open();
    EXPECT_EQ(dialog->objectName(), QStringLiteral("FUserManagement"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("User-Management"));
    EXPECT_EQ(dialog->size(), QSize(640, 343));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    // Passwords never stand in a clear field.
    EXPECT_EQ(dialog->PWEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->BPWEdit->echoMode(), QLineEdit::Password);
    // Both captions of the save button fit.
    for (const S state : {S::New, S::Browsing}) {
        if (state == S::Browsing)
            dialog->btn_AbbrechenClick();
        for (QPushButton* button : {dialog->btn_SpeichernNeu, dialog->btn_Abbrechen, dialog->btn_Beenden, dialog->btn_Loeschen})
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    }
}

TEST_F(UserManagement, WithoutUsersANewOneIsEnteredAndStoredSealed) {
    auto dialog = Open();
    EXPECT_EQ(dialog->State(), S::New);
    EXPECT_EQ(Fields(*dialog), QStringList({"", "", "", ""}));
    EXPECT_EQ(dialog->btn_SpeichernNeu->text(), QStringLiteral("&Speichern"));
    EXPECT_TRUE(dialog->btn_Abbrechen->isEnabled());
    EXPECT_FALSE(dialog->btn_Loeschen->isEnabled());

    // No name: a message and nothing else.
    dialog->PWEdit->setText(QStringLiteral("geheim1"));
    dialog->btn_SpeichernNeu->click();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("Bitte geben Sie einen Benutzernamen ein.")});
    EXPECT_EQ(dialog->State(), S::New);
    EXPECT_TRUE(UserList().empty());

    dialog->BenutzerEdit->setText(QStringLiteral("meier"));
    dialog->BBenutzerEdit->setText(QStringLiteral("bo-meier"));
    dialog->BPWEdit->setText(QStringLiteral("bo-geheim"));
    QTest::keyClick(dialog->BPWEdit, Qt::Key_Return);   // Enter saves
    EXPECT_EQ(dialog->State(), S::Browsing);
    EXPECT_EQ(Listed(*dialog), QStringList{"meier"});
    EXPECT_EQ(dialog->sListBox1->currentRow(), 0);
    EXPECT_EQ(Fields(*dialog), QStringList({"meier", "geheim1", "bo-meier", "bo-geheim"}));

    EXPECT_EQ(Stored(kUserSection, "User1"), QStringLiteral("meier"));
    EXPECT_EQ(Stored(kUserBackofficeSection, "BUser1"), QStringLiteral("bo-meier"));
    for (const auto& [section, key, clear] : {std::tuple{kUserSection, "PW1", "geheim1"},
                                              std::tuple{kUserBackofficeSection, "BPW1", "bo-geheim"}}) {
        const QString sealed = Stored(section, QString::fromLatin1(key));
        EXPECT_TRUE(IsProtectedPassword(sealed)) << key;
        EXPECT_EQ(UnprotectPassword(sealed), QString::fromLatin1(clear));
    }
    EXPECT_FALSE(IniBytes().contains("geheim"));
}

TEST_F(UserManagement, ChangingAndChangingBackSavesNothing) {
    SaveUser("anna", "pa", -1, "", "");
    LoadUserList();
    SaveUser("bert", "pb", -1, "bo", "pbo");
    const QByteArray before = IniBytes();
    auto dialog = Open();
    EXPECT_EQ(dialog->State(), S::Browsing);
    EXPECT_EQ(Fields(*dialog), QStringList({"anna", "pa", "", ""}));
    dialog->PWEdit->setText(QStringLiteral("px"));
    EXPECT_EQ(dialog->State(), S::Changed);
    EXPECT_FALSE(dialog->sListBox1->isEnabled());
    EXPECT_FALSE(dialog->btn_Loeschen->isEnabled());
    dialog->PWEdit->setText(QStringLiteral("pa"));
    EXPECT_EQ(dialog->State(), S::Browsing);
    EXPECT_TRUE(dialog->sListBox1->isEnabled());
    EXPECT_EQ(IniBytes(), before);

    // Escape while changing drops the change; the stored values come back.
    dialog->BBenutzerEdit->setText(QStringLiteral("x"));
    QTest::keyClick(dialog->BBenutzerEdit, Qt::Key_Escape);
    EXPECT_EQ(dialog->State(), S::Browsing);
    EXPECT_EQ(Fields(*dialog), QStringList({"anna", "pa", "", ""}));
    EXPECT_TRUE(dialog->isVisible());
    // Escape while browsing closes the dialog.
    QTest::keyClick(dialog->BenutzerEdit, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(IniBytes(), before);
}

TEST_F(UserManagement, SavingAChangedUserOverwritesItsNumber) {
    // Numbers with gaps: 2 and 5.
    WriteIni("[User-Management]\r\nUser2=anna\r\nPW2=pa\r\nUser5=bert\r\nPW5=pb\r\n");
    auto dialog = Open();
    ASSERT_EQ(Listed(*dialog), QStringList({"anna", "bert"}));
    dialog->sListBox1->setCurrentRow(1);
    EXPECT_EQ(Fields(*dialog), QStringList({"bert", "pb", "", ""}));
    dialog->PWEdit->setText(QStringLiteral("neu5"));
    dialog->btn_SpeichernNeu->click();
    EXPECT_EQ(dialog->sListBox1->currentRow(), 1);
    EXPECT_EQ(Fields(*dialog), QStringList({"bert", "neu5", "", ""}));
    ASSERT_EQ(UserList().size(), 2u);
    EXPECT_EQ(UserList()[1].Nr, 5);
    EXPECT_EQ(UnprotectPassword(Stored(kUserSection, "PW5")), QStringLiteral("neu5"));
    // The clear password left by an earlier version is sealed on the way.
    EXPECT_TRUE(IsProtectedPassword(Stored(kUserSection, "PW2")));

    // "Neu" adds under a new number above the highest.
    dialog->btn_SpeichernNeu->click();
    EXPECT_EQ(dialog->State(), S::New);
    dialog->BenutzerEdit->setText(QStringLiteral("carl"));
    dialog->btn_SpeichernNeu->click();
    EXPECT_EQ(Listed(*dialog), QStringList({"anna", "bert", "carl"}));
    EXPECT_EQ(dialog->sListBox1->currentRow(), 2);
    EXPECT_EQ(UserList()[2].Nr, 6);
}

TEST_F(UserManagement, Deleting) {
    WriteIni("[User-Management]\r\nUser1=anna\r\nPW1=pa\r\nUser2=bert\r\nPW2=pb\r\nUser3=carl\r\nPW3=pc\r\n"
             "[NVTO1]\r\nALD=\r\n");
    auto dialog = Open();
    MessageBox::SetNextAnswer(MessageBox::No);
    dialog->btn_Loeschen->click();
    EXPECT_EQ(Listed(*dialog), QStringList({"anna", "bert", "carl"}));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("Möchten Sie den Benutzer \"anna\" wirklich löschen?")});

    MessageBox::SetNextAnswer(MessageBox::Yes);
    dialog->btn_Loeschen->click();
    EXPECT_EQ(Listed(*dialog), QStringList({"bert", "carl"}));
    EXPECT_EQ(dialog->sListBox1->currentRow(), 0);
    EXPECT_EQ(Fields(*dialog), QStringList({"bert", "pb", "", ""}));
    EXPECT_TRUE(Stored(kUserSection, "User1").isEmpty());
    EXPECT_FALSE(IniFile(ProgramIniPath()).SectionExists(QStringLiteral("NVTO1")));

    // An edit now belongs to the user shown.
    dialog->BBenutzerEdit->setText(QStringLiteral("bo-bert"));
    dialog->btn_SpeichernNeu->click();
    EXPECT_EQ(Stored(kUserBackofficeSection, "BUser2"), QStringLiteral("bo-bert"));

    dialog->sListBox1->setCurrentRow(1);
    MessageBox::SetNextAnswer(MessageBox::Yes);
    dialog->btn_Loeschen->click();
    EXPECT_EQ(dialog->sListBox1->currentRow(), 0);
    MessageBox::SetNextAnswer(MessageBox::Yes);
    dialog->btn_Loeschen->click();
    EXPECT_TRUE(Listed(*dialog).isEmpty());
    EXPECT_EQ(Fields(*dialog), QStringList({"", "", "", ""}));
    EXPECT_TRUE(UserList().empty());
}

// Answers the user-management dialog as soon as it is shown modally.
void WhenUserManagementShows(std::function<void(TFUserManagement*)> action, bool& seen) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action, &seen] {
        auto* dialog = qobject_cast<TFUserManagement*>(QApplication::activeModalWidget());
        if (dialog || ++*tries > 300) {
            timer->stop();
            timer->deleteLater();
            if (dialog) {
                seen = true;
                action(dialog);
            }
        }
    });
    timer->start(10);
}

TEST_F(UserManagement, OpenedFromTheMainWindowAndTheLoginDialog) {
    auto window = StartWindow({"-LoadFromStarter"});
    bool seen = false;
    WhenUserManagementShows([](TFUserManagement* dialog) {
        dialog->BenutzerEdit->setText(QStringLiteral("neu"));
        dialog->btn_SpeichernNeu->click();
        dialog->btn_Beenden->click();
    }, seen);
    window->MainUserManagementBtn->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Stored(kUserSection, "User1"), QStringLiteral("neu"));

    TFLogIn login(window.get());
    login.show();
    seen = false;
    WhenUserManagementShows([](TFUserManagement* dialog) {
        dialog->btn_SpeichernNeu->click();   // "Neu"
        dialog->BenutzerEdit->setText(QStringLiteral("zweiter"));
        dialog->btn_SpeichernNeu->click();
        dialog->btn_Beenden->click();
    }, seen);
    Control<QPushButton>(&login, "sBitBtn1")->click();
    EXPECT_TRUE(seen);
    // The login dialog lists the users anew afterwards.
    EXPECT_EQ(Control<QComboBox>(&login, "UserBox")->count(), 2);
    EXPECT_EQ(Control<QComboBox>(&login, "UserBox")->itemText(1), QStringLiteral("zweiter"));
}

}  // namespace
