#include "shell/password_protection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/system_state.h"

namespace {

struct Key {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    bool valid = false;
    Key() { sodium_memzero(bytes, sizeof bytes); }
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
};

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool ReadAll(int fd, unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    // The file must hold exactly one key.
    unsigned char extra;
    return ::read(fd, &extra, 1) == 0;
}

bool WriteAll(int fd, const unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void ReadKey(Key& key) {
    const QByteArray path = QFile::encodeName(PasswordKeyFilePath());
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    key.valid = ReadAll(fd, key.bytes, sizeof key.bytes);
    ::close(fd);
}

// Creates the key file once; when another process got there first, its key is used.
void CreateKey(Key& key) {
    const QString file = PasswordKeyFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            ReadKey(key);
        return;
    }
    randombytes_buf(key.bytes, sizeof key.bytes);
    const bool written = WriteAll(fd, key.bytes, sizeof key.bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(path.constData());
        return;
    }
    key.valid = true;
}

}  // namespace

QString PasswordKeyFilePath() {
    return UserDataFolder() + QStringLiteral("/Sundrel/halvex.key");
}

bool IsProtectedPassword(const QString& stored) {
    return stored.startsWith(QLatin1String(kProtectedPrefix));
}

QString ProtectPassword(const QString& password) {
    if (password.isEmpty())
        return {};
    Key key;
    if (SodiumReady()) {
        ReadKey(key);
        if (!key.valid)
            CreateKey(key);
    }
    if (!key.valid)
        throw PlatformError(QStringLiteral("Fehler: Das Passwort kann nicht geschützt gespeichert werden."));

    QByteArray clear = password.toUtf8();
    QByteArray sealed(static_cast<int>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + clear.size(),
                      Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clear.constData()),
                          static_cast<unsigned long long>(clear.size()), out, key.bytes);
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    return QLatin1String(kProtectedPrefix) + QString::fromLatin1(sealed.toBase64());
}

QString UnprotectPassword(const QString& stored) {
    if (!IsProtectedPassword(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(qstrlen(kProtectedPrefix))).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QByteArray& sealed = *decoded;
    const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    if (sealed.size() < overhead || !SodiumReady())
        return {};
    Key key;
    ReadKey(key);
    if (!key.valid)
        return {};
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray clear(sealed.size() - overhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), in + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed.size()) - crypto_secretbox_NONCEBYTES, in,
                                   key.bytes) != 0)
        return {};
    const QString password = QString::fromUtf8(clear);
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    return password;
}
