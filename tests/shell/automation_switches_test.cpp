#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "shell/automation_peers.h"
#include "shell/automation_switches.h"
#include "shell/options.h"

namespace {

const QString kExe = QStringLiteral("/opt/halvex/halvex.exe");

TEST(StartMode, SwitchesInAnyCaseWithEitherSwitchCharacter) {
    const struct {
        QStringList args;
        TStartMode mode;
    } cases[] = {
        {{kExe}, TStartMode::Normal},
        {{kExe, "-LoadFromStarter", "test"}, TStartMode::Normal},
        {{kExe, "-Automation"}, TStartMode::Automation},
        {{kExe, "/EMBEDDING"}, TStartMode::Automation},
        {{kExe, "x", "y", "-embedding"}, TStartMode::Automation},
        {{kExe, "/RegServer"}, TStartMode::RegServer},
        {{kExe, "-unregserver"}, TStartMode::UnRegServer},
        {{kExe, "-regserver", "/UNREGSERVER"}, TStartMode::UnRegServer},
        {{kExe, "-Automation", "-RegServer"}, TStartMode::RegServer},
        // Only the whole word after one switch character counts; the program path never does.
        {{"-Automation"}, TStartMode::Normal},
        {{kExe, "Automation"}, TStartMode::Normal},
        {{kExe, "--automation"}, TStartMode::Normal},
        {{kExe, "-automations"}, TStartMode::Normal},
        {{kExe, "\\Embedding"}, TStartMode::Normal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStartMode(c.args), c.mode) << c.args.join(' ').toStdString();
}

TEST(ActivationFile, TextNamesTheBusNameAndStartsTheProgramEmbedded) {
    const struct {
        QString path;
        QStringList switches;
        const char* text;
    } cases[] = {
        {"/opt/halvex/halvex.exe", {}, "[D-BUS Service]\nName=Halvex.KVXDIntf\nExec=\"/opt/halvex/halvex.exe\" -Embedding\n"},
        {"/opt/Halvex Pelora/halvex.exe", {"test", "log"},
         "[D-BUS Service]\nName=Halvex.KVXDIntf\nExec=\"/opt/Halvex Pelora/halvex.exe\" -Embedding test log\n"},
        {"/opt/a\"b$c`d\\e/halvex.exe", {"passwort=x"},
         "[D-BUS Service]\nName=Halvex.KVXDIntf\nExec=\"/opt/a\\\"b\\$c\\`d\\\\e/halvex.exe\" -Embedding\n"},
        {"/opt/zwei\nzeilen/halvex.exe", {}, ""},
        {"halvex.exe", {}, ""},
        {"", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActivationFileText(c.path, c.switches), QString::fromUtf8(c.text)) << c.path.toStdString();
}

TEST(ActivationFile, WrittenAndRemoved) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("dbus-1/services/Halvex.KVXDIntf.service"));
    ASSERT_TRUE(WriteActivationFile(path, kExe));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), ActivationFileText(kExe));
    file.close();
    // A file as it should be stays untouched; another program path is written anew.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(WriteActivationFile(path, kExe));
    EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    ASSERT_TRUE(WriteActivationFile(path, QStringLiteral("/opt/anders/halvex.exe")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), ActivationFileText(QStringLiteral("/opt/anders/halvex.exe")));
    file.close();
    EXPECT_FALSE(WriteActivationFile(path, QStringLiteral("relative/halvex.exe")));
    EXPECT_TRUE(RemoveActivationFile(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(RemoveActivationFile(path));

    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(ActivationFilePath(), dir.path() + QStringLiteral("/dbus-1/services/Halvex.KVXDIntf.service"));
    qputenv("XDG_DATA_HOME", saved);
}

TEST(BusAddress, OnlyLocalSocketsServe) {
    const struct {
        const char* address;
        bool local;
    } cases[] = {
        {"", true},
        {"unix:path=/run/user/1000/bus", true},
        {"unix:abstract=/tmp/dbus-x,guid=1;unix:path=/tmp/b", true},
        {"tcp:host=10.0.0.1,port=4711", false},
        {"unix:path=/tmp/b;tcp:host=localhost,port=1", false},
        {"nonce-tcp:host=localhost,port=1", false},
        {"autolaunch:", false},
        {";", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLocalBusAddress(QString::fromUtf8(c.address)), c.local) << c.address;
}

TEST(AutomationPeers, BusStartedProgramEndsWithItsLastCaller) {
    TAutomationPeers peers(false);
    EXPECT_TRUE(peers.Add(":1.7"));
    EXPECT_FALSE(peers.Add(":1.7"));
    EXPECT_TRUE(peers.Add(":1.9"));
    EXPECT_FALSE(peers.Remove(":1.12"));   // never held it
    EXPECT_FALSE(peers.Remove(":1.7"));
    EXPECT_FALSE(peers.Remove(":1.7"));    // released twice
    EXPECT_TRUE(peers.Remove(":1.9"));
    EXPECT_EQ(peers.Count(), 0);
    // A program with no caller yet stays: releasing counts only for callers that held the object.
    EXPECT_FALSE(TAutomationPeers(false).Remove(":1.3"));
}

TEST(AutomationPeers, NormallyStartedProgramNeverEnds) {
    TAutomationPeers peers(true);
    peers.Add(":1.7");
    EXPECT_FALSE(peers.Remove(":1.7"));
    EXPECT_FALSE(peers.Holds(":1.7"));
}

TEST(OfficeOption, BooleanTexts) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"true", true}, {"TRUE", true}, {" True ", true}, {"1", true},  {"-3", true},
                 {"false", false}, {"0", false}, {"", false},       {"ja", false}, {"1x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(OptionIsOn(QString::fromUtf8(c.value)), c.on) << c.value;
}

}  // namespace
