#pragma once
// The tour operators a user hides, kept per user in the program's settings file:
//   [NVTO<user number>]  one key per hidden operator code, with an empty value
#include <QString>
#include <QStringList>
#include <vector>

#include "xmlclient/vemba_list.h"

struct TOperatorRow {
    QString Code;
    QString Name;        // the service's description, entities decoded
    bool Hidden = false;
    bool operator==(const TOperatorRow&) const = default;
};

// The section of a user's hidden operators.
QString HiddenOperatorSection(int userNr);
// The hidden codes of the user, in file order.
QStringList LoadNVTOCodes(int userNr);
// One row per operator of the service's list (code to description), marked hidden when its code
// is among hidden (letter case ignored).
std::vector<TOperatorRow> OperatorRows(const TVembaList& operators, const QStringList& hidden);
// Sorts by code (column 1) or name (column 2), ignoring letter case; equal rows keep their order.
void SortOperatorRows(std::vector<TOperatorRow>& rows, int column, bool ascending);
// Stores the hidden rows as the user's section (replacing it) and makes veranstalter the list new
// frames get: the empty "all operators" entry, then the visible codes in row order. Raises
// EFileWriteError when the file cannot keep the hidden rows; veranstalter is changed either way.
void SaveOperatorSelection(const std::vector<TOperatorRow>& rows, int userNr, TVembaList& veranstalter);
