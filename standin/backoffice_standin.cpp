#include "standin/backoffice_standin.h"

namespace standin {

BackofficeProgram::BackofficeProgram(QObject* parent) : QObject(parent), m_searchAnswer(AddressAnswer(0)) {}

BackofficeProgram::~BackofficeProgram() { Stop(); }

bool BackofficeProgram::Start(const QDBusConnection& bus) {
    m_bus = bus;
    if (!m_bus.registerObject(QString::fromLatin1(kBackofficeObjectPath), this, QDBusConnection::ExportScriptableSlots))
        return false;
    if (!m_bus.registerService(QString::fromLatin1(kBackofficeBusName))) {
        m_bus.unregisterObject(QString::fromLatin1(kBackofficeObjectPath));
        return false;
    }
    m_started = true;
    return true;
}

void BackofficeProgram::Stop() {
    if (!m_started)
        return;
    m_bus.unregisterService(QString::fromLatin1(kBackofficeBusName));
    m_bus.unregisterObject(QString::fromLatin1(kBackofficeObjectPath));
    m_started = false;
}

QString BackofficeProgram::AddressAnswer(int n) {
    if (n <= 0)
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<adresses itc=\"0\" >\r\n</adresses>\r\n");
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<adresses itc=\"%1\" >\r\n").arg(n);
    static const char* const kNames[] = {"Müller", "Schmidt", "Weber", "Fischer", "Becker"};
    for (int i = 1; i <= n; ++i) {
        const QString sur = QString::fromUtf8(kNames[(i - 1) % 5]);
        text += QStringLiteral("<adress id=\"%1\" csn=\"K%1\" sur=\"%2\" pre=\"Vorname%1\" str=\"Hauptstr. %1\" "
                               "cny=\"D\" zip=\"1000%1\" cty=\"Ort%1\" tel=\"030-%1\" eml=\"k%1@example.org\" "
                               "fax=\"030-9%1\" mob=\"0170-%1\" />\r\n")
                    .arg(i)
                    .arg(sur);
    }
    return text + QStringLiteral("</adresses>\r\n");
}

bool BackofficeProgram::Record(const QString& method, const QString& call) {
    m_calls << call;
    if (OnCall)
        OnCall(call);
    if (!m_failing.contains(method))
        return true;
    if (calledFromDBus())
        sendErrorReply(QStringLiteral("HalvexOffice.Error.Failed"), method + QStringLiteral(" abgelehnt"));
    return false;
}

void BackofficeProgram::Login(const QString& user, const QString& password) {
    Record(QStringLiteral("Login"), QStringLiteral("Login %1 %2").arg(user, password));
}

QString BackofficeProgram::SearchKunde(int first, int second, const QString& name) {
    if (!Record(QStringLiteral("SearchKunde"), QStringLiteral("SearchKunde %1 %2 %3").arg(first).arg(second).arg(name)))
        return {};
    return m_searchAnswer;
}

void BackofficeProgram::TransferBuchung(const QString& text) {
    Record(QStringLiteral("TransferBuchung"), QStringLiteral("TransferBuchung ") + text);
}

}  // namespace standin
