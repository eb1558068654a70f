#pragma once
// Shared pieces of the request and answer tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "standin/standin_server.h"
#include "xmlclient/envelope.h"

// The bytes of tests/fixtures/<relativePath>; a missing file fails the test.
QByteArray FixtureBytes(const QString& relativePath);

// The header the request tests send: user "anna", password "geheim", plain answers.
THalvexHeader SampleHeader(const QString& typ = QStringLiteral("search"));

// What a request with SampleHeader(typ) begins with: field name, declaration and the search root.
QByteArray SampleRequestHead(const QByteArray& typ);

// A fixture of tests/fixtures/search/.
QByteArray SearchFixture(const char* name);

// A stand-in XML service on a free local port, with the program-wide server settings pointing at
// it. After each test every program-wide value the protocol library keeps is back at its start:
// server settings, page size, rating list, log mode and log sink.
class StandinService : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    standin::Server server;
};
