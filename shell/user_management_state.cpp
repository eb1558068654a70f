/*
 * Holds the dialog's rules as functions of their arguments alone, with no widgets, so
 * TFUserManagement only applies what they return.
 */
#include "shell/user_management_state.h"

#include <algorithm>

const char* const kUserNameMissingText = "Bitte geben Sie einen Benutzernamen ein.";

TUserManagementView ViewOf(TUserEditState state) {
    const bool editing = state == TUserEditState::New || state == TUserEditState::Changed;
    TUserManagementView view;
    view.SaveCaption = editing ? QStringLiteral("&Speichern") : QStringLiteral("&Neu");
    view.SaveIsNew = !editing;
    view.CancelEnabled = editing;
    view.DeleteAndListEnabled = !editing;
    return view;
}

// New ends only by saving or cancelling, never by typing, and Filling only when the code that set
// it moves on.
TUserEditState StateAfterEdit(TUserEditState state, bool usersExist, const TUserFields& stored,
                              const TUserFields& edits) {
    if (!usersExist || state == TUserEditState::Filling || state == TUserEditState::New)
        return state;
    return edits == stored ? TUserEditState::Browsing : TUserEditState::Changed;
}

// Prefers the row above: deleting position 2 with 3 users left selects 1. Deleting position 0
// selects the new first row, and an empty list gives -1.
int SelectionAfterDelete(int position, int count) {
    if (count <= 0)
        return -1;
    return position > 0 ? std::min(position - 1, count - 1) : 0;
}

QString DeleteUserQuestion(const QString& userName) {
    return QStringLiteral("Möchten Sie den Benutzer \"") + userName + QStringLiteral("\" wirklich löschen?");
}
