#pragma once
// A stand-in for the agency's back-office program on the session bus: the object
// HalvexOffice.ZBQIntf /ZBQIntf with Login, SearchKunde and TransferBuchung. It records every call,
// answers SearchKunde with a scripted text and can be told to fail any method.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>

namespace standin {

inline const char* const kBackofficeBusName = "HalvexOffice.ZBQIntf";
inline const char* const kBackofficeObjectPath = "/ZBQIntf";

class BackofficeProgram : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "HalvexOffice.IZBQIntf")
public:
    explicit BackofficeProgram(QObject* parent = nullptr);
    ~BackofficeProgram() override;

    // Exports the object on bus and claims the bus name; false when either fails.
    bool Start(const QDBusConnection& bus);
    void Stop();

    // The answer of SearchKunde.
    void SetSearchAnswer(const QString& text) { m_searchAnswer = text; }
    // Methods named here answer with an error.
    void SetFailing(const QSet<QString>& methods) { m_failing = methods; }
    // "Login <user> <password>", "SearchKunde <a> <b> <name>", "TransferBuchung <text>", in order.
    const QStringList& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // Each call is also written to this function (the program appends it to a file).
    std::function<void(const QString&)> OnCall;

    // n addresses in the answer format: an itc="0" answer for 0.
    static QString AddressAnswer(int n);

public slots:
    Q_SCRIPTABLE void Login(const QString& user, const QString& password);
    Q_SCRIPTABLE QString SearchKunde(int first, int second, const QString& name);
    Q_SCRIPTABLE void TransferBuchung(const QString& text);

private:
    bool Record(const QString& method, const QString& call);

    QDBusConnection m_bus{QString()};
    bool m_started = false;
    QString m_searchAnswer;
    QSet<QString> m_failing;
    QStringList m_calls;
};

}  // namespace standin
