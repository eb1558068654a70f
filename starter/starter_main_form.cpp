#include "starter/starter_main_form.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/lock_file.h"
#include "ui/message_box.h"
#include "platform/text_codec.h"
#include "platform/version_block.h"
#include "starter/client_command_line.h"
#include "starter/halvex_inet.h"
#include "starter/starter_settings.h"
#include "starter/update_archive.h"
#include "starter/version_list.h"

namespace {

const QString kClientFile = QStringLiteral("halvex.exe");
const QString kClientBackup = QStringLiteral("halvex.exe.bak");
const QString kReportFile = QStringLiteral("PrintQVD.rav");
const QString kStarterFile = QStringLiteral("kvxstarter.exe");
const QString kStarterDown = QStringLiteral("kvxstarter.down");
const QString kSkinsFolder = QStringLiteral("Skins");
const QString kClientArchive = QStringLiteral("KVXDE.zip");
const QString kSkinsArchive = QStringLiteral("Skins.zip");
const QString kStarterArchive = QStringLiteral("KVXstarter.zip");
const QString kStarterEntry = QStringLiteral("KVXstarter.exe");
const QString kVersionFile = QStringLiteral("version.txt");
// Archives are unpacked here first and moved into place by rename once they are complete.
const QString kClientStaging = QStringLiteral(".KVXDE.new");
const QString kSkinsStaging = QStringLiteral(".Skins.new");

const QString kProgramDownloadError =
    QStringLiteral("Fehler beim Download der aktuellen Sundrel-Version! Fehlernummer: %1");
const QString kStarterDownloadError =
    QStringLiteral("Fehler beim Download der aktuellen Starter-Version! Fehlernummer: %1");
const QString kStarterIncompleteText =
    QStringLiteral("Die Datei \"%1\" wurde nicht vollständig geschrieben; das bisherige Startprogramm bleibt.");

constexpr QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadUser | QFile::WriteUser | QFile::ExeUser |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther;

QString messageOf(const std::exception& e) {
    if (const auto* p = dynamic_cast<const PlatformError*>(&e))
        return p->message();
    return QString::fromLocal8Bit(e.what());
}

// Removes a downloaded archive when its block ends, whether it was unpacked, refused or failed.
struct RemoveWhenDone {
    QString path;
    ~RemoveWhenDone() { QFile::remove(path); }
};

// Boxes are top-level windows of their own; the hint must be set before they are first shown.
class OnTopFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && !box->isVisible())
                box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        }
        return false;
    }
};

// A missing file is no error.
void removeIfThere(const QString& path) {
    std::error_code ec;
    std::filesystem::remove(QFile::encodeName(path).toStdString(), ec);
    if (ec)
        throw EOSError(QString::fromLocal8Bit(ec.message().c_str()));
}

// Moves everything unpacked into staging to the same place below target, replacing what is there;
// folders of the archive are created even when empty. lastFile goes last: when any other file
// cannot be moved, the program that was there stays the one that is started.
void moveIntoPlace(const QString& staging, const QString& target, const QString& lastFile) {
    const QDir from(staging);
    const QDir to(target);
    QStringList files;
    QDirIterator it(staging, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = from.relativeFilePath(it.next());
        if (!it.fileInfo().isDir()) {
            files << relative;
        } else if (!QDir().mkpath(to.filePath(relative))) {
            throw EOSError(QStringLiteral("Ordner %1 kann nicht angelegt werden").arg(relative));
        }
    }
    if (files.removeAll(lastFile) > 0)
        files << lastFile;
    for (const QString& relative : files) {
        const QString destination = to.filePath(relative);
        if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
            throw EOSError(QStringLiteral("Ordner für %1 kann nicht angelegt werden").arg(relative));
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(from.filePath(relative)).toStdString(),
                                QFile::encodeName(destination).toStdString(), ec);
        if (ec)
            throw EOSError(QStringLiteral("%1: %2").arg(relative, QString::fromLocal8Bit(ec.message().c_str())));
    }
}

}  // namespace

bool DeleteFolder(const QString& path) {
    std::error_code ec;
    std::filesystem::remove_all(QFile::encodeName(path).toStdString(), ec);
    return !ec;
}

void ShowPlainMessage(const QString& text) {
    MessageBox::ShowSystem(QString::fromLatin1(kStarterTitle), text, MessageBox::System);
}

void ShowStandardError(const QString& text) {
    MessageBox::ShowSystem(QString::fromLatin1(kStarterTitle), StandardErrorText(text), MessageBox::Error);
}

void KeepBoxesOnTop() {
    static OnTopFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new OnTopFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

void LaunchDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    if (!QFileInfo::exists(program))
        throw EOSError::fromErrno(ENOENT);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    if (!process.startDetached())
        throw EOSError(process.errorString());
}

TfrmKVXStarterMain::TfrmKVXStarterMain(StarterEnvironment environment, QWidget* parent)
    : QWidget(parent), m_env(std::move(environment)) {
    setObjectName(QStringLiteral("frmKVXStarterMain"));
    setWindowTitle(QStringLiteral("frmKVXStarterMain"));
    resize(463, 189);
    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setGeometry(0, 0, 463, 189);
    sPanel1->setAutoFillBackground(true);
    QPalette white = sPanel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    sPanel1->setPalette(white);

    auto label = [&](const char* name, const QString& text, int y) {
        auto* l = new QLabel(text, sPanel1);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(16, y, 440, 28);
        return l;
    };
    lblNiemals = label("lblNiemals", QStringLiteral("Dieses Formular sollten Sie niemals sehen..."), 16);
    QFont big(QStringLiteral("Arial"), 14);
    big.setBold(true);
    big.setItalic(true);
    lblNiemals->setFont(big);
    lblKeinePanik = label("lblKeinePanik", QStringLiteral("Falls doch - keine Panik..."), 60);
    lblBeenden = label("lblBeenden",
                       QStringLiteral("Beenden Sie Sundrel Online - Desktop Version - und auch dieses Progamm."), 96);
    lblNochmal = label("lblNochmal", QStringLiteral("Versuchen Sie es danach noch einmal..."), 132);
    if (!m_env.launch)
        m_env.launch = LaunchDetached;
}

QString TfrmKVXStarterMain::inFolder(const QString& name) const {
    return QDir(m_env.folder).filePath(name);
}

void TfrmKVXStarterMain::FormCreate() {
    std::exception_ptr pending;
    try {
        UpdateBaseURL = ::UpdateBaseURL(m_env.updateBase, StarterSwitchGiven(m_env.arguments, QStringLiteral("test")));
        FVersionList.clear();
        LoadVersionList(FVersionList);
        UpdateProgram();
        UpdateStarter();
    } catch (...) {
        pending = std::current_exception();
    }
    // The client is started in every case; an error of the start replaces the one above.
    StartClient();
    if (pending)
        std::rethrow_exception(pending);
}

void TfrmKVXStarterMain::LoadVersionList(QStringList& list) {
    const QString url = UpdateBaseURL + kVersionFile;
    const QByteArray text = DownloadTextBytes(url);
    // A forged version file could name any older signed release.
    const QByteArray signature = DownloadSmallFile(url + QStringLiteral(".sig"));
    if (!VerifyUpdateSignature(kVersionFile, text, signature, m_env.publicKey))
        throw PlatformError(kProgramDownloadError.arg(QStringLiteral("Signatur ungültig")));
    list << FirstTwoLines(FromWire(text));
}

QString TfrmKVXStarterMain::GetFileVersion(const QString& fileName) {
    const QString path = inFolder(fileName);
    if (!QFileInfo::exists(path))
        throw EOSError::fromErrno(ENOENT);
    {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            return {};   // there, but its version cannot be read: counts as differing
    }
    const QString version = ReadVersionValue(path, QStringLiteral("FileVersion"));
    if (version.isEmpty())
        throw PlatformError(QStringLiteral("Fehler beim Einlesen der Versionsinformationen aus Datei %1!").arg(fileName));
    return version;
}

QByteArray TfrmKVXStarterMain::fetchSignedArchive(const QString& name, const QString& errorFormat) {
    const QString url = UpdateBaseURL + name;
    QByteArray data;
    QString errorText;
    DownloadStream(url, data, errorText);
    if (!errorText.isEmpty())
        throw PlatformError(errorFormat.arg(errorText));
    // Nothing downloaded is unpacked unless the maker signed it.
    const QByteArray signature = DownloadSmallFile(url + QStringLiteral(".sig"));
    if (!VerifyUpdateSignature(name, data, signature, m_env.publicKey))
        throw PlatformError(errorFormat.arg(QStringLiteral("Signatur ungültig")));
    return data;
}

void TfrmKVXStarterMain::saveFile(const QString& path, const QByteArray& data) {
    if (!WriteFileAtomically(path, data))
        throw EFileWriteError(path);
}

void TfrmKVXStarterMain::UpdateProgram() {
    try {
        const QString local = GetFileVersion(kClientFile);
        const QString server = VersionValue(FVersionList, QStringLiteral("KVXDE"));
        if (local == server)
            return;

        {
            const QByteArray data = fetchSignedArchive(kClientArchive, kProgramDownloadError);
            const QString archivePath = inFolder(kClientArchive);
            const RemoveWhenDone removeArchive{archivePath};
            saveFile(archivePath, data);
            UpdateArchive archive(archivePath);   // an unreadable or unsafe archive stops here

            const QString client = inFolder(kClientFile);
            const QString backup = inFolder(kClientBackup);
            {
                std::error_code ec;
                std::filesystem::copy_file(QFile::encodeName(client).toStdString(),
                                           QFile::encodeName(backup).toStdString(),
                                           std::filesystem::copy_options::overwrite_existing, ec);
                if (ec)
                    throw EOSError(QString::fromLocal8Bit(ec.message().c_str()));
            }

            const QString staging = inFolder(kClientStaging);
            DeleteFolder(staging);
            try {
                archive.ExtractAll(staging);
            } catch (...) {
                DeleteFolder(staging);
                throw;   // the old client stays untouched
            }
            archive.Close();

            try {
                removeIfThere(inFolder(kReportFile));
            } catch (const std::exception& e) {
                ShowPlainMessage(messageOf(e));
            }
            const QString stagedClient = QDir(staging).filePath(kClientFile);
            if (QFileInfo::exists(stagedClient))
                QFile::setPermissions(stagedClient, kExecutable);   // archives from Windows carry no modes
            try {
                moveIntoPlace(staging, m_env.folder, kClientFile);
            } catch (...) {
                DeleteFolder(staging);
                if (!QFileInfo::exists(client))
                    QFile::copy(backup, client);
                throw;
            }
            DeleteFolder(staging);
            removeIfThere(archivePath);
        }

        const QByteArray skins = fetchSignedArchive(kSkinsArchive, kProgramDownloadError);
        const QString skinsPath = inFolder(kSkinsArchive);
        const RemoveWhenDone removeSkins{skinsPath};
        saveFile(skinsPath, skins);
        UpdateArchive archive(skinsPath);
        const QString staging = inFolder(kSkinsStaging);
        DeleteFolder(staging);
        try {
            archive.ExtractAll(staging);
        } catch (...) {
            DeleteFolder(staging);
            throw;   // the old skins stay
        }
        archive.Close();
        const QString skinsFolder = inFolder(kSkinsFolder);
        DeleteFolder(skinsFolder);
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(staging).toStdString(),
                                QFile::encodeName(skinsFolder).toStdString(), ec);
        if (ec) {
            DeleteFolder(staging);
            throw EOSError(QString::fromLocal8Bit(ec.message().c_str()));
        }
        removeIfThere(skinsPath);
    } catch (const std::exception& e) {
        ShowPlainMessage(messageOf(e));
    }
}

void TfrmKVXStarterMain::UpdateStarter() {
    try {
        FStarterUpdate = false;
        const QString local = GetFileVersion(kStarterFile);
        const QString server = VersionValue(FVersionList, QStringLiteral("KVXstarter"));
        if (local == server)
            return;

        const QString archivePath = inFolder(kStarterArchive);
        const RemoveWhenDone removeArchive{archivePath};

        const QByteArray data = fetchSignedArchive(kStarterArchive, kStarterDownloadError);
        saveFile(archivePath, data);
        UpdateArchive archive(archivePath);
        const std::optional<TFileCheck> entry = archive.EntryCheck(kStarterEntry);
        if (!entry)
            throw PlatformError(kStarterDownloadError.arg(QStringLiteral("Eintrag KVXstarter.exe fehlt")));
        // The client would swap in an empty file and leave no starter at all.
        if (entry->Size == 0)
            throw PlatformError(kStarterDownloadError.arg(QStringLiteral("Eintrag KVXstarter.exe ist leer")));

        // Streamed into a file under another name and named "kvxstarter.down" only when what lies on
        // the disk is the whole entry; beside it goes its check, which the client compares before
        // the swap.
        const QString downPath = inFolder(kStarterDown);
        AtomicFile down(downPath);
        bool written = down.Open();
        if (written)
            archive.ExtractEntryTo(kStarterEntry,
                                   [&](const char* block, qsizetype size) { return written = down.Write(block, size); });
        archive.Close();
        if (!written)
            throw EFileWriteError(downPath);
        if (CheckOfFile(down.TemporaryPath()) != entry)
            throw PlatformError(kStarterIncompleteText.arg(QDir::toNativeSeparators(downPath)));
        const QString checkPath = CheckFilePath(downPath);
        if (!WriteFileAtomically(checkPath, FileCheckText(kStarterDown, *entry)))
            throw EFileWriteError(checkPath);
        if (!down.Commit())
            throw EFileWriteError(downPath);
        QFile::setPermissions(downPath, kExecutable);
        FStarterUpdate = true;
    } catch (const std::exception& e) {
        ShowPlainMessage(messageOf(e));
    }
}

void TfrmKVXStarterMain::StartClient() {
    m_env.launch(inFolder(kClientFile), ClientParameters(m_env.arguments, FStarterUpdate), m_env.folder);
    ClientStarted = true;
}

int RunStarter(const StarterEnvironment& environment) {
    KeepBoxesOnTop();
    DownloadLimits limits = CurrentDownloadLimits();
    limits.stallSeconds = environment.stallSeconds;
    SetDownloadLimits(limits);
    NamedLock lock(QString::fromLatin1(kStarterLockName));
    if (!lock.TryAcquire()) {
        ShowStandardError(QStringLiteral("Der Updater läuft bereits!"));
        return 1;
    }
    TfrmKVXStarterMain form(environment);
    try {
        form.FormCreate();
    } catch (const std::exception& e) {
        ShowStandardError(messageOf(e));
    }
    return form.ClientStarted ? 0 : 1;
}
