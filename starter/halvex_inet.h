#pragma once
// The starter's two plain HTTP GET routines for the update server.
#include <QByteArray>
#include <QString>

// The whole body as text, never from a cache; the status is not looked at, so an error page comes
// back as text. Raises PlatformError "Fehler: Der Update-Server ist nicht erreichbar" when the
// address cannot be opened.
QString DownloadText(const QString& url);

// Appends the body to stream while the progress window shows it. errorText is empty on success and
// "Status: <code>" for any status other than 200 (nothing read, no window). Raises the same error
// as DownloadText when the address cannot be opened, and EConvertError when a 200 answer carries
// no usable Content-Length. A transfer cut short ends like the end of the data: errorText stays
// empty and stream holds what arrived.
void DownloadStream(const QString& url, QByteArray& stream, QString& errorText);

// A small file (a signature) without any window; empty when it cannot be had with status 200.
QByteArray DownloadSmallFile(const QString& url);

inline constexpr const char* kUpdateAgent = "INetUpd";
QString UpdateServerUnreachableText();
