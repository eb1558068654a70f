#pragma once
// Passwords in the settings file are kept in a protected form: sealed with a per-user key (a
// 0600 key file in the user's data folder), Base64 behind a fixed prefix. A value without the
// prefix is a clear password written by earlier versions and is taken as it stands.
#include <QString>

inline constexpr const char* kProtectedPrefix = "HXP1:";

// True when the stored value carries the prefix of the protected form.
bool IsProtectedPassword(const QString& stored);
// The protected form of a password; an empty password stays empty. Creates the key file when the
// user has none yet. Raises PlatformError when the key cannot be read or created.
QString ProtectPassword(const QString& password);
// The password of a stored value: clear values unchanged; a protected value that cannot be opened
// (broken, foreign key, no key) gives an empty password.
QString UnprotectPassword(const QString& stored);

// The key file of the current user.
QString PasswordKeyFilePath();
