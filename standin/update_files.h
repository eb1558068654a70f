#pragma once
// The update server's files: the version file, zip archives and their detached signatures.
// Tests and the demo build an update folder with these and serve it with Server::ServeFolder.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace standin {

struct ZipEntry {
    QString name;                         // stored exactly as given ("Skins/blue.qss", "../x", "/etc/x")
    QByteArray data;                      // the content; for a symbolic link its target
    std::optional<quint32> unixMode;      // permission bits (0755) stored as a Unix entry; none: no mode
    bool symlink = false;                 // stored as a Unix symbolic link
};

// A zip archive of the entries, in memory; empty when it cannot be made.
QByteArray MakeZip(const QList<ZipEntry>& entries);

struct SigningKey {
    QByteArray publicKey;   // 32 bytes
    QByteArray secretKey;   // 64 bytes
};
SigningKey GenerateSigningKey();
// The same key pair for the same 32-byte seed; empty keys for a seed of another size.
SigningKey SigningKeyFromSeed(const QByteArray& seed);
// The detached Ed25519 signature (64 bytes) that the starter checks.
QByteArray SignDetached(const QByteArray& data, const QByteArray& secretKey);

// The signature of an update file as the starter checks it: over the file's name on the server, a
// zero byte and its bytes, so that it holds for that name only.
QByteArray SignUpdateFile(const QString& name, const QByteArray& data, const QByteArray& secretKey);

// "KVXDE=<client>\nKVXstarter=<starter>\n".
QByteArray VersionFileText(const QString& clientVersion, const QString& starterVersion);

// Writes folder/name; false on failure.
bool WriteUpdateFile(const QString& folder, const QString& name, const QByteArray& data);
// Writes folder/name and its signature folder/name.sig (SignUpdateFile); the version file is signed
// the same way.
bool WriteSignedUpdateFile(const QString& folder, const QString& name, const QByteArray& data,
                           const SigningKey& key);

}  // namespace standin
