#include "platform/system_state.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QStandardPaths>

namespace {

int g_offlineForTests = -1;

// The start-up asks once; a NetworkManager that does not answer must not hold the program long.
constexpr int kNetworkManagerTimeoutMs = 3000;

bool usableInterface(const QNetworkInterface& iface) {
    return !(iface.flags() & QNetworkInterface::IsLoopBack);
}

}  // namespace

bool IsInternetOffline() {
    if (g_offlineForTests >= 0)
        return g_offlineForTests == 1;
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
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (!usableInterface(iface) || !(iface.flags() & QNetworkInterface::IsUp) ||
            !(iface.flags() & QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                return entry.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString FirstMacAddress() {
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (!usableInterface(iface))
            continue;
        const QString mac = iface.hardwareAddress();
        if (!mac.isEmpty() && mac != QLatin1String("00:00:00:00:00:00"))
            return mac.toUpper();
    }
    return {};
}
