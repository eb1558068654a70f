#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <zlib.h>

#include "platform/errors.h"
#include "platform/version_block.h"
#include "ui/message_box.h"
#include "shell/starter_update.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file reads as empty, so absence has to be checked with QFile::exists.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the starter leaves beside "kvxstarter.down": the size and CRC-32 of the starter it unpacked.
QByteArray CheckText(const QByteArray& starter) {
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(starter.constData()), uInt(starter.size()));
    return QStringLiteral("[kvxstarter.down]\r\nSize=%1\r\nCRC32=%2\r\n")
        .arg(starter.size())
        .arg(QStringLiteral("%1").arg(qulonglong(crc), 8, 16, QLatin1Char('0')).toUpper())
        .toLatin1();
}

TEST(StarterUpdate, SwapsNewStarterIn) {
    QTemporaryDir dir;
    const QDir d(dir.path());
    Write(d.filePath("kvxstarter.exe"), "old starter");
    Write(d.filePath("kvxstarter.down"), "new starter");
    Write(d.filePath("kvxstarter.down.crc"), CheckText("new starter"));
    MessageBox::ClearShown();

    StarterUpdate(dir.path());

    EXPECT_EQ(Read(d.filePath("kvxstarter.exe.bak")), QByteArray("old starter"));
    EXPECT_EQ(Read(d.filePath("kvxstarter.exe")), QByteArray("new starter"));
    EXPECT_FALSE(QFile::exists(d.filePath("kvxstarter.down")));
    EXPECT_FALSE(QFile::exists(d.filePath("kvxstarter.down.crc")));
    EXPECT_TRUE(QFile(d.filePath("kvxstarter.exe")).permissions() & QFileDevice::ExeOwner);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST(StarterUpdate, MissingNewStarterFails) {
    QTemporaryDir dir;
    const QDir d(dir.path());
    Write(d.filePath("kvxstarter.exe"), "old starter");
    MessageBox::ClearShown();

    // The caller gets the exception in addition to the message the user has seen.
    EXPECT_THROW(StarterUpdate(dir.path()), EOSError);

    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("Update nicht erfolgreich.")});
    // The first copy has been made, the starter itself is untouched.
    EXPECT_EQ(Read(d.filePath("kvxstarter.exe.bak")), QByteArray("old starter"));
    EXPECT_EQ(Read(d.filePath("kvxstarter.exe")), QByteArray("old starter"));
}

// A new starter cut short (a disk that filled while the starter wrote it) or changed is never
// swapped in: the old starter stays and keeps starting the client. A starter of an earlier release
// leaves no check file; its file counts when it is a whole program.
TEST(StarterUpdate, OnlyACompleteNewStarterIsSwappedIn) {
    const QByteArray program = Read(QStringLiteral(HALVEX_BINARY_DIR "/kvxstarter.exe"));
    ASSERT_GT(program.size(), 4096);
    QByteArray changed = program;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x55);
    const QByteArray cut = program.left(program.size() - 100);
    const struct {
        const char* what;
        QByteArray down;
        QByteArray check;   // empty: no check file
        bool swapped;
    } cases[] = {
        {"cut short", cut, CheckText(program), false},
        {"a byte changed", changed, CheckText(program), false},
        {"the check file of another starter", program, CheckText(cut), false},
        {"whole", program, CheckText(program), true},
        {"cut short, without check file", cut, {}, false},
        {"plain text, without check file", "new starter", {}, false},
        {"whole, without check file", program, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QDir d(dir.path());
        Write(d.filePath("kvxstarter.exe"), "old starter");
        Write(d.filePath("kvxstarter.down"), c.down);
        if (!c.check.isEmpty())
            Write(d.filePath("kvxstarter.down.crc"), c.check);
        MessageBox::ClearShown();

        bool raised = false;
        try {
            StarterUpdate(dir.path());
        } catch (const PlatformError&) {
            raised = true;
        }

        EXPECT_EQ(raised, !c.swapped);
        EXPECT_EQ(Read(d.filePath("kvxstarter.exe")), c.swapped ? c.down : QByteArray("old starter"));
        EXPECT_EQ(MessageBox::ShownTexts(),
                  c.swapped ? QStringList() : QStringList{QStringLiteral("Update nicht erfolgreich.")});
        // What cannot be swapped in is not tried again: the starter brings a new one.
        EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden),
                  c.swapped ? QStringList({"kvxstarter.exe", "kvxstarter.exe.bak"}) : QStringList{"kvxstarter.exe"});
    }
}

}  // namespace
