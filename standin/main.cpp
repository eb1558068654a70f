// halvex-standin: the local stand-in for the XML service and the update server of the demo.
// Runs until it is sent SIGINT or SIGTERM.
#include "standin/standin_server.h"

#include <QDir>
#include <QFileInfo>

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: halvex-standin [--port N] [--update-dir DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long port = 18080;
    QString updateDir;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--port") == 0 && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtoul(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || port > 65535) return usage();
        } else if (std::strcmp(arg, "--update-dir") == 0 && i + 1 < argc) {
            updateDir = QString::fromLocal8Bit(argv[++i]);
            if (!QFileInfo(updateDir).isDir()) {
                std::fprintf(stderr, "halvex-standin: no folder %s\n", argv[i]);
                return 1;
            }
        } else {
            return usage();
        }
    }

    // Block the stop signals before the server's threads start, so that they all inherit the mask
    // and only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    standin::Server server;
    server.SetDefaultAnswers(true);
    if (!updateDir.isEmpty()) server.ServeFolder("/", QDir(updateDir).absolutePath());
    if (!server.Start(static_cast<quint16>(port))) {
        std::fprintf(stderr, "halvex-standin: cannot listen on 127.0.0.1:%lu: %s\n", port, std::strerror(errno));
        return 1;
    }
    std::printf("halvex-standin listening on %s\n", server.HostPort().toUtf8().constData());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
