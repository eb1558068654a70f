#pragma once
// The client's command line as the starter writes it.
#include <QString>
#include <QStringList>

struct TCommandLine {
    bool TestMode = false;
    bool LogMode = false;
    QString Username;
    QString Passwort;
    QString Expedient;
    bool FromStarter = false;     // parameter 1 is exactly "-LoadFromStarter"
    bool StarterUpdate = false;   // parameter 2 is exactly "-StarterUpdate"
    bool Automation = false;      // started by the automation run-time
};

// args[0] is the program path.
TCommandLine ParseCommandLine(const QStringList& args);

// A start from the starter that signs on in the dialog with nothing to show before it (no starter
// swap, no log window, no credentials on the command line): its dialog may come before the main
// window is built.
bool OpensLoginDialogFirst(const TCommandLine& commandLine);

// Copies the switches and credentials into the program-wide values of globales.h.
void ApplyCommandLine(const TCommandLine& commandLine);
