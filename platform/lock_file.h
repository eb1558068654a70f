#pragma once
// A named single-instance lock: a file held with flock, opened close-on-exec so that a program
// started by the holder does not inherit it. The lock goes with the process.
#include <QString>

class NamedLock {
public:
    // name: e.g. "KVXUpdater"; the file lives in the runtime folder: XDG_RUNTIME_DIR/<name>.lock, or
    // /tmp/<name>-<uid>.lock when there is none (one lock per user).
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
