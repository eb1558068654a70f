#pragma once
// The users the workstation remembers, kept in the program's settings file:
//   [User-Management]            User<n>, PW<n>
//   [User-ManagementBackoffice]  BUser<n>, BPW<n>
//   [User]                       AutoSave, LastUserBoxIndex
// Passwords are written in the protected form (password_protection.h). The users in memory are
// the program-wide UserList() of globales.h.
#include <QString>

inline constexpr const char* kUserSection = "User-Management";
inline constexpr const char* kUserBackofficeSection = "User-ManagementBackoffice";
inline constexpr const char* kLastUserSection = "User";

// Reads every stored user into UserList(), in the order of their numbers.
void LoadUserList();
// Stores a user under nr (-1: a new number, one above the highest stored in the file as it is at
// that moment) and returns the number. Clear passwords left by earlier versions are rewritten
// protected on the way. The settings file is changed under its lock (IniFile::Edit); raises
// EFileWriteError when it cannot be written, and the file stays as it was.
int SaveUser(const QString& userName, const QString& password, int nr, const QString& boUser,
             const QString& boPassword);
// Removes a user with the hidden operators of that user (section "NVTO" + nr); raises as SaveUser.
void DeleteUser(int nr);
// Position in UserList() of the first user with exactly this name and password, else -1.
int FindUser(const QString& userName, const QString& password);
// Position in UserList() of the first user with exactly this name, else -1.
int FindUserByName(const QString& userName);
// Position in UserList() of the user with this number, else -1.
int FindUserByNr(int nr);

struct TLastUserSettings {
    bool AutoSave = false;
    int LastUserBoxIndex = -1;
};
TLastUserSettings ReadLastUserSettings();
// Index is stored only with autoSave; without it -1 is stored. Raises as SaveUser.
void WriteLastUserSettings(bool autoSave, int index);
