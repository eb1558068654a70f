#include "shell/skins.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/checked_read.h"
#include "platform/errors.h"

// Outside any namespace, as Q_INIT_RESOURCE needs; the resource lives in this static library.
static void InitSkinResource() { Q_INIT_RESOURCE(skins); }

QString DefaultSkinFolder() { return QDir::current().filePath(QStringLiteral("Skins")); }

QStringList ListSkins(const QString& folder) {
    QStringList names;
    const QDir dir(folder);
    const QString suffix = QString::fromLatin1(kSkinFileSuffix);
    for (const QFileInfo& info : dir.entryInfoList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Readable)) {
        // QDir counts a link to a device as a file; the box offers only what can be read as a skin.
        if (!IsRegularFile(info.filePath()))
            continue;
        const QString name = info.completeBaseName();
        if (!name.isEmpty() && name.compare(kBuiltInSkinName, Qt::CaseInsensitive) != 0)
            names << name;
    }
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    names.prepend(kBuiltInSkinName);
    return names;
}

QStringList SkinBoxEntries(const QStringList& skins, bool withNoSkin) {
    QStringList entries{kSkinFolderEntry};
    if (withNoSkin)
        entries << kNoSkinEntry;
    return entries + skins;
}

int SkinBoxPosition(int stored, const QStringList& entries) {
    if (stored >= 0 && stored < entries.size())
        return static_cast<int>(stored);
    return static_cast<int>(entries.indexOf(kBuiltInSkinName));
}

QString BuiltInSkinText() {
    InitSkinResource();
    QFile file(QStringLiteral(":/skins/builtin.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

TSkinText ReadSkin(const QString& folder, const QString& name) {
    TSkinText skin;
    if (name == kBuiltInSkinName) {
        skin.Text = BuiltInSkinText();
        skin.Ok = !skin.Text.isEmpty();
        if (!skin.Ok)
            skin.Error = QStringLiteral("Der eingebaute Skin fehlt im Programm.");
        return skin;
    }
    // A name from the box names a file in the skin folder, never a path elsewhere.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
        skin.Error = QStringLiteral("Ungültiger Skin-Name.");
        return skin;
    }
    const QString path = QDir(folder).filePath(name + QString::fromLatin1(kSkinFileSuffix));
    try {
        const std::optional<QByteArray> bytes = ReadCheckedFile(path, TFileKind::Skin);
        if (!bytes) {
            skin.Error = QStringLiteral("Die Skin-Datei \"%1\" kann nicht geöffnet werden.").arg(QDir::toNativeSeparators(path));
            return skin;
        }
        skin.Text = QString::fromUtf8(*bytes);
    } catch (const PlatformError& e) {
        skin.Error = e.message();
        return skin;
    }
    skin.Ok = !skin.Text.trimmed().isEmpty();
    if (!skin.Ok)
        skin.Error = QStringLiteral("Die Skin-Datei ist leer.");
    return skin;
}
