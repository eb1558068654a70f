#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/lock_file.h"

namespace {

class NamedLockTest : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    void SetUp() override { qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8()); }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", savedRuntime); }
};

// Runs fn in a forked child and returns its exit code.
int inChild(const std::function<int()>& fn) {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(NamedLockTest, ASecondProcessIsRefusedWhileTheFirstHolds) {
    NamedLock lock("KVXUpdater");
    EXPECT_EQ(lock.FilePath(), runtime.filePath("KVXUpdater.lock"));
    ASSERT_TRUE(lock.TryAcquire());
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(lock.TryAcquire());   // asking again keeps it
    EXPECT_EQ(QFileInfo(lock.FilePath()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);

    auto other = [] { return NamedLock("KVXUpdater").TryAcquire() ? 1 : 0; };
    EXPECT_EQ(inChild(other), 0);
    EXPECT_EQ(inChild([] { return NamedLock("AndererName").TryAcquire() ? 1 : 0; }), 1);

    lock.Release();
    EXPECT_FALSE(lock.Held());
    EXPECT_EQ(inChild(other), 1);
    {
        NamedLock scoped("KVXUpdater");
        ASSERT_TRUE(scoped.TryAcquire());
        EXPECT_EQ(inChild(other), 0);
    }
    EXPECT_EQ(inChild(other), 1);   // the destructor gave it back
}

TEST_F(NamedLockTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(toParent[0]);
        close(toChild[1]);
        NamedLock lock("KVXUpdater");
        qint64 started = 0;
        if (!lock.TryAcquire() || !QProcess::startDetached("sleep", {"30"}, QString(), &started))
            started = 0;
        write(toParent[1], &started, sizeof started);
        char go;
        read(toChild[0], &go, 1);   // hold until the parent has looked
        _exit(0);                    // dies with the lock; the started program lives on
    }
    close(toParent[1]);
    close(toChild[0]);
    qint64 started = 0;
    ASSERT_EQ(read(toParent[0], &started, sizeof started), ssize_t(sizeof started));
    ASSERT_GT(started, 0);

    NamedLock mine("KVXUpdater");
    EXPECT_FALSE(mine.TryAcquire());   // the holder still runs

    write(toChild[1], "x", 1);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(kill(pid_t(started), 0), 0);   // the started program is still running...
    EXPECT_TRUE(mine.TryAcquire());          // ...and yet the lock is free
    kill(pid_t(started), SIGKILL);
    close(toParent[0]);
    close(toChild[1]);
}

TEST(NamedLockPlace, WithoutARuntimeFolderTheLockIsInAFolderOfTheUsersOwn) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    QTemporaryDir cache;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    {
        NamedLock lock("KVXUpdater");
        EXPECT_EQ(lock.FilePath(), cache.filePath("halvex/KVXUpdater.lock"));
        ASSERT_TRUE(lock.TryAcquire());
        EXPECT_TRUE(lock.Held());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(cache.filePath("halvex")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // A folder that others may write to is tightened before it holds the lock.
    ::chmod(QFile::encodeName(cache.filePath("halvex")).constData(), 0777);
    {
        NamedLock lock("KVXUpdater");
        ASSERT_TRUE(lock.TryAcquire());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(cache.filePath("halvex")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    qputenv("XDG_RUNTIME_DIR", saved);
    qputenv("XDG_CACHE_HOME", savedCache);
}

TEST_F(NamedLockTest, APlantedLockFileIsNotTrusted) {
    const QString path = runtime.filePath("KVXUpdater.lock");
    const QString elsewhere = runtime.filePath("elsewhere");
    struct Case { const char* name; std::function<bool()> plant; };
    const Case cases[] = {
        {"a link to another file", [&] {
             QFile f(elsewhere);
             f.open(QIODevice::WriteOnly);
             f.write("fremd");
             f.close();
             return QFile::link(elsewhere, path);
         }},
        {"a file of another user", [&] {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.close();
             return geteuid() == 0 && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (!c.plant())
            continue;   // only root can hand a file to another user
        NamedLock lock("KVXUpdater");
        ASSERT_TRUE(lock.TryAcquire());
        EXPECT_TRUE(lock.Held());   // guarded, not run on without a lock
        const QFileInfo info(path);
        EXPECT_FALSE(info.isSymLink());
        EXPECT_EQ(info.ownerId(), geteuid());
        // Another starter of the user is kept out by the new lock.
        EXPECT_EQ(inChild([] { return NamedLock("KVXUpdater").TryAcquire() ? 1 : 0; }), 0);
    }
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("fremd"));
}

}  // namespace
