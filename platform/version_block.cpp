#include "platform/version_block.h"

#include <QFile>

#include <cstring>
#include <optional>

#include "platform/ini_file.h"

namespace {

struct Placement {
    qint64 offset = 0;
    qint64 size = 0;
};

template <typename T>
bool readAt(QFile& file, qint64 offset, T& out) {
    unsigned char raw[sizeof(T)];
    if (offset < 0 || !file.seek(offset) || file.read(reinterpret_cast<char*>(raw), sizeof(T)) != sizeof(T))
        return false;
    // ELF64 little endian: assemble the value byte by byte, independent of the host.
    out = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        out = static_cast<T>((out << 8) | raw[i]);
    return true;
}

// Finds the version section by walking the ELF64 section headers; the file is only read.
std::optional<Placement> findSection(QFile& file) {
    const qint64 fileSize = file.size();
    char ident[16];
    if (!file.seek(0) || file.read(ident, 16) != 16)
        return std::nullopt;
    if (std::memcmp(ident, "\x7f" "ELF", 4) != 0 || ident[4] != 2 /* 64 bit */ || ident[5] != 1 /* LE */)
        return std::nullopt;

    quint64 shoff = 0;
    quint16 shentsize = 0, shnum16 = 0, shstrndx16 = 0;
    if (!readAt(file, 0x28, shoff) || !readAt(file, 0x3A, shentsize) || !readAt(file, 0x3C, shnum16) ||
        !readAt(file, 0x3E, shstrndx16))
        return std::nullopt;
    if (shoff == 0 || shentsize < 64 || shoff > quint64(fileSize))
        return std::nullopt;

    auto header = [&](quint64 index) { return qint64(shoff + index * shentsize); };
    quint64 shnum = shnum16;
    quint64 shstrndx = shstrndx16;
    if (shnum == 0) {   // extended numbering: the count sits in section 0's size
        if (!readAt(file, header(0) + 32, shnum))
            return std::nullopt;
    }
    if (shstrndx == 0xFFFF) {   // SHN_XINDEX: the index sits in section 0's link
        quint32 link = 0;
        if (!readAt(file, header(0) + 40, link))
            return std::nullopt;
        shstrndx = link;
    }
    if (shnum == 0 || shnum > 0x100000 || shstrndx >= shnum ||
        shoff + shnum * shentsize > quint64(fileSize))
        return std::nullopt;

    quint64 strOffset = 0, strSize = 0;
    if (!readAt(file, header(shstrndx) + 24, strOffset) || !readAt(file, header(shstrndx) + 32, strSize))
        return std::nullopt;
    if (strOffset > quint64(fileSize) || strSize > quint64(fileSize) - strOffset)
        return std::nullopt;

    const QByteArray wanted(kVersionSectionName);
    for (quint64 i = 0; i < shnum; ++i) {
        quint32 nameIndex = 0, type = 0;
        quint64 offset = 0, size = 0;
        if (!readAt(file, header(i), nameIndex) || !readAt(file, header(i) + 4, type) ||
            !readAt(file, header(i) + 24, offset) || !readAt(file, header(i) + 32, size))
            return std::nullopt;
        if (nameIndex >= strSize || quint64(wanted.size()) >= strSize - nameIndex)
            continue;
        if (!file.seek(qint64(strOffset + nameIndex)))
            return std::nullopt;
        const QByteArray name = file.read(wanted.size() + 1);
        if (name != wanted + '\0')
            continue;
        if (type == 8 /* SHT_NOBITS: no bytes in the file */ || offset > quint64(fileSize) ||
            size > quint64(fileSize) - offset || size == 0)
            return std::nullopt;
        return Placement{qint64(offset), qint64(size)};
    }
    return std::nullopt;
}

}  // namespace

QString ReadVersionBlock(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto place = findSection(file);
    if (!place || !file.seek(place->offset))
        return {};
    QByteArray bytes = file.read(place->size);
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromUtf8(bytes);
}

QString ReadVersionValue(const QString& filePath, const QString& key) {
    // The block is UTF-8 INI text; read here line by line so that no character is lost on the way.
    bool inSection = false;
    const QStringList lines = ReadVersionBlock(filePath).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inSection = line.compare(QLatin1String("[VersionInfo]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

bool WriteVersionBlock(const QString& filePath, const QString& iniText) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const auto place = findSection(file);
    if (!place)
        return false;
    QByteArray bytes = iniText.toUtf8();
    if (bytes.size() >= place->size || bytes.contains('\0'))   // the block keeps a closing zero byte
        return false;
    bytes.append(QByteArray(place->size - bytes.size(), '\0'));
    if (!file.seek(place->offset) || file.write(bytes) != bytes.size())
        return false;
    return file.flush();
}

QString OwnVersionValue(const QString& key) {
    return ReadVersionValue(ProgramFilePath(), key);
}
