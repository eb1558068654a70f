#pragma once
// The back-office credentials of the signed-on user. When none are stored they are asked for once
// and kept for the rest of the run only.
#include <QString>

#include "shell/halvex_user.h"

class QWidget;

inline const char* const kBoUserCaption = "Geben Sie den User für das Backoffice ein";
inline const char* const kBoUserPrompt = "User:";
inline const char* const kBoPasswordCaption = "Geben Sie das Passwort für das Backoffice ein";
inline const char* const kBoPasswordPrompt = "Passwort:";
inline const char* const kBoUserKeptText =
    "Für diese Sitzung wurde der User gespeichert. \n\rSie können in der Benutzerverwaltung User und "
    "Passwort für das Backoffice hinterlegen";

// True when user carries back-office credentials: stored ones, or both questions confirmed (then the
// information box follows). A cancelled question returns false and leaves BoUser empty, so that the
// next use asks both questions again instead of logging in without a password.
bool EnsureBackofficeLogin(THalvexUser& user, QWidget* parent);
