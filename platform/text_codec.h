#pragma once
// Request and answer bodies, INI files and saved queries are single-byte text in the Windows-1252
// code page. This is the one place where they turn into QString and back.
#include <QByteArray>
#include <QString>

QString FromWire(const QByteArray& bytes);
// Characters without a Windows-1252 code become '?'.
QByteArray ToWire(const QString& text);
