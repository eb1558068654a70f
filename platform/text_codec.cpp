#include "platform/text_codec.h"

#include <array>
#include <cstring>

namespace {

// Windows-1252 differs from ISO-8859-1 only in 0x80..0x9F. The five unassigned codes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows does, so that every byte
// survives a round trip.
constexpr std::array<char16_t, 32> kHighRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char encodeUnit(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < kHighRow.size(); ++i)
        if (kHighRow[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QString FromWire(const QByteArray& bytes) {
    // Latin-1 is right for every byte outside 0x80..0x9F; the library widens that fast, and the few
    // bytes of the high row are put right afterwards. Eight bytes at a time are skipped while none of
    // them has its top bit set.
    QString text;
    if (bytes.isEmpty()) {
        text.resize(0);
        return text;
    }
    text = QString::fromLatin1(bytes);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    QChar* out = nullptr;
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            quint64 block;
            std::memcpy(&block, in + i, sizeof block);
            if ((block & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b = in[i];
        if (b >= 0x80 && b <= 0x9F) {
            if (!out)
                out = text.data();
            out[i] = QChar(kHighRow[b - 0x80]);
        }
        ++i;
    }
    return text;
}

QByteArray ToWire(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append('?');   // one character outside the BMP: one '?'
            ++i;
            continue;
        }
        bytes.append(encodeUnit(u));
    }
    return bytes;
}
