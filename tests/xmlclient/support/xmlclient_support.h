#pragma once
// Shared pieces of the request and answer tests.
#include <QByteArray>
#include <QString>

#include "xmlclient/envelope.h"

// The bytes of tests/fixtures/<relativePath>; a missing file fails the test.
QByteArray FixtureBytes(const QString& relativePath);

// The header the request tests send: user "anna", password "geheim", plain answers.
THalvexHeader SampleHeader(const QString& typ = QStringLiteral("search"));

// What a request with SampleHeader(typ) begins with: field name, declaration and the search root.
QByteArray SampleRequestHead(const QByteArray& typ);

// A fixture of tests/fixtures/search/.
QByteArray SearchFixture(const char* name);
