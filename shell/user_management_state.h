#pragma once
// The edit states of the user-management dialog and what each state shows.
#include <QString>

enum class TUserEditState {
    Browsing = 0,   // a selected user is shown
    New = 1,        // a new user is being entered
    Changed = 2,    // the selected user's fields were changed
    Filling = 10,   // the fields are being filled from the list: changes are not edits
};

struct TUserFields {
    QString User;
    QString Password;
    QString BoUser;
    QString BoPassword;
    bool operator==(const TUserFields&) const = default;
};

struct TUserManagementView {
    QString SaveCaption;        // "&Neu" or "&Speichern"
    bool SaveIsNew = true;      // the button's picture: new or save
    bool CancelEnabled = false;
    bool DeleteAndListEnabled = true;
    bool operator==(const TUserManagementView&) const = default;
};

// What the buttons and the list show in a state (Filling shows as Browsing).
TUserManagementView ViewOf(TUserEditState state);
// The state after one of the four fields changed.
TUserEditState StateAfterEdit(TUserEditState state, bool usersExist, const TUserFields& stored,
                              const TUserFields& edits);
// The list position selected after the user at position was deleted, count users remaining.
int SelectionAfterDelete(int position, int count);
// 'Möchten Sie den Benutzer "<name>" wirklich löschen?'
QString DeleteUserQuestion(const QString& userName);

extern const char* const kUserNameMissingText;
