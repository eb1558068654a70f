#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations(const QString& folder) {
    const QString path = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale german(QLocale::German, QLocale::Germany);
    bool base = false;
    // "qt" names the widgets' catalogues together; the browser's context menu has its own.
    for (const char* name : {"qt", "qtwebengine"}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(german, QString::fromLatin1(name), QStringLiteral("_"), path) &&
            QCoreApplication::installTranslator(translator)) {
            base = base || qstrcmp(name, "qt") == 0;
        } else {
            delete translator;
        }
    }
    return base;
}
