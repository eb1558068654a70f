#pragma once
// A bus daemon of the test's own, so that test programs running side by side never meet on the
// bus names they claim, and activation starts only the programs a test put in its service folder.
#include <gtest/gtest.h>

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TPrivateBus {
public:
    // serviceDir: where the daemon looks for activation files (may be empty). env: the environment of
    // the programs it starts.
    explicit TPrivateBus(const QString& serviceDir = {},
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;

    bool IsRunning() const { return !FAddress.isEmpty(); }
    const QString& Address() const { return FAddress; }

    // Makes this bus the process's session bus; call before the session bus is first used.
    void UseAsSessionBus() const;

private:
    QTemporaryDir FDir;
    QProcess FDaemon;
    QString FAddress;
};

// The bus of a whole test program, made its session bus before the first test runs; its service
// folder (empty at first) is where a test puts the activation files of the programs it wants started.
class TPrivateBusEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override { FBus.reset(); }
    QString ServiceFolder() const { return FServices.path(); }

private:
    QTemporaryDir FServices;
    std::unique_ptr<TPrivateBus> FBus;
};

// The callback object an automation caller exports: it notes every TransferBKC as "id hsc bkc".
class TCallerCallback : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Halvex.IZBQCallbackIntf")
public:
    QStringList received;

public slots:
    Q_SCRIPTABLE void TransferBKC(int AAngebotID, const QString& AHSC, const QString& ABKC);
};
