/*
 * Checks the conversion between QString and one-byte wire text in both directions. The tests start
 * from single bytes, from the full byte range, from a reference decoder and from texts holding
 * characters the wire cannot carry. FromWire gives one character for a byte even where
 * Windows-1252 assigns none, and that is what lets ToWire restore the input. The tests share no
 * state and may run in any order.
 */
#include <gtest/gtest.h>

#include <QStringDecoder>

#include "platform/text_codec.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

TEST(TextCodec, HighRowMapsToWindowsCharacters) {
    struct Case { unsigned char byte; char16_t unit; };
    const Case cases[] = {
        {0x80, 0x20AC},  // euro sign
        {0x84, 0x201E},  // low double quote, common in German texts
        {0x8A, 0x0160}, {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178},
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},  // unassigned
        {0x7F, 0x007F}, {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        // The size is asserted first because at(0) needs a character to be there.
        const QString text = FromWire(QByteArray(1, char(c.byte)));
        ASSERT_EQ(text.size(), 1) << int(c.byte);
        EXPECT_EQ(text.at(0).unicode(), c.unit) << std::hex << int(c.byte);
        EXPECT_EQ(ToWire(text), QByteArray(1, char(c.byte))) << std::hex << int(c.byte);
    }
}

TEST(TextCodec, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = FromWire(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(ToWire(text), all);
}

TEST(TextCodec, AgreesWithTheSystemCodecWhereItHasOne) {
    // Qt knows this encoding by name only in some builds, so an invalid decoder skips the test
    // instead of failing it.
    QStringDecoder system("windows-1252");
    if (!system.isValid())
        GTEST_SKIP() << "no windows-1252 codec in this Qt build";
    for (int b = 0x80; b <= 0x9F; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;   // unassigned: system codecs differ among themselves
        const QByteArray byte(1, char(b));
        EXPECT_EQ(FromWire(byte), system.decode(byte)) << std::hex << b;
    }
}

TEST(TextCodec, CharactersWithoutACodeBecomeQuestionMarks) {
    // The expected literal is split after \xdf because a following e would be read as another hex
    // digit of the escape.
    EXPECT_EQ(ToWire(QStringLiteral("Grüße €")), QByteArray("Gr\xfc\xdf" "e \x80"));
    EXPECT_EQ(ToWire(QStringLiteral("a漢b")), QByteArray("a?b"));
    EXPECT_EQ(ToWire(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));   // one ? per character
    EXPECT_EQ(ToWire(QString(QChar(0x0100))), QByteArray("?"));
    EXPECT_TRUE(ToWire(QString()).isEmpty());
    EXPECT_EQ(ToWire(QString(QChar(0))), QByteArray(1, '\0'));
}

}  // namespace
