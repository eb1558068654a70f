#include "shell/automation_server.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <unistd.h>

#include "ui/exception_guard.h"
#include "platform/text_codec.h"
#include "shell/automation_switches.h"
#include "shell/main_window.h"
#include "shell/zbq_callback.h"

namespace {

const char* const kForeignCallerText = "Zugriff verweigert: Der Aufrufer läuft nicht unter dem Benutzer dieses Programms.";

// The automation interface passes 8-bit texts: what Windows-1252 cannot hold becomes '?'.
QString EightBit(const QString& text) { return FromWire(ToWire(text)); }

}  // namespace

TKVXDIntf::TKVXDIntf(TfrmKVXMain& main, bool standalone, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), FMain(main), FBus(bus), FPeers(standalone) {
    qRegisterMetaType<QDBusObjectPath>();
    qDBusRegisterMetaType<QDBusObjectPath>();
    new TKVXDIntfAdaptor(this);
    new TLifetimeAdaptor(this);
    // A moment's grace, so that the reply to the last call leaves before the connection closes.
    OnLastCallerGone = [] { QTimer::singleShot(200, [] { QCoreApplication::exit(0); }); };
    FWatcher = new QDBusServiceWatcher(QString(), FBus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(FWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& peer) { Guarded([&] { PeerGone(peer); }); });
}

TKVXDIntf::~TKVXDIntf() {
    if (FRegistered) {
        FBus.unregisterService(kAutomationBusName);
        FBus.unregisterObject(kAutomationObjectPath);
    }
}

bool TKVXDIntf::Start() {
    // Only the user's own session bus, never a bus reachable over the network.
    if (!FBus.isConnected() || !IsLocalBusAddress(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")))
        return false;
    if (!FBus.registerObject(kAutomationObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    if (!FBus.registerService(kAutomationBusName)) {
        FBus.unregisterObject(kAutomationObjectPath);
        return false;
    }
    FRegistered = true;
    return true;
}

bool TKVXDIntf::Admit() {
    const QString caller = message().service();
    const QDBusReply<uint> uid = FBus.interface()->serviceUid(caller);
    if (!uid.isValid() || uid.value() != static_cast<uint>(getuid())) {
        sendErrorReply(QDBusError::AccessDenied, QString::fromUtf8(kForeignCallerText));
        return false;
    }
    if (FPeers.Add(caller))
        FWatcher->addWatchedService(caller);
    return true;
}

void TKVXDIntf::Serve(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        sendErrorReply(kAutomationErrorName, ExceptionMessage(std::current_exception()));
    }
}

void TKVXDIntf::FillQVD(const QString& AFillRequest, int AAngebotID, const QString& AHSC,
                        const QDBusObjectPath& AZBQCallbackIntf) {
    if (!Admit())
        return;
    Serve([&] {
        if (AFillRequest.isEmpty())
            return;
        // The callback lives on the calling connection, never on a name the caller chose.
        const TZBQCallback callback(message().service(), AZBQCallbackIntf.path(), FBus);
        FMain.FillQVD(EightBit(AFillRequest), AAngebotID, EightBit(AHSC), callback);
    });
}

void TKVXDIntf::Init(const QString& AUser, const QString& APassword, const QString& AExpedient) {
    if (!Admit())
        return;
    Serve([&] {
        FMain.SetAutomationLogin(EightBit(AUser), EightBit(APassword), EightBit(AExpedient));
        FMain.InitSession();
    });
}

void TKVXDIntf::ShowKVXD() {
    if (!Admit())
        return;
    Serve([&] { FMain.ShowKVXD(); });
}

void TKVXDIntf::Release() {
    const QString caller = message().service();
    if (!FPeers.Holds(caller))
        return;
    FWatcher->removeWatchedService(caller);
    if (FPeers.Remove(caller) && OnLastCallerGone)
        OnLastCallerGone();
}

void TKVXDIntf::PeerGone(const QString& peer) {
    FWatcher->removeWatchedService(peer);
    if (FPeers.Remove(peer) && OnLastCallerGone)
        OnLastCallerGone();
}

void StartAutomationServer(TfrmKVXMain& window) {
    auto* server = new TKVXDIntf(window, window.FStandalone, QDBusConnection::sessionBus(), &window);
    if (!server->Start())
        delete server;
}
