#pragma once
// Applies the skins of skins.h to the whole program (the application's style sheet) and runs the
// skin boxes of the main window and the login dialog.
#include <QComboBox>
#include <QString>
#include <QStringList>

class TSkinManager {
public:
    QString SkinDirectory = DefaultFolder();
    bool Active = false;        // off: the plain look without a style sheet
    QString SkinName;           // the skin in force while Active

    // Applies the skin. A skin that cannot be read or parsed is reported and the built-in skin applies
    // instead, so the program is never half styled. True when the asked skin applies.
    bool SetSkin(const QString& name, QWidget* parent);
    // Applies the skin when it can be read and parsed; otherwise changes nothing and says nothing.
    bool TrySetSkin(const QString& name);
    void SwitchOff();
    // Sets the style sheet in force again when something else replaced it.
    void Reapply();

private:
    static QString DefaultFolder();
    QString FSheet;
};

// The program's one skin manager.
TSkinManager& SkinManager();

// The warnings Qt gives while it parses text as a style sheet; empty when it parses cleanly.
QStringList StyleSheetWarnings(const QString& text);

// Fills a skin box from the skin manager's folder.
void FillSkinBox(QComboBox* box);
// Selects the entry of the stored skin number (the built-in skin when the box has no such entry).
void SelectStoredSkin(QComboBox* box, int stored);
// Puts the stored skin entry of the skin boxes in force without a window ("Kein Skin" or a skin
// that reads and parses cleanly); false, with nothing changed, for any other entry. position is the
// stored entry's place among entries.
bool ApplyStoredSkin(QStringList& entries, int& position);
// Applies the box's choice ("Kein Skin", a skin, or a new skin folder from "Skin-Ordner...").
void SkinBoxCloseUp(QComboBox* box, QWidget* parent);

extern const char* const kSkinUnreadableText;
extern const char* const kSkinFolderCaption;
