#pragma once
// The one road to the XML service: post a request body, gather the whole answer, unpack it when
// compressed answers were asked for, log both in log mode and raise the service's error answers.
#include "platform/errors.h"
#include "xmlclient/string_routines.h"   // ContainsStr

#include <QByteArray>
#include <QString>

// An answer that carries an error element; the message is the whole answer text.
class EHalvexXml : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// An answer larger than [Server] MaxAnswerMB, as received or once inflated; nothing else changes.
class EAnswerTooLarge : public PlatformError {
public:
    using PlatformError::PlatformError;
};
inline constexpr int kDefaultMaxAnswerMB = 64;
QString AnswerTooLargeText(int maxAnswerMB);

inline const char kHalvexAgent[] = "KVXD:/1.0";
inline const char kFormContentType[] = "Content-Type: application/x-www-form-urlencoded";
inline const QString kUnzipErrorText = QStringLiteral(
    "Fehler: Beim Entpacken der Antwortdaten ist ein Fehler aufgetreten.\r\n\n"
    "Bitte versuchen Sie es noch einmal; sollte der Fehler an gleicher Stelle wieder auftreten, \r\n"
    "wenden Sie sich bitte an den Support. ");
inline const QString kEmptyAnswerText =
    QStringLiteral("Fehler: Es wurde eine leere Antwort vom Server geliefert.");
inline const QString kWrongServerTypeText =
    QStringLiteral("GetHalvexXML: Falscher oder fehlender Servertyp/-name!");
// File name of the failure dump in log mode, opened in the working folder.
inline const QString kFailureDumpFileName = QStringLiteral("Halvexlog.log");

// Posts Request (the Windows-1252 bytes of a complete body) to the XML service of HalvexServer.
// ServerType 0 is the only accepted value; any other raises PlatformError and leaves Answer alone.
// An unreachable host gives an empty Answer without exception or message. An empty reply body raises
// PlatformError, an answer containing "<error" raises EHalvexXml; Answer is assigned before either.
// A compressed answer that cannot be inflated gives an empty Answer and raises PlatformError with
// kUnzipErrorText (after the log has seen the empty answer).
// A transfer that receives no byte for [Server] StallSeconds (120 by default), or that fails on the
// way (cut short, reset), counts as an unreachable host. An answer larger than [Server] MaxAnswerMB
// (64 by default), before or after inflating, raises EAnswerTooLarge with an empty Answer.
void GetHalvexXML(const QByteArray& Request, int ServerType, QString& Answer);

// Unpacks the compressed layout: the plain head up to and including the second '>', two skipped
// bytes, then a zlib stream. Result = head + CR LF + inflated text. Result is empty when the zlib data
// cannot be inflated (in log mode the failure dump is written then); an answer too short to hold the
// head and the two skipped bytes raises PlatformError. Request serves the dump only. Inflating stops
// once Result would pass maxAnswerMB and raises EAnswerTooLarge.
void UnzipAnswer(const QByteArray& Stream, const QByteArray& Request, QByteArray& Result,
                 int maxAnswerMB = kDefaultMaxAnswerMB);

// Whether the request's root element asks for compressed answers (enc="gzip", also in the
// form-encoded spelling of the booking-mask admin request).
bool RequestAsksForGzip(const QByteArray& Request);
