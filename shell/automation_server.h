#pragma once
// The automation object on the session bus: bus name Halvex.KVXDIntf, object /KVXDIntf, interface
// Halvex.IKVXDIntf with FillQVD, Init and ShowKVXD, which forward to the main window. Callers give
// the object up with Halvex.Lifetime.Release or by leaving the bus. Every call runs on the
// user-interface thread; an exception becomes an error reply with its text, never a box.
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <functional>

#include "shell/automation_peers.h"

class QDBusServiceWatcher;
class TfrmKVXMain;

inline const QString kAutomationErrorName = QStringLiteral("Halvex.Error.Failed");

class TKVXDIntf : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    TKVXDIntf(TfrmKVXMain& main, bool standalone, const QDBusConnection& bus, QObject* parent = nullptr);
    ~TKVXDIntf() override;

    // Exports the object and claims the bus name. False (and nothing served) when the bus is not a
    // local session bus or another process holds the name.
    bool Start();

    // What the program does when the last caller of a bus-started program is gone; ends the
    // message loop unless replaced (tests).
    std::function<void()> OnLastCallerGone;

    // The methods, called by the interface adaptors for the message being served.
    void FillQVD(const QString& AFillRequest, int AAngebotID, const QString& AHSC,
                 const QDBusObjectPath& AZBQCallbackIntf);
    void Init(const QString& AUser, const QString& APassword, const QString& AExpedient);
    void ShowKVXD();
    void Release();

    const TAutomationPeers& Peers() const { return FPeers; }

private:
    // The caller runs as this program's user; the caller then holds the object.
    bool Admit();
    // Runs body for the current message; an exception becomes the error reply.
    void Serve(const std::function<void()>& body);
    void PeerGone(const QString& peer);

    TfrmKVXMain& FMain;
    QDBusConnection FBus;
    TAutomationPeers FPeers;
    QDBusServiceWatcher* FWatcher = nullptr;
    bool FRegistered = false;
};

class TKVXDIntfAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Halvex.IKVXDIntf")
public:
    explicit TKVXDIntfAdaptor(TKVXDIntf* parent) : QDBusAbstractAdaptor(parent), FIntf(parent) {}

public slots:
    void FillQVD(const QString& AFillRequest, int AAngebotID, const QString& AHSC,
                 const QDBusObjectPath& AZBQCallbackIntf) {
        FIntf->FillQVD(AFillRequest, AAngebotID, AHSC, AZBQCallbackIntf);
    }
    void Init(const QString& AUser, const QString& APassword, const QString& AExpedient) {
        FIntf->Init(AUser, APassword, AExpedient);
    }
    void ShowKVXD() { FIntf->ShowKVXD(); }

private:
    TKVXDIntf* FIntf;
};

class TLifetimeAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Halvex.Lifetime")
public:
    explicit TLifetimeAdaptor(TKVXDIntf* parent) : QDBusAbstractAdaptor(parent), FIntf(parent) {}

public slots:
    void Release() { FIntf->Release(); }

private:
    TKVXDIntf* FIntf;
};

// Serves the main window on the session bus once its start-up has finished. A process that finds
// the name taken runs on without serving.
void StartAutomationServer(TfrmKVXMain& window);
