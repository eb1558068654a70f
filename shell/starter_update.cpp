#include "shell/starter_update.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include "platform/errors.h"
#include "ui/message_box.h"

namespace {

[[noreturn]] void Fail(int err) {
    MessageBox::ShowInformation(QStringLiteral("Update nicht erfolgreich."));
    throw EOSError::fromErrno(err);
}

// Copies to a temporary file beside the target and renames it into place: the old starter may
// still be running, and a copy onto a running program file fails.
int CopyReplacing(const QString& from, const QString& to, QFileDevice::Permissions permissions) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return source.exists() ? EACCES : ENOENT;
    const QString temp = to + QStringLiteral(".tmp");
    QFile::remove(temp);
    QFile target(temp);
    if (!target.open(QIODevice::WriteOnly))
        return EACCES;
    if (target.write(source.readAll()) < 0 || !target.flush()) {
        target.remove();
        return EIO;
    }
    target.close();
    target.setPermissions(permissions);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) != 0) {
        const int err = errno;
        QFile::remove(temp);
        return err;
    }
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
    QFileDevice::Permissions oldPermissions = QFile(exe).permissions();
    if (!oldPermissions)
        oldPermissions = executable;
    if (int err = CopyReplacing(exe, bak, oldPermissions))
        Fail(err);
    if (int err = CopyReplacing(down, exe, executable))
        Fail(err);
    if (QFile::exists(down))
        QFile::remove(down);
}
