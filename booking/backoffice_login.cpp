#include "booking/backoffice_login.h"

#include "ui/input_query.h"
#include "ui/message_box.h"

bool EnsureBackofficeLogin(THalvexUser& user, QWidget* parent) {
    if (!user.BoUser.isEmpty())
        return true;
    QString name = user.BoUser;
    if (!InputQuery::Ask(QString::fromUtf8(kBoUserCaption), QString::fromUtf8(kBoUserPrompt), name, false, parent))
        return false;
    QString password = user.BoPassword;
    if (!InputQuery::Ask(QString::fromUtf8(kBoPasswordCaption), QString::fromUtf8(kBoPasswordPrompt), password, true,
                         parent)) {
        user.BoUser.clear();
        return false;
    }
    user.BoUser = name;
    user.BoPassword = password;
    MessageBox::ShowInformation(QString::fromUtf8(kBoUserKeptText), parent);
    return true;
}
