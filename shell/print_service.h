#pragma once
// The address of the online print service, to which the print centre posts its print document.
#include <QString>
#include <QUrl>

inline const QString kPrintServicePath = QStringLiteral("/print/index.php");

// The host: [Druckcenter] Host of the program's settings file, else the build setting.
QString PrintServiceHost();
// https://<host>/print/index.php. The document carries the user's password, so it goes over HTTPS;
// only in test mode is a host on the own machine (the stand-in) reached over plain HTTP.
QUrl PrintServiceUrl();
