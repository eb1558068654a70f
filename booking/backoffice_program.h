#pragma once
// The agency's back-office program, outside this system, reached on the session bus: its
// automation object HalvexOffice.ZBQIntf at /ZBQIntf with the interface HalvexOffice.IZBQIntf and
// the methods Login(s user, s password), SearchKunde(i, i, s name) -> s and TransferBuchung(s).
// One object speaks to one running instance (by its unique bus name), so a program that ends and
// is started again between two calls is never mistaken for the one that took the login.
#include <QDBusConnection>
#include <QString>
#include <memory>
#include <optional>

#include "platform/errors.h"

inline const QString kBackofficeBusName = QStringLiteral("HalvexOffice.ZBQIntf");
inline const QString kBackofficeObjectPath = QStringLiteral("/ZBQIntf");
inline const QString kBackofficeInterface = QStringLiteral("HalvexOffice.IZBQIntf");

// A call of the back-office program failed: not installed, not running, refused or failing.
class EBackofficeAutomation : public PlatformError {
public:
    using PlatformError::PlatformError;
};

class TBackofficeProgram {
public:
    ~TBackofficeProgram();
    TBackofficeProgram(const TBackofficeProgram&) = delete;
    TBackofficeProgram& operator=(const TBackofficeProgram&) = delete;

    // The unique name of a running instance; none when the program does not run (no error).
    static std::optional<QString> FindRunning(const QDBusConnection& bus = QDBusConnection::sessionBus());
    // The running instance of that unique name.
    static std::unique_ptr<TBackofficeProgram> Attach(const QString& uniqueName,
                                                      const QDBusConnection& bus = QDBusConnection::sessionBus());
    // A new instance: the bus starts the program (an instance already running serves as well).
    static std::unique_ptr<TBackofficeProgram> Create(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void Login(const QString& user, const QString& password);
    QString SearchKunde(int first, int second, const QString& name);
    void TransferBuchung(const QString& text);

    // Objects alive at this moment (every path releases its object; tests check it).
    static int LiveCount();

private:
    TBackofficeProgram(const QString& uniqueName, const QDBusConnection& bus);
    QVariantList Call(const QString& method, const QVariantList& args);

    QString FOwner;
    QDBusConnection FBus;
};
