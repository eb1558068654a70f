#pragma once
// Benchmarks answer the transport in-process (the HTTP client's test hook), so the network is not
// measured.
#include <QByteArray>
#include <QString>

#include <memory>

#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "xmlclient/halvex_server.h"

// From now on every request is answered with body, until the hook is cleared.
inline void AnswerEveryRequestWith(const QByteArray& body)
{
    // No application object here: the settings file is named outright.
    SetProgramFilePathForTests(QStringLiteral("/nonexistent/halvex.exe"));
    SetHalvexServer(std::make_unique<THalvexServer>());
    HalvexServer()->SetServer(QStringLiteral("127.0.0.1:9"));
    HttpClient::SetInterceptorForTests([body](const HttpRequest&) {
        HttpResponse r;
        r.connected = true;
        r.status = 200;
        r.body = body;
        return r;
    });
}
