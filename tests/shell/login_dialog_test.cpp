// The login dialog: remembered users, the user switch and the checks before the login.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"
#include "shell/user_store.h"
#include "tests/support/control.h"
#include "tests/support/fake_host.h"
#include "support/shell_fixture.h"
#include "xmlclient/globales.h"

namespace {

class LoginDialog : public ShellEnvironment {
protected:
    void StoreThreeUsers() {
        for (int i = 1; i <= 3; ++i) {
            SaveUser(QStringLiteral("user%1").arg(i), QStringLiteral("pass%1").arg(i), -1, QStringLiteral("bo%1").arg(i),
                     QStringLiteral("bopass%1").arg(i));
            LoadUserList();
        }
    }
};

const QString k30 = QStringLiteral("0123456789abcdefghijABCDEFGHIJ");

TEST_F(LoginDialog, RemembersTheLastUserOnlyWithAutoSave) {
    StoreThreeUsers();
    struct Case {
        bool autoSave;
        int index;
        QString user;
        QString password;
    };
    const QList<Case> cases = {
        {true, 2, "user3", "pass3"},
        {true, 0, "user1", "pass1"},
        {false, 2, "", ""},
        {true, 3, "", ""},    // no such position
        {true, -1, "", ""},
    };
    auto window = StartWindow({"-LoadFromStarter"});
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.autoSave).arg(c.index).toStdString());
        IniFile ini(ProgramIniPath());
        ini.WriteBool("User", "AutoSave", c.autoSave);
        ini.WriteInteger("User", "LastUserBoxIndex", c.index);
        TFLogIn dialog(window.get());
        dialog.FUser.Expedient = QStringLiteral("EXP");
        dialog.show();
        EXPECT_EQ(Control<QComboBox>(&dialog, "UserBox")->count(), 3);
        EXPECT_EQ(Control<QComboBox>(&dialog, "UserBox")->currentText(), c.user);
        EXPECT_EQ(Control<QLineEdit>(&dialog, "PasswortEdit")->text(), c.password);
        EXPECT_EQ(Control<QComboBox>(&dialog, "ExpedientBox")->currentText(), QStringLiteral("EXP"));
        EXPECT_EQ(Control<QCheckBox>(&dialog, "cbAutoSave")->isChecked(), c.autoSave);
        if (!c.user.isEmpty()) {
            EXPECT_EQ(dialog.FUser.BoUser, QStringLiteral("bo") + c.user.right(1));
        }
    }
}

TEST_F(LoginDialog, ChoosingAStoredUserFillsItsPassword) {
    StoreThreeUsers();
    auto window = StartWindow({"-LoadFromStarter"});
    TFLogIn dialog(window.get());
    dialog.show();
    Control<QComboBox>(&dialog, "UserBox")->setFocus();
    QTest::keyClick(Control<QComboBox>(&dialog, "UserBox"), Qt::Key_Down);
    EXPECT_EQ(Control<QComboBox>(&dialog, "UserBox")->currentText(), QStringLiteral("user1"));
    EXPECT_EQ(Control<QLineEdit>(&dialog, "PasswortEdit")->text(), QStringLiteral("pass1"));
    QTest::keyClick(Control<QComboBox>(&dialog, "UserBox"), Qt::Key_Down);
    QTest::keyClick(Control<QComboBox>(&dialog, "UserBox"), Qt::Key_Down);
    EXPECT_EQ(Control<QComboBox>(&dialog, "UserBox")->currentText(), QStringLiteral("user3"));
    EXPECT_EQ(Control<QLineEdit>(&dialog, "PasswortEdit")->text(), QStringLiteral("pass3"));
}

TEST_F(LoginDialog, NewUserWithLongPasswordIsStoredOnceAndFoundAgain) {
    auto window = StartWindow({"-LoadFromStarter"});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TFLogIn dialog(window.get());
        dialog.show();
        Control<QComboBox>(&dialog, "UserBox")->setEditText(QStringLiteral("neuling"));
        Control<QLineEdit>(&dialog, "PasswortEdit")->setText(k30);
        Control<QCheckBox>(&dialog, "cbAutoSave")->setChecked(true);
        QTest::mouseClick(Control<QPushButton>(&dialog, "LogOnBtn"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.FUser.User, QStringLiteral("neuling"));
        EXPECT_EQ(dialog.FUser.Password, k30);
        EXPECT_EQ(dialog.FUser.Tml, QStringLiteral("T1"));
        EXPECT_EQ(CurrentUserNr, 1);
        ASSERT_EQ(UserList().size(), 1u);
        EXPECT_EQ(UserList()[0].Password, k30);
    }
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    QFile file(ProgramIniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(k30.toLatin1()));
    EXPECT_TRUE(ReadLastUserSettings().AutoSave);
    EXPECT_EQ(ReadLastUserSettings().LastUserBoxIndex, 0);

    // The next showing offers the remembered user with the whole password.
    TFLogIn again(window.get());
    again.show();
    EXPECT_EQ(Control<QComboBox>(&again, "UserBox")->currentText(), QStringLiteral("neuling"));
    EXPECT_EQ(Control<QLineEdit>(&again, "PasswortEdit")->text(), k30);
}

TEST_F(LoginDialog, WrongPasswordIsStoredAsSecondUserBeforeTheRefusal) {
    RefuseUsers([](const QByteArray&, const QByteArray& pwd) { return pwd == "falsch"; });
    SaveUser(QStringLiteral("agent"), QStringLiteral("richtig"), -1, QString(), QString());
    CurrentUserNr = 7;
    auto window = StartWindow({"-LoadFromStarter"});
    TFLogIn dialog(window.get());
    dialog.show();
    Control<QComboBox>(&dialog, "UserBox")->setEditText(QStringLiteral("agent"));
    Control<QLineEdit>(&dialog, "PasswortEdit")->setText(QStringLiteral("falsch"));
    QTest::keyClick(Control<QLineEdit>(&dialog, "PasswortEdit"), Qt::Key_Return);   // Enter logs on
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Anmeldung nicht erfolgreich."}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(UserList().size(), 2u);
    EXPECT_EQ(UserList()[1].User, QStringLiteral("agent"));
    EXPECT_EQ(UserList()[1].Nr, 2);
    EXPECT_EQ(Control<QComboBox>(&dialog, "UserBox")->currentIndex(), 1);
    EXPECT_EQ(CurrentUserNr, 7);   // a refused login changes nobody
    EXPECT_EQ(RequestKinds(), QStringList({"user"}));
}

TEST_F(LoginDialog, LayoutCentredOnTheDesktopWithBuddiesAndStarEcho) {
    FakeHost host;
    TFLogIn dialog(&host);
    dialog.show();
    ASSERT_NE(dialog.screen(), nullptr);
    const QRect area = dialog.screen()->availableGeometry();
    EXPECT_LE((dialog.frameGeometry().center() - area.center()).manhattanLength(), 2);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("HalvexPelora - Desktop"));

    const struct { const char* label; const char* field; } buddies[] = {
        {"lblBenutzer", "UserBox"}, {"lblPasswort", "PasswortEdit"}, {"lblExpedient", "ExpedientBox"},
        {"lblDesign", "SkinBox"}};
    for (const auto& b : buddies)
        EXPECT_EQ(Control<QLabel>(&dialog, b.label)->buddy(), Control<QWidget>(&dialog, b.field)) << b.label;

    auto* password = Control<QLineEdit>(&dialog, "PasswortEdit");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), int('*'));
    password->setText(QStringLiteral("ab"));
    EXPECT_EQ(password->displayText(), QStringLiteral("**"));
    password->clear();

    // The hint fits its column in at most two lines; the service block starts at the form's edge.
    auto* hint = Control<QLabel>(&dialog, "lblHinweis");
    EXPECT_LE(hint->heightForWidth(hint->width()), 2 * hint->fontMetrics().lineSpacing() + 2);
    EXPECT_EQ(Control<QWidget>(&dialog, "panServiceCenter")->x(), Control<QLabel>(&dialog, "lblTitel")->x());
    // Without a telephone number set at build time there is no empty line for it.
    EXPECT_EQ(dialog.findChild<QLabel*>("lblServiceTelefon") != nullptr, !QStringLiteral(HALVEX_SERVICE_PHONE).isEmpty());
}

TEST_F(LoginDialog, ATypedNameDropsTheRememberedUsersPassword) {
    StoreThreeUsers();
    FakeHost host;
    TFLogIn dialog(&host);
    dialog.show();
    auto* user = Control<QComboBox>(&dialog, "UserBox");
    auto* password = Control<QLineEdit>(&dialog, "PasswortEdit");
    user->setFocus();
    QTest::keyClick(user, Qt::Key_Down);
    ASSERT_EQ(user->currentText(), QStringLiteral("user1"));
    ASSERT_EQ(password->text(), QStringLiteral("pass1"));
    QTest::keyClick(user->lineEdit(), Qt::Key_X);   // "user1x" is no remembered user
    EXPECT_EQ(user->currentText(), QStringLiteral("user1x"));
    EXPECT_TRUE(password->text().isEmpty());
    // A password typed for the new name stays while the name is edited.
    password->setText(QStringLiteral("neu"));
    QTest::keyClick(user->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(password->text(), QStringLiteral("neu"));
}

TEST_F(LoginDialog, ChecksBeforeTheLogin) {
    struct Case {
        QString user;
        QString password;
        QString expedient;
        bool expedientRequired;
        QStringList shown;
        const char* focused;
    };
    const QList<Case> cases = {
        {"", "pw", "", false, {"Der Username darf nicht leer sein."}, "UserBox"},
        {"agent", "", "", false, {"Es muss ein Passwort eingegeben werden."}, "PasswortEdit"},
        {"agent", "pw", "", true,
         {"Sie müssen einen Expedienten eingeben.", "Es muss ein Callcenter-Mitarbeiter eingegeben werden."},
         "ExpedientBox"},
    };
    auto window = StartWindow({"-LoadFromStarter"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.last().toStdString());
        MessageBox::ClearShown();
        FakeHost host;
        host.session.FCallcenterPflicht = c.expedientRequired;
        TFLogIn dialog(&host);
        dialog.show();
        Control<QComboBox>(&dialog, "UserBox")->setEditText(c.user);
        Control<QLineEdit>(&dialog, "PasswortEdit")->setText(c.password);
        Control<QComboBox>(&dialog, "ExpedientBox")->setEditText(c.expedient);
        QTest::mouseClick(Control<QPushButton>(&dialog, "LogOnBtn"), Qt::LeftButton);
        EXPECT_EQ(MessageBox::ShownTexts(), c.shown);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        QWidget* focused = Control<QWidget>(&dialog, c.focused);
        EXPECT_TRUE(dialog.focusWidget() == focused || focused->isAncestorOf(dialog.focusWidget()));
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(UserList().empty());
}

TEST_F(LoginDialog, UserSwitchReplacesTheUserOnlyOnSuccess) {
    RefuseUsers([](const QByteArray&, const QByteArray& pwd) { return pwd == "falsch"; });
    auto window = StartWindow({"-LoadFromStarter", "username=erster", "passwort=pw1"});
    window->show();
    ASSERT_TRUE(window->FInitialized);
    server.ClearRequests();

    window->MainLogOffBtnClick();
    TFLogIn* dialog = LoginSwitchDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Tag, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(window->isVisible());

    Control<QComboBox>(dialog, "UserBox")->setEditText(QStringLiteral("zweiter"));
    Control<QLineEdit>(dialog, "PasswortEdit")->setText(QStringLiteral("falsch"));
    QTest::mouseClick(Control<QPushButton>(dialog, "LogOnBtn"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(window->FUser.User, QStringLiteral("erster"));
    EXPECT_EQ(window->FHeader.Pwd, QStringLiteral("pw1"));
    EXPECT_EQ(CurrentUserNr, 0);

    Control<QLineEdit>(dialog, "PasswortEdit")->setText(QStringLiteral("pw2"));
    QTest::mouseClick(Control<QPushButton>(dialog, "LogOnBtn"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->FUser.User, QStringLiteral("zweiter"));
    EXPECT_EQ(window->FHeader.Usr, QStringLiteral("zweiter"));
    EXPECT_EQ(window->FHeader.Pwd, QStringLiteral("pw2"));
    EXPECT_EQ(window->FHeader.Ver, QStringLiteral("1.0"));
    EXPECT_EQ(CurrentUserNr, 2);   // "zweiter" with "falsch" was stored first
    const std::vector<SeenRequest> seen = Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].ver, "1.0");
    EXPECT_EQ(seen[1].pwd, "pw2");

    // The same dialog serves the next switch.
    window->MainLogOffBtnClick();
    EXPECT_EQ(LoginSwitchDialog(), dialog);
    MessageBox::SetNextAnswer(MessageBox::No);
    dialog->close();   // closing the switch dialog asks whether to end the program
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(MessageBox::ShownTexts().last(), QStringLiteral("Möchten Sie HalvexPelora - Desktop wirklich beenden?"));
    ReleaseLoginSwitchDialog();
}

TEST_F(LoginDialog, ClosingTheSwitchDialogWithYesEndsBothWindows) {
    auto window = StartWindow({"-LoadFromStarter", "username=erster", "passwort=pw1"});
    window->show();
    ASSERT_TRUE(window->FInitialized);
    const QList<std::function<void(TFLogIn*)>> ways = {
        [](TFLogIn* dialog) { dialog->close(); },
        [](TFLogIn* dialog) { QTest::keyClick(Control<QLineEdit>(dialog, "PasswortEdit"), Qt::Key_Escape); },
    };
    for (int way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE(way);
        window->show();
        window->MainLogOffBtnClick();
        TFLogIn* dialog = LoginSwitchDialog();
        ASSERT_TRUE(dialog);
        MessageBox::ClearShown();
        MessageBox::SetNextAnswer(MessageBox::Yes);
        ways[way](dialog);
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Möchten Sie HalvexPelora - Desktop wirklich beenden?"}));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(window->isVisible());
    }
    ReleaseLoginSwitchDialog();
}

// The switch dialog opened with the main window's button shows the skin that is in force, also when
// the stored number has no entry in the box (a first start stores none).
TEST_F(LoginDialog, SwitchDialogShowsTheSkinInForce) {
    const struct {
        int stored;
        QString shown;
    } cases[] = {{99, QStringLiteral("LongHorn (internal)")}, {1, QStringLiteral("Kein Skin")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        IniFile(ProgramIniPath()).WriteInteger("GUI", "Skin", c.stored);
        auto window = StartWindow({"-LoadFromStarter", "username=erster", "passwort=pw1"});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->FInitialized);
        EXPECT_EQ(Control<QComboBox>(window.get(), "SkinBox")->currentText().toStdString(), c.shown.toStdString());

        QTest::mouseClick(Control<QToolButton>(window.get(), "MainLogOffBtn"), Qt::LeftButton);
        TFLogIn* dialog = LoginSwitchDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(Control<QComboBox>(dialog, "SkinBox")->currentText().toStdString(), c.shown.toStdString());
        EXPECT_EQ(Control<QComboBox>(window.get(), "SkinBox")->currentText().toStdString(), c.shown.toStdString());
        ReleaseLoginSwitchDialog();
    }
}

TEST_F(LoginDialog, RestoringTheMinimisedDialogKeepsWhatWasTyped) {
    StoreThreeUsers();
    IniFile ini(ProgramIniPath());
    ini.WriteBool("User", "AutoSave", true);
    ini.WriteInteger("User", "LastUserBoxIndex", 0);
    auto window = StartWindow({"-LoadFromStarter"});
    TFLogIn dialog(window.get());
    dialog.show();
    Control<QComboBox>(&dialog, "UserBox")->setEditText(QStringLiteral("getippt"));
    Control<QLineEdit>(&dialog, "PasswortEdit")->setText(QStringLiteral("geheim"));
    dialog.showMinimized();
    dialog.showNormal();
    EXPECT_EQ(Control<QComboBox>(&dialog, "UserBox")->currentText(), QStringLiteral("getippt"));
    EXPECT_EQ(Control<QLineEdit>(&dialog, "PasswortEdit")->text(), QStringLiteral("geheim"));
    // Shown anew, the dialog starts again from the remembered user.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(Control<QComboBox>(&dialog, "UserBox")->currentText(), QStringLiteral("user1"));
    EXPECT_EQ(Control<QLineEdit>(&dialog, "PasswortEdit")->text(), QStringLiteral("pass1"));
}

TEST_F(LoginDialog, AutomationUserSwitchShowsNoDialog) {
    auto window = StartWindow({"-Automation"});
    window->SetAutomationLogin(QStringLiteral("auto"), QStringLiteral("pw"), QString());
    window->InitSession();
    ASSERT_TRUE(window->FInitialized);
    server.ClearRequests();
    window->MainLogOffBtnClick();
    EXPECT_EQ(LoginSwitchDialog(), nullptr);
    EXPECT_EQ(RequestKinds(), QStringList({"user"}));
    EXPECT_EQ(window->FUser.User, QStringLiteral("auto"));
}

TEST_F(LoginDialog, UserManagementReselectsAfterClosing) {
    StoreThreeUsers();
    auto window = StartWindow({"-LoadFromStarter"});
    TFLogIn dialog(window.get());
    dialog.show();
    Control<QComboBox>(&dialog, "UserBox")->setCurrentIndex(2);
    // The user management removes the third user while it is open.
    SetUserManagementRunner([](QWidget*) { DeleteUser(3); });
    QTest::mouseClick(Control<QPushButton>(&dialog, "sBitBtn1"), Qt::LeftButton);
    SetUserManagementRunner({});
    EXPECT_EQ(Control<QComboBox>(&dialog, "UserBox")->count(), 2);
    EXPECT_EQ(Control<QComboBox>(&dialog, "UserBox")->currentIndex(), 0);
    EXPECT_EQ(Control<QLineEdit>(&dialog, "PasswortEdit")->text(), QStringLiteral("pass1"));
}

}  // namespace

