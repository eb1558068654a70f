/*
 * Owns the single server object and fills a new one from the program's INI file. TestMode has to
 * be set before the constructor runs, because a later change does not touch an existing object.
 */
#include "xmlclient/halvex_server.h"

#include "platform/ini_file.h"
#include "xmlclient/globales.h"

namespace {
std::unique_ptr<THalvexServer> g_server;
} // namespace

THalvexServer* HalvexServer() {
    // The caller gets a borrowed pointer, valid until the next set, reset or take.
    return g_server.get();
}

void SetHalvexServer(std::unique_ptr<THalvexServer> server) {
    g_server = std::move(server);
}

void ResetHalvexServer() {
    g_server.reset();
}

QString BuiltInServiceHost() {
    return QStringLiteral(HALVEX_SERVICE_HOST);
}

THalvexServer::THalvexServer() {
    const IniFile ini(ProgramIniPath());
    const QString defaultScript = QStringLiteral("vembaxml.php");
    Zipped = ini.ReadBool(QStringLiteral("Options"), QStringLiteral("zipped"), true);
    if (TestMode) {
        Production = false;
        Server = ini.ReadString(QStringLiteral("Server"), QStringLiteral("vemba"), BuiltInServiceHost());
    } else {
        Production = true;
        Server = BuiltInServiceHost();
    }
    Script = ini.ReadString(QStringLiteral("Skripte"), QStringLiteral("vemba"), defaultScript);
}

std::unique_ptr<THalvexServer> TakeHalvexServer() {
    return std::move(g_server);
}
