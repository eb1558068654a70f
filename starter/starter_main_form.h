#pragma once
// The starter's run: single instance, version check, client and starter updates, client start.
// Every file name is resolved against the starter's own folder, and the client is started there.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;

// Starts a program without waiting for it; raises PlatformError when it cannot be started.
using ClientLauncher =
    std::function<void(const QString& program, const QStringList& arguments, const QString& workingFolder)>;

struct StarterEnvironment {
    QStringList arguments;   // [0] is the program path
    QString folder;          // the starter's folder
    QString updateBase;      // base address of the update server, ending in "/"
    QByteArray publicKey;    // the key the archives' signatures are checked against
    ClientLauncher launch;   // empty: LaunchDetached
    int stallSeconds = 120;  // a transfer that moves no byte this long counts as an unreachable server
};

inline constexpr const char* kStarterTitle = "KVXStarter";
inline constexpr const char* kStarterLockName = "KVXUpdater";

// The window is never meant to be seen: the whole run happens in FormCreate.
class TfrmKVXStarterMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKVXStarterMain(StarterEnvironment environment, QWidget* parent = nullptr);

    // Steps 3 to 5 in a protected block, the client start always afterwards. Raises the error that
    // leaves the run (the update server not reachable, the client not startable) after the start.
    void FormCreate();
    // The version file counts only with the maker's signature "version.txt.sig"; without it the
    // download error with "Signatur ungültig" leaves the run like an unreachable server.
    void LoadVersionList(QStringList& list);
    // The FileVersion of a program file in the starter folder; raises with the system's text when the
    // file is missing and with "Fehler beim Einlesen der Versionsinformationen aus Datei %s!" when it
    // has no version; empty when the file exists but cannot be read.
    QString GetFileVersion(const QString& fileName);
    void UpdateProgram();
    void UpdateStarter();
    void StartClient();

    QString UpdateBaseURL;
    QStringList FVersionList;
    bool FStarterUpdate = false;
    bool ClientStarted = false;

    QFrame* sPanel1 = nullptr;
    QLabel* lblNiemals = nullptr;
    QLabel* lblKeinePanik = nullptr;
    QLabel* lblBeenden = nullptr;
    QLabel* lblNochmal = nullptr;

private:
    QString inFolder(const QString& name) const;
    // Downloads an archive and its signature; raises the download error with the reason.
    QByteArray fetchSignedArchive(const QString& name, const QString& errorFormat);
    void saveFile(const QString& path, const QByteArray& data);

    StarterEnvironment m_env;
};

// Deletes a folder with everything in it (symbolic links are removed, not followed).
bool DeleteFolder(const QString& path);
// The plain box (no icon, one OK button) for errors caught inside the updates.
void ShowPlainMessage(const QString& text);
// The standard error display of every error the starter raises: its title as caption, and a final
// full stop when the text ends no sentence (StandardErrorText).
void ShowStandardError(const QString& text);
// From now on every message box of this program stays above its own always-on-top windows and
// above the client it starts.
void KeepBoxesOnTop();
// Starts program in workingFolder, detached: the starter does not wait for the client.
void LaunchDetached(const QString& program, const QStringList& arguments, const QString& workingFolder);

// The whole program: the single-instance lock, the run and the display of its final error.
// Returns the process exit code (0 when the client was started).
int RunStarter(const StarterEnvironment& environment);
