#pragma once
// What the information window shows: the flight-hotel introduction or the remarks of a price
// check, and the per-user choice not to show the introduction again.
#include <QString>

class TVembaVerifyResponse;

struct TInfoContent {
    QString Text;              // the memo's lines, joined by CR LF
    QString Caption;
    bool SetCaption = false;   // false: the window keeps its caption
    bool Introduction = false; // the introduction with its check box
};

// fhm: the introduction; otherwise the answer's information lines (caption: the operator message)
// or, without them, the operator message (empty caption). Neither: an empty memo.
TInfoContent InfoContent(const TVembaVerifyResponse* answer, bool fhm);

inline const QString kFHMCaption = QStringLiteral("Flug-Hotel-Mix Einführung");

// The section "FHM" + CurrentUserNr of the program's settings file exists.
bool IsFHMInfoHidden();
// hidden: writes Infotext=false into that section when it does not exist yet; otherwise erases it.
// Raises EFileWriteError when the file cannot be written.
void SetFHMInfoHidden(bool hidden);
