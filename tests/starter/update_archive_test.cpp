#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>

#include "standin/update_files.h"
#include "starter/update_archive.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

QString writeZip(const QTemporaryDir& dir, const QString& name, const QList<standin::ZipEntry>& entries) {
    const QByteArray zip = standin::MakeZip(entries);
    EXPECT_FALSE(zip.isEmpty());
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zip);
    return path;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ArchiveSignature, OnlyTheMakersSignatureOfTheseBytesUnderThisNameCounts) {
    const standin::SigningKey maker = standin::GenerateSigningKey();
    const standin::SigningKey other = standin::GenerateSigningKey();
    const QString name = QStringLiteral("KVXDE.zip");
    const QByteArray data("PK\x03\x04 archive bytes");
    const QByteArray good = standin::SignUpdateFile(name, data, maker.secretKey);
    ASSERT_EQ(good.size(), 64);

    EXPECT_TRUE(VerifyUpdateSignature(name, data, good, maker.publicKey));
    QByteArray changed = data;
    changed[5] = 'X';
    EXPECT_FALSE(VerifyUpdateSignature(name, changed, good, maker.publicKey));
    // The same signed bytes served under another name: the skins archive as the client archive.
    EXPECT_FALSE(VerifyUpdateSignature(QStringLiteral("Skins.zip"), data, good, maker.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(name, data, standin::SignDetached(data, maker.secretKey), maker.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(name, data, standin::SignUpdateFile(name, data, other.secretKey),
                                       maker.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(name, data, QByteArray(), maker.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(name, data, good.left(63), maker.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(name, data, good, QByteArray()));   // a build without a key refuses all
}

TEST(ArchiveSignature, PublicKeyFromHex) {
    const standin::SigningKey key = standin::GenerateSigningKey();
    const QString hex = QString::fromLatin1(key.publicKey.toHex());
    EXPECT_EQ(PublicKeyFromHex(hex), key.publicKey);
    EXPECT_EQ(PublicKeyFromHex(hex.toUpper()), key.publicKey);
    EXPECT_TRUE(PublicKeyFromHex(QString()).isEmpty());
    EXPECT_TRUE(PublicKeyFromHex(hex.left(62)).isEmpty());
    EXPECT_TRUE(PublicKeyFromHex(hex.left(63) + u'g').isEmpty());
}

TEST(ArchiveEntries, UnsafeNames) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"halvex.exe", true},
        {"Skins/blue.qss", true},
        {"a/b/c..d/..e", true},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"..\\x", false},
        {"/etc/passwd", false},
        {"\\etc\\passwd", false},
        {"C:/Windows/x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnsafeEntryReason(QString::fromLatin1(c.name)).isEmpty(), c.safe);
    }
}

TEST(ArchiveEntries, AnArchiveWithOneBadEntryIsRefusedWhole) {
    const QList<standin::ZipEntry> bad[] = {
        {{"ok.txt", "fine", {}, false}, {"../x", "escaped", {}, false}},
        {{"ok.txt", "fine", {}, false}, {"/tmp/halvex-absolute-entry", "escaped", {}, false}},
        {{"ok.txt", "fine", {}, false}, {"link", "/etc/passwd", {}, true}},
    };
    for (const auto& entries : bad) {
        SCOPED_TRACE(entries.last().name.toStdString());
        QTemporaryDir dir;
        const QString path = writeZip(dir, QStringLiteral("a.zip"), entries);
        EXPECT_THROW(UpdateArchive{path}, EArchiveError);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/halvex-absolute-entry")));
    }
}

TEST(ArchiveEntries, DamagedArchiveCannotBeOpened) {
    QTemporaryDir dir;
    QByteArray zip = standin::MakeZip({{"halvex.exe", QByteArray(5000, 'z'), 0755u, false}});
    QFile f(dir.filePath(QStringLiteral("cut.zip")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zip.left(zip.size() / 2));   // a transfer cut short: no central directory
    f.close();
    EXPECT_THROW(UpdateArchive{f.fileName()}, EArchiveError);
}

// The box names what is wrong in German; the library's own words go to the log.
TEST(ArchiveEntries, WhatIsWrongWithAnArchiveIsSaidInGerman) {
    QTemporaryDir dir;
    const struct {
        const char* what;
        QByteArray bytes;   // empty: no file at all
        QString text;
    } cases[] = {
        {"no zip archive", "<html>Wartungsarbeiten</html>",
         QStringLiteral("Archiv KVXDE.zip kann nicht geöffnet werden: Die Datei ist kein Zip-Archiv.")},
        {"no file", {}, QStringLiteral("Archiv KVXDE.zip kann nicht geöffnet werden: Die Datei ist nicht vorhanden.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("KVXDE.zip"));
        QFile::remove(path);
        if (!c.bytes.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        try {
            UpdateArchive archive(path);
            ADD_FAILURE() << "opened";
        } catch (const EArchiveError& e) {
            EXPECT_EQ(e.message(), c.text);
        }
    }
}

TEST(ArchiveEntries, ExtractKeepsFoldersAndModes) {
    QTemporaryDir dir;
    const QString path = writeZip(dir, QStringLiteral("KVXDE.zip"),
                                  {{"halvex.exe", "ELF...", 0755u, false},
                                   {"reports/PrintQVD.rav", "layout", {}, false},
                                   {"Skins\\win.qss", "qss", {}, false}});
    UpdateArchive archive(path);
    const QString target = dir.filePath(QStringLiteral("out"));
    archive.ExtractAll(target);
    EXPECT_EQ(readFile(target + QStringLiteral("/halvex.exe")), "ELF...");
    EXPECT_EQ(readFile(target + QStringLiteral("/reports/PrintQVD.rav")), "layout");
    EXPECT_EQ(readFile(target + QStringLiteral("/Skins/win.qss")), "qss");
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/halvex.exe")).isExecutable());
}

TEST(ArchiveEntries, ArchivesPastTheirLimitsAreRefused) {
    QTemporaryDir dir;
    QList<standin::ZipEntry> many;
    for (int i = 0; i < 5; ++i)
        many.append({QStringLiteral("f%1.txt").arg(i), "x", {}, false});
    const QString manyPath = writeZip(dir, QStringLiteral("many.zip"), many);
    // 4 MiB of zeros pack into a few kilobytes.
    const QString bombPath = writeZip(dir, QStringLiteral("bomb.zip"), {{"big.bin", QByteArray(4 << 20, '\0'), {}, false}});
    ASSERT_LT(QFileInfo(bombPath).size(), 64 * 1024);

    struct Case { const char* name; QString path; ArchiveLimits limits; bool opens; };
    const Case cases[] = {
        {"five entries, four allowed", manyPath, {1 << 20, 4}, false},
        {"five entries, five allowed", manyPath, {1 << 20, 5}, true},
        {"4 MiB unpacked, 1 MiB allowed", bombPath, {1 << 20, 10}, false},
        {"4 MiB unpacked, 4 MiB allowed", bombPath, {4 << 20, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.opens) {
            EXPECT_THROW(UpdateArchive(c.path, c.limits), EArchiveError);
            continue;
        }
        UpdateArchive archive(c.path, c.limits);
        const QString out = dir.filePath(QStringLiteral("out"));
        archive.ExtractAll(out);
        qint64 total = 0;
        for (const QString& name : archive.EntryNames())
            total += QFileInfo(out + u'/' + name).size();
        EXPECT_EQ(total, c.path == bombPath ? qint64(4 << 20) : 5);
    }
}

TEST(ArchiveEntries, AnEmptyArchiveOpensAndUnpacksNothing) {
    QTemporaryDir dir;
    const QString path = writeZip(dir, QStringLiteral("Skins.zip"), {});
    UpdateArchive archive(path);
    EXPECT_TRUE(archive.EntryNames().isEmpty());
    archive.ExtractAll(dir.filePath(QStringLiteral("Skins")));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Skins"))).isEmpty());
}

TEST(ArchiveEntries, StarterEntryIsFoundWithoutRegardToCase) {
    QTemporaryDir dir;
    const QString path = writeZip(dir, QStringLiteral("s.zip"), {{"kvxSTARTER.EXE", "new starter", 0755u, false}});
    UpdateArchive archive(path);
    EXPECT_EQ(archive.ExtractEntry(QStringLiteral("KVXstarter.exe")).value_or("none"), "new starter");
    EXPECT_FALSE(archive.ExtractEntry(QStringLiteral("halvex.exe")).has_value());
}

}  // namespace
