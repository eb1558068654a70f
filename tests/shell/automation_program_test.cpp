// The real program as automation server: registered by its switch, started by the bus for a
// caller's first call, signed on through Init against the stand-in, and ended by its callers.
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "standin/standin_server.h"
#include "tests/support/bus_wait.h"
#include "tests/support/private_bus.h"

namespace {

const QString kName = QStringLiteral("Halvex.KVXDIntf");
const QString kPath = QStringLiteral("/KVXDIntf");
const QString kIface = QStringLiteral("Halvex.IKVXDIntf");

bool Contains(const std::vector<standin::RecordedRequest>& requests, const QByteArray& text) {
    for (const auto& r : requests)
        if (r.XmlDocument().contains(text))
            return true;
    return false;
}

// Runs a copy of the program in a temporary folder with its own settings, data folder and bus. The
// order in a test is fixed: RunProgram registers the program, StartBus opens the bus on that
// registration, and the first Call makes the bus start the program.
class AutomationProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(service.Start());
        service.SetDefaultAnswers(true);
        const QDir d(dir.path());
        program = d.filePath(QStringLiteral("app/halvex.exe"));
        ASSERT_TRUE(d.mkpath(QStringLiteral("app")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(HALVEX_BINARY_DIR "/halvex.exe"), program));
        QFile ini(d.filePath(QStringLiteral("app/halvex.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Server]\r\nvemba=" + service.HostPort().toLatin1() + "\r\n[Sicherungsscheine]\r\nHost=" +
                  service.HostPort().toLatin1() + "\r\n");
        ini.close();
        env = QProcessEnvironment::systemEnvironment();
        // Lets the program create its windows without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Registration writes below this folder, as activationFile shows, so the user's own D-Bus
        // services are left alone.
        env.insert(QStringLiteral("XDG_DATA_HOME"), d.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.filePath(QStringLiteral("config")));
        // Without this the program would inherit the address of the session bus the tests run
        // under.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        activationFile = d.filePath(QStringLiteral("data/dbus-1/services/Halvex.KVXDIntf.service"));
    }
    void TearDown() override {
        // The bus started the program, so there is no QProcess to end it with. A test that stopped
        // early may have left it running; pid is 0 as long as NoteServerPid has not run.
        if (pid > 0 && QFile::exists(QStringLiteral("/proc/%1").arg(pid)))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        // The name is empty if StartBus was not reached or the test has already left the bus.
        if (!connectionName.isEmpty())
            QDBusConnection::disconnectFromBus(connectionName);
        bus.reset();
    }

    // Gives -1 when the program cannot be started or has not ended within 20 seconds, which no
    // test takes for success.
    int RunProgram(const QStringList& args) {
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(program, args);
        if (!run.waitForFinished(20000))
            return -1;
        return run.exitCode();
    }

    // The bus whose service folder is the one the program registered itself in.
    void StartBus() {
        bus = std::make_unique<TPrivateBus>(QFileInfo(activationFile).absolutePath(), env);
        ASSERT_TRUE(bus->IsRunning());
        connectionName = QStringLiteral("caller");
        QDBusConnection::connectToBus(bus->Address(), connectionName);
    }
    QDBusConnection Caller() const { return QDBusConnection(connectionName); }
    QDBusMessage Call(const QString& method, const QVariantList& args = {}, const QString& iface = kIface) const {
        return CallAndWait(Caller(), kName, kPath, iface, method, args);
    }
    // Works only after a call has started the program, since before that nobody owns the name on
    // the bus.
    void NoteServerPid() {
        const QDBusReply<uint> p = Caller().interface()->servicePid(kName);
        ASSERT_TRUE(p.isValid());
        pid = p.value();
        ASSERT_GT(pid, 0u);
    }
    // Watches the process itself and not the bus name, because a program can give up its name and
    // still go on running.
    bool ServerEnds() const {
        return WaitUntil([this] { return !QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }, 15000);
    }

    QTemporaryDir dir;
    standin::Server service;
    QString program;
    QString activationFile;
    QProcessEnvironment env;
    std::unique_ptr<TPrivateBus> bus;
    QString connectionName;
    uint pid = 0;
};

TEST_F(AutomationProgram, RegisteredStartedByACallSignedOnAndEndedByRelease) {
    ASSERT_EQ(RunProgram({QStringLiteral("-RegServer"), QStringLiteral("test")}), 0);
    QFile file(activationFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The word after -RegServer is carried over into the start command. For a copy at
    // /tmp/t/app/halvex.exe the last line is Exec="/tmp/t/app/halvex.exe" -Embedding test.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("[D-BUS Service]\nName=Halvex.KVXDIntf\nExec=\"%1\" -Embedding test\n").arg(program));
    file.close();
    StartBus();

    // The first call starts the program; the reply comes once it is signed on.
    const QDBusMessage init = Call(QStringLiteral("Init"), {QStringLiteral("agentur1"), QStringLiteral("geheim"), QStringLiteral("EX1")});
    ASSERT_EQ(init.type(), QDBusMessage::ReplyMessage) << init.errorMessage().toStdString();
    NoteServerPid();
    // No waiting is needed here: the reply to Init comes after the sign-on, so its requests are
    // already recorded.
    EXPECT_TRUE(Contains(service.Requests(), "usr=\"agentur1\""));
    EXPECT_TRUE(Contains(service.Requests(), "sub=\"toc\""));
    // The path is wrapped in QDBusObjectPath because a plain QString would go out as type s
    // instead of o.
    EXPECT_EQ(Call(QStringLiteral("FillQVD"), {QString(), 1, QStringLiteral("K"), QVariant::fromValue(QDBusObjectPath("/"))}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(Call(QStringLiteral("ShowKVXD")).type(), QDBusMessage::ReplyMessage);

    // Release belongs to a second interface on the same object. This is the only caller, so its
    // release has to end the program.
    EXPECT_EQ(Call(QStringLiteral("Release"), {}, QStringLiteral("Halvex.Lifetime")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(ServerEnds());

    // The switch is also understood with a slash and in lower case.
    ASSERT_EQ(RunProgram({QStringLiteral("/unregserver")}), 0);
    EXPECT_FALSE(QFile::exists(activationFile));
}

TEST_F(AutomationProgram, EndsWhenItsCallerLeavesTheBus) {
    ASSERT_EQ(RunProgram({QStringLiteral("-regserver"), QStringLiteral("test")}), 0);
    StartBus();
    ASSERT_EQ(Call(QStringLiteral("ShowKVXD")).type(), QDBusMessage::ReplyMessage);
    // Noted while the caller is still connected, since the pid is asked for over its connection;
    // ServerEnds needs no bus.
    NoteServerPid();
    QDBusConnection::disconnectFromBus(connectionName);
    // Keeps TearDown from disconnecting the same name a second time.
    connectionName.clear();
    EXPECT_TRUE(ServerEnds());
}

}  // namespace
