/*
 * Reads and rewrites the [VersionInfo] text carried inside the two built programs. The reading
 * tests use the programs in the build folder directly, while writes go to a copy or to made-up
 * files in a temporary folder, so the build stays as it was. Values are looked up by key in the
 * block's text, and a file without a usable block yields empty texts and refuses writes. The last
 * test sets a program path shared by the whole process and has to put it back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ini_file.h"
#include "platform/version_block.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QString kBuild = QStringLiteral(HALVEX_BINARY_DIR);

// A file that cannot be opened gives the same empty array as an empty file, so callers that need
// real content check for that themselves.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(VersionBlock, BothProgramsCarryTheirBlock) {
    struct Case { const char* file; const char* product; };
    const Case cases[] = {{"halvex.exe", "HalvexPelora - Desktop"}, {"kvxstarter.exe", "KVXStarter"}};
    for (const Case& c : cases) {
        const QString path = kBuild + u'/' + c.file;
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        EXPECT_TRUE(ReadVersionBlock(path).startsWith("[VersionInfo]\n")) << c.file;
        EXPECT_EQ(ReadVersionValue(path, "FileVersion"), QStringLiteral(HALVEX_VERSION)) << c.file;
        // The key is in lower case here on purpose: the lookup must find ProductVersion regardless
        // of case.
        EXPECT_EQ(ReadVersionValue(path, "productversion"), QStringLiteral(HALVEX_VERSION)) << c.file;
        EXPECT_EQ(ReadVersionValue(path, "ProductName"), QString(c.product)) << c.file;
        EXPECT_EQ(ReadVersionValue(path, "OriginalFilename"), QString(c.file)) << c.file;
        EXPECT_EQ(ReadVersionValue(path, "NoSuchEntry"), QString()) << c.file;
    }
}

TEST(VersionBlock, RewrittenInPlaceOnACopy) {
    QTemporaryDir dir;
    const QString copy = dir.filePath("kvxstarter.exe");
    ASSERT_TRUE(QFile::copy(kBuild + "/kvxstarter.exe", copy));
    const QByteArray before = bytesOf(copy);

    const QString text = QStringLiteral("[VersionInfo]\nFileVersion=3.0.0.19\nProductName=Prüfstand\n");
    ASSERT_TRUE(WriteVersionBlock(copy, text));
    // Reading back gives exactly the new text, so neither filler nor a remainder of the longer
    // block may show up behind it.
    EXPECT_EQ(ReadVersionBlock(copy), text);
    EXPECT_EQ(ReadVersionValue(copy, "FileVersion"), QStringLiteral("3.0.0.19"));
    EXPECT_EQ(ReadVersionValue(copy, "ProductName"), QStringLiteral("Prüfstand"));
    EXPECT_EQ(ReadVersionValue(copy, "InternalName"), QString());   // the old text is gone entirely

    // Same size, and every changed byte lies inside one block-sized window.
    const QByteArray after = bytesOf(copy);
    ASSERT_EQ(after.size(), before.size());
    // Offsets of the first and last differing byte. With changes at 1000 and 1200, for example,
    // the span is 200 and must stay below the block size.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            if (first < 0)
                first = i;
            last = i;
        }
    // Without a single changed byte both offsets would stay -1 and the span check below would pass
    // with 0.
    ASSERT_GE(first, 0);
    EXPECT_LT(last - first, qsizetype(kVersionBlockSize));

    // Too long for the block: refused, nothing changed.
    EXPECT_FALSE(WriteVersionBlock(copy, "[VersionInfo]\nFileVersion=" + QString(kVersionBlockSize, u'9')));
    EXPECT_EQ(bytesOf(copy), after);
}

TEST(VersionBlock, FilesWithoutABlockGiveNothing) {
    QTemporaryDir dir;
    const QByteArray program = bytesOf(kBuild + "/kvxstarter.exe");
    // An unreadable program would turn the cut and patched cases below into empty files, and they
    // would pass without testing anything.
    ASSERT_FALSE(program.isEmpty());
    struct Case { const char* name; QByteArray content; };
    QByteArray noShdr = program;
    noShdr.replace(0x28, 8, QByteArray(8, '\xff'));   // section headers far beyond the end
    QByteArray bigEndian = program;
    // Byte 5 of an ELF header tells the byte order, and 2 means big endian.
    bigEndian[5] = 2;
    // The first case shows that the marker text alone is not enough: it has to sit in a program
    // file of the expected structure.
    const Case cases[] = {
        {"text.exe", "[VersionInfo]\nFileVersion=1\n"},
        {"empty.exe", {}},
        {"head.exe", program.left(100)},
        {"cut.exe", program.left(program.size() / 2)},
        {"noshdr.exe", noShdr},
        {"bigendian.exe", bigEndian},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closing writes out the buffered content before the functions under test open the same
        // path.
        f.close();
        EXPECT_EQ(ReadVersionBlock(path), QString()) << c.name;
        EXPECT_EQ(ReadVersionValue(path, "FileVersion"), QString()) << c.name;
        EXPECT_FALSE(WriteVersionBlock(path, "[VersionInfo]\n")) << c.name;
        EXPECT_EQ(bytesOf(path), c.content) << c.name;
    }
    EXPECT_EQ(ReadVersionBlock(dir.filePath("missing.exe")), QString());
    EXPECT_FALSE(WriteVersionBlock(dir.filePath("missing.exe"), "[VersionInfo]\n"));
    // A refused write must not leave a new file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.exe")));
}

TEST(VersionBlock, OwnValueComesFromTheProgramFile) {
    SetProgramFilePathForTests(kBuild + "/halvex.exe");
    EXPECT_EQ(OwnVersionValue("ProductName"), QStringLiteral("HalvexPelora - Desktop"));
    // An empty path ends the override, so later lookups go to the running test program again.
    SetProgramFilePathForTests({});
    EXPECT_EQ(OwnVersionValue("ProductName"), QString());   // the test program carries no block
}

}  // namespace
