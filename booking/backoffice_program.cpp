#include "booking/backoffice_program.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <climits>

#include "shell/automation_switches.h"

namespace {

int g_live = 0;

// The back-office password crosses this bus: only the user's own local session bus will do.
bool Usable(const QDBusConnection& bus) {
    return bus.isConnected() && IsLocalBusAddress(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
}

[[noreturn]] void Fail(const QString& text) { throw EBackofficeAutomation(text); }

}  // namespace

TBackofficeProgram::TBackofficeProgram(const QString& uniqueName, const QDBusConnection& bus)
    : FOwner(uniqueName), FBus(bus) {
    ++g_live;
}

TBackofficeProgram::~TBackofficeProgram() { --g_live; }

int TBackofficeProgram::LiveCount() { return g_live; }

std::optional<QString> TBackofficeProgram::FindRunning(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(kBackofficeBusName);
    if (!owner.isValid() || owner.value().isEmpty())
        return std::nullopt;
    return owner.value();
}

std::unique_ptr<TBackofficeProgram> TBackofficeProgram::Attach(const QString& uniqueName, const QDBusConnection& bus) {
    if (!Usable(bus) || uniqueName.isEmpty())
        Fail(QStringLiteral("Das Backoffice ist nicht erreichbar."));
    return std::unique_ptr<TBackofficeProgram>(new TBackofficeProgram(uniqueName, bus));
}

std::unique_ptr<TBackofficeProgram> TBackofficeProgram::Create(const QDBusConnection& bus) {
    if (!Usable(bus))
        Fail(QStringLiteral("Das Backoffice ist nicht erreichbar."));
    // CoZBQIntf: the bus starts the program unless it already runs.
    std::optional<QString> owner = FindRunning(bus);
    if (!owner) {
        const QDBusReply<void> started = bus.interface()->startService(kBackofficeBusName);
        if (!started.isValid())
            Fail(started.error().message());
        owner = FindRunning(bus);
    }
    if (!owner)
        Fail(QStringLiteral("Das Backoffice ist nicht erreichbar."));
    return Attach(*owner, bus);
}

QVariantList TBackofficeProgram::Call(const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(FOwner, kBackofficeObjectPath, kBackofficeInterface, method);
    call.setArguments(args);
    // The program may ask its user something before it answers; incoming calls are served meanwhile,
    // user input waits.
    const QDBusMessage reply = FBus.call(call, QDBus::BlockWithGui, INT_MAX);
    if (reply.type() != QDBusMessage::ReplyMessage)
        Fail(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
    return reply.arguments();
}

void TBackofficeProgram::Login(const QString& user, const QString& password) {
    Call(QStringLiteral("Login"), {user, password});
}

QString TBackofficeProgram::SearchKunde(int first, int second, const QString& name) {
    const QVariantList out = Call(QStringLiteral("SearchKunde"), {first, second, name});
    if (out.isEmpty() || !out.front().canConvert<QString>())
        Fail(QStringLiteral("Das Backoffice hat keine Adressdaten geliefert."));
    return out.front().toString();
}

void TBackofficeProgram::TransferBuchung(const QString& text) { Call(QStringLiteral("TransferBuchung"), {text}); }
