#pragma once
// Qt's own texts (context menus of text fields, standard buttons, the print preview, the file
// dialogs) in German, as the rest of both programs. Call once the application object exists.
#include <QString>

// Installs Qt's German catalogues from folder (Qt's translation folder when empty); a catalogue
// that is missing or unreadable leaves its texts English, without a word. True when Qt's base
// catalogue was installed.
bool InstallQtTranslations(const QString& folder = QString());
