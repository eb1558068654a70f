#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system_state.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Answers the one property the offline check reads, as NetworkManager does.
class FakeNetworkManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(bool NetworkingEnabled READ networkingEnabled)
public:
    std::atomic<bool> enabled{true};
    bool networkingEnabled() const { return enabled; }
};

namespace {

// A private message bus standing in for the system bus of this test program.
class PrivateBus {
public:
    PrivateBus() {
        daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(daemon.readLine().trimmed());
    }
    ~PrivateBus() {
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    QProcess daemon;
    QString address;
};

// Must run before anything in this program touches the system bus: the connection is made once.
TEST(InternetOffline, NoSystemBusMeansOnline) {
    const pid_t pid = fork();
    if (pid == 0) {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/halvex-no-bus");
        _exit(IsInternetOffline() ? 1 : 0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(InternetOffline, OnlyNetworkingSwitchedOffByTheUserIsOffline) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address.toUtf8());

    EXPECT_FALSE(IsInternetOffline());   // no NetworkManager on the bus: online

    QThread worker;
    worker.start();
    FakeNetworkManager manager;
    manager.moveToThread(&worker);
    QDBusConnection nm = QDBusConnection::connectToBus(bus.address, "fake-network-manager");
    ASSERT_TRUE(nm.isConnected());
    ASSERT_TRUE(nm.registerObject("/org/freedesktop/NetworkManager", &manager, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(nm.registerService("org.freedesktop.NetworkManager"));

    manager.enabled = false;
    EXPECT_TRUE(IsInternetOffline());
    manager.enabled = true;
    EXPECT_FALSE(IsInternetOffline());

    // The test hook overrides the bus, and -1 hands the question back to it.
    manager.enabled = false;
    SetInternetOfflineForTests(0);
    EXPECT_FALSE(IsInternetOffline());
    SetInternetOfflineForTests(1);
    manager.enabled = true;
    EXPECT_TRUE(IsInternetOffline());
    SetInternetOfflineForTests(-1);
    EXPECT_FALSE(IsInternetOffline());

    nm.unregisterObject("/org/freedesktop/NetworkManager");
    QDBusConnection::disconnectFromBus("fake-network-manager");
    worker.quit();
    worker.wait();
}

TEST(SystemState, FoldersAndAddresses) {
    const QString data = UserDataFolder();
    EXPECT_FALSE(data.isEmpty());
    EXPECT_FALSE(data.endsWith(u'/'));

    const QString ip = LocalIpAddress();
    QHostAddress address;
    ASSERT_TRUE(address.setAddress(ip)) << ip.toStdString();
    EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);

    const QString mac = FirstMacAddress();
    if (!mac.isEmpty()) {
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{2}(:[0-9A-F]{2}){5}$").match(mac).hasMatch()) << mac.toStdString();
    }

    SetWindowAnimation(false);   // a no-op that must not fail
}

// The kernel's interface list read directly gives what Qt's network module reports.
TEST(SystemState, AddressesAgreeWithQtsInterfaceList) {
    QString qtIp = QStringLiteral("127.0.0.1");
    QString qtMac;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            continue;
        const QString mac = iface.hardwareAddress();
        if (qtMac.isEmpty() && !mac.isEmpty() && mac != QLatin1String("00:00:00:00:00:00"))
            qtMac = mac.toUpper();
    }
    bool found = false;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (found || (iface.flags() & QNetworkInterface::IsLoopBack) || !(iface.flags() & QNetworkInterface::IsUp) ||
            !(iface.flags() & QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries())
            if (!found && entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback()) {
                qtIp = entry.ip().toString();
                found = true;
            }
    }
    EXPECT_EQ(LocalIpAddress(), qtIp);
    EXPECT_EQ(FirstMacAddress(), qtMac);
}

}  // namespace

#include "system_state_test.moc"
