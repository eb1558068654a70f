#pragma once
// The signed-on user as the main window holds it.
#include <QString>

struct THalvexUser {
    QString User;
    QString Password;
    QString Expedient;
    QString Tml;          // the service's office number from the user answer
    QString BoUser;       // back-office credentials of the stored user of the same name
    QString BoPassword;
};
