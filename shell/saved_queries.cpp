#include "shell/saved_queries.h"

#include <QDir>
#include <QFile>

#include "platform/atomic_file.h"
#include "platform/checked_read.h"
#include "platform/errors.h"
#include "platform/text_codec.h"

const char* const kUnknownRequestFormatText = "Fehler: Unbekanntes Request-Format, Speichern nicht möglich!";
const char* const kQueryFolderFailedText =
    "Fehler: Kann Verzeichnis \r\n%1\r\nzum Speichern des Requests nicht anlegen! Vielleicht fehlen Ihnen "
    "die notwendigen Rechte?";
const char* const kQueryFileCreateText = "Die Datei %1 kann nicht erstellt werden.";
const char* const kQueryFileOpenText = "Die Datei %1 kann nicht geöffnet werden.";
const char* const kRenameFailedText = "Fehler: Kann Request-Datei nicht umbenennen!";
const char* const kDeleteFailedText = "Die Abfrage %1 konnte nicht gelöscht werden!";
const char* const kMissingQueryFolderText =
    "Das Verzeichnis %1 existiert nicht; gespeicherte Requests können daher nicht angezeigt werden.";
const char* const kNoQueryText = "Keine Abfrage vorhanden.";
const char* const kBookingNameMissingText =
    "Die Abfrage muss eine Bezeichnung erhalten, um sie speichern zu können!";
const char* const kSearchNameMissingText = "Die Abfrage muss einen Bezeichnung erhalten, um sie speichern zu können!";
const char* const kQueryNameCaption = "Abfragebezeichnung eingeben";
const char* const kNewQueryNameCaption = "Neue Abfragebezeichnung eingeben";
const char* const kQueryNamePrompt = "Wie wollen Sie die Abfrage bezeichnen?";
const char* const kDeleteQuestionText = "Möchten Sie die Abfrage wirklich löschen?";

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

// The folder of kind, made when it is missing.
QString MadeFolder(const QString& userDir, int kind)
{
    const QString folder = QueryFolder(userDir, kind);
    if (!QDir().mkpath(folder))
        throw PlatformError(Text(kQueryFolderFailedText).arg(folder));
    return folder;
}

}  // namespace

QString QueryFolder(const QString& userDir, int kind)
{
    switch (kind) {
    case kSearchQueryKind: return userDir + QStringLiteral("KVX/");
    case kBookingQueryKind: return userDir + QStringLiteral("QVD/");
    default: throw PlatformError(Text(kUnknownRequestFormatText));
    }
}

QString RequestListFolder(const QString& userDir, int kind)
{
    return userDir + (kind == kBookingQueryKind ? QStringLiteral("QVD") : QStringLiteral("KVX"));
}

bool IsAcceptedQueryName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QChar(0));
}

void SaveRequest(const QString& userDir, const QString& text, const QString& name, int kind)
{
    if (name.isEmpty())
        return;
    const QString folder = MadeFolder(userDir, kind);
    const QString path = folder + name;
    if (!IsAcceptedQueryName(name))
        throw PlatformError(Text(kQueryFileCreateText).arg(path));
    // The writer would write to the target of a link; a saved query replaces only a file of its own.
    if (IsSymbolicLink(path))
        throw PlatformError(Text(kQueryFileCreateText).arg(path));
    AtomicFile file(path);
    if (!file.Open())
        throw PlatformError(Text(kQueryFileCreateText).arg(path));
    if (!file.Write(ToWire(text)) || !file.Commit())
        throw EFileWriteError(path);
}

QString RenameRequest(const QString& userDir, const QString& oldName, const QString& newName, int kind)
{
    if (oldName.isEmpty() || newName.isEmpty())
        return {};
    const QString folder = MadeFolder(userDir, kind);
    if (!IsAcceptedQueryName(oldName) || !IsAcceptedQueryName(newName))
        return Text(kRenameFailedText);
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(folder + oldName, folder + newName))
        return Text(kRenameFailedText);
    return {};
}

QString DeleteRequest(const QString& userDir, const QString& name, int kind)
{
    const QString folder = QueryFolder(userDir, kind);
    if (!IsAcceptedQueryName(name) || !QFile::remove(folder + name))
        return Text(kDeleteFailedText).arg(name);
    return {};
}

QStringList RequestNames(const QString& folder, const QString& mask)
{
    QDir dir(folder);
    dir.setNameFilters(mask.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    dir.setFilter(QDir::Files | QDir::NoSymLinks);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& name : dir.entryList())
        if (IsAcceptedQueryName(name))
            names << name;
    return names;
}

QString ReadRequest(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    if (!IsAcceptedQueryName(name))
        throw PlatformError(Text(kQueryFileOpenText).arg(path));
    const std::optional<QByteArray> bytes = ReadCheckedFile(path, TFileKind::SavedQuery, TLinks::Refuse);
    if (!bytes)
        throw PlatformError(Text(kQueryFileOpenText).arg(path));
    return FromWire(*bytes);
}
