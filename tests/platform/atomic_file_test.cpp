// The writer of files that are written over: what it leaves beside the file while it writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/atomic_file.h"

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Two saves of one file at the same moment (two clients): the second clears up beside the file,
// yet the temporary file the first still writes is not a leftover to it; each save lands whole.
TEST(AtomicFile, ASaveStillWritingIsNotClearedUpByAnother) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("halvex.ini");
    AtomicFile first(path);
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(first.Write("[GUI]\r\n"));
    ASSERT_TRUE(WriteFileAtomically(path, "[GUI]\r\nSkin=2\r\n"));
    EXPECT_TRUE(QFile::exists(first.TemporaryPath()));
    ASSERT_TRUE(first.Write("Skin=1\r\n"));
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(fileBytes(path), QByteArray("[GUI]\r\nSkin=1\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"halvex.ini"});
}

}  // namespace
