#pragma once
// The command line the starter reads and the one it gives the client.
#include <QString>
#include <QStringList>

// True when the program path or one of the first three parameters equals word without regard to case.
// args[0] is the program path.
bool StarterSwitchGiven(const QStringList& args, const QString& word);

// The client's parameters in order: "-LoadFromStarter", then "-StarterUpdate", "test" and "log" as far
// as they apply, then every own parameter (program path included) once for each of "username=",
// "passwort=" and "expedient=" that it contains (letter case counts), unchanged.
QStringList ClientParameters(const QStringList& args, bool starterUpdate);
