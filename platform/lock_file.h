#pragma once
// A named single-instance lock: a file held with flock, opened close-on-exec so that a program
// started by the holder does not inherit it. The lock goes with the process.
#include <QString>

class NamedLock {
public:
    // name: e.g. "KVXUpdater"; the file lives in a folder of the user's own: XDG_RUNTIME_DIR/<name>.lock,
    // or, without a runtime folder, <cache folder>/halvex/<name>.lock, the folder made with mode 0700
    // (one lock per user). A lock file there that is a link or belongs to another user is replaced.
    explicit NamedLock(const QString& name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // True when this process now holds the lock; false when another process holds it. When no lock
    // file can be opened at all (a read-only runtime folder), true without holding it (Held() is
    // false): the program runs on, as it did when its mutex could not be created.
    bool TryAcquire();
    void Release();
    bool Held() const { return m_fd >= 0; }
    QString FilePath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

// The lock of a file that several programs change (two clients in one program folder): flock on a
// lock file beside it, which the system lets go when the holder ends, however it ends; the lock file
// itself stays. Files of other users can be locked too: the lock file is opened for reading only.
class FileLock {
public:
    explicit FileLock(const QString& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Result {
        Held,          // this process holds the lock
        Busy,          // another one held it for all of waitMs
        Unavailable,   // no lock file can be opened here (a folder that cannot be written)
    };
    Result Acquire(int waitMs);

private:
    QString m_path;
    int m_fd = -1;
};
