#pragma once
// A bus daemon of the test's own, so that test programs running side by side never meet on the
// bus names they claim, and activation starts only the programs a test put in its service folder.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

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
