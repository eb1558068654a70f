/*
 * Checks how a THalvexServer object and the skin setting take their values from the program's ini
 * file, and how MakeUserRec trims its arguments. The fixture moves the program path into a
 * temporary directory, so a test that does not call WriteIni sees the built-in defaults. TestMode
 * is program-wide, so a test sets it before it constructs the server object.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/ini_file.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"

namespace {

class ServerSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The ini file is looked up beside this path, which is why WriteIni uses the same
        // directory and base name. The exe itself need not exist.
        SetProgramFilePathForTests(QDir(dir.path()).filePath("halvex.exe"));
    }
    void TearDown() override {
        // Both settings outlive the fixture and would leak into later tests.
        TestMode = false;
        SetProgramFilePathForTests({});
    }
    void WriteIni(const QByteArray& text) {
        IniFile ini;
        ini.FromBytes(text);
        QFile f(QDir(dir.path()).filePath("halvex.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini.ToBytes());
    }
    QTemporaryDir dir;
};

TEST_F(ServerSettings, DefaultsWithoutIniFile) {
    for (bool test : {false, true}) {
        TestMode = test;
        const THalvexServer server;
        EXPECT_TRUE(server.Zipped);
        EXPECT_EQ(server.Production, !test);
        EXPECT_EQ(server.Server, BuiltInServiceHost());
        EXPECT_EQ(server.Script, QStringLiteral("vembaxml.php"));
    }
}

TEST_F(ServerSettings, HostFromIniOnlyInTestMode) {
    // Test mode decides about the host alone: the script and zipped entries already apply to the
    // normal object below.
    WriteIni("[Server]\r\nvemba=127.0.0.1:8080\r\n[Skripte]\r\nVEMBA=test/vembaxml.php\r\n[options]\r\nzipped=0\r\n");
    TestMode = false;
    const THalvexServer normal;
    EXPECT_EQ(normal.Server, BuiltInServiceHost());
    EXPECT_EQ(normal.Script, QStringLiteral("test/vembaxml.php"));
    EXPECT_FALSE(normal.Zipped);

    TestMode = true;
    const THalvexServer test;
    EXPECT_EQ(test.Server, QStringLiteral("127.0.0.1:8080"));
    EXPECT_FALSE(test.Production);
}

TEST_F(ServerSettings, EmptyScriptEntryStaysEmpty) {
    WriteIni("[Skripte]\r\nvemba=\r\n");
    // An entry that is present but empty wins over the default vembaxml.php.
    EXPECT_EQ(THalvexServer().Script, QString());
}

TEST_F(ServerSettings, SkinDefaultAndRoundTrip) {
    EXPECT_EQ(GetSkin(), 15);
    SetSkin(3);
    EXPECT_EQ(GetSkin(), 3);
}

TEST(UserRecord, NamesAreCutPasswordsAreNot) {
    // The 120 characters are cut to 100, while the 30-character password keeps its length.
    const QString longName(120, QLatin1Char('n'));
    const QString longPassword(30, QLatin1Char('p'));
    const TUserManagementRec rec = MakeUserRec(1, longName, longPassword, longName, longPassword);
    EXPECT_EQ(rec.User, longName.left(100));
    EXPECT_EQ(rec.BoUser, longName.left(100));
    EXPECT_EQ(rec.Password, longPassword);
    EXPECT_EQ(rec.BoPassword, longPassword);
}

}  // namespace
