#pragma once
// Replacing a file whole. Every file the programs write over goes through here: the new bytes go to
// a temporary file beside the target, written unbuffered so that every write is checked as it
// happens (a full disk or a size limit shows there), synced, and only a file written in full is
// renamed over the old one. A save that fails leaves the old file as it was, and the caller learns
// of it.
//
// The temporary file is named "." + the file's name + ".halvex-tmp-" + six letters or digits, mode
// 0600, and locked while it is written. Such names are hidden and known as ours: the next save of
// the same file removes what an interrupted save (a killed program) left beside it, and only what
// no running save still holds.
#include <QByteArray>
#include <QFile>
#include <QString>

#include "platform/errors.h"

// "Die Datei "<path>" kann nicht geschrieben werden."
QString FileWriteErrorText(const QString& path);

// A file that could not be written; the old file is as it was.
class EFileWriteError : public PlatformError {
public:
    explicit EFileWriteError(const QString& path) : PlatformError(FileWriteErrorText(path)) {}
};

// The file a path names, symbolic links followed (a dangling link names its target).
QString FileBehindLinks(const QString& path);

class AtomicFile {
public:
    // path: the file to replace; a symbolic link is followed to the file it names.
    explicit AtomicFile(const QString& path);
    ~AtomicFile();   // what was not committed is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Clears up after earlier interrupted saves of the file and creates the temporary file.
    bool Open();
    // Writes every byte or fails.
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // The temporary file as a device for writers that stream into one; writes go out unbuffered.
    QFileDevice& Device() { return m_device; }
    // The temporary file, to check what was written before it is committed.
    QString TemporaryPath() const { return m_temporary; }
    // Syncs the file, gives it the old file's permissions (a new file gets those of the umask) and
    // renames it over the target. False when any of it fails; the target is then as it was.
    bool Commit();
    // Removes the temporary file.
    void Cancel();
    // The file that is replaced (links followed).
    QString TargetPath() const { return m_target; }

private:
    QString m_target;
    QString m_temporary;
    QFile m_device;
    int m_fd = -1;
};

// Writes bytes as the whole new content of path; false, with the old file untouched, when it cannot.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
