#include "xmlclient/globales.h"

#include "platform/ini_file.h"

bool TestMode = false;
bool LogMode = false;
QString ParamUsername;
QString ParamPasswort;
QString ParamExpedient;
int CurrentUserNr = 0;
int LastKey = 0;

TUserManagementArr& UserList() {
    static TUserManagementArr list;
    return list;
}

void ResetUserList() {
    UserList().clear();
}

TUserManagementRec MakeUserRec(int nr, const QString& user, const QString& password,
                               const QString& boUser, const QString& boPassword) {
    return TUserManagementRec{nr, user.left(kUserNameMaxLength), password,
                              boUser.left(kUserNameMaxLength), boPassword};
}

int GetSkin() {
    return IniFile(ProgramIniPath()).ReadInteger(QStringLiteral("GUI"), QStringLiteral("Skin"), 15);
}

void SetSkin(int value) {
    IniFile::Edit(ProgramIniPath(),
                  [value](IniFile& ini) { ini.WriteInteger(QStringLiteral("GUI"), QStringLiteral("Skin"), value); });
}
