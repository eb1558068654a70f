/*
 * Runs the starter's update in a temporary folder, once with a downloaded starter and once
 * without. On success the old program is kept as .bak and the download takes its place; on failure
 * a message is shown, an exception leaves the call and the old program stays.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/errors.h"
#include "ui/message_box.h"
#include "shell/starter_update.h"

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

TEST(StarterUpdate, SwapsNewStarterIn) {
    QTemporaryDir dir;
    const QDir d(dir.path());
    Write(d.filePath("kvxstarter.exe"), "old starter");
    Write(d.filePath("kvxstarter.down"), "new starter");
    MessageBox::ClearShown();

    StarterUpdate(dir.path());

    EXPECT_EQ(Read(d.filePath("kvxstarter.exe.bak")), QByteArray("old starter"));
    EXPECT_EQ(Read(d.filePath("kvxstarter.exe")), QByteArray("new starter"));
    EXPECT_FALSE(QFile::exists(d.filePath("kvxstarter.down")));
    // Write creates a plain data file, which on Unix is not executable, so the update itself must
    // set the permission.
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

}  // namespace
