#pragma once
// The starter's two plain HTTP GET routines for the update server.
#include <QByteArray>
#include <QString>

// The whole body as text, never from a cache; the status is not looked at, so an error page comes
// back as text. Raises PlatformError "Fehler: Der Update-Server ist nicht erreichbar" when the
// address cannot be opened, the transfer stalls or it fails on the way.
QString DownloadText(const QString& url);
// The same text as the bytes received (each block up to its first zero byte), for checking its
// signature.
QByteArray DownloadTextBytes(const QString& url);

// Appends the body to stream while the progress window shows it. errorText is empty on success and
// "Status: <code>" for any status other than 200 (nothing read, no window). Raises the same error
// as DownloadText when the address cannot be opened, the transfer stalls or it is cut short or reset
// on the way, and EConvertError when a 200 answer carries no usable Content-Length. A body larger than
// the limit gives "Datei größer als <n> MB". A failed transfer leaves stream as it was.
void DownloadStream(const QString& url, QByteArray& stream, QString& errorText);

// A small file (a signature) without any window; empty when it cannot be had with status 200.
QByteArray DownloadSmallFile(const QString& url);

inline constexpr const char* kUpdateAgent = "INetUpd";

// Bounds of every transfer from the update server: one that moves no byte for stallSeconds counts as
// an unreachable server; a body past maxBytes is refused.
struct DownloadLimits {
    int stallSeconds = 120;
    qint64 maxBytes = qint64(1) << 30;
    qint64 maxTextBytes = 1 << 20;         // the version file
    qint64 maxSmallFileBytes = 64 * 1024;  // a signature
};
void SetDownloadLimits(const DownloadLimits& limits);
DownloadLimits CurrentDownloadLimits();
QString UpdateServerUnreachableText();
