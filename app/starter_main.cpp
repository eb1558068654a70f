// kvxstarter.exe: brings the client, its skins and the starter up to date and starts the client.
#include <QApplication>
#include <QCoreApplication>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "starter/starter_main_form.h"
#include "starter/starter_settings.h"
#include "starter/update_archive.h"
#include "ui/program_icon.h"
#include "ui/qt_translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallQtTranslations();
    QApplication::setApplicationName(QString::fromLatin1(kStarterTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kStarterTitle));
    QApplication::setWindowIcon(ProgramIcon(TProgram::Starter));

    StarterEnvironment environment;
    // The program path comes first, as the client's command line expects it.
    environment.arguments = QCoreApplication::arguments();
    environment.folder = QCoreApplication::applicationDirPath();
    environment.publicKey = BuiltInUpdatePublicKey();
    // A settings file that cannot be read is reported; the starter goes on with the built-in values.
    try {
        environment.updateBase = ConfiguredUpdateBase(ProgramIniPath());
        environment.stallSeconds = ConfiguredStallSeconds(ProgramIniPath());
    } catch (const PlatformError& e) {
        environment.updateBase = ConfiguredUpdateBase(QString());
        environment.stallSeconds = ConfiguredStallSeconds(QString());
        ShowStandardError(e.message());
    }
    return RunStarter(environment);
}
