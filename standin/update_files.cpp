/*
 * Builds zip archives in memory, derives Ed25519 keys and signs and writes files together with
 * their signatures. A file passes from WriteSignedUpdateFile through SignUpdateFile, which puts
 * the name in front of the bytes, to SignDetached, and then to WriteUpdateFile twice, once for the
 * data and once for the signature. Failures travel as empty byte arrays, empty keys or false, so
 * callers test the results. The functions that use libsodium call sodium_init themselves, so they
 * can be called in any order.
 */
#include "standin/update_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

namespace standin {

QByteArray MakeZip(const QList<ZipEntry>& entries) {
    // libzip writes no file for an archive without entries: the empty archive is its end record alone.
    if (entries.isEmpty())
        return QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    // The archive is built as a file in this folder and read back; the folder disappears with dir
    // on return.
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("archive.zip")));
    int code = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return {};
    // libzip reads the buffers when the archive is closed; keep them alive until then.
    QList<QByteArray> contents;
    // The copies share their bytes with entries, so the content is not duplicated. The final 0
    // given to zip_source_buffer tells libzip not to free them.
    contents.reserve(entries.size());
    for (const ZipEntry& entry : entries) {
        contents.append(entry.data);
        zip_source_t* source = zip_source_buffer(archive, contents.last().constData(),
                                                 zip_uint64_t(contents.last().size()), 0);
        const QByteArray name = entry.name.toUtf8();
        // With ZIP_FL_OVERWRITE a later entry of the same name replaces the earlier one.
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        // A source belongs to the archive only once it was added; after a failed add it has to be
        // freed here.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return {};
        }
        // Unix modes sit in the upper 16 bits: 0755 becomes 0100755 with the file type, 0x81ED,
        // and is stored as 0x81ED0000. A symbolic link takes precedence over a given unixMode.
        if (entry.symlink || entry.unixMode) {
            const quint32 mode = entry.symlink ? (S_IFLNK | 0777u) : (S_IFREG | (*entry.unixMode & 07777u));
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16);
        } else {
            // Replaces libzip's default attributes, so that the entry carries no Unix mode.
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_DOS, 0);
        }
    }
    // The data is written only now. A failed zip_close leaves the archive open, so it still has to
    // be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    QFile file(dir.filePath(QStringLiteral("archive.zip")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

SigningKey GenerateSigningKey() {
    QByteArray seed(crypto_sign_SEEDBYTES, '\0');
    // sodium_init returns 1 when it already ran, so only a negative result is an error.
    if (sodium_init() < 0)
        return {};
    randombytes_buf(seed.data(), size_t(seed.size()));
    return SigningKeyFromSeed(seed);
}

SigningKey SigningKeyFromSeed(const QByteArray& seed) {
    if (sodium_init() < 0 || seed.size() != crypto_sign_SEEDBYTES)
        return {};
    SigningKey key;
    // libsodium writes through raw pointers, so both buffers need their full size beforehand.
    key.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    key.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(key.publicKey.data()),
                             reinterpret_cast<unsigned char*>(key.secretKey.data()),
                             reinterpret_cast<const unsigned char*>(seed.constData()));
    return key;
}

QByteArray SignDetached(const QByteArray& data, const QByteArray& secretKey) {
    if (sodium_init() < 0 || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return {};
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature;
}

QByteArray SignUpdateFile(const QString& name, const QByteArray& data, const QByteArray& secretKey) {
    // The zero byte marks where the name ends; without it "a" with data "bc" and "ab" with data
    // "c" would give the same message.
    QByteArray message = name.toUtf8();
    message.append('\0');
    message.append(data);
    return SignDetached(message, secretKey);
}

QByteArray VersionFileText(const QString& clientVersion, const QString& starterVersion) {
    return "KVXDE=" + clientVersion.toLatin1() + "\nKVXstarter=" + starterVersion.toLatin1() + "\n";
}

bool WriteUpdateFile(const QString& folder, const QString& name, const QByteArray& data) {
    if (!QDir().mkpath(folder))
        return false;
    QFile file(QDir(folder).filePath(name));
    // The write may only fill QFile's buffer, so flush is needed to notice a failure such as a
    // full disk.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() &&
           file.flush();
}

bool WriteSignedUpdateFile(const QString& folder, const QString& name, const QByteArray& data,
                           const SigningKey& key) {
    // Signing comes first, so an unusable key writes neither file.
    const QByteArray signature = SignUpdateFile(name, data, key.secretKey);
    return !signature.isEmpty() && WriteUpdateFile(folder, name, data) &&
           WriteUpdateFile(folder, name + QStringLiteral(".sig"), signature);
}

}  // namespace standin
