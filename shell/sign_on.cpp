#include "shell/sign_on.h"

#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "platform/system_state.h"
#include "shell/user_store.h"
#include "xmlclient/globales.h"
#include "xmlclient/info_requests.h"

THalvexHeader NewSessionHeader(bool zipped) {
    THalvexHeader header;
    header.Ver = QStringLiteral("1.0");
    header.Rip = LocalIpAddress();
    header.MacAddress = HeaderMacAddress(FirstMacAddress());
    header.Lng = QStringLiteral("de");
    header.Enc = zipped ? QStringLiteral("gzip") : QStringLiteral("text");
    return header;
}

QString HeaderMacAddress(const QString& address) {
    QString text = address.toUpper();
    text.replace(QLatin1Char(':'), QLatin1Char('-'));
    return text;
}

bool ServerHasBackoffice(const TVembaList& serverStatus) {
    for (int i = 0; i < serverStatus.Count(); ++i) {
        const auto* status = serverStatus.ObjectAs<TVembaList>(i);
        if (!status || status->GetValue(QStringLiteral("id")) != QLatin1String("version"))
            continue;
        return QString::compare(status->GetValue(QStringLiteral("val")), kBackofficeVersion) >= 0;
    }
    return false;
}

void DropHiddenVeranstalter(TVembaList& veranstalter, int userNr) {
    const IniFile ini(ProgramIniPath());
    const QStringList hidden = ini.ReadSection(QStringLiteral("NVTO") + QString::number(userNr));
    if (hidden.isEmpty())
        return;
    for (int i = veranstalter.Count() - 1; i >= 0; --i)
        if (hidden.contains(veranstalter.Strings(i), Qt::CaseInsensitive))
            veranstalter.Delete(i);
}

bool CheckUser(THalvexHeader& header, THalvexUser& user) {
    header.Usr = user.User;
    header.Pwd = user.Password;
    LoadUserList();
    const int stored = FindUserByName(user.User);
    // A user the workstation does not know has no back-office credentials.
    user.BoUser = stored >= 0 ? UserList()[static_cast<size_t>(stored)].BoUser : QString();
    user.BoPassword = stored >= 0 ? UserList()[static_cast<size_t>(stored)].BoPassword : QString();
    TVembaList answer(QStringLiteral("usr"));
    GetUserInfo(header, &answer);
    if (answer.IndexOf(QStringLiteral("usr")) < 0)
        return false;
    user.Tml = answer.GetValue(QStringLiteral("tml"));
    return true;
}

QString CertificateHost() {
    if (TestMode) {
        const QString host = IniFile(ProgramIniPath()).ReadString(QStringLiteral("Sicherungsscheine"),
                                                                  QStringLiteral("Host"));
        if (!host.isEmpty())
            return host;
    }
    return QStringLiteral(HALVEX_CERT_HOST);
}

QString CertificateListUrl() {
    return HttpUrl(CertificateHost(), QStringLiteral("/s_schein/list_files_jpg.php"));
}
