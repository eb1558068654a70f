#pragma once
// The back-office address search behind "?" beside the customer name: the back-office program is
// asked for the addresses matching the name typed, the user picks one in the list
// TfrmBackofficeKunden, and the picked address goes into the customer fields of the mask.
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "xmlclient/vemba_list.h"

class THalvexHost;

inline const char* const kNoAddressesMarker = "<adresses itc=\"0\" >";
inline const char* const kNoAddressesText = "Keine Adressdaten gefunden";
inline const char* const kAddressSearchErrorText = "Aufruffehler beim Backoffice";

using TKundenList = std::vector<std::unique_ptr<TVembaList>>;
// (objectName of a mask field, text) in the order the fields are filled.
using TMaskFieldTexts = QList<QPair<QString, QString>>;

// The answer says that nothing was found.
bool NoKundenFound(const QString& answer);
// One "adress" list per line that holds "<adress id", in the order of the answer.
TKundenList ParseKunden(const QString& answer);
// The list entry a pick list row number (its hidden edit's text) stands for; none when the text is
// empty or points at no entry.
std::optional<int> PickedKunde(const QString& rowText, int count);
// The mask fields the picked address fills; customer number, address addition and country stay.
TMaskFieldTexts KundeMaskFields(const TVembaList& address);

// The whole search for the name typed. Returns the fields to fill, empty when nothing was picked;
// the questions, boxes and the pick list are shown on host's window.
TMaskFieldTexts SearchBackofficeKunden(const QString& name, THalvexHost& host);
