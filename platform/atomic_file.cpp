#include "platform/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTemporaryMark = QStringLiteral(".halvex-tmp-");
constexpr int kSuffixLength = 6;

bool isSuffixCharacter(QChar c) {
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

QString temporaryPrefix(const QString& fileName) {
    return u'.' + fileName + kTemporaryMark;
}

QString randomSuffix() {
    static const char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += QLatin1Char(characters[QRandomGenerator::global()->bounded(int(sizeof characters - 1))]);
    return suffix;
}

// True for the name of a temporary file of a save of the file with that prefix.
bool isTemporaryName(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix) || name.size() != prefix.size() + kSuffixLength)
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!isSuffixCharacter(name.at(i)))
            return false;
    return true;
}

// What a save that was interrupted left beside target, and no save holds any more, is removed. A
// save holds its temporary file locked from its creation to its rename.
void removeLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = temporaryPrefix(info.fileName());
    const QDir folder = info.dir();
    // Compared by hand: the file's name may hold the characters of a name filter.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!isTemporaryName(name, prefix))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// The permission bits a newly created file gets from the process's umask.
mode_t newFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0666 & ~mask);
            }
        }
    }
    return 0644;
}

}  // namespace

QString FileBehindLinks(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

QString FileWriteErrorText(const QString& path) {
    return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(path));
}

AtomicFile::AtomicFile(const QString& path) : m_target(FileBehindLinks(path)) {}

AtomicFile::~AtomicFile() {
    Cancel();
}

bool AtomicFile::Open() {
    if (m_fd >= 0)
        return true;
    removeLeftovers(m_target);
    const QFileInfo info(m_target);
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_temporary = info.dir().filePath(temporaryPrefix(info.fileName()) + randomSuffix());
        const int fd = ::open(QFile::encodeName(m_temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
        // Held until the rename, so that a save of the same file elsewhere leaves it alone. Taken by
        // such a save in the moment after it was made, it is that save's to remove: another name.
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            m_fd = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return false;
    }
    if (!m_device.open(m_fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        Cancel();
        return false;
    }
    return true;
}

bool AtomicFile::Write(const char* data, qint64 size) {
    return m_fd >= 0 && m_device.write(data, size) == size;
}

bool AtomicFile::Commit() {
    if (m_fd < 0)
        return false;
    m_device.close();
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(m_target).constData(), &old) == 0 ? (old.st_mode & 07777)
                                                                                    : newFileMode();
    // The sync also reports space that the file system only claims when the data reaches the disk.
    if (::fdatasync(m_fd) != 0 || ::fchmod(m_fd, mode) != 0 ||
        std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        Cancel();
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    m_temporary.clear();
    return true;
}

void AtomicFile::Cancel() {
    if (m_device.isOpen())
        m_device.close();
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_temporary).constData());
    ::close(m_fd);
    m_fd = -1;
    m_temporary.clear();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicFile file(path);
    return file.Open() && file.Write(bytes) && file.Commit();
}
