#include "starter/update_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <vector>

#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

#include "platform/atomic_file.h"

namespace {

// What went wrong, in German for the box; the library's own words go to the log.
QString zipErrorText(zip_error_t* error) {
    qWarning("libzip: %s", zip_error_strerror(error));
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_MULTIDISK: return QStringLiteral("Mehrteilige Archive werden nicht unterstützt.");
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_READ: return QStringLiteral("Die Datei kann nicht gelesen werden.");
    case ZIP_ER_CRC: return QStringLiteral("Die Prüfsumme eines Eintrags stimmt nicht.");
    case ZIP_ER_NOENT: return QStringLiteral("Die Datei ist nicht vorhanden.");
    case ZIP_ER_OPEN: return QStringLiteral("Die Datei kann nicht geöffnet werden.");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("Die gepackten Daten sind beschädigt.");
    case ZIP_ER_MEMORY: return QStringLiteral("Nicht genug Arbeitsspeicher.");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("Das Packverfahren wird nicht unterstützt.");
    case ZIP_ER_EOF: return QStringLiteral("Die Datei endet zu früh.");
    case ZIP_ER_NOZIP: return QStringLiteral("Die Datei ist kein Zip-Archiv.");
    case ZIP_ER_INCONS: return QStringLiteral("Das Archiv ist beschädigt.");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("Das Archiv ist verschlüsselt.");
    default: return QStringLiteral("Fehler %1 beim Lesen des Archivs.").arg(zip_error_code_zip(error));
    }
}

QString normalised(const QString& name) {
    // The name check and ExtractAll both use this form, so a name such as dir\..\x is judged by
    // the same parts that would later make up the path.
    QString n = name;
    n.replace(u'\\', u'/');
    return n;
}

bool entryIsSymlink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    // The upper 16 bits hold the Unix mode: attributes 0xA1FF0000 give 0xA1FF, octal 0120777, a
    // symbolic link.
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    return S_ISLNK(mode);
}

// The permission bits stored with the entry, when a Unix tool made the archive.
std::optional<QFile::Permissions> storedPermissions(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX)
        return std::nullopt;
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    if (!S_ISREG(mode))
        return std::nullopt;
    // Just the nine read, write and execute bits are carried over; set-user-ID and similar bits
    // are dropped. Octal 0100755 gives the owner everything, and group and others read and
    // execute.
    QFile::Permissions p;
    if (mode & S_IRUSR) p |= QFile::ReadOwner | QFile::ReadUser;
    if (mode & S_IWUSR) p |= QFile::WriteOwner | QFile::WriteUser;
    if (mode & S_IXUSR) p |= QFile::ExeOwner | QFile::ExeUser;
    if (mode & S_IRGRP) p |= QFile::ReadGroup;
    if (mode & S_IWGRP) p |= QFile::WriteGroup;
    if (mode & S_IXGRP) p |= QFile::ExeGroup;
    if (mode & S_IROTH) p |= QFile::ReadOther;
    if (mode & S_IWOTH) p |= QFile::WriteOther;
    if (mode & S_IXOTH) p |= QFile::ExeOther;
    return p;
}

}  // namespace

QByteArray UpdateSignedMessage(const QString& name, const QByteArray& data) {
    // The zero byte marks where the name ends, so name "ab" with data "c" and name "a" with data
    // "bc" give different messages. Including the name keeps a signature for KVXDE.zip from
    // passing for Skins.zip.
    QByteArray message = name.toUtf8();
    message.append('\0');
    message.append(data);
    return message;
}

bool VerifyUpdateSignature(const QString& name, const QByteArray& data, const QByteArray& signature,
                           const QByteArray& publicKey) {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        return false;
    // libsodium reads 64 bytes of signature and 32 of key without knowing the array sizes. The
    // length check keeps it within them and also rejects an empty signature or key.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    const QByteArray message = UpdateSignedMessage(name, data);
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

QByteArray PublicKeyFromHex(const QString& hex) {
    const QByteArray text = hex.trimmed().toLatin1();
    // Two digits per byte make 64 characters for a 32-byte key. Surrounding blanks are trimmed,
    // and upper case is accepted.
    if (text.size() != 2 * crypto_sign_PUBLICKEYBYTES)
        return {};
    const QByteArray key = QByteArray::fromHex(text);
    // fromHex skips what is no hex digit; the round trip shows whether every character was one.
    if (key.size() != crypto_sign_PUBLICKEYBYTES || key.toHex() != text.toLower())
        return {};
    return key;
}

QByteArray BuiltInUpdatePublicKey() {
#ifdef HALVEX_UPDATE_PUBLIC_KEY
    return PublicKeyFromHex(QStringLiteral(HALVEX_UPDATE_PUBLIC_KEY));
#else
    // An empty key makes VerifyUpdateSignature return false whatever the data.
    return {};
#endif
}

QString UnsafeEntryReason(const QString& name) {
    const QString n = normalised(name);
    if (n.isEmpty())
        return QStringLiteral("leerer Name");
    // A drive prefix counts as absolute: C:\x becomes C:/x, a letter followed by a colon. Further
    // down whole path parts are compared, so a..b passes and a/../b does not.
    if (n.startsWith(u'/') || (n.size() >= 2 && n[1] == u':' && n[0].isLetter()))
        return QStringLiteral("absoluter Pfad");
    const QStringList parts = n.split(u'/');
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return QStringLiteral("\"..\" im Pfad");
    return {};
}

struct UpdateArchive::Impl {
    zip_t* archive = nullptr;
    QString path;
    ArchiveLimits limits;
};

UpdateArchive::UpdateArchive(const QString& path, ArchiveLimits limits) : d(std::make_unique<Impl>()) {
    d->path = path;
    d->limits = limits;
    int code = 0;
    const QByteArray native = QFile::encodeName(path);
    d->archive = zip_open(native.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!d->archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        throw EArchiveError(QStringLiteral("Archiv %1 kann nicht geöffnet werden: %2")
                                .arg(QFileInfo(path).fileName(), text));
    }
    const zip_int64_t count = zip_get_num_entries(d->archive, 0);
    const auto refuse = [&](const QString& why) {
        // A throw from the constructor skips ~UpdateArchive, and Impl holds a plain pointer, so
        // the archive must be closed by hand first.
        Close();
        return EArchiveError(QStringLiteral("Archiv %1 abgelehnt: %2").arg(QFileInfo(path).fileName(), why));
    };
    if (count > d->limits.maxEntries)
        throw refuse(QStringLiteral("mehr als %1 Einträge").arg(d->limits.maxEntries));
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(d->archive, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            // Capping each size at the limit plus one keeps the sum from overflowing: with a limit
            // of 100, an entry declaring 2^63 bytes counts as 101 and is refused at once. Entries
            // without a declared size are left to the budget in readEntry.
            declared += qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(d->limits.maxUnpackedBytes) + 1));
            if (declared > d->limits.maxUnpackedBytes)
                throw refuse(QStringLiteral("entpackt größer als %1 Bytes").arg(d->limits.maxUnpackedBytes));
        }
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(d->archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        QString reason = UnsafeEntryReason(name);
        if (reason.isEmpty() && entryIsSymlink(d->archive, zip_uint64_t(i)))
            reason = QStringLiteral("symbolische Verknüpfung");
        if (!reason.isEmpty()) {
            Close();
            throw EArchiveError(QStringLiteral("Archiv %1 abgelehnt: Eintrag \"%2\" (%3)")
                                    .arg(QFileInfo(path).fileName(), name, reason));
        }
    }
}

UpdateArchive::~UpdateArchive() {
    Close();
}

void UpdateArchive::Close() {
    // May be called repeatedly, as happens when the destructor follows an explicit call; clearing
    // the pointer prevents a second release. zip_discard closes without writing anything back.
    if (d && d->archive) {
        zip_discard(d->archive);
        d->archive = nullptr;
    }
}

QStringList UpdateArchive::EntryNames() const {
    QStringList names;
    if (!d->archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(d->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(d->archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    return names;
}

namespace {

// Reads one entry block by block and hands each block to sink, until sink takes no more; budget is
// what may still be unpacked and shrinks by what was read.
void readEntry(zip_t* archive, zip_uint64_t index, const QString& archivePath, qint64& budget,
               const std::function<bool(const char*, qsizetype)>& sink) {
    auto fail = [&](const QString& why) {
        return EArchiveError(QStringLiteral("Archiv %1 kann nicht entpackt werden: %2")
                                 .arg(QFileInfo(archivePath).fileName(), why));
    };
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        throw fail(zipErrorText(zip_get_error(archive)));
    const auto closeFile = qScopeGuard([&] {
        if (file)
            zip_fclose(file);
    });
    std::vector<char> buffer(65536);
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
        if (n < 0)
            throw fail(zipErrorText(zip_file_get_error(file)));
        if (n == 0)
            break;
        if (n > budget)
            throw fail(QStringLiteral("mehr Daten als erlaubt"));
        budget -= n;
        if (!sink(buffer.data(), qsizetype(n)))
            return;
    }
    // A CRC mismatch is reported when the file is closed.
    zip_file_t* done = file;
    file = nullptr;
    if (zip_fclose(done) != 0)
        throw fail(zipErrorText(zip_get_error(archive)));
}

}  // namespace

void UpdateArchive::ExtractAll(const QString& folder) const {
    const QString archiveName = QFileInfo(d->path).fileName();
    auto fail = [&](const QString& why) {
        return EArchiveError(QStringLiteral("Archiv %1 kann nicht entpackt werden: %2").arg(archiveName, why));
    };
    if (!QDir().mkpath(folder))
        throw fail(QStringLiteral("Ordner %1 kann nicht angelegt werden").arg(folder));
    const QDir base(folder);
    qint64 budget = d->limits.maxUnpackedBytes;
    const zip_int64_t count = zip_get_num_entries(d->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = normalised(QString::fromUtf8(zip_get_name(d->archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS)));
        const QString target = base.filePath(name);
        if (name.endsWith(u'/')) {
            if (!QDir().mkpath(target))
                throw fail(QStringLiteral("Ordner %1 kann nicht angelegt werden").arg(name));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            throw fail(QStringLiteral("Ordner für %1 kann nicht angelegt werden").arg(name));
        QFile::remove(target);
        QFile out(target);
        // The box names the file in German; the system's words go to the log.
        const auto cannotWrite = [&] {
            qWarning("%s: %s", qPrintable(target), qPrintable(out.errorString()));
            return fail(FileWriteErrorText(name));
        };
        if (!out.open(QIODevice::WriteOnly))
            throw cannotWrite();
        readEntry(d->archive, zip_uint64_t(i), d->path, budget, [&](const char* data, qsizetype size) {
            if (out.write(data, size) != size)
                throw cannotWrite();
            return true;
        });
        if (!out.flush())
            throw cannotWrite();
        out.close();
        if (const auto permissions = storedPermissions(d->archive, zip_uint64_t(i)))
            out.setPermissions(*permissions);
    }
}

std::optional<QByteArray> UpdateArchive::ExtractEntry(const QString& name) const {
    QByteArray data;
    if (!ExtractEntryTo(name, [&data](const char* block, qsizetype size) {
            data.append(block, size);
            return true;
        }))
        return std::nullopt;
    return data;
}

namespace {

zip_int64_t entryIndex(zip_t* archive, const QString& name) {
    const QByteArray wanted = name.toUtf8();
    return zip_name_locate(archive, wanted.constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
}

}  // namespace

std::optional<qint64> UpdateArchive::ExtractEntryTo(const QString& name,
                                                    const std::function<bool(const char*, qsizetype)>& write) const {
    const zip_int64_t index = entryIndex(d->archive, name);
    if (index < 0)
        return std::nullopt;
    qint64 budget = d->limits.maxUnpackedBytes;
    qint64 handed = 0;
    readEntry(d->archive, zip_uint64_t(index), d->path, budget, [&](const char* block, qsizetype size) {
        if (!write(block, size))
            return false;
        handed += size;
        return true;
    });
    return handed;
}

std::optional<TFileCheck> UpdateArchive::EntryCheck(const QString& name) const {
    const zip_int64_t index = entryIndex(d->archive, name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(d->archive, zip_uint64_t(index), 0, &st) != 0 ||
        (st.valid & (ZIP_STAT_SIZE | ZIP_STAT_CRC)) != (ZIP_STAT_SIZE | ZIP_STAT_CRC))
        return std::nullopt;
    return TFileCheck{qint64(st.size), quint32(st.crc)};
}
