#pragma once
// The looks a window test goes through: "Kein Skin", the built-in skin and every shipped one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <vector>

struct Skin {
    QString name;
    QString sheet;   // the application's style sheet; empty for "Kein Skin"
};

inline std::vector<Skin> Skins() {
    const QDir root(QStringLiteral(HALVEX_FIXTURES "/../../skins"));
    std::vector<Skin> skins{{QStringLiteral("KeinSkin"), QString()}};
    QStringList files{QStringLiteral("internal/builtin.qss")};
    files += root.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QFile f(root.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            skins.push_back({QFileInfo(file).baseName(), QString::fromUtf8(f.readAll())});
    }
    return skins;
}
