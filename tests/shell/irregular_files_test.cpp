// The program's own files when something else lies in their place: a FIFO, a link to a device, a
// file far larger than its kind, a symbolic link in the saved-queries folder. Every reader refuses
// them with a German text that names the file, at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/checked_read.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "report/report_project.h"
#include "search/flexduo_rules.h"
#include "shell/options.h"
#include "shell/saved_queries.h"
#include "shell/skins.h"

namespace {

// A reader that opens a FIFO without O_NONBLOCK waits for a writer for ever. After a few seconds
// this plays the writer once and closes again, so the reader sees an empty file and the case fails
// instead of hanging the suite.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const QString& path) : m_path(QFile::encodeName(path))
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            if (m_done.wait_until(lock, until, [this] { return m_stop; }))
                return;
            // Only a reader waiting in open() lets a non-blocking writer in; poll until one does.
            while (!m_done.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; })) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_fired = true;
                    ::close(fd);
                }
            }
        });
    }
    ~FifoWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    bool Fired() const { return m_fired; }

private:
    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stop = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

// What a reader makes of its file: the error text it raises or reports, empty when it read the file.
using ReadResult = QString;

template <class F>
ReadResult Raised(F&& read)
{
    try {
        read();
    } catch (const PlatformError& e) {
        return e.message();
    } catch (const std::exception& e) {   // bad_alloc from a device read without end
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

struct Reader {
    const char* name;
    const char* file;   // relative to the reader's folder
    TFileKind kind;
    std::function<ReadResult(const QDir& folder)> read;
};

const std::vector<Reader>& Readers()
{
    static const std::vector<Reader> readers = {
        {"settings file", "halvex.ini", TFileKind::Settings,
         [](const QDir& d) { return Raised([&] { IniFile(d.filePath("halvex.ini")).ReadString("GUI", "Skin"); }); }},
        {"general options", "Options.ini", TFileKind::Settings,
         [](const QDir& d) {
             SetProgramFilePathForTests(d.filePath("halvex.exe"));
             return Raised([] { ReadAllgOptions(); });
         }},
        {"destination mapping", "halvexMapping.ini", TFileKind::Settings,
         [](const QDir& d) { return Raised([&] { MapDestination("PMI", d.filePath("halvexMapping.ini")); }); }},
        {"report layout", "PrintQVD.rav", TFileKind::Layout,
         [](const QDir& d) { return Raised([&] { ReadReportFile(d.filePath("PrintQVD.rav")); }); }},
        {"skin", "Probe.qss", TFileKind::Skin,
         [](const QDir& d) {
             const TSkinText skin = ReadSkin(d.path(), "Probe");
             return skin.Ok ? QString() : skin.Error;
         }},
        {"saved query", "KVX/Probe", TFileKind::SavedQuery,
         [](const QDir& d) { return Raised([&] { ReadRequest(d.filePath("KVX"), "Probe"); }); }},
    };
    return readers;
}

struct FileKind {
    const char* name;
    std::function<bool(const QString& path, qint64 maxBytes)> make;
};

const std::vector<FileKind>& SpecialFiles()
{
    static const std::vector<FileKind> kinds = {
        {"FIFO", [](const QString& path, qint64) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"link to /dev/zero", [](const QString& path, qint64) { return QFile::link("/dev/zero", path); }},
        {"one byte past the size of its kind",
         [](const QString& path, qint64 max) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.resize(max + 1);   // sparse: nothing is written
         }},
    };
    return kinds;
}

TEST(SpecialFiles, EveryReaderRefusesThemAtOnceNamingTheFile)
{
    for (const Reader& reader : Readers()) {
        for (const FileKind& kind : SpecialFiles()) {
            SCOPED_TRACE(std::string(reader.name) + ", " + kind.name);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString path = dir.filePath(QString::fromLatin1(reader.file));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            ASSERT_TRUE(kind.make(path, MaxFileBytes(reader.kind)));

            ReadResult error;
            bool blocked = false;
            {
                FifoWatchdog watchdog(path);
                error = reader.read(QDir(dir.path()));
                blocked = watchdog.Fired();
            }
            EXPECT_FALSE(blocked) << "the reader waited for a writer";
            EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        }
    }
}

// A regular file reached through a link is still read where a link may be followed.
TEST(SpecialFiles, LinksToRegularFilesAreFollowedOutsideTheSavedQueries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile target(dir.filePath("real.qss"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("QWidget { color: black; }");
    target.close();
    ASSERT_TRUE(QFile::link(target.fileName(), dir.filePath("Linked.qss")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("Zero.qss")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("Pipe.qss")).constData(), 0600), 0);

    const TSkinText skin = ReadSkin(dir.path(), "Linked");
    EXPECT_TRUE(skin.Ok) << skin.Error.toStdString();
    // The skin box offers only what can be read as a skin.
    const QStringList listed = ListSkins(dir.path());
    EXPECT_TRUE(listed.contains("Linked"));
    EXPECT_TRUE(listed.contains("real"));
    EXPECT_FALSE(listed.contains("Zero"));
    EXPECT_FALSE(listed.contains("Pipe"));
}

// Saved queries neither follow nor replace a link inside their folder, whatever it points to.
TEST(SpecialFiles, SavedQueriesNeitherFollowNorReplaceALink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString userDir = dir.filePath("Sundrel") + u'/';
    const QString folder = QueryFolder(userDir, kSearchQueryKind);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = dir.filePath("elsewhere.txt");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a query");
    }
    const struct {
        const char* what;
        QString target;
    } links[] = {{"to a file outside", outside}, {"dangling", dir.filePath("nothing-here")}};
    for (const auto& l : links) {
        SCOPED_TRACE(l.what);
        const QString path = folder + "Probe";
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(l.target, path));

        const QString loaded = Raised([&] { ReadRequest(folder, "Probe"); });
        EXPECT_TRUE(loaded.contains(path)) << loaded.toStdString();

        const QString saved = Raised([&] { SaveRequest(userDir, "<search/>", "Probe", kSearchQueryKind); });
        EXPECT_EQ(saved, QString::fromUtf8(kQueryFileCreateText).arg(path));
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), QFileInfo(l.target).absoluteFilePath());
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "not a query");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("nothing-here")));
    }
    // The list offers no link, which would only open to an error.
    SaveRequest(userDir, "<search/>", "Echt", kSearchQueryKind);
    ASSERT_TRUE(QFile::link(outside, folder + "Verweis"));
    EXPECT_EQ(RequestNames(folder, "*"), QStringList{"Echt"});
}

}  // namespace
