#pragma once
// Plain HTTP GET of a complete address, synchronous on the caller's thread: a text (the list of
// certificate image files) and a binary file (an image printed with a confirmation).
// Redirects are followed; the status that counts is the one of the last answer.
#include <QByteArray>
#include <QIODevice>
#include <QString>

inline constexpr char kDownloadAgent[] = "INetUpd";

// The whole body of the address as text, whatever the status (an error page comes back as text).
// Raises PlatformError "Fehler: Der Update-Server ist nicht erreichbar" when it cannot be opened.
// Never answered from a cache.
void DownloadText(const QString& url, QString& text);

// Appends the body to stream when the server answers 200; status is then empty. Any other answer:
// status "Status: " followed by the code, nothing written. No connection: status empty, nothing
// written, nothing raised. A cached copy may be used.
void DownloadStream(const QString& url, QIODevice& stream, QString& status);
void DownloadStream(const QString& url, QByteArray& stream, QString& status);
