#pragma once
// Where the XML service lives and how the client talks to it. One program-wide instance.
#include <QString>
#include <memory>

class THalvexServer {
public:
    // Reads the program's INI file ([Options] zipped, [Server] vemba in test mode, [Skripte] vemba).
    THalvexServer();

    QString Script;      // path of the service script on the host
    QString Server;      // host of the XML service; may carry ":port"
    bool Zipped = true;  // ask for compressed answers
    bool Production = true;

    void SetServer(const QString& value) { Server = value; }
    void SetScript(const QString& value) { Script = value; }
    void SetZipped(bool value) { Zipped = value; }
    void SetProduction(bool value) { Production = value; }
};

// The built-in host (a build setting).
QString BuiltInServiceHost();

// The program-wide instance; null until the main window creates it (or a test sets one).
THalvexServer* HalvexServer();
void SetHalvexServer(std::unique_ptr<THalvexServer> server);
// Drops the instance (tests).
void ResetHalvexServer();
// Hands the instance over and leaves none (tests that set one of their own for a while).
std::unique_ptr<THalvexServer> TakeHalvexServer();
