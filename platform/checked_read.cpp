#include "platform/checked_read.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"

namespace {

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

PlatformError NotRegular(const QString& path)
{
    return PlatformError(
        QStringLiteral("Die Datei \"%1\" ist keine gewöhnliche Datei und wird nicht gelesen.").arg(Shown(path)));
}

PlatformError IsLink(const QString& path)
{
    return PlatformError(
        QStringLiteral("Die Datei \"%1\" ist eine symbolische Verknüpfung und wird nicht gelesen.").arg(Shown(path)));
}

PlatformError TooLarge(const QString& path, qint64 max)
{
    return PlatformError(QStringLiteral("Die Datei \"%1\" ist größer als %2 KB und wird nicht gelesen.")
                             .arg(Shown(path))
                             .arg(max / 1024));
}

PlatformError CannotRead(const QString& path)
{
    return PlatformError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(Shown(path)));
}

}  // namespace

qint64 MaxFileBytes(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Settings: return qint64(4) << 20;     // also the destination mapping
    case TFileKind::Layout: return qint64(4) << 20;
    case TFileKind::Skin: return qint64(1) << 20;
    case TFileKind::SavedQuery: return qint64(1) << 20;
    }
    return 0;
}

std::optional<QByteArray> ReadCheckedFile(const QString& path, TFileKind kind, TLinks links)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (links == TLinks::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(native.constData(), flags);
    if (fd < 0) {
        if (errno == ELOOP && links == TLinks::Refuse)
            throw IsLink(path);
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw CannotRead(path);
    if (!S_ISREG(st.st_mode))
        throw NotRegular(path);
    const qint64 max = MaxFileBytes(kind);
    if (st.st_size > max)
        throw TooLarge(path, max);

    // The file may grow while it is read: one byte past the limit is enough to tell.
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > max)
                throw TooLarge(path, max);
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, qsizetype(max) + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw CannotRead(path);
        }
        if (n == 0)
            break;
        used += n;
    }
    if (used > max)
        throw TooLarge(path, max);
    bytes.resize(used);
    return bytes;
}

bool IsRegularFile(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsSymbolicLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
