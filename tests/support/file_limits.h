#pragma once
// Writes that fail part way, without root: a lower soft limit on the size of every file the process
// writes (RLIMIT_FSIZE). With SIGXFSZ ignored a write past the limit fails with EFBIG, as it does on
// a disk that fills; with the signal's default action the process dies inside that write, as a
// client killed in the middle of a save.
#include <QtGlobal>

#include <functional>

// The limit for this process while the object lives, SIGXFSZ ignored; both restored afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    qint64 m_soft = 0;
    void (*m_handler)(int) = nullptr;
};

// A separate process that runs body and ends with its result as exit code.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& body);
    ~ChildProcess();   // waits for the child when Wait was not called
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    struct End {
        bool exited = false;
        int code = -1;     // exit code when exited
        int signal = 0;    // the signal that ended it otherwise
    };
    End Wait();
    int Pid() const { return m_pid; }

private:
    int m_pid = -1;
    End m_end;
};

// Runs body in a child whose files may not grow past bytes; SIGXFSZ keeps its default action, so
// the child dies in the write that passes the limit (no core file).
ChildProcess::End RunKilledPastFileSize(qint64 bytes, const std::function<void()>& body);

// One-way signal between processes (a pipe made before the fork): one side Passes, the other
// Awaits. Await gives up after a few seconds and returns false.
class Baton {
public:
    Baton();
    ~Baton();
    Baton(const Baton&) = delete;
    Baton& operator=(const Baton&) = delete;
    void Pass();
    bool Await();

private:
    int m_fd[2] = {-1, -1};
};
