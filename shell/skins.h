#pragma once
// The skins: Qt style sheets, one "<name>.qss" per skin in the skin folder, and one skin built into
// the program. The skin box lists "Skin-Ordner...", "Kein Skin" and then the skins; the stored skin
// number ([GUI] Skin) is a position in that box.
#include <QString>
#include <QStringList>

inline const QString kSkinFolderEntry = QStringLiteral("Skin-Ordner...");
inline const QString kNoSkinEntry = QStringLiteral("Kein Skin");
inline const QString kBuiltInSkinName = QStringLiteral("LongHorn (internal)");
inline constexpr const char* kSkinFileSuffix = ".qss";

// "Skins" below the current folder.
QString DefaultSkinFolder();
// The built-in skin first, then the skins of folder by name, ignoring letter case.
QStringList ListSkins(const QString& folder);
// The entries of the skin box; withNoSkin false leaves out "Kein Skin" (after a folder was chosen).
QStringList SkinBoxEntries(const QStringList& skins, bool withNoSkin);
// The position the stored number selects: the number itself when the box has it, else the built-in
// skin (a fresh install stores no number, and the default 15 may lie beyond the box).
int SkinBoxPosition(int stored, const QStringList& entries);

struct TSkinText {
    bool Ok = false;
    QString Text;     // the style sheet
    QString Error;    // why it could not be read
};
// The style sheet of a skin: the built-in one from the program, any other from folder.
TSkinText ReadSkin(const QString& folder, const QString& name);
// The built-in style sheet.
QString BuiltInSkinText();
