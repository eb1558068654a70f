#include "platform/lock_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString lockPath(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + u'/' + name + QStringLiteral(".lock");
    // /tmp is shared by all users; the lock is per user, as the named mutex was per session.
    return QStringLiteral("/tmp/") + name + u'-' + QString::number(getuid()) + QStringLiteral(".lock");
}

}  // namespace

NamedLock::NamedLock(const QString& name) : m_path(lockPath(name)) {}

NamedLock::~NamedLock() {
    Release();
}

bool NamedLock::TryAcquire() {
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return true;   // no lock file possible: run on unguarded, as with a mutex that cannot be made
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
