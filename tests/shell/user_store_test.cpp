// The remembered users and their protected passwords in the settings file.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "platform/ini_file.h"
#include "shell/password_protection.h"
#include "shell/user_store.h"
#include "tests/support/file_limits.h"
#include "xmlclient/globales.h"

namespace {

class UserStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath("data").toUtf8());
        SetProgramFilePathForTests(QDir(dir.path()).filePath("halvex.exe"));
        ResetUserList();
    }
    void TearDown() override {
        SetProgramFilePathForTests({});
        qputenv("XDG_DATA_HOME", savedDataHome);
        ResetUserList();
    }
    QByteArray FileBytes() const {
        QFile file(ProgramIniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteIni(const QByteArray& text) const {
        QFile file(ProgramIniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QTemporaryDir dir;
    QByteArray savedDataHome;
};

const QString k30 = QStringLiteral("abcdefghij0123456789KLMNOPQRST");

TEST_F(UserStore, PasswordsRoundTripInProtectedForm) {
    const QStringList passwords = {QStringLiteral("a"), k30, QStringLiteral("Pässwörd€ \"=;x"),
                                   QStringLiteral("HXP1:looks-like-prefix")};
    for (const QString& password : passwords) {
        SCOPED_TRACE(password.toStdString());
        const QString sealed = ProtectPassword(password);
        EXPECT_TRUE(IsProtectedPassword(sealed));
        if (password.size() > 4) {
            EXPECT_FALSE(sealed.contains(password));
        }
        EXPECT_EQ(UnprotectPassword(sealed), password);
        // A fresh nonce every time: the same password never gives the same text twice.
        EXPECT_NE(ProtectPassword(password), sealed);
    }
    EXPECT_EQ(ProtectPassword(QString()), QString());
    EXPECT_EQ(UnprotectPassword(QString()), QString());
}

TEST_F(UserStore, KeyFileIsPrivateToTheUser) {
    ProtectPassword(QStringLiteral("x"));
    const QString path = PasswordKeyFilePath();
    ASSERT_TRUE(path.startsWith(QDir(dir.path()).filePath("data")));
    struct stat fileState {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &fileState), 0);
    EXPECT_EQ(fileState.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &fileState), 0);
    EXPECT_EQ(fileState.st_mode & 0777, 0700u);
    EXPECT_EQ(QFileInfo(path).size(), 32);
}

TEST_F(UserStore, BrokenOrForeignValuesReadAsEmpty) {
    const QString sealed = ProtectPassword(QStringLiteral("geheim"));
    QByteArray blob = QByteArray::fromBase64(sealed.mid(5).toLatin1());
    blob[blob.size() - 1] = char(blob[blob.size() - 1] ^ 0x01);
    const QStringList broken = {
        QStringLiteral("HXP1:"),
        QStringLiteral("HXP1:@@@not base64@@@"),
        QStringLiteral("HXP1:") + QString::fromLatin1(QByteArray("short").toBase64()),
        QStringLiteral("HXP1:") + QString::fromLatin1(blob.toBase64()),
    };
    for (const QString& value : broken) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(UnprotectPassword(value), QString());
    }
    // Sealed under a key that is gone (another user's file, a lost key): empty, and a new key works.
    ASSERT_TRUE(QFile::remove(PasswordKeyFilePath()));
    EXPECT_EQ(UnprotectPassword(sealed), QString());
    const QString again = ProtectPassword(QStringLiteral("neu"));
    EXPECT_EQ(UnprotectPassword(again), QStringLiteral("neu"));
    EXPECT_EQ(UnprotectPassword(sealed), QString());
}

TEST_F(UserStore, SavedUsersReadBackAndNoPasswordStandsInTheClear) {
    EXPECT_EQ(SaveUser(QStringLiteral("agent1"), k30, -1, QStringLiteral("bo1"), QStringLiteral("bopass1")), 1);
    LoadUserList();
    EXPECT_EQ(SaveUser(QStringLiteral("agent2"), QStringLiteral("pw2"), -1, QString(), QString()), 2);
    LoadUserList();
    ASSERT_EQ(UserList().size(), 2u);
    EXPECT_EQ(UserList()[0].Nr, 1);
    EXPECT_EQ(UserList()[0].User, QStringLiteral("agent1"));
    EXPECT_EQ(UserList()[0].Password, k30);   // not cut
    EXPECT_EQ(UserList()[0].BoUser, QStringLiteral("bo1"));
    EXPECT_EQ(UserList()[0].BoPassword, QStringLiteral("bopass1"));
    EXPECT_EQ(UserList()[1].Password, QStringLiteral("pw2"));
    EXPECT_EQ(UserList()[1].BoPassword, QString());

    const QByteArray file = FileBytes();
    EXPECT_FALSE(file.contains(k30.toLatin1()));
    EXPECT_FALSE(file.contains("bopass1"));
    EXPECT_FALSE(file.contains("pw2"));
    const IniFile ini(ProgramIniPath());
    EXPECT_EQ(ini.ReadSection("User-Management"),
              QStringList({"User1", "PW1", "User2", "PW2"}));
    EXPECT_EQ(ini.ReadSection("User-ManagementBackoffice"),
              QStringList({"BUser1", "BPW1", "BUser2", "BPW2"}));
    EXPECT_EQ(ini.ReadString("User-ManagementBackoffice", "BPW2"), QString());
}

TEST_F(UserStore, ClearEntriesOfEarlierVersionsAreReadAndRewrittenProtected) {
    WriteIni("[User-Management]\r\nUser1=alt\r\nPW1=klartext\r\nUser2=zwei\r\nPW2=HXP1:kaputt\r\n"
             "[User-ManagementBackoffice]\r\nBUser1=boalt\r\nBPW1=boklar\r\n");
    LoadUserList();
    ASSERT_EQ(UserList().size(), 2u);
    EXPECT_EQ(UserList()[0].Password, QStringLiteral("klartext"));
    EXPECT_EQ(UserList()[0].BoPassword, QStringLiteral("boklar"));
    EXPECT_EQ(UserList()[1].Password, QString());   // broken value: empty, no crash

    EXPECT_EQ(SaveUser(QStringLiteral("neu"), QStringLiteral("pw3"), -1, QString(), QString()), 3);
    const QByteArray file = FileBytes();
    EXPECT_FALSE(file.contains("klartext"));
    EXPECT_FALSE(file.contains("boklar"));
    LoadUserList();
    ASSERT_EQ(UserList().size(), 3u);
    EXPECT_EQ(UserList()[0].Password, QStringLiteral("klartext"));
    EXPECT_EQ(UserList()[0].BoPassword, QStringLiteral("boklar"));
    EXPECT_EQ(UserList()[2].Password, QStringLiteral("pw3"));
}

TEST_F(UserStore, NumbersFollowTheLastKey) {
    struct Case {
        const char* name;
        QByteArray ini;
        QList<int> numbers;
    };
    const QList<Case> cases = {
        {"gap after a deletion", "[User-Management]\r\nUser1=a\r\nPW1=x\r\nUser3=c\r\nPW3=y\r\n", {1, 3}},
        {"highest number in the last key limits the list",
         "[User-Management]\r\nUser1=a\r\nUser7=g\r\nPW2=x\r\n", {1}},
        {"last key without a number counts up to 500",
         "[User-Management]\r\nUser600=z\r\nUser499=y\r\nUser2=b\r\n", {2, 499}},
        {"empty names are skipped", "[User-Management]\r\nUser1=\r\nUser2=b\r\nPW2=p\r\n", {2}},
        {"huge number in the last key", "[User-Management]\r\nUser5=e\r\nPW999999999=p\r\n", {5}},
        {"no section", "[Other]\r\nUser1=a\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        QElapsedTimer timer;
        timer.start();
        LoadUserList();
        EXPECT_LT(timer.elapsed(), 2000);
        QList<int> numbers;
        for (const TUserManagementRec& rec : UserList())
            numbers << rec.Nr;
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(UserStore, NewUserAfterAGapGetsTheNextNumber) {
    WriteIni("[User-Management]\r\nUser1=a\r\nPW1=x\r\nUser3=c\r\nPW3=y\r\n");
    LoadUserList();
    EXPECT_EQ(SaveUser(QStringLiteral("d"), QStringLiteral("z"), -1, QString(), QString()), 4);
    LoadUserList();
    EXPECT_EQ(FindUserByNr(4), 2);
    EXPECT_EQ(UserList()[2].User, QStringLiteral("d"));
}

TEST_F(UserStore, FindUserNeedsNameAndPassword) {
    const QString longName = QString(120, QLatin1Char('n'));
    SaveUser(QStringLiteral("agent"), QStringLiteral("eins"), -1, QString(), QString());
    LoadUserList();
    SaveUser(QStringLiteral("agent"), k30, -1, QString(), QString());
    LoadUserList();
    SaveUser(longName, QStringLiteral("lang"), -1, QString(), QString());
    LoadUserList();
    ASSERT_EQ(UserList().size(), 3u);
    EXPECT_EQ(UserList()[2].User.size(), 100);

    EXPECT_EQ(FindUser(QStringLiteral("agent"), QStringLiteral("eins")), 0);
    EXPECT_EQ(FindUser(QStringLiteral("agent"), k30), 1);
    EXPECT_EQ(FindUser(QStringLiteral("agent"), k30.left(20)), -1);
    EXPECT_EQ(FindUser(QStringLiteral("Agent"), QStringLiteral("eins")), -1);
    EXPECT_EQ(FindUser(QStringLiteral("agent"), QStringLiteral("zwei")), -1);
    EXPECT_EQ(FindUser(longName, QStringLiteral("lang")), 2);
    EXPECT_EQ(FindUserByName(QStringLiteral("agent")), 0);
    EXPECT_EQ(FindUserByName(QStringLiteral("nobody")), -1);
}

TEST_F(UserStore, DeleteUserRemovesItsKeysAndHiddenOperators) {
    WriteIni("[User-Management]\r\nUser1=a\r\nPW1=x\r\nUser2=b\r\nPW2=y\r\n"
             "[User-ManagementBackoffice]\r\nBUser2=bo\r\nBPW2=bp\r\n[NVTO2]\r\nTUI=\r\n[FHM2]\r\nShown=1\r\n");
    DeleteUser(2);
    const IniFile ini(ProgramIniPath());
    EXPECT_EQ(ini.ReadSection("User-Management"), QStringList({"User1", "PW1"}));
    EXPECT_TRUE(ini.ReadSection("User-ManagementBackoffice").isEmpty());
    EXPECT_FALSE(ini.SectionExists("NVTO2"));
    EXPECT_TRUE(ini.SectionExists("FHM2"));
    EXPECT_FALSE(FileBytes().contains("PW1=x"));   // the file was rewritten: no clear password left
    LoadUserList();
    ASSERT_EQ(UserList().size(), 1u);
    EXPECT_EQ(UserList()[0].Password, QStringLiteral("x"));
}

// Two clients in one program folder, both at the login dialog: A signs on as a new user, then B.
// Each read the users when its dialog opened, before the other stored one; both users are kept.
TEST_F(UserStore, TwoClientsStoringNewUsersFromDialogsOpenedBeforeKeepBoth) {
    const QStringList names{QStringLiteral("anna"), QStringLiteral("bob")};
    Baton opened[2], go[2], stored[2];
    const auto client = [&](int i) {
        return [&, i] {
            LoadUserList();   // the dialog opens
            opened[i].Pass();
            if (!go[i].Await())
                return 1;
            if (FindUser(names[i], QStringLiteral("pw")) < 0)   // the click on "Anmelden"
                SaveUser(names[i], QStringLiteral("pw"), -1, QString(), QString());
            stored[i].Pass();
            return 0;
        };
    };
    ChildProcess a(client(0));
    ChildProcess b(client(1));
    ASSERT_TRUE(opened[0].Await());
    ASSERT_TRUE(opened[1].Await());
    go[0].Pass();
    ASSERT_TRUE(stored[0].Await());
    go[1].Pass();
    ASSERT_TRUE(stored[1].Await());
    EXPECT_EQ(a.Wait().code, 0);
    EXPECT_EQ(b.Wait().code, 0);

    LoadUserList();
    ASSERT_EQ(UserList().size(), 2u);
    EXPECT_EQ(UserList()[0].User, names[0]);
    EXPECT_EQ(UserList()[0].Nr, 1);
    EXPECT_EQ(UserList()[1].User, names[1]);
    EXPECT_EQ(UserList()[1].Nr, 2);
}

// Clients storing users and their skin at the same moment: no change of one is lost to another.
TEST_F(UserStore, ClientsSavingAtTheSameMomentLoseNothing) {
    constexpr int kClients = 6;
    constexpr int kUsers = 8;
    ProtectPassword(QStringLiteral("x"));   // the user's key file exists, as after any first start
    std::vector<std::unique_ptr<Baton>> start;
    for (int i = 0; i < kClients; ++i)
        start.push_back(std::make_unique<Baton>());
    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<ChildProcess>([&, i] {
            if (!start[size_t(i)]->Await())
                return 1;
            for (int u = 0; u < kUsers; ++u) {
                LoadUserList();
                SaveUser(QStringLiteral("c%1u%2").arg(i).arg(u), QStringLiteral("pw"), -1, QString(), QString());
                SetSkin(i);
            }
            return 0;
        }));
    }
    for (auto& baton : start)
        baton->Pass();
    for (auto& client : clients)
        EXPECT_EQ(client->Wait().code, 0);

    LoadUserList();
    QStringList stored;
    QList<int> numbers;
    for (const TUserManagementRec& rec : UserList()) {
        stored << rec.User;
        numbers << rec.Nr;
    }
    EXPECT_EQ(stored.size(), kClients * kUsers);
    for (int i = 0; i < kClients; ++i)
        for (int u = 0; u < kUsers; ++u)
            EXPECT_TRUE(stored.contains(QStringLiteral("c%1u%2").arg(i).arg(u))) << i << " " << u;
    EXPECT_EQ(numbers.last(), kClients * kUsers);   // every number given once
    EXPECT_GE(GetSkin(), 0);
    EXPECT_LT(GetSkin(), kClients);
}

TEST_F(UserStore, LastUserSettings) {
    TLastUserSettings none = ReadLastUserSettings();
    EXPECT_FALSE(none.AutoSave);
    EXPECT_EQ(none.LastUserBoxIndex, -1);
    WriteLastUserSettings(true, 2);
    EXPECT_TRUE(ReadLastUserSettings().AutoSave);
    EXPECT_EQ(ReadLastUserSettings().LastUserBoxIndex, 2);
    WriteLastUserSettings(false, 2);
    EXPECT_FALSE(ReadLastUserSettings().AutoSave);
    EXPECT_EQ(ReadLastUserSettings().LastUserBoxIndex, -1);
}

}  // namespace
