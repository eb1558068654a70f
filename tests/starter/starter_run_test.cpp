// Whole runs of the starter against the in-process stand-in update server, in a temporary folder,
// with a small stand-in program as the client.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <zlib.h>

#include "platform/lock_file.h"
#include "ui/message_box.h"
#include "platform/version_block.h"
#include "standin/standin_server.h"
#include "standin/update_files.h"
#include "starter/starter_main_form.h"
#include "tests/support/file_limits.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kClientVersion = QStringLiteral("3.0.0.19");
const QString kStarterVersion = QStringLiteral("1.0.0.73");

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Every file below folder, as relative paths, sorted; the started client's own note left out (it
// appears whenever the client gets to it).
QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(folder).relativeFilePath(it.next());
        if (!file.startsWith(QLatin1String("client_run.txt")))
            files << file;
    }
    files.sort();
    return files;
}

class StarterRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        app = root.filePath(QStringLiteral("app"));
        upd = root.filePath(QStringLiteral("upd"));
        const QString runtime = root.filePath(QStringLiteral("run"));
        QDir().mkpath(app);
        QDir().mkpath(upd);
        QDir().mkpath(runtime);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));   // the lock of this test alone
        qputenv("NO_PROXY", "127.0.0.1,localhost");
        key = standin::GenerateSigningKey();
        installProgram(QStringLiteral("halvex.exe"), kClientVersion);
        installProgram(QStringLiteral("kvxstarter.exe"), kStarterVersion);
        writeFile(app + QStringLiteral("/PrintQVD.rav"), "old report");
        writeFile(app + QStringLiteral("/Skins/old.qss"), "old skin");
        server.ServeFolder("/kvx/", upd);
        ASSERT_TRUE(server.Start(0));
        MessageBox::ClearShown();
    }

    QByteArray program(const QString& version) {
        const QString scratch = root.filePath(QStringLiteral("stamp.bin"));
        QFile::remove(scratch);
        EXPECT_TRUE(QFile::copy(QStringLiteral(HALVEX_FAKE_CLIENT), scratch));
        EXPECT_TRUE(WriteVersionBlock(scratch, QStringLiteral("[VersionInfo]\nFileVersion=%1\n").arg(version)));
        return readFile(scratch);
    }

    void installProgram(const QString& name, const QString& version) {
        const QString path = app + u'/' + name;
        writeFile(path, program(version));
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    }

    QString fileVersion(const QString& name) const {
        return ReadVersionValue(app + u'/' + name, QStringLiteral("FileVersion"));
    }

    // The update server's files for these versions, below upd/<sub>.
    void publish(const QString& client, const QString& starter, const QString& sub = QString()) {
        const QString folder = sub.isEmpty() ? upd : upd + u'/' + sub;
        ASSERT_TRUE(standin::WriteSignedUpdateFile(folder, QStringLiteral("version.txt"),
                                                   standin::VersionFileText(client, starter), key));
        publishArchive(QStringLiteral("KVXDE.zip"),
                       {{"halvex.exe", program(client), 0755u, false},
                        {"PrintQVD.rav", "new report", {}, false},
                        {"Abfragen/", {}, {}, false}},
                       folder);
        publishArchive(QStringLiteral("Skins.zip"),
                       {{"blue.qss", "blue", {}, false}, {"sub/x.qss", "x", {}, false}}, folder);
        publishArchive(QStringLiteral("KVXstarter.zip"), {{"KVXstarter.exe", program(starter), {}, false}}, folder);
    }

    void publishArchive(const QString& name, const QList<standin::ZipEntry>& entries, QString folder = {}) {
        if (folder.isEmpty())
            folder = upd;
        const QByteArray zip = standin::MakeZip(entries);
        ASSERT_FALSE(zip.isEmpty());
        ASSERT_TRUE(standin::WriteSignedUpdateFile(folder, name, zip, key));
    }

    int run(const QStringList& parameters = {}) {
        StarterEnvironment env;
        env.arguments = QStringList{app + QStringLiteral("/kvxstarter.exe")} + parameters;
        env.folder = app;
        env.updateBase = server.BaseUrl() + QStringLiteral("kvx/");
        env.publicKey = key.publicKey;
        env.stallSeconds = 1;
        env.launch = [this](const QString& program, const QStringList& args, const QString& folder) {
            boxesBeforeStart = int(MessageBox::ShownBoxes().size());
            ++launches;
            LaunchDetached(program, args, folder);
        };
        return RunStarter(env);
    }

    // What the started client wrote: its working folder, then its parameters.
    QStringList clientRun() {
        const QString path = app + QStringLiteral("/client_run.txt");
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(path) && clock.elapsed() < 10000)
            QThread::msleep(20);
        QStringList lines = QString::fromUtf8(readFile(path)).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QList<QByteArray> requestedPaths() const {
        QList<QByteArray> paths;
        for (const standin::RecordedRequest& r : server.Requests())
            paths << r.path;
        return paths;
    }

    QTemporaryDir root;
    QString app, upd;
    standin::Server server;
    standin::SigningKey key;
    int launches = 0;
    int boxesBeforeStart = -1;
};

TEST_F(StarterRun, NothingToUpdate) {
    publish(kClientVersion, kStarterVersion);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(clientRun(), (QStringList{app, QStringLiteral("-LoadFromStarter")}));
    EXPECT_EQ(requestedPaths(), (QList<QByteArray>{"/kvx/version.txt", "/kvx/version.txt.sig"}));
    EXPECT_EQ(server.LastRequest().Header("User-Agent"), "INetUpd");
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(filesBelow(app), (QStringList{"PrintQVD.rav", "Skins/old.qss", "halvex.exe",
                                            "kvxstarter.exe"}));
}

TEST_F(StarterRun, ClientUpdateReplacesClientReportAndSkins) {
    publish(QStringLiteral("3.0.0.20"), kStarterVersion);
    const QByteArray oldClient = readFile(app + QStringLiteral("/halvex.exe"));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty()) << MessageBox::ShownTexts().join(u'|').toStdString();
    EXPECT_EQ(fileVersion(QStringLiteral("halvex.exe")), QStringLiteral("3.0.0.20"));
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("/halvex.exe")).isExecutable());
    EXPECT_EQ(readFile(app + QStringLiteral("/halvex.exe.bak")), oldClient);
    EXPECT_EQ(readFile(app + QStringLiteral("/PrintQVD.rav")), "new report");
    // Skins holds exactly the archive's content; no archive and no half-unpacked folder is left.
    EXPECT_EQ(filesBelow(app), (QStringList{"PrintQVD.rav", "Skins/blue.qss", "Skins/sub/x.qss", "halvex.exe",
                                            "halvex.exe.bak", "kvxstarter.exe"}));
    EXPECT_EQ(requestedPaths(), (QList<QByteArray>{"/kvx/version.txt", "/kvx/version.txt.sig", "/kvx/KVXDE.zip", "/kvx/KVXDE.zip.sig",
                                                   "/kvx/Skins.zip", "/kvx/Skins.zip.sig"}));
    // A folder of the archive is there even when it is empty.
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("/Abfragen")).isDir());
    // The new client is the one that runs.
    EXPECT_EQ(clientRun(), (QStringList{app, QStringLiteral("-LoadFromStarter")}));
}

TEST_F(StarterRun, StarterUpdateInTestModeLeavesTheNewStarterForTheClient) {
    publish(kClientVersion, QStringLiteral("1.0.0.74"), QStringLiteral("test"));
    const QByteArray installed = readFile(app + QStringLiteral("/kvxstarter.exe"));
    EXPECT_EQ(run({QStringLiteral("Test"), QStringLiteral("log"), QStringLiteral("username=agent1")}), 0);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty()) << MessageBox::ShownTexts().join(u'|').toStdString();
    EXPECT_EQ(fileVersion(QStringLiteral("kvxstarter.down")), QStringLiteral("1.0.0.74"));
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("/kvxstarter.down")).isExecutable());
    // Beside it, what the client checks it against before the swap: its size and CRC-32.
    const QByteArray down = readFile(app + QStringLiteral("/kvxstarter.down"));
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(down.constData()), uInt(down.size()));
    EXPECT_EQ(QString::fromLatin1(readFile(app + QStringLiteral("/kvxstarter.down.crc"))),
              QStringLiteral("[kvxstarter.down]\r\nSize=%1\r\nCRC32=%2\r\n")
                  .arg(down.size())
                  .arg(QStringLiteral("%1").arg(qulonglong(crc), 8, 16, QLatin1Char('0')).toUpper()));
    EXPECT_EQ(readFile(app + QStringLiteral("/kvxstarter.exe")), installed);
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/KVXstarter.zip")));
    EXPECT_EQ(requestedPaths(), (QList<QByteArray>{"/kvx/test/version.txt", "/kvx/test/version.txt.sig", "/kvx/test/KVXstarter.zip",
                                                   "/kvx/test/KVXstarter.zip.sig"}));
    EXPECT_EQ(clientRun(), (QStringList{app, "-LoadFromStarter", "-StarterUpdate", "test", "log", "username=agent1"}));
}

TEST_F(StarterRun, ClientArchiveNotFound) {
    publish(QStringLiteral("3.0.0.20"), kStarterVersion);
    QFile::remove(upd + QStringLiteral("/KVXDE.zip"));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("Fehler beim Download der aktuellen Sundrel-Version! Fehlernummer: Status: 404")});
    EXPECT_EQ(MessageBox::ShownBoxes().first().kind, MessageBox::System);
    // Nothing changed, and the skins are only fetched after a client update.
    EXPECT_EQ(fileVersion(QStringLiteral("halvex.exe")), kClientVersion);
    EXPECT_EQ(filesBelow(app), (QStringList{"PrintQVD.rav", "Skins/old.qss", "halvex.exe",
                                            "kvxstarter.exe"}));
    EXPECT_EQ(requestedPaths(), (QList<QByteArray>{"/kvx/version.txt", "/kvx/version.txt.sig", "/kvx/KVXDE.zip"}));
    EXPECT_EQ(clientRun(), (QStringList{app, QStringLiteral("-LoadFromStarter")}));
}

TEST_F(StarterRun, UnreachableServerStartsTheClientFirstThenShowsTheError) {
    server.Stop();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(boxesBeforeStart, 0);
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBox::ShownBoxes().first().text, QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar."));
    EXPECT_EQ(MessageBox::ShownBoxes().first().kind, MessageBox::System);
    EXPECT_EQ(clientRun(), (QStringList{app, QStringLiteral("-LoadFromStarter")}));
}

TEST_F(StarterRun, SecondStarterWhileTheFirstRuns) {
    publish(QStringLiteral("3.0.0.20"), QStringLiteral("1.0.0.74"));
    NamedLock first(QStringLiteral("KVXUpdater"));
    ASSERT_TRUE(first.TryAcquire());
    ASSERT_TRUE(first.Held());
    EXPECT_NE(run(), 0);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("Der Updater läuft bereits!")});
    // The standard display of the starter's errors, with its title like every other box.
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBox::ShownBoxes().first().caption, QStringLiteral("KVXStarter"));
    EXPECT_EQ(MessageBox::ShownBoxes().first().kind, MessageBox::System);
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(server.Requests().empty());
    first.Release();
    // Once the first has ended, the next starter runs.
    MessageBox::ClearShown();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(launches, 1);
}

TEST_F(StarterRun, SignatureThatDoesNotMatchIsNotUnpacked) {
    const standin::SigningKey stranger = standin::GenerateSigningKey();
    const struct {
        const char* what;
        std::function<void(const QString& zip)> spoil;
    } cases[] = {
        {"signed with another key",
         [&](const QString& zip) { writeFile(zip + ".sig", standin::SignUpdateFile(QFileInfo(zip).fileName(), readFile(zip), stranger.secretKey)); }},
        {"archive changed after signing",
         [&](const QString& zip) {
             QByteArray data = readFile(zip);
             data[data.size() / 2] = char(data[data.size() / 2] ^ 0x20);
             writeFile(zip, data);
         }},
        {"no signature on the server", [&](const QString& zip) { QFile::remove(zip + ".sig"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::ClearShown();
        QFile::remove(app + QStringLiteral("/client_run.txt"));
        publish(QStringLiteral("3.0.0.20"), QStringLiteral("1.0.0.74"));
        c.spoil(upd + QStringLiteral("/KVXDE.zip"));
        c.spoil(upd + QStringLiteral("/KVXstarter.zip"));
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(MessageBox::ShownTexts(),
                  (QStringList{"Fehler beim Download der aktuellen Sundrel-Version! Fehlernummer: Signatur ungültig",
                               "Fehler beim Download der aktuellen Starter-Version! Fehlernummer: Signatur ungültig"}));
        EXPECT_EQ(fileVersion(QStringLiteral("halvex.exe")), kClientVersion);
        EXPECT_EQ(filesBelow(app), (QStringList{"PrintQVD.rav", "Skins/old.qss", "halvex.exe",
                                                "kvxstarter.exe"}));
        EXPECT_EQ(clientRun(), (QStringList{app, QStringLiteral("-LoadFromStarter")}));
    }
}

TEST_F(StarterRun, ArchiveWritingOutsideItsFolderIsRefusedBeforeAnythingChanges) {
    const QString outside = root.filePath(QStringLiteral("x"));
    const QString absolute = root.filePath(QStringLiteral("abs.txt"));
    const QString entries[] = {QStringLiteral("../x"), absolute};
    for (const QString& entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        MessageBox::ClearShown();
        publish(QStringLiteral("3.0.0.20"), kStarterVersion);
        publishArchive(QStringLiteral("KVXDE.zip"),
                       {{"halvex.exe", program(QStringLiteral("3.0.0.20")), 0755u, false},
                        {entry, "escaped", {}, false}});
        EXPECT_EQ(run(), 0);
        ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
        EXPECT_TRUE(MessageBox::ShownTexts().first().startsWith(QStringLiteral("Archiv KVXDE.zip abgelehnt")))
            << MessageBox::ShownTexts().first().toStdString();
        EXPECT_FALSE(QFileInfo::exists(outside));
        EXPECT_FALSE(QFileInfo::exists(absolute));
        EXPECT_EQ(fileVersion(QStringLiteral("halvex.exe")), kClientVersion);
        EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/halvex.exe.bak")));
        EXPECT_EQ(readFile(app + QStringLiteral("/PrintQVD.rav")), "old report");
        EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/KVXDE.zip")));   // a refused archive is removed
    }
}

TEST_F(StarterRun, StarterArchiveWithoutAUsableStarterEntry) {
    // The client would swap in whatever "kvxstarter.down" holds, so nothing empty may be left there.
    const struct {
        const char* what;
        QList<standin::ZipEntry> entries;
        const char* reason;
    } cases[] = {
        {"entry missing", {{"readme.txt", "no starter here", {}, false}}, "Eintrag KVXstarter.exe fehlt"},
        {"entry empty", {{"KVXstarter.exe", {}, 0755u, false}}, "Eintrag KVXstarter.exe ist leer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::ClearShown();
        QFile::remove(app + QStringLiteral("/client_run.txt"));
        publish(kClientVersion, QStringLiteral("1.0.0.74"));
        publishArchive(QStringLiteral("KVXstarter.zip"), c.entries);
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(MessageBox::ShownTexts(),
                  QStringList{QStringLiteral("Fehler beim Download der aktuellen Starter-Version! Fehlernummer: ") +
                              QString::fromUtf8(c.reason)});
        EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/kvxstarter.down")));
        EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/KVXstarter.zip")));
        EXPECT_EQ(clientRun(), (QStringList{app, QStringLiteral("-LoadFromStarter")}));
    }
}

// The disk fills within the last block of the new starter: nothing is left for the client to swap
// in, the clerk is told, and the client starts without the swap.
TEST_F(StarterRun, AStarterCutByAFullDiskIsNotLeftForTheClient) {
    publish(kClientVersion, QStringLiteral("1.0.0.74"));
    QByteArray starter = program(QStringLiteral("1.0.0.74"));
    starter.append(QByteArray(3 * 65536 + 1000 - starter.size(), '\0'));   // a short last block
    publishArchive(QStringLiteral("KVXstarter.zip"), {{"KVXstarter.exe", starter, 0755u, false}});
    {
        const FileSizeLimit limit(starter.size() - 500);
        EXPECT_EQ(run(), 0);
    }
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("Die Datei \"%1/kvxstarter.down\" kann nicht geschrieben werden.").arg(app)});
    EXPECT_EQ(filesBelow(app), (QStringList{"PrintQVD.rav", "Skins/old.qss", "halvex.exe", "kvxstarter.exe"}));
    EXPECT_EQ(clientRun(), (QStringList{app, QStringLiteral("-LoadFromStarter")}));
}

TEST_F(StarterRun, FileThatCannotBeMovedIntoPlaceKeepsTheOldClient) {
    // A folder stands where the new archive puts a file: that file cannot be moved into place.
    const QString blocked[] = {QStringLiteral("a.txt"), QStringLiteral("m.txt"), QStringLiteral("z.txt")};
    QList<standin::ZipEntry> entries{{"halvex.exe", program(QStringLiteral("3.0.0.20")), 0755u, false}};
    for (const QString& name : blocked) {
        entries.append({name, "new", {}, false});
        writeFile(app + u'/' + name + QStringLiteral("/keep"), "in the way");
    }
    publish(QStringLiteral("3.0.0.20"), kStarterVersion);
    publishArchive(QStringLiteral("KVXDE.zip"), entries);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_EQ(MessageBox::ShownBoxes().first().kind, MessageBox::System);
    // The old client stays in place, beside its backup, and is the one started; the next start tries again.
    EXPECT_EQ(fileVersion(QStringLiteral("halvex.exe")), kClientVersion);
    EXPECT_EQ(fileVersion(QStringLiteral("halvex.exe.bak")), kClientVersion);
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("/halvex.exe")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/.KVXDE.new")));
    EXPECT_EQ(readFile(app + QStringLiteral("/Skins/old.qss")), "old skin");
    EXPECT_EQ(clientRun(), (QStringList{app, QStringLiteral("-LoadFromStarter")}));
}

TEST_F(StarterRun, ClientWithoutVersionSkipsOnlyItsOwnUpdate) {
    publish(QStringLiteral("3.0.0.20"), QStringLiteral("1.0.0.74"));
    ASSERT_TRUE(WriteVersionBlock(app + QStringLiteral("/halvex.exe"), QStringLiteral("[VersionInfo]\nProductName=x\n")));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{"Fehler beim Einlesen der Versionsinformationen aus Datei halvex.exe!"});
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/halvex.exe.bak")));
    EXPECT_EQ(fileVersion(QStringLiteral("kvxstarter.down")), QStringLiteral("1.0.0.74"));
    EXPECT_EQ(clientRun(), (QStringList{app, "-LoadFromStarter", "-StarterUpdate"}));
}

TEST_F(StarterRun, MissingClientIsReportedAndItsStartFails) {
    publish(kClientVersion, kStarterVersion);
    QFile::remove(app + QStringLiteral("/halvex.exe"));
    EXPECT_NE(run(), 0);
    const QString systemText = QString::fromLocal8Bit(std::strerror(ENOENT));
    EXPECT_EQ(MessageBox::ShownTexts(), (QStringList{systemText, systemText + u'.'}));
    EXPECT_EQ(MessageBox::ShownBoxes().last().kind, MessageBox::System);
}

TEST_F(StarterRun, SwappedArchivesAndForgedVersionFilesAreRefused) {
    const QString refusedClient =
        QString::fromUtf8("Fehler beim Download der aktuellen Sundrel-Version! Fehlernummer: Signatur ungültig");
    const QString refusedStarter =
        QString::fromUtf8("Fehler beim Download der aktuellen Starter-Version! Fehlernummer: Signatur ungültig");
    const struct {
        const char* what;
        std::function<void()> spoil;
        QStringList boxes;
        bool listRead;   // the version file was taken and the updates were tried
    } cases[] = {
        {"the skins archive served as the client archive",
         [&] {
             QFile::remove(upd + "/KVXDE.zip");
             QFile::remove(upd + "/KVXDE.zip.sig");
             QFile::copy(upd + "/Skins.zip", upd + "/KVXDE.zip");
             QFile::copy(upd + "/Skins.zip.sig", upd + "/KVXDE.zip.sig");
             QFile::remove(upd + "/KVXstarter.zip.sig");
             QFile::copy(upd + "/Skins.zip.sig", upd + "/KVXstarter.zip.sig");
         },
         {refusedClient, refusedStarter}, true},
        {"a version file changed after signing",
         [&] { writeFile(upd + "/version.txt", standin::VersionFileText("3.0.0.18", kStarterVersion)); },
         {refusedClient + u'.'}, false},
        {"a version file without signature", [&] { QFile::remove(upd + "/version.txt.sig"); },
         {refusedClient + u'.'}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::ClearShown();
        server.ClearRequests();
        launches = 0;
        QFile::remove(app + QStringLiteral("/client_run.txt"));
        publish(QStringLiteral("3.0.0.20"), QStringLiteral("1.0.0.74"));
        c.spoil();
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(MessageBox::ShownTexts(), c.boxes);
        EXPECT_EQ(launches, 1);
        EXPECT_EQ(requestedPaths().size() > 2, c.listRead);
        EXPECT_EQ(fileVersion(QStringLiteral("halvex.exe")), kClientVersion);
        EXPECT_EQ(filesBelow(app), (QStringList{"PrintQVD.rav", "Skins/old.qss", "halvex.exe", "kvxstarter.exe"}));
        EXPECT_EQ(clientRun(), (QStringList{app, QStringLiteral("-LoadFromStarter")}));
    }
    // The maker's own roll-back: a signed version file naming an older release installs it.
    MessageBox::ClearShown();
    publish(QStringLiteral("3.0.0.18"), kStarterVersion);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty()) << MessageBox::ShownTexts().join(u'|').toStdString();
    EXPECT_EQ(fileVersion(QStringLiteral("halvex.exe")), QStringLiteral("3.0.0.18"));
}

TEST_F(StarterRun, StalledAndCutTransfersChangeNothing) {
    publish(QStringLiteral("3.0.0.20"), kStarterVersion);
    const QByteArray clientZip = readFile(upd + QStringLiteral("/KVXDE.zip"));
    const QString unreachable = QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar");
    const struct {
        const char* what;
        QByteArray path;
        standin::Reply reply;
        QString box;
    } cases[] = {
        {"the version file stalls", "/kvx/version.txt", standin::Reply::Stall(), unreachable + u'.'},
        {"the version file is cut short", "/kvx/version.txt", standin::Reply::Cut("KVXDE=3.0", 4000), unreachable + u'.'},
        {"the client archive stalls", "/kvx/KVXDE.zip", standin::Reply::Stall(), unreachable},
        {"the client archive is cut short", "/kvx/KVXDE.zip",
         standin::Reply::Cut(clientZip.left(clientZip.size() / 2), clientZip.size()), unreachable},
        {"the connection for the client archive is dropped", "/kvx/KVXDE.zip", standin::Reply::Drop(), unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox::ClearShown();
        launches = 0;
        QFile::remove(app + QStringLiteral("/client_run.txt"));
        const QByteArray path = c.path;
        const standin::Reply reply = c.reply;
        server.SetHandler([path, reply](const standin::RecordedRequest& r) -> std::optional<standin::Reply> {
            if (r.path == path)
                return reply;
            return std::nullopt;
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(run(), 0);
        EXPECT_LT(clock.elapsed(), 8000);
        EXPECT_EQ(launches, 1);
        ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
        // German words only: libcurl's own text ("transfer closed with ... bytes remaining") is logged.
        EXPECT_EQ(MessageBox::ShownTexts().first(), c.box);
        EXPECT_EQ(MessageBox::ShownBoxes().first().caption, QStringLiteral("KVXStarter"));
        EXPECT_EQ(fileVersion(QStringLiteral("halvex.exe")), kClientVersion);
        EXPECT_EQ(filesBelow(app), (QStringList{"PrintQVD.rav", "Skins/old.qss", "halvex.exe", "kvxstarter.exe"}));
    }
    server.SetHandler({});
}

TEST(StarterBoxes, StayAboveTheStartersOwnWindows) {
    KeepBoxesOnTop();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("KVXStarter"), QStringLiteral("Der Updater läuft bereits!"));
    box.show();
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    box.hide();
}

// The box as it really opens: the standard error display and the plain box, both above the
// starter's own windows.
TEST(StarterBoxes, StandardErrorDisplayAndPlainBoxAsTheyOpen) {
    KeepBoxesOnTop();
    struct Seen { QString title, text; QMessageBox::Icon icon = QMessageBox::NoIcon; bool onTop = false; };
    QList<Seen> seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            seen.append({box->windowTitle(), box->text(), box->icon(), bool(box->windowFlags() & Qt::WindowStaysOnTopHint)});
            box->accept();
        }
    });
    // A second starter while the first holds the lock.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    NamedLock first(QString::fromLatin1(kStarterLockName));
    ASSERT_TRUE(first.TryAcquire());
    StarterEnvironment second;
    second.launch = [](const QString&, const QStringList&, const QString&) { ADD_FAILURE() << "client started"; };

    answer.start(10);
    MessageBox::SetTestMode(false);
    ShowStandardError(QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar"));
    ShowStandardError(QStringLiteral("Schon mit Punkt."));
    ShowPlainMessage(QStringLiteral("Signatur ungültig"));
    EXPECT_NE(RunStarter(second), 0);
    MessageBox::SetTestMode(true);
    answer.stop();
    first.Release();

    const Seen expected[] = {
        {"KVXStarter", "Fehler: Der Update-Server ist nicht erreichbar.", QMessageBox::Critical, true},
        {"KVXStarter", "Schon mit Punkt.", QMessageBox::Critical, true},
        {"KVXStarter", QString::fromUtf8("Signatur ungültig"), QMessageBox::NoIcon, true},
        {"KVXStarter", QString::fromUtf8("Der Updater läuft bereits!"), QMessageBox::Critical, true},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].title, expected[i].title);
        EXPECT_EQ(seen[i].text, expected[i].text);
        EXPECT_EQ(seen[i].icon, expected[i].icon);
        EXPECT_TRUE(seen[i].onTop);
    }
}

}  // namespace
