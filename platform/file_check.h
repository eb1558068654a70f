#pragma once
// The size and CRC-32 of a file, and the small text that carries them: the starter leaves one beside
// the new starter it unpacked, and the client swaps in only a file that matches it, so that a file
// cut short on the way (a disk that filled) never replaces a working program.
#include <QByteArray>
#include <QString>

#include <optional>

struct TFileCheck {
    qint64 Size = 0;
    quint32 Crc = 0;   // CRC-32 as zip archives hold it
    bool operator==(const TFileCheck&) const = default;
};

// The file's size and CRC-32; nullopt when it cannot be read.
std::optional<TFileCheck> CheckOfFile(const QString& path);
// "[<name>]\r\nSize=<bytes>\r\nCRC32=<8 hex digits>\r\n", name being the checked file's name.
QByteArray FileCheckText(const QString& name, const TFileCheck& check);
// The check that text holds for name; nullopt when it holds none.
std::optional<TFileCheck> ParseFileCheck(const QByteArray& text, const QString& name);
// Where the check of a file lies: beside it, its name followed by ".crc".
QString CheckFilePath(const QString& path);
