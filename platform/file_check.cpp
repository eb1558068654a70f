#include "platform/file_check.h"

#include <QFile>

#include <zlib.h>

#include "platform/ini_file.h"

namespace {

const QString kSize = QStringLiteral("Size");
const QString kCrc = QStringLiteral("CRC32");

}  // namespace

std::optional<TFileCheck> CheckOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    TFileCheck check;
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray block(65536, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.constData()), uInt(n));
        check.Size += n;
    }
    check.Crc = quint32(crc);
    return check;
}

QByteArray FileCheckText(const QString& name, const TFileCheck& check) {
    IniFile text;
    text.WriteString(name, kSize, QString::number(check.Size));
    text.WriteString(name, kCrc, QStringLiteral("%1").arg(check.Crc, 8, 16, QLatin1Char('0')).toUpper());
    return text.ToBytes();
}

std::optional<TFileCheck> ParseFileCheck(const QByteArray& text, const QString& name) {
    IniFile ini;
    ini.FromBytes(text);
    bool sizeOk = false;
    bool crcOk = false;
    TFileCheck check;
    check.Size = ini.ReadString(name, kSize).toLongLong(&sizeOk);
    check.Crc = ini.ReadString(name, kCrc).toUInt(&crcOk, 16);
    if (!sizeOk || !crcOk || check.Size < 0)
        return std::nullopt;
    return check;
}

QString CheckFilePath(const QString& path) {
    return path + QStringLiteral(".crc");
}
