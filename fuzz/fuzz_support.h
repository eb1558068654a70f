#pragma once
// Shared pieces of the fuzz targets that go through the transport: the fuzz input is the answer of
// the XML service, handed over by the HTTP client's test hook, so no network is used.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "platform/text_codec.h"
#include "xmlclient/envelope.h"
#include "xmlclient/halvex_server.h"

namespace fuzz {

inline void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The fuzz input as answer text.
inline QString Answer(const uint8_t* data, size_t size)
{
    return FromWire(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
}

// From now on every request of the transport is answered with body.
inline void ServeAnswer(const QByteArray& body)
{
    static QByteArray current;
    static bool ready = false;
    current = body;
    if (!ready) {
        ready = true;
        SetProgramFilePathForTests(QStringLiteral("/nonexistent/halvex.exe"));
        SetHalvexServer(std::make_unique<THalvexServer>());
        HalvexServer()->SetServer(QStringLiteral("127.0.0.1:9"));
        HttpClient::SetInterceptorForTests([](const HttpRequest&) {
            HttpResponse response;
            response.connected = true;
            response.status = 200;
            response.body = current;
            return response;
        });
    }
}

// A signed-on user's header; enc "gzip" asks for compressed answers.
inline THalvexHeader Header(bool compressed)
{
    THalvexHeader header;
    header.Ver = QStringLiteral("1.0");
    header.Usr = QStringLiteral("anna");
    header.Pwd = QStringLiteral("geheim");
    header.Lng = QStringLiteral("de");
    header.Enc = compressed ? QStringLiteral("gzip") : QStringLiteral("text");
    return header;
}

}  // namespace fuzz
