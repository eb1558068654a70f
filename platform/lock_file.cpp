#include "platform/lock_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder of the user's own that holds the lock: the runtime folder, or else a folder below the
// user's cache folder, made readable by the owner only. A shared folder such as /tmp would let
// another user plant the lock file.
QString lockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/halvex");
}

// True when path is a real folder of this user that no one else may write to; the fallback folder
// is created so and tightened to 0700.
bool ownFolder(const QString& folder, bool create) {
    const QByteArray path = QFile::encodeName(folder);
    if (create) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(path.constData(), 0700);
    }
    // The runtime folder is the system's to name; the fallback, which this program makes, must not
    // be a link someone else put there.
    struct stat st {};
    const int rc = create ? ::lstat(path.constData(), &st) : ::stat(path.constData(), &st);
    if (rc != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if (create && (st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

int openLockFile(const QByteArray& path) {
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A lock file that is a link or belongs to someone else was not made by this program.
bool trusted(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

NamedLock::NamedLock(const QString& name) : m_path(lockFolder() + u'/' + name + QStringLiteral(".lock")) {}

NamedLock::~NamedLock() {
    Release();
}

bool NamedLock::TryAcquire() {
    if (m_fd >= 0)
        return true;
    const QString folder = QFileInfo(m_path).absolutePath();
    const bool fallback = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
    if (!ownFolder(folder, fallback))
        return true;   // no folder of our own: run on unguarded, as with a mutex that cannot be made
    const QByteArray path = QFile::encodeName(m_path);
    int fd = openLockFile(path);
    if (fd < 0 && errno == ELOOP) {
        // A planted link: the folder is ours, so it can be removed and the real lock made.
        ::unlink(path.constData());
        fd = openLockFile(path);
    } else if (fd >= 0 && !trusted(fd)) {
        ::close(fd);
        ::unlink(path.constData());
        fd = openLockFile(path);
        if (fd >= 0 && !trusted(fd)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return true;   // no lock file possible (a read-only folder): run on unguarded
    int rc = -1;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return !busy;
    }
    m_fd = fd;
    return true;
}

void NamedLock::Release() {
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

FileLock::FileLock(const QString& lockPath) : m_path(lockPath) {}

FileLock::~FileLock() {
    if (m_fd >= 0)
        ::close(m_fd);   // lets the lock go
}

FileLock::Result FileLock::Acquire(int waitMs) {
    if (m_fd >= 0)
        return Result::Held;
    const QByteArray path = QFile::encodeName(m_path);
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0)
        return Result::Unavailable;
    for (int waited = 0;; waited += 10) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return Result::Held;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMs)
            break;
        QThread::msleep(10);
    }
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Result::Busy : Result::Unavailable;
}
