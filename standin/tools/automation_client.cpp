// halvex-automation-client: a back-office program's use of the client's automation object. It
// signs a user on, opens a booking mask filled with a request of its own, waits until the booking
// number comes back through its callback, shows the search page and lets the client go.
//
//   halvex-automation-client --user U --password P [--expedient E] [--angebot-id N] [--hsc KEY]
//
// Every call waits without a time-out: the sign-on may wait for a person. After the first call the
// client is addressed by its unique name, so a client that ended meanwhile is never replaced by a
// freshly started one behind the caller's back.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include <climits>
#include <cstdio>

#include "xmlclient/booking_requests.h"

namespace {

const QString kService = QStringLiteral("Halvex.KVXDIntf");
const QString kPath = QStringLiteral("/KVXDIntf");
const QString kInterface = QStringLiteral("Halvex.IKVXDIntf");
const QString kCallbackPath = QStringLiteral("/ZBQCallback");

class Callback : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Halvex.IZBQCallbackIntf")
public:
    std::function<void(int, const QString&, const QString&)> received;

public slots:
    Q_SCRIPTABLE void TransferBKC(int AAngebotID, const QString& AHSC, const QString& ABKC) {
        if (received)
            received(AAngebotID, AHSC, ABKC);
    }
};

bool Call(const QString& service, const QString& iface, const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, kPath, iface, method);
    call.setArguments(args);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, INT_MAX);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(method), qPrintable(reply.errorMessage()));
        return false;
    }
    std::printf("%s: ok\n", qPrintable(method));
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString user, password, expedient, hsc = QStringLiteral("H1-1-20270601");
    int angebotId = 4711;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& a = args.at(i);
        const QString& v = args.at(i + 1);
        if (a == QLatin1String("--user")) user = v;
        else if (a == QLatin1String("--password")) password = v;
        else if (a == QLatin1String("--expedient")) expedient = v;
        else if (a == QLatin1String("--angebot-id")) angebotId = v.toInt();
        else if (a == QLatin1String("--hsc")) hsc = v;
    }
    if (user.isEmpty()) {
        std::fprintf(stderr,
                     "usage: halvex-automation-client --user U --password P [--expedient E] [--angebot-id N] "
                     "[--hsc KEY]\n");
        return 2;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    Callback callback;
    if (!bus.registerObject(kCallbackPath, &callback, QDBusConnection::ExportScriptableSlots)) {
        std::fprintf(stderr, "cannot export the callback\n");
        return 1;
    }

    // The first call starts the client when it does not run yet.
    if (!Call(kService, kInterface, QStringLiteral("Init"), {user, password, expedient}))
        return 1;
    const QString client = bus.interface()->serviceOwner(kService).value();
    if (client.isEmpty())
        return 1;

    // A request of our own: the offer the back-office program wants booked.
    THalvexFillQVDParams fill;
    fill.Header.Ver = QStringLiteral("1.0");
    fill.Header.Usr = user;
    fill.Header.Pwd = password;
    fill.Header.Typ = QStringLiteral("info");
    fill.Header.Lng = QStringLiteral("de");
    fill.Header.Enc = QStringLiteral("text");
    fill.Typ = QStringLiteral("fillqvd");
    fill.Hsc = hsc;
    fill.Rem = QStringLiteral("Backoffice");
    fill.Epc = QStringLiteral("2");
    int status = 1;
    callback.received = [&](int id, const QString& key, const QString& bkc) {
        std::printf("TransferBKC %d %s %s\n", id, qPrintable(key), qPrintable(bkc));
        std::fflush(stdout);
        // Answer the callback first, then go on.
        QTimer::singleShot(0, [&] {
            status = Call(client, kInterface, QStringLiteral("ShowKVXD"), {}) ? 0 : 1;
            Call(client, QStringLiteral("Halvex.Lifetime"), QStringLiteral("Release"), {});
            QCoreApplication::exit(status);
        });
    };
    if (!Call(client, kInterface, QStringLiteral("FillQVD"),
              {BuildFillQVDXML(fill), angebotId, hsc, QVariant::fromValue(QDBusObjectPath(kCallbackPath))}))
        return 1;
    std::printf("waiting for the booking number (press \"Backoffice\" in the booking tab)\n");
    std::fflush(stdout);
    // The client ending (its user closed it) ends the wait too.
    QDBusServiceWatcher gone(client, bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}

#include "automation_client.moc"
