#include "shell/user_store.h"

#include <QRegularExpression>
#include <set>

#include "platform/ini_file.h"
#include "shell/password_protection.h"
#include "xmlclient/globales.h"

namespace {

const QString kUser = QStringLiteral("User");
const QString kPW = QStringLiteral("PW");
const QString kBUser = QStringLiteral("BUser");
const QString kBPW = QStringLiteral("BPW");

QString Section(const char* name) { return QString::fromLatin1(name); }

// Rewrites every password of the two user sections that still stands in the clear.
void ProtectClearPasswords(IniFile& ini) {
    static const QRegularExpression pwKey(QStringLiteral("^B?PW\\d+$"), QRegularExpression::CaseInsensitiveOption);
    for (const char* name : {kUserSection, kUserBackofficeSection}) {
        const QString section = Section(name);
        for (const QString& key : ini.ReadSection(section)) {
            if (!pwKey.match(key).hasMatch())
                continue;
            const QString value = ini.ReadString(section, key);
            if (!value.isEmpty() && !IsProtectedPassword(value))
                ini.WriteString(section, key, ProtectPassword(value));
        }
    }
}

// The stored users of the file, in the order of their numbers.
TUserManagementArr ReadUsers(const IniFile& ini) {
    TUserManagementArr users;
    const QString section = Section(kUserSection);
    const QString bo = Section(kUserBackofficeSection);
    const QStringList keys = ini.ReadSection(section);
    if (keys.isEmpty())
        return users;

    // The highest number stands in the last key, which SaveUser writes as "PW" + number.
    bool isNumber = false;
    int highest = keys.last().mid(2).toInt(&isNumber);
    if (!isNumber)
        highest = 500;

    // Only the numbers that have a user key are visited, so a huge number in the last key costs
    // nothing; the result is the same as counting up to it.
    static const QRegularExpression userKey(QStringLiteral("^User(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    std::set<int> numbers;
    for (const QString& key : keys) {
        const QRegularExpressionMatch match = userKey.match(key);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const int n = match.captured(1).toInt(&ok);
        if (ok && n >= 1 && n <= highest)
            numbers.insert(n);
    }
    for (const int n : numbers) {
        const QString number = QString::number(n);
        const QString name = ini.ReadString(section, kUser + number);
        if (name.isEmpty())
            continue;
        users.push_back(MakeUserRec(n, name, UnprotectPassword(ini.ReadString(section, kPW + number)),
                                    ini.ReadString(bo, kBUser + number),
                                    UnprotectPassword(ini.ReadString(bo, kBPW + number))));
    }
    return users;
}

}  // namespace

void LoadUserList() {
    UserList() = ReadUsers(IniFile(ProgramIniPath()));
}

int SaveUser(const QString& userName, const QString& password, int nr, const QString& boUser,
             const QString& boPassword) {
    // Seal both passwords before anything is written, so a failure leaves the file as it was.
    const QString protectedPassword = ProtectPassword(password);
    const QString protectedBoPassword = ProtectPassword(boPassword);

    // A new user's number comes from the file as it is now: another client in the same folder may
    // have stored a user since this one read the list.
    IniFile::Edit(ProgramIniPath(), [&](IniFile& ini) {
        if (nr == -1) {
            nr = 1;
            for (const TUserManagementRec& rec : ReadUsers(ini))
                nr = std::max(nr, rec.Nr + 1);
        }
        const QString number = QString::number(nr);
        // The order matters: LoadUserList takes the highest number from the last key.
        ini.WriteString(Section(kUserSection), kUser + number, userName);
        ini.WriteString(Section(kUserSection), kPW + number, protectedPassword);
        ini.WriteString(Section(kUserBackofficeSection), kBUser + number, boUser);
        ini.WriteString(Section(kUserBackofficeSection), kBPW + number, protectedBoPassword);
        ProtectClearPasswords(ini);
    });
    return nr;
}

void DeleteUser(int nr) {
    IniFile::Edit(ProgramIniPath(), [nr](IniFile& ini) {
        const QString number = QString::number(nr);
        ini.DeleteKey(Section(kUserSection), kUser + number);
        ini.DeleteKey(Section(kUserSection), kPW + number);
        ini.DeleteKey(Section(kUserBackofficeSection), kBUser + number);
        ini.DeleteKey(Section(kUserBackofficeSection), kBPW + number);
        ini.EraseSection(QStringLiteral("NVTO") + number);
        ProtectClearPasswords(ini);
    });
}

int FindUser(const QString& userName, const QString& password) {
    // Names are kept to their first 100 characters, so a longer typed name is compared the same way.
    const QString name = userName.left(kUserNameMaxLength);
    for (size_t i = 0; i < UserList().size(); ++i)
        if (UserList()[i].User == name && UserList()[i].Password == password)
            return static_cast<int>(i);
    return -1;
}

int FindUserByName(const QString& userName) {
    for (size_t i = 0; i < UserList().size(); ++i)
        if (UserList()[i].User == userName)
            return static_cast<int>(i);
    return -1;
}

int FindUserByNr(int nr) {
    for (size_t i = 0; i < UserList().size(); ++i)
        if (UserList()[i].Nr == nr)
            return static_cast<int>(i);
    return -1;
}

TLastUserSettings ReadLastUserSettings() {
    const IniFile ini(ProgramIniPath());
    TLastUserSettings settings;
    settings.AutoSave = ini.ReadBool(Section(kLastUserSection), QStringLiteral("AutoSave"), false);
    settings.LastUserBoxIndex = ini.ReadInteger(Section(kLastUserSection), QStringLiteral("LastUserBoxIndex"), -1);
    return settings;
}

void WriteLastUserSettings(bool autoSave, int index) {
    IniFile::Edit(ProgramIniPath(), [&](IniFile& ini) {
        ini.WriteBool(Section(kLastUserSection), QStringLiteral("AutoSave"), autoSave);
        ini.WriteInteger(Section(kLastUserSection), QStringLiteral("LastUserBoxIndex"), autoSave ? index : -1);
    });
}
