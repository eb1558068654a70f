#include "shell/print_service.h"

#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "xmlclient/globales.h"

QString PrintServiceHost() {
    const QString host = IniFile(ProgramIniPath()).ReadString(QStringLiteral("Druckcenter"), QStringLiteral("Host")).trimmed();
    return host.isEmpty() ? QStringLiteral(HALVEX_PRINT_HOST) : host;
}

QUrl PrintServiceUrl() {
    const QString host = PrintServiceHost();
    const bool loopback = host == u"127.0.0.1" || host.startsWith(QStringLiteral("127.0.0.1:")) ||
                          host == u"localhost" || host.startsWith(QStringLiteral("localhost:"));
    return QUrl(HttpUrl(host, kPrintServicePath, !(TestMode && loopback)));
}
