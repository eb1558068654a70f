#pragma once
// How the client was started as far as automation is concerned, and its registration on the
// session bus: a D-Bus activation file that starts the program with "-Embedding" when a caller
// asks for the automation object's bus name.
#include <QString>
#include <QStringList>
#include <optional>

inline const QString kAutomationBusName = QStringLiteral("Halvex.KVXDIntf");
inline const QString kAutomationObjectPath = QStringLiteral("/KVXDIntf");
inline const QString kAutomationInterface = QStringLiteral("Halvex.IKVXDIntf");
inline const QString kLifetimeInterface = QStringLiteral("Halvex.Lifetime");
inline const QString kCallbackInterface = QStringLiteral("Halvex.IZBQCallbackIntf");

enum class TStartMode { Normal, Automation, RegServer, UnRegServer };

// The switches "Automation", "Embedding", "RegServer", "UnRegServer" with '-' or '/' in any letter
// case and at any position after the program path (args[0]). Unregistering wins over registering,
// and both over an automation start.
TStartMode ParseStartMode(const QStringList& args);

// The activation file's text for the program file; empty when the path cannot stand in it. The
// switches "test" and "log" of the registering run go on the started program's command line.
QString ActivationFileText(const QString& programPath, const QStringList& switches = {});
// $XDG_DATA_HOME/dbus-1/services/Halvex.KVXDIntf.service (XDG_DATA_HOME defaults to ~/.local/share).
QString ActivationFilePath();
// Writes the file (through a temporary file, so a reader never sees half of it); false on failure.
bool WriteActivationFile(const QString& path, const QString& programPath, const QStringList& switches = {});
// Removes it; a file that is not there counts as removed.
bool RemoveActivationFile(const QString& path);

// True when every address of a bus address list is a local socket ("unix:"); an empty text is the
// library's default session bus, which is local too. TCP and the like are refused.
bool IsLocalBusAddress(const QString& address);

// Runs before the application object exists. "RegServer" registers and "UnRegServer" unregisters,
// and the program ends with the exit code returned. An automation start moves to the program's
// folder: the bus starts it in the bus daemon's working folder.
std::optional<int> HandleStartSwitches(int argc, char** argv);
// Every other start registers too, once its first window shows; a file that cannot be written
// does not stop it.
void RegisterAtStart(const QStringList& args);
