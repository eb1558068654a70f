#include "shell/starter_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/version_block.h"
#include "ui/message_box.h"

namespace {

const QString kFailedText = QStringLiteral("Update nicht erfolgreich.");

[[noreturn]] void Fail(int err) {
    MessageBox::ShowInformation(kFailedText);
    throw EOSError::fromErrno(err);
}

// Whether the new starter is the whole file the starter unpacked: it matches the size and CRC-32
// the starter left beside it. A starter of an earlier release leaves no check; its file counts when
// it is a whole program, which a file cut short is not (the section table that holds the version
// stands at the end).
bool IsComplete(const QString& down) {
    QFile checkFile(CheckFilePath(down));
    if (!checkFile.exists())
        return !ReadVersionValue(down, QStringLiteral("FileVersion")).isEmpty();
    const std::optional<TFileCheck> check =
        checkFile.open(QIODevice::ReadOnly) ? ParseFileCheck(checkFile.read(4096), QFileInfo(down).fileName())
                                            : std::nullopt;
    return check && CheckOfFile(down) == check;
}

// Copies through a temporary file beside the target that is renamed into place: the old starter
// may still be running, and a copy onto a running program file fails.
int CopyReplacing(const QString& from, const QString& to, QFileDevice::Permissions permissions) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return source.exists() ? EACCES : ENOENT;
    AtomicFile target(to);
    if (!target.Open())
        return EACCES;
    if (!target.Write(source.readAll()) || !target.Commit())
        return EIO;
    QFile::setPermissions(to, permissions);
    return 0;
}

}  // namespace

void StarterUpdate(const QString& folder) {
    const QDir dir(folder);
    const QString exe = dir.filePath(QStringLiteral("kvxstarter.exe"));
    const QString bak = dir.filePath(QStringLiteral("kvxstarter.exe.bak"));
    const QString down = dir.filePath(QStringLiteral("kvxstarter.down"));
    const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::ExeOther;
    // A new starter cut short would end with a crash at its next start, and the client starts only
    // from the starter: it is dropped, the starter in place stays and brings a new one.
    if (QFile::exists(down) && !IsComplete(down)) {
        QFile::remove(down);
        QFile::remove(CheckFilePath(down));
        MessageBox::ShowInformation(kFailedText);
        throw PlatformError(QStringLiteral("Die Datei \"%1\" ist unvollständig; das bisherige Startprogramm bleibt.")
                                .arg(QDir::toNativeSeparators(down)));
    }
    QFileDevice::Permissions oldPermissions = QFile(exe).permissions();
    if (!oldPermissions)
        oldPermissions = executable;
    if (int err = CopyReplacing(exe, bak, oldPermissions))
        Fail(err);
    if (int err = CopyReplacing(down, exe, executable))
        Fail(err);
    if (QFile::exists(down))
        QFile::remove(down);
    QFile::remove(CheckFilePath(down));
}
