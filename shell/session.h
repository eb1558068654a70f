#pragma once
// What the sign-on produced: the header of every request, the signed-on user, the service's code
// lists and the flags the frames read. The main window owns the one session of the program; frames
// and dialogs read it through their host.
#include <QString>
#include <QStringList>
#include <memory>

#include "shell/halvex_user.h"
#include "xmlclient/envelope.h"
#include "xmlclient/vemba_list.h"

struct THalvexSession {
    THalvexHeader FHeader;
    THalvexUser FUser;
    QString FUserDir;                 // the user's data folder (saved queries)
    QStringList FNVTOCodes;           // operators the user hid
    // The code lists exist from the start, empty until the sign-on fills them.
    TVembaList FVAListe;
    TVembaList FFlughaefen;
    TVembaList FUnterkuenfte;
    TVembaList FVeranstalter;         // first entry empty: "all operators"
    TVembaList FHotelketten;
    TVembaList FServerStatus;
    std::unique_ptr<TVembaList> FBuchungsStatus;     // null: the built-in status table applies
    std::unique_ptr<QStringList> FSicherungsscheine; // null when the list could not be fetched
    bool FServerBackoffice = false;
    bool FCallcenterPflicht = false;
    bool FHalvexOffice = false;
};
