/*
 * Derives the client's parameters from the starter's own arguments.
 */
#include "starter/client_command_line.h"

bool StarterSwitchGiven(const QStringList& args, const QString& word) {
    // Index 3 is the last one looked at: in {path, "a", "b", "c", "log"} the switch at index 4 is
    // not found.
    for (qsizetype i = 0; i < args.size() && i <= 3; ++i)
        if (args[i].compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList ClientParameters(const QStringList& args, bool starterUpdate) {
    QStringList params{QStringLiteral("-LoadFromStarter")};
    if (starterUpdate)
        params << QStringLiteral("-StarterUpdate");
    if (StarterSwitchGiven(args, QStringLiteral("test")))
        params << QStringLiteral("test");
    if (StarterSwitchGiven(args, QStringLiteral("log")))
        params << QStringLiteral("log");
    static const char* const credentialWords[] = {"username=", "passwort=", "expedient="};
    // Unlike the switches, these words are searched in arguments at any position.
    for (const QString& arg : args)
        for (const char* word : credentialWords)
            if (arg.contains(QLatin1String(word), Qt::CaseSensitive))
                params << arg;
    return params;
}
