#pragma once
// Reference data of the XML service: the code lists of the masks, the service's status list, the
// description and address of one code, and the data of the logged-in user (also the login check).
#include <QString>

#include "xmlclient/envelope.h"
#include "xmlclient/vemba_list.h"

struct THalvexInfoParams {
    THalvexHeader Header;
    QString Typ;
    QString Sub;
    QString Opt;
    QString Toc;
};

// The user's cfg and uid attributes of the last user answer; read when the hotel-information page
// address is built.
extern QString UserCfg;
extern QString UserID;
// The user id taken when a user answer gives none (no uid attribute, or an empty one).
extern QString UserIDFallback;   // "815"

// field name + declaration + CRLF + root (header as given) + <info typ sub opt toc> + CRLF + </info>
// + CRLF + root end.
QString BuildInfoXML(const THalvexInfoParams& Params);

// A code list or the status list. Description lines holding KeyAttr give an entry named by the key
// whose TStringObject holds the element text; status lines give a TVembaList "status" under an
// empty name. Returns Result's count.
int GetInfoList(const THalvexHeader& Header, const QString& Typ, const QString& Sub, const QString& KeyAttr,
                TStringList* Result);

// Description attributes into Result, the address lines into Result's SubItems (so Result must have
// been created with a sub-item name). Returns Result's count.
int GetInfoDescription(const THalvexHeader& Header, const QString& Typ, const QString& Sub, const QString& Opt,
                       const QString& Toc, TVembaList* Result);

// The user data into Result; sets UserCfg and UserID.
void GetUserInfo(const THalvexHeader& Header, TVembaList* Result);

// The text raised when a routine is given no result list.
extern const QString kNoResultListText;
