#pragma once
// What the whole client shares outside the main window.
#include <QString>
#include <vector>

struct TUserManagementRec {
    int Nr = 0;          // n of the INI keys "User" + n and "PW" + n
    QString User;        // at most 100 characters
    QString Password;    // not cut: a longer remembered password would never log in again
    QString BoUser;      // at most 100 characters
    QString BoPassword;
};
using TUserManagementArr = std::vector<TUserManagementRec>;

inline constexpr int kUserNameMaxLength = 100;

// Stores a record with the length limits applied.
TUserManagementRec MakeUserRec(int nr, const QString& user, const QString& password,
                               const QString& boUser, const QString& boPassword);

extern bool TestMode;
extern bool LogMode;
extern QString ParamUsername;
extern QString ParamPasswort;
extern QString ParamExpedient;
// The users the workstation remembers (user_store.h reads and writes them).
TUserManagementArr& UserList();
// Empties the list (tests).
void ResetUserList();
extern int CurrentUserNr;
extern int LastKey;   // Qt::Key of the last key the main window previewed

// [GUI] Skin of the program's INI file, default 15. SetSkin changes the file under its lock and
// raises EFileWriteError when it cannot be written.
int GetSkin();
void SetSkin(int value);
