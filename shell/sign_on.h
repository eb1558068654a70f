#pragma once
// The parts of the sign-on that need no window: the session header, the user check, the
// back-office version gate, hidden operators and the certificate-list address.
#include <QString>

#include "shell/halvex_user.h"
#include "xmlclient/envelope.h"
#include "xmlclient/vemba_list.h"

// The service version from which on the back-office functions exist (compared as plain text).
inline const QString kBackofficeVersion = QStringLiteral("V4.3.2");

// Ver "1.0", empty Usr/Pwd/Typ, the machine's IP and first adapter address, Lng "de", Enc "gzip"
// or "text".
THalvexHeader NewSessionHeader(bool zipped);
// An adapter address as the header writes it: "aa:bb:cc:dd:ee:ff" -> "AA-BB-CC-DD-EE-FF".
QString HeaderMacAddress(const QString& address);

// True when the first status entry with id "version" has a val that sorts at or after "V4.3.2".
bool ServerHasBackoffice(const TVembaList& serverStatus);

// Removes from list every operator whose code is a key of section "NVTO" + userNr of the
// program's settings file. The empty first entry stays.
void DropHiddenVeranstalter(TVembaList& veranstalter, int userNr);

// The user check without a dialog: header Usr/Pwd from user, the back-office credentials of the
// first stored user of that name, then the user request. True when the answer names the user;
// user.Tml is then the answer's tml. Raises EHalvexXml on an error answer.
bool CheckUser(THalvexHeader& header, THalvexUser& user);

// Host of the certificate list and images: the build setting, in test mode [Sicherungsscheine]
// Host of the program's settings file when it is set.
QString CertificateHost();
// Address of the list of certificate image files.
QString CertificateListUrl();
