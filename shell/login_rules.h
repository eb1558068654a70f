#pragma once
// The login dialog's rules as values: what the typed values allow, and whom the service's answer
// signs on. The dialog reads its controls into a TLoginInput, asks these rules and shows the
// decision; nothing here knows a widget.
#include <QString>

#include "shell/halvex_user.h"
#include "xmlclient/globales.h"
#include "xmlclient/vemba_list.h"

struct TLoginInput {
    QString User;
    QString Password;
    QString Expedient;
    bool CallcenterPflicht = false;   // the option that asks for an expedient
};

// Either a refusal (Text is not empty: the control to focus, the error box shown first, the raised
// text) or the user to sign on.
struct TLoginDecision {
    QString Control;   // objectName of the control that gets the focus; empty: none
    QString Box;       // text of an error box shown before the refusal is raised; empty: none
    QString Text;      // the raised text
    THalvexUser User;

    bool Refused() const { return !Text.isEmpty(); }
};

// Texts of the dialog's refusals.
extern const char* const kEmptyUserText;
extern const char* const kEmptyPasswordText;
extern const char* const kExpedientRequiredBox;
extern const char* const kExpedientRequiredText;
extern const char* const kLoginRefusedText;

// Before the service is asked: the first rule the typed values break (name, password, expedient).
TLoginDecision CheckLogin(const TLoginInput& typed);

// After the user check: no "usr" in the answer refuses; else the user as the service writes the
// name, with the typed password and expedient, the answer's tml and the stored back-office values.
TLoginDecision SignOnFromAnswer(const TLoginInput& typed, const TVembaList& answer,
                                const TUserManagementRec& stored);

// Whether the password field may keep the password that was filled in for the remembered user
// filledFor when the name box now reads typedName.
bool KeepsFilledPassword(const QString& typedName, const QString& filledFor);
