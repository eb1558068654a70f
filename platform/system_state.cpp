#include "platform/system_state.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {

int g_offlineForTests = -1;

// The start-up asks once; a NetworkManager that does not answer must not hold the program long.
constexpr int kNetworkManagerTimeoutMs = 3000;

// The interface list of the kernel, freed on every path.
class TInterfaces {
public:
    TInterfaces() {
        if (getifaddrs(&FList) != 0)
            FList = nullptr;
    }
    ~TInterfaces() {
        if (FList)
            freeifaddrs(FList);
    }
    TInterfaces(const TInterfaces&) = delete;
    TInterfaces& operator=(const TInterfaces&) = delete;
    const ifaddrs* First() const { return FList; }

private:
    ifaddrs* FList = nullptr;
};

}  // namespace

bool IsInternetOffline() {
    if (g_offlineForTests >= 0)
        return g_offlineForTests == 1;
    // Without a system bus there is nothing to ask; trying would keep the bus library's connection
    // thread from the session bus for a moment.
    if (qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS") &&
        !QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket")) &&
        !QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket")))
        return false;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("/org/freedesktop/NetworkManager"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.NetworkManager") << QStringLiteral("NetworkingEnabled");
    // No auto-start of a NetworkManager that is not running: absent means online.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kNetworkManagerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    if (value.metaType().id() != QMetaType::Bool)
        return false;
    return !value.toBool();
}

void SetInternetOfflineForTests(int state) {
    g_offlineForTests = state;
}

void SetWindowAnimation(bool) {
    // Deliberately empty: the minimise/restore animation belongs to the desktop, not to a program.
}

QString UserDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString LocalIpAddress() {
    const TInterfaces interfaces;
    for (const ifaddrs* entry = interfaces.First(); entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK) ||
            !(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING))
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if ((ntohl(address.s_addr) >> 24) == 127)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address, text, sizeof text))
            return QString::fromLatin1(text);
    }
    return QStringLiteral("127.0.0.1");
}

QString FirstMacAddress() {
    const TInterfaces interfaces;
    for (const ifaddrs* entry = interfaces.First(); entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        QStringList bytes;
        bool allZero = true;
        for (int i = 0; i < link->sll_halen && i < int(sizeof link->sll_addr); ++i) {
            bytes << QStringLiteral("%1").arg(link->sll_addr[i], 2, 16, QLatin1Char('0')).toUpper();
            allZero = allZero && link->sll_addr[i] == 0;
        }
        if (!bytes.isEmpty() && !allZero)
            return bytes.join(QLatin1Char(':'));
    }
    return {};
}
