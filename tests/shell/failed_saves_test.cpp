// Saves that cannot be completed: a disk that fills part way (a limit on the size of the files the
// process writes) and a client killed in the middle of a save. The old file keeps every byte, the
// clerk is told once, and what an interrupted save left behind is never offered as a query and goes
// with the next save of that file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QThread>
#include <signal.h>

#include <csignal>
#include <functional>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "shell/automation_switches.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"
#include "shell/options.h"
#include "shell/password_protection.h"
#include "shell/saved_queries.h"
#include "shell/user_store.h"
#include "support/query_files.h"
#include "support/shell_fixture.h"
#include "tests/support/control.h"
#include "tests/support/file_limits.h"
#include "ui/message_box.h"
#include "xmlclient/globales.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

QString WriteError(const QString& path) {
    return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(path));
}

QString Raised(const std::function<void()>& save) {
    try {
        save();
    } catch (const PlatformError& e) {
        return e.message();
    }
    return {};
}

// Every file of the folder, hidden ones too.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class FailedSaves : public ShellEnvironment {
protected:
    void SetUp() override {
        ShellEnvironment::SetUp();
        userDir = QDir(dir.path()).filePath(QStringLiteral("Sundrel")) + u'/';
        ProtectPassword(QStringLiteral("x"));   // the user's key file is there before the disk fills
    }
    QString userDir;
};

TEST_F(FailedSaves, AFullDiskKeepsTheOldFileAndTheSaveSaysSo) {
    SaveUser(QStringLiteral("anna"), QStringLiteral("geheim"), -1, QString(), QString());
    SaveRequest(userDir, QStringLiteral("<search typ=\"pauschal\" />"), QStringLiteral("Keep"), kSearchQueryKind);
    SaveAllgOptions({true, false});
    const QString service = QDir(dir.path()).filePath(QStringLiteral("services/Halvex.KVXDIntf.service"));
    ASSERT_TRUE(WriteActivationFile(service, QStringLiteral("/opt/alt/halvex.exe")));
    const QString ini = ProgramIniPath();
    const QString query = QueryFolder(userDir, kSearchQueryKind) + QStringLiteral("Keep");
    const QString longQuery = QStringLiteral("<search typ=\"nurhotel\" >") + QString(200, u'x');

    const struct {
        const char* what;
        QString file;
        std::function<QString()> save;   // what the caller learns: the error raised, or "failed"
        QString told;
    } cases[] = {
        {"skin", ini, [] { return Raised([] { SetSkin(4); }); }, WriteError(ini)},
        {"new user", ini,
         [] { return Raised([] { SaveUser(QStringLiteral("bob"), QStringLiteral("pw"), -1, QString(), QString()); }); },
         WriteError(ini)},
        {"deleted user", ini, [] { return Raised([] { DeleteUser(1); }); }, WriteError(ini)},
        {"options", OptionsIniPath(), [] { return Raised([] { SaveAllgOptions({false, true}); }); },
         WriteError(OptionsIniPath())},
        {"saved query", query,
         [&] { return Raised([&] { SaveRequest(userDir, longQuery, QStringLiteral("Keep"), kSearchQueryKind); }); },
         WriteError(query)},
        {"activation file", service,
         [&] {
             return WriteActivationFile(service, QStringLiteral("/opt/neu/halvex.exe")) ? QString()
                                                                                        : QStringLiteral("failed");
         },
         QStringLiteral("failed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = FileBytes(c.file);
        const QStringList files = FilesIn(QFileInfo(c.file).path());
        QString told;
        {
            const FileSizeLimit limit(8);
            told = c.save();
        }
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(FileBytes(c.file), before);
        EXPECT_EQ(FilesIn(QFileInfo(c.file).path()), files);
    }
}

// The clerk signs on as a new user while the program folder's disk is full: one box names the
// settings file, and the sign-on goes on with the user as typed.
TEST_F(FailedSaves, ASignOnWhoseUserCannotBeStoredSaysSoOnceAndGoesOn) {
    auto window = StartWindow({"-LoadFromStarter"});
    TFLogIn dialog(window.get());
    dialog.show();
    auto* user = Control<QComboBox>(&dialog, "UserBox");
    user->setFocus();
    QTest::keyClicks(user->lineEdit(), QStringLiteral("neuling"));
    QTest::keyClicks(Control<QLineEdit>(&dialog, "PasswortEdit"), QStringLiteral("geheim"));
    QTest::mouseClick(Control<QCheckBox>(&dialog, "cbAutoSave"), Qt::LeftButton);
    const QByteArray before = FileBytes(ProgramIniPath());
    MessageBox::ClearShown();
    {
        const FileSizeLimit limit(16);
        QTest::mouseClick(Control<QPushButton>(&dialog, "LogOnBtn"), Qt::LeftButton);
    }
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{WriteError(ProgramIniPath())});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.FUser.User, QStringLiteral("neuling"));
    EXPECT_EQ(dialog.FUser.Password, QStringLiteral("geheim"));
    EXPECT_EQ(FileBytes(ProgramIniPath()), before);
}

// Closing the program stores the skin; when that fails the clerk is told and the program still ends.
TEST_F(FailedSaves, ClosingWhenTheSkinCannotBeStoredSaysSoAndCloses) {
    auto window = StartWindow({"-LoadFromStarter", "username=agent", "passwort=pw"});
    window->show();
    ASSERT_TRUE(window->FInitialized);
    const QByteArray before = FileBytes(ProgramIniPath());
    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MessageBox::Yes);
    {
        const FileSizeLimit limit(16);
        QTest::mouseClick(Control<QToolButton>(window.get(), "MainCloseBtn"), Qt::LeftButton);
    }
    ASSERT_EQ(MessageBox::ShownTexts().size(), 2) << MessageBox::ShownTexts().join(u'|').toStdString();
    EXPECT_EQ(MessageBox::ShownTexts().last(), WriteError(ProgramIniPath()));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(FileBytes(ProgramIniPath()), before);
}

// Clients killed in the middle of saving a query and the settings file, at any moment (kill -9) and
// inside the write itself (the kernel ends them in the write that passes a size limit): the files
// stay whole, the list offers only the query, and the next save of each file leaves nothing else
// beside it.
TEST_F(FailedSaves, InterruptedSavesLeaveNoQueryBehindAndTheNextSaveClearsUp) {
    for (int i = 1; i <= 6; ++i) {
        SaveUser(QStringLiteral("user%1").arg(i), QStringLiteral("pass%1").arg(i), -1, QString(), QString());
        LoadUserList();
    }
    SetSkin(3);
    const QString folder = QueryFolder(userDir, kSearchQueryKind);
    SaveRequest(userDir, QStringLiteral("<search typ=\"pauschal\" />"), QStringLiteral("Keep"), kSearchQueryKind);
    const QString ini = ProgramIniPath();
    const QString programFolder = QFileInfo(ini).path();
    const QStringList programFiles = FilesIn(programFolder);
    // Whole files are the ones a save wrote in full.
    QList<QByteArray> wholeQueries{FileBytes(folder + QStringLiteral("Keep"))};
    for (int n = 0; n < 7; ++n)
        wholeQueries << QByteArray(2000 + n, 'x');
    const auto saving = [&] {
        for (int n = 0;; ++n) {
            SaveRequest(userDir, QString(2000 + n % 7, u'x'), QStringLiteral("Keep"), kSearchQueryKind);
            SetSkin(n % 9);
        }
    };

    for (int round = 0; round < 300; ++round) {
        ChildProcess child([&] {
            saving();
            return 0;
        });
        QThread::usleep(2000 + (round * 7919) % 8000);
        ::kill(child.Pid(), SIGKILL);
        child.Wait();
    }
    const qint64 limit = FileBytes(ini).size() - 1;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(RunKilledPastFileSize(limit, [&] {
                      SaveRequest(userDir, QString(4096, u'x'), QStringLiteral("Keep"), kSearchQueryKind);
                  }).signal,
                  SIGXFSZ);
        EXPECT_EQ(RunKilledPastFileSize(limit, [] { SetSkin(7); }).signal, SIGXFSZ);
    }

    EXPECT_EQ(RequestNames(folder), QStringList{QStringLiteral("Keep")});
    EXPECT_TRUE(wholeQueries.contains(FileBytes(folder + QStringLiteral("Keep"))));
    LoadUserList();
    EXPECT_EQ(UserList().size(), 6u);
    EXPECT_GE(GetSkin(), 0);
    EXPECT_LE(GetSkin(), 8);
    EXPECT_GT(FilesIn(folder).size(), 1);   // something was left behind to clear up

    SaveRequest(userDir, QStringLiteral("<search typ=\"charter\" />"), QStringLiteral("Keep"), kSearchQueryKind);
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("Keep")});
    SetSkin(5);
    EXPECT_EQ(FilesIn(programFolder), programFiles);
    EXPECT_EQ(GetSkin(), 5);
}

}  // namespace
