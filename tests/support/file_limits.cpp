#include "tests/support/file_limits.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = qint64(limit.rlim_cur);
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_soft);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

ChildProcess::ChildProcess(const std::function<int()>& body) {
    m_pid = ::fork();
    if (m_pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);   // no destructors or exit handlers of the parent's copy
    }
}

ChildProcess::~ChildProcess() {
    Wait();
}

ChildProcess::End ChildProcess::Wait() {
    if (m_pid <= 0)
        return m_end;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    m_end.exited = WIFEXITED(status);
    m_end.code = m_end.exited ? WEXITSTATUS(status) : -1;
    m_end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return m_end;
}

ChildProcess::End RunKilledPastFileSize(qint64 bytes, const std::function<void()>& body) {
    ChildProcess child([&] {
        const rlimit noCore {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        body();
        return 0;
    });
    return child.Wait();
}

Baton::Baton() {
    if (::pipe(m_fd) != 0)
        m_fd[0] = m_fd[1] = -1;
}

Baton::~Baton() {
    for (int fd : m_fd)
        if (fd >= 0)
            ::close(fd);
}

void Baton::Pass() {
    const char c = 'x';
    while (::write(m_fd[1], &c, 1) < 0 && errno == EINTR) {
    }
}

bool Baton::Await() {
    pollfd p {m_fd[0], POLLIN, 0};
    int rc = 0;
    while ((rc = ::poll(&p, 1, 10000)) < 0 && errno == EINTR) {
    }
    char c = 0;
    return rc > 0 && ::read(m_fd[0], &c, 1) == 1;
}
