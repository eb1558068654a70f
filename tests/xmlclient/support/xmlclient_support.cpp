#include "tests/xmlclient/support/xmlclient_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/hotel_ratings.h"
#include "xmlclient/request_log.h"
#include "xmlclient/search_requests.h"

QByteArray FixtureBytes(const QString& relativePath) {
    QFile file(QStringLiteral(HALVEX_FIXTURES "/") + relativePath);
    // The failure is recorded but does not stop the test: the caller goes on with an empty array.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << relativePath.toStdString();
    return file.readAll();
}

THalvexHeader SampleHeader(const QString& typ) {
    THalvexHeader h;
    h.Ver = QStringLiteral("1.0");
    h.Usr = QStringLiteral("anna");
    h.Pwd = QStringLiteral("geheim");
    h.Typ = typ;
    h.Rip = QStringLiteral("10.0.0.5");
    h.MacAddress = QStringLiteral("00-1A-2B-3C-4D-5E");
    h.Lng = QStringLiteral("de");
    h.Enc = QStringLiteral("text");
    return h;
}

// Repeats the values of SampleHeader as literal bytes, so a change to one must be made in the
// other.
QByteArray SampleRequestHead(const QByteArray& typ) {
    return "VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
           "<VembaXmlRequest ver=\"1.0\" usr=\"anna\" pwd=\"geheim\" typ=\"" + typ +
           "\" rip=\"10.0.0.5\" sid=\"00-1A-2B-3C-4D-5E\" lng=\"de\" enc=\"text\">";
}

QByteArray SearchFixture(const char* name) {
    return FixtureBytes(QStringLiteral("search/") + QString::fromLatin1(name));
}

void StandinService::SetUp() {
    ASSERT_TRUE(server.Start(0));
    SetHalvexServer(std::make_unique<THalvexServer>());
    // Port 0 lets the system pick a free port, so the address is known only after Start.
    HalvexServer()->SetServer(server.HostPort());
    HalvexServer()->SetScript(QStringLiteral("vembaxml.php"));
}

void StandinService::TearDown() {
    server.Stop();
    ResetHalvexServer();
    ResetPageSize();
    ResetHotelbewertungen();
    LogMode = false;
    SetLogSink(nullptr);
}
