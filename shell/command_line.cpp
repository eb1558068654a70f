#include "shell/command_line.h"

#include "shell/automation_switches.h"
#include "xmlclient/globales.h"

namespace {

// "test" and "log" count as parameters 0 to 3. After a starter update the starter writes
// "-LoadFromStarter -StarterUpdate test log", which moves "log" to parameter 4; it counts there too.
bool HasSwitch(const QStringList& args, const QString& word) {
    int last = 3;
    if (args.size() > 2 && args.at(2) == QLatin1String("-StarterUpdate"))
        last = 4;
    for (int i = 0; i <= last && i < args.size(); ++i)
        if (args.at(i).compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The value after the first '=' of the last parameter that carries the word.
QString CredentialValue(const QStringList& args, const QString& word) {
    QString value;
    for (const QString& arg : args)
        if (arg.contains(word, Qt::CaseInsensitive))
            value = arg.mid(arg.indexOf(QLatin1Char('=')) + 1);
    return value;
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList& args) {
    TCommandLine result;
    result.TestMode = HasSwitch(args, QStringLiteral("test"));
    result.LogMode = HasSwitch(args, QStringLiteral("log"));
    result.Username = CredentialValue(args, QStringLiteral("username="));
    result.Passwort = CredentialValue(args, QStringLiteral("passwort="));
    result.Expedient = CredentialValue(args, QStringLiteral("expedient="));
    result.FromStarter = args.size() > 1 && args.at(1) == QLatin1String("-LoadFromStarter");
    result.StarterUpdate = args.size() > 2 && args.at(2) == QLatin1String("-StarterUpdate");
    result.Automation = ParseStartMode(args) == TStartMode::Automation;
    return result;
}

bool OpensLoginDialogFirst(const TCommandLine& commandLine) {
    return commandLine.FromStarter && !commandLine.Automation && !commandLine.StarterUpdate && !commandLine.LogMode &&
           commandLine.Username.isEmpty();
}

void ApplyCommandLine(const TCommandLine& commandLine) {
    TestMode = commandLine.TestMode;
    LogMode = commandLine.LogMode;
    ParamUsername = commandLine.Username;
    ParamPasswort = commandLine.Passwort;
    ParamExpedient = commandLine.Expedient;
}
