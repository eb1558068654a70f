#pragma once
// Update archives: the signature check and unpacking that never writes outside its folder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/errors.h"
#include "platform/file_check.h"

// An archive that cannot be opened, holds an entry that would leave its folder, or cannot be unpacked.
class EArchiveError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// What the maker signs for an update file: its name on the server, a zero byte, then its bytes, so
// that a signed file served under another name (the skins as the client) is refused.
QByteArray UpdateSignedMessage(const QString& name, const QByteArray& data);
// True when signature is a valid detached Ed25519 signature of UpdateSignedMessage(name, data) under
// publicKey (32 bytes).
bool VerifyUpdateSignature(const QString& name, const QByteArray& data, const QByteArray& signature,
                           const QByteArray& publicKey);

// The public key the starter was built with (empty when the build gave none or an unusable one).
QByteArray BuiltInUpdatePublicKey();
// 64 hex digits -> 32 bytes; empty when the text is no key.
QByteArray PublicKeyFromHex(const QString& hex);

// The reason an entry name would write outside the folder it is unpacked into; empty when it is safe.
// Backslashes count as folder separators.
QString UnsafeEntryReason(const QString& name);

// What an update archive may hold: no release comes near these, a bomb passes them.
struct ArchiveLimits {
    qint64 maxUnpackedBytes = qint64(2) << 30;   // all entries together
    qint64 maxEntries = 20000;
};

class UpdateArchive {
public:
    // Opens and reads the archive, then checks every entry: an absolute name, a ".." component or a
    // symbolic link refuses the archive whole, and so do more entries or more unpacked bytes (as the
    // archive declares them) than the limits allow. Raises EArchiveError.
    explicit UpdateArchive(const QString& path, ArchiveLimits limits = {});
    ~UpdateArchive();
    UpdateArchive(const UpdateArchive&) = delete;
    UpdateArchive& operator=(const UpdateArchive&) = delete;

    QStringList EntryNames() const;
    // Unpacks every entry below folder (created as needed), with the stored folder paths, each
    // streamed to its file; the bytes actually unpacked are held to the limit as well.
    // Raises EArchiveError; what was written so far stays.
    void ExtractAll(const QString& folder) const;
    // The content of the entry whose name equals name without regard to case (within the limit);
    // nullopt when none does.
    std::optional<QByteArray> ExtractEntry(const QString& name) const;
    // The same entry handed to write block by block; a write that returns false ends the unpacking.
    // The bytes write took, nullopt when there is no such entry.
    std::optional<qint64> ExtractEntryTo(const QString& name,
                                         const std::function<bool(const char*, qsizetype)>& write) const;
    // The size and CRC-32 the archive gives for that entry; nullopt when there is no such entry.
    std::optional<TFileCheck> EntryCheck(const QString& name) const;
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
