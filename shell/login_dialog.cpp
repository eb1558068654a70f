#include "shell/login_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "platform/exception_guard.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "shell/main_window.h"
#include "shell/user_store.h"
#include "shell/wait_cursor.h"
#include "xmlclient/globales.h"
#include "xmlclient/info_requests.h"
#include "xmlclient/vemba_list.h"

const char* const kEmptyUserText = "Der Username darf nicht leer sein";
const char* const kEmptyPasswordText = "Es muss ein Passwort eingegeben werden";
const char* const kExpedientRequiredBox = "Sie müssen einen Expedienten eingeben.";
const char* const kExpedientRequiredText = "Es muss ein Callcenter-Mitarbeiter eingegeben werden";
const char* const kLoginRefusedText = "Anmeldung nicht erfolgreich";

namespace {

QPointer<TFLogIn> gSwitchDialog;
std::function<void(QWidget*)> gUserManagementRunner;

QString Setting(const QString& key, const QString& def) {
    return IniFile(ProgramIniPath()).ReadString(QStringLiteral("Adressen"), key, def);
}

QLabel* MakeLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

TFLogIn::TFLogIn(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FLogIn"));
    setWindowTitle(QStringLiteral("HalvexPelora - Desktop"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("panLogin"));
    auto* form = new QGridLayout(left);
    int row = 0;
    auto* title = MakeLabel(QStringLiteral("Login-Bereich"), QStringLiteral("lblTitel"), left);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    title->setFont(titleFont);
    form->addWidget(title, row++, 0, 1, 2);
    auto* hint = MakeLabel(QStringLiteral("Bitte geben Sie hier Ihre vollständigen Anmeldedaten ein und klicken Sie "
                                          "dann auf 'Anmelden'."),
                           QStringLiteral("lblHinweis"), left);
    hint->setWordWrap(true);
    form->addWidget(hint, row++, 0, 1, 2);

    UserBox = new QComboBox(left);
    UserBox->setObjectName(QStringLiteral("UserBox"));
    UserBox->setEditable(true);
    UserBox->setInsertPolicy(QComboBox::NoInsert);
    UserBox->setMaxVisibleItems(24);
    form->addWidget(MakeLabel(QStringLiteral("Benutzer"), QStringLiteral("lblBenutzer"), left), row, 0);
    form->addWidget(UserBox, row++, 1);

    PasswortEdit = new QLineEdit(left);
    PasswortEdit->setObjectName(QStringLiteral("PasswortEdit"));
    PasswortEdit->setEchoMode(QLineEdit::Password);
    form->addWidget(MakeLabel(QStringLiteral("Passwort"), QStringLiteral("lblPasswort"), left), row, 0);
    form->addWidget(PasswortEdit, row++, 1);

    ExpedientBox = new QComboBox(left);
    ExpedientBox->setObjectName(QStringLiteral("ExpedientBox"));
    ExpedientBox->setEditable(true);
    ExpedientBox->setInsertPolicy(QComboBox::NoInsert);
    form->addWidget(MakeLabel(QStringLiteral("Expedient"), QStringLiteral("lblExpedient"), left), row, 0);
    form->addWidget(ExpedientBox, row++, 1);

    cbAutoSave = new QCheckBox(QStringLiteral("Anmeldedaten &speichern"), left);
    cbAutoSave->setObjectName(QStringLiteral("cbAutoSave"));
    form->addWidget(cbAutoSave, row++, 1);

    LogOnBtn = new QPushButton(QStringLiteral("&Anmelden"), left);
    LogOnBtn->setObjectName(QStringLiteral("LogOnBtn"));
    LogOnBtn->setDefault(true);
    LogOnBtn->setAutoDefault(true);
    form->addWidget(LogOnBtn, row++, 1);

    SkinBox = new QComboBox(left);
    SkinBox->setObjectName(QStringLiteral("SkinBox"));
    SkinBox->setEditable(false);
    form->addWidget(MakeLabel(QStringLiteral("Design auswählen"), QStringLiteral("lblDesign"), left), row, 0);
    form->addWidget(SkinBox, row++, 1);

    sBitBtn1 = new QPushButton(QStringLiteral("Benutzermanagement"), left);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    form->addWidget(sBitBtn1, row++, 1);

    auto* service = new QWidget(left);
    service->setObjectName(QStringLiteral("panServiceCenter"));
    auto* serviceLayout = new QVBoxLayout(service);
    auto* serviceTitle = MakeLabel(QStringLiteral("Halvex-Service-Center"), QStringLiteral("lblServiceCenter"), service);
    serviceTitle->setFont(titleFont);
    serviceLayout->addWidget(serviceTitle);
    serviceLayout->addWidget(MakeLabel(Setting(QStringLiteral("ServiceTelefon"), QString()),
                                       QStringLiteral("lblServiceTelefon"), service));
    auto* serviceHours = MakeLabel(QStringLiteral("Sie erreichen das Halvex-Service-Center von Montag - Freitag in "
                                                  "der Zeit von 10 - 18 Uhr."),
                                   QStringLiteral("lblServiceZeiten"), service);
    serviceHours->setWordWrap(true);
    serviceLayout->addWidget(serviceHours);
    form->addWidget(service, row++, 0, 1, 2);
    form->setRowStretch(row, 1);

    wbNews = new TWebPane(this);
    wbNews->setObjectName(QStringLiteral("wbNews"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(wbNews, 1);
    setFixedSize(760, 440);

    connect(LogOnBtn, &QPushButton::clicked, this, [this] { Guarded([this] { LogOnBtnClick(); }); });
    connect(UserBox, qOverload<int>(&QComboBox::activated), this, [this] { Guarded([this] { UserBoxChange(); }); });
    connect(SkinBox, qOverload<int>(&QComboBox::activated), this, [this] { Guarded([this] { SkinBoxCloseUp(); }); });
    connect(sBitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { sBitBtn1Click(); }); });
    for (QObject* control : {static_cast<QObject*>(UserBox), static_cast<QObject*>(UserBox->lineEdit()),
                             static_cast<QObject*>(PasswortEdit), static_cast<QObject*>(ExpedientBox),
                             static_cast<QObject*>(ExpedientBox->lineEdit()), static_cast<QObject*>(SkinBox)})
        control->installEventFilter(this);

    FormCreate();
}

void TFLogIn::FormCreate() {
    // The same entries as the main window's skin box, with the stored skin chosen.
    if (frmKVXMain && frmKVXMain->SkinBox) {
        for (int i = 0; i < frmKVXMain->SkinBox->count(); ++i)
            SkinBox->addItem(frmKVXMain->SkinBox->itemText(i));
    }
    const int skin = GetSkin();
    if (skin >= 0 && skin < SkinBox->count()) {
        SkinBox->setCurrentIndex(skin);
        SkinBoxCloseUp();
    }
    update();
    QCoreApplication::processEvents();
}

void TFLogIn::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored from the task bar is not shown anew: what was typed stays.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TFLogIn::FormShow() {
    if (!wbNews->HasDocument())
        wbNews->Navigate(QUrl(Setting(QStringLiteral("Newsletter"), QStringLiteral("https://www.halvex.de/newsletter/"))));
    LoadUserList();
    FillUserBox();
    bool autoSave = false;
    LoadLastUser(FUser, autoSave);
    UserBox->setEditText(FUser.User);
    PasswortEdit->setText(FUser.Password);
    ExpedientBox->setEditText(FUser.Expedient);
    cbAutoSave->setChecked(autoSave);
    repaint();
    UserBox->setFocus();
}

void TFLogIn::FillUserBox() {
    const QSignalBlocker blocker(UserBox);
    UserBox->clear();
    for (const TUserManagementRec& rec : UserList)
        UserBox->addItem(rec.User);
    UserBox->setCurrentIndex(-1);
}

void TFLogIn::SelectUser(int position) {
    {
        const QSignalBlocker blocker(UserBox);
        UserBox->setCurrentIndex(position);
    }
    UserBoxChange();
}

void TFLogIn::UserBoxChange() {
    const int position = UserBox->currentIndex();
    if (position >= 0 && position < static_cast<int>(UserList.size()))
        PasswortEdit->setText(UserList[static_cast<size_t>(position)].Password);
}

void TFLogIn::LoadLastUser(THalvexUser& user, bool& autoSave) {
    const TLastUserSettings last = ReadLastUserSettings();
    autoSave = last.AutoSave;
    const int position = last.LastUserBoxIndex;
    if (autoSave && position >= 0 && position < UserBox->count() && position < static_cast<int>(UserList.size())) {
        SelectUser(position);
        user.User = UserBox->currentText();
        user.Password = PasswortEdit->text();
        user.BoUser = UserList[static_cast<size_t>(position)].BoUser;
        user.BoPassword = UserList[static_cast<size_t>(position)].BoPassword;
    } else {
        user.User.clear();
        user.Password.clear();
    }
}

void TFLogIn::SaveLastUser(bool autoSave) { WriteLastUserSettings(autoSave, UserBox->currentIndex()); }

void TFLogIn::LogOnBtnClick() {
    const QString name = UserBox->currentText();
    const QString password = PasswortEdit->text();
    const QString expedient = ExpedientBox->currentText();
    if (name.isEmpty()) {
        UserBox->setFocus();
        throw PlatformError(QString::fromUtf8(kEmptyUserText));
    }
    if (password.isEmpty()) {
        PasswortEdit->setFocus();
        throw PlatformError(QString::fromUtf8(kEmptyPasswordText));
    }
    if (frmKVXMain && frmKVXMain->FCallcenterPflicht && expedient.isEmpty()) {
        ExpedientBox->setFocus();
        MessageBox::ShowError(QString::fromUtf8(kExpedientRequiredBox), this);
        throw PlatformError(QString::fromUtf8(kExpedientRequiredText));
    }

    // A name and password the workstation does not know yet are stored first (also when the
    // service then refuses them).
    int position = FindUser(name, password);
    if (position < 0) {
        const int nr = SaveUser(name, password, -1, QString(), QString());
        LoadUserList();
        FillUserBox();
        position = FindUserByNr(nr);
    }
    if (position >= 0) {
        const QSignalBlocker blocker(UserBox);
        UserBox->setCurrentIndex(position);
    }
    const TUserManagementRec stored =
        position >= 0 ? UserList[static_cast<size_t>(position)] : TUserManagementRec{};

    THalvexHeader header = FHeader;
    header.Usr = name;
    header.Pwd = password;
    TWaitCursor cursor;
    TVembaList answer(QStringLiteral("usr"));
    GetUserInfo(header, &answer);
    if (answer.IndexOf(QStringLiteral("usr")) < 0)
        throw PlatformError(QString::fromUtf8(kLoginRefusedText));

    // Only a successful login changes the signed-on user.
    CurrentUserNr = stored.Nr;
    FHeader = header;
    FUser.User = answer.GetValue(QStringLiteral("usr"));
    FUser.Password = password;
    FUser.Expedient = expedient;
    FUser.Tml = answer.GetValue(QStringLiteral("tml"));
    FUser.BoUser = stored.BoUser;
    FUser.BoPassword = stored.BoPassword;
    SaveLastUser(cbAutoSave->isChecked());

    if (Tag == 1) {
        hide();
        if (frmKVXMain) {
            frmKVXMain->show();
            frmKVXMain->FUser = FUser;
            frmKVXMain->FHeader.Usr = FUser.User;
            frmKVXMain->FHeader.Pwd = FUser.Password;
            frmKVXMain->pcMainChange();
        }
        setResult(QDialog::Accepted);
    } else {
        accept();
    }
}

void TFLogIn::SkinBoxCloseUp() {
    // The main window's skin box follows the choice.
    if (frmKVXMain && frmKVXMain->SkinBox && SkinBox->currentIndex() < frmKVXMain->SkinBox->count()) {
        frmKVXMain->SkinBox->setCurrentIndex(SkinBox->currentIndex());
        frmKVXMain->SkinBoxCloseUp();
    }
}

void TFLogIn::sBitBtn1Click() {
    if (gUserManagementRunner)
        gUserManagementRunner(this);
    const int position = UserBox->currentIndex();
    LoadUserList();
    FillUserBox();
    int select = position;
    if (position >= UserBox->count() || position < 0)
        select = UserBox->count() > 0 ? 0 : -1;
    SelectUser(select);
}

bool TFLogIn::CloseMainWindow() {
    if (!frmKVXMain)
        return true;
    return frmKVXMain->close();
}

void TFLogIn::closeEvent(QCloseEvent* event) {
    if (SkinBox->currentIndex() >= 0)
        SetSkin(SkinBox->currentIndex());
    if (Tag != 1) {
        QDialog::closeEvent(event);
        return;
    }
    // The switch dialog goes with the main window; QDialog's own handling would route the close
    // through reject() again and keep the dialog open.
    if (CloseMainWindow())
        event->accept();
    else
        event->ignore();   // the user declined to end the program: the dialog stays, the only window left
}

void TFLogIn::reject() {
    if (Tag == 1) {
        close();
        return;
    }
    QDialog::reject();
}

bool TFLogIn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { LogOnBtnClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ExecuteLogin(THalvexHeader& header, THalvexUser& user, int mode) {
    if (mode == 1 && frmKVXMain) {
        if (!gSwitchDialog)
            gSwitchDialog = new TFLogIn();
        gSwitchDialog->Tag = 1;
        // The switch starts from the signed-on user's header, so that its request is complete.
        gSwitchDialog->FHeader = header;
        gSwitchDialog->FUser = user;
        frmKVXMain->hide();
        gSwitchDialog->show();
        return false;
    }
    TFLogIn dialog;
    dialog.Tag = 0;
    dialog.FHeader = header;
    dialog.FUser = user;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    user.User = dialog.FUser.User;
    user.Password = dialog.FUser.Password;
    user.Expedient = dialog.FUser.Expedient;
    user.Tml = dialog.FUser.Tml;
    user.BoUser = dialog.FUser.BoUser;
    user.BoPassword = dialog.FUser.BoPassword;
    header.Usr = user.User;
    header.Pwd = user.Password;
    return true;
}

TFLogIn* LoginSwitchDialog() { return gSwitchDialog; }

void ReleaseLoginSwitchDialog() {
    delete gSwitchDialog;
    gSwitchDialog = nullptr;
}

void SetUserManagementRunner(std::function<void(QWidget*)> runner) { gUserManagementRunner = std::move(runner); }
