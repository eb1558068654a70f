/*
 * Pure functions that LogOnBtnClick calls on either side of the service request: CheckLogin runs
 * before anything is stored or sent, SignOnFromAnswer judges the reply, and a refusal from either
 * ends the click in Show with an exception.
 */
#include "shell/login_rules.h"

const char* const kEmptyUserText = "Der Username darf nicht leer sein";
const char* const kEmptyPasswordText = "Es muss ein Passwort eingegeben werden";
const char* const kExpedientRequiredBox = "Sie müssen einen Expedienten eingeben.";
const char* const kExpedientRequiredText = "Es muss ein Callcenter-Mitarbeiter eingegeben werden";
const char* const kLoginRefusedText = "Anmeldung nicht erfolgreich";

namespace {

// The text must not be empty, since Refused() tests nothing else; the control must match an
// objectName set in the dialog, because Show finds it by that name.
TLoginDecision Refusal(const char* control, const char* text, const char* box = "")
{
    TLoginDecision d;
    d.Control = QString::fromLatin1(control);
    // UTF-8, because the texts may hold umlauts, as in "müssen".
    d.Text = QString::fromUtf8(text);
    d.Box = QString::fromUtf8(box);
    return d;
}

} // namespace

TLoginDecision CheckLogin(const TLoginInput& typed)
{
    if (typed.User.isEmpty())
        return Refusal("UserBox", kEmptyUserText);
    if (typed.Password.isEmpty())
        return Refusal("PasswortEdit", kEmptyPasswordText);
    // An empty expedient passes when the option is off.
    if (typed.CallcenterPflicht && typed.Expedient.isEmpty())
        return Refusal("ExpedientBox", kExpedientRequiredText, kExpedientRequiredBox);
    return {};
}

TLoginDecision SignOnFromAnswer(const TLoginInput& typed, const TVembaList& answer,
                                const TUserManagementRec& stored)
{
    if (answer.IndexOf(QStringLiteral("usr")) < 0)
        return Refusal("", kLoginRefusedText);
    TLoginDecision d;
    d.User.User = answer.GetValue(QStringLiteral("usr"));
    d.User.Password = typed.Password;
    d.User.Expedient = typed.Expedient;
    d.User.Tml = answer.GetValue(QStringLiteral("tml"));
    d.User.BoUser = stored.BoUser;
    d.User.BoPassword = stored.BoPassword;
    return d;
}

bool KeepsFilledPassword(const QString& typedName, const QString& filledFor)
{
    // Exact and case-sensitive: "anna" against "Anna" gives false, and UserBoxTextChange then
    // clears the password.
    return typedName == filledFor;
}
