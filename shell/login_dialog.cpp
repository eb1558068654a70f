#include "shell/login_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "shell/frame_host.h"
#include "shell/skin_manager.h"
#include "shell/user_store.h"
#include "shell/wait_cursor.h"
#include "shell/web_pane.h"
#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "xmlclient/globales.h"
#include "xmlclient/info_requests.h"
#include "xmlclient/vemba_list.h"

namespace {

QPointer<TFLogIn> gSwitchDialog;
QPointer<TFLogIn> gStartDialog;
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

// Holds what the user does with a window until it can be acted on (a click or key before the main
// window exists would sign on without a session) and hands it on, in order, when released: what
// was typed into the dialog at once is not lost.
class TInputHold : public QObject {
public:
    TInputHold(QWidget* window) : QObject(window), FWindow(window) { qApp->installEventFilter(this); }
    ~TInputHold() override { qApp->removeEventFilter(this); }

    // Hands the held input on from the window's next event loop, in order. Keys go to the control
    // that has the focus by then, so that a held Tab moves on as it would have.
    void Release() {
        qApp->removeEventFilter(this);
        auto held = std::make_shared<std::vector<THeld>>(std::move(FHeld));
        QPointer<QWidget> window(FWindow);
        QMetaObject::invokeMethod(
            FWindow,
            [held, window] {
                for (auto& [receiver, event] : *held) {
                    if (!window || !window->isVisible())
                        return;
                    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
                    QObject* target = key && window->focusWidget() ? window->focusWidget() : receiver.data();
                    if (target)
                        QCoreApplication::sendEvent(target, event.get());
                }
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != FWindow)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            // Taken: it goes no further up to the parents, which would hold it again.
            FHeld.emplace_back(watched, event->clone());
            event->accept();
            return true;
        case QEvent::Close:
            // Not accepted, so the window stays open.
            FHeld.emplace_back(watched, event->clone());
            event->ignore();
            return true;
        case QEvent::ShortcutOverride:
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* FWindow;
    using THeld = std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>;
    std::vector<THeld> FHeld;
};

}  // namespace

TFLogIn::TFLogIn(THalvexHost* host, QWidget* parent) : QDialog(parent), FHost(host) {
    setObjectName(QStringLiteral("FLogIn"));
    setWindowTitle(QStringLiteral("HalvexPelora - Desktop"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("panLogin"));
    // Wide enough for the hint in two lines and the fields at a readable width.
    left->setFixedWidth(330);
    auto* form = new QGridLayout(left);
    form->setContentsMargins(0, 0, 0, 0);
    form->setColumnStretch(1, 1);
    int row = 0;
    auto* title = MakeLabel(QStringLiteral("Login-Bereich"), QStringLiteral("lblTitel"), left);
    // Headings by size alone: a bold face would be one more font file to load before the dialog shows.
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 3);
    title->setFont(titleFont);
    form->addWidget(title, row++, 0, 1, 2);
    auto* hint = MakeLabel(QStringLiteral("Bitte geben Sie hier Ihre vollständigen Anmeldedaten ein und klicken Sie "
                                          "dann auf 'Anmelden'."),
                           QStringLiteral("lblHinweis"), left);
    hint->setWordWrap(true);
    form->addWidget(hint, row++, 0, 1, 2);
    form->setRowMinimumHeight(row++, 6);

    // A label in the first column that names its field for the keyboard and for screen readers.
    const auto addField = [&](const QString& caption, const QString& name, QWidget* field) {
        QLabel* label = MakeLabel(caption, name, left);
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row++, 1);
    };

    UserBox = new QComboBox(left);
    UserBox->setObjectName(QStringLiteral("UserBox"));
    UserBox->setEditable(true);
    UserBox->setInsertPolicy(QComboBox::NoInsert);
    UserBox->setMaxVisibleItems(24);
    addField(QStringLiteral("Benutzer"), QStringLiteral("lblBenutzer"), UserBox);

    PasswortEdit = new QLineEdit(left);
    PasswortEdit->setObjectName(QStringLiteral("PasswortEdit"));
    PasswortEdit->setEchoMode(QLineEdit::Password);
    // Every typed character shows as '*', whatever the style would draw.
    PasswortEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    addField(QStringLiteral("Passwort"), QStringLiteral("lblPasswort"), PasswortEdit);

    ExpedientBox = new QComboBox(left);
    ExpedientBox->setObjectName(QStringLiteral("ExpedientBox"));
    ExpedientBox->setEditable(true);
    ExpedientBox->setInsertPolicy(QComboBox::NoInsert);
    addField(QStringLiteral("Expedient"), QStringLiteral("lblExpedient"), ExpedientBox);

    cbAutoSave = new QCheckBox(QStringLiteral("Anmeldedaten &speichern"), left);
    cbAutoSave->setObjectName(QStringLiteral("cbAutoSave"));
    form->addWidget(cbAutoSave, row++, 1);

    LogOnBtn = new QPushButton(QStringLiteral("&Anmelden"), left);
    LogOnBtn->setObjectName(QStringLiteral("LogOnBtn"));
    LogOnBtn->setDefault(true);
    LogOnBtn->setAutoDefault(true);
    form->addWidget(LogOnBtn, row++, 1);
    form->setRowMinimumHeight(row++, 6);

    SkinBox = new QComboBox(left);
    SkinBox->setObjectName(QStringLiteral("SkinBox"));
    SkinBox->setEditable(false);
    addField(QStringLiteral("Design auswählen"), QStringLiteral("lblDesign"), SkinBox);

    sBitBtn1 = new QPushButton(QStringLiteral("Benutzermanagement"), left);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    form->addWidget(sBitBtn1, row++, 1);
    form->setRowStretch(row++, 1);

    auto* service = new QWidget(left);
    service->setObjectName(QStringLiteral("panServiceCenter"));
    auto* serviceLayout = new QVBoxLayout(service);
    serviceLayout->setContentsMargins(0, 0, 0, 0);
    auto* serviceTitle = MakeLabel(QStringLiteral("Halvex-Service-Center"), QStringLiteral("lblServiceCenter"), service);
    serviceTitle->setFont(titleFont);
    serviceLayout->addWidget(serviceTitle);
    // The number is a build setting; without one the line is left out.
    const QString phone = QStringLiteral(HALVEX_SERVICE_PHONE);
    if (!phone.isEmpty())
        serviceLayout->addWidget(MakeLabel(phone, QStringLiteral("lblServiceTelefon"), service));
    auto* serviceHours = MakeLabel(QStringLiteral("Sie erreichen das Halvex-Service-Center von Montag - Freitag in "
                                                  "der Zeit von 10 - 18 Uhr."),
                                   QStringLiteral("lblServiceZeiten"), service);
    serviceHours->setWordWrap(true);
    serviceLayout->addWidget(serviceHours);
    form->addWidget(service, row++, 0, 1, 2);

    wbNews = new TWebPane(this);
    wbNews->setObjectName(QStringLiteral("wbNews"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(left);
    layout->addWidget(wbNews, 1);
    setFixedSize(800, 460);
    const QList<QWidget*> order = {UserBox, PasswortEdit, ExpedientBox, cbAutoSave, LogOnBtn, SkinBox, sBitBtn1};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    ConnectGuarded(LogOnBtn, &QPushButton::clicked, this, &TFLogIn::LogOnBtnClick);
    ConnectGuarded(UserBox, qOverload<int>(&QComboBox::activated), this, &TFLogIn::UserBoxChange);
    ConnectGuarded(UserBox, &QComboBox::editTextChanged, this, &TFLogIn::UserBoxTextChange);
    ConnectGuarded(SkinBox, qOverload<int>(&QComboBox::activated), this, &TFLogIn::SkinBoxCloseUp);
    ConnectGuarded(sBitBtn1, &QPushButton::clicked, this, &TFLogIn::sBitBtn1Click);
    for (QObject* control : {static_cast<QObject*>(UserBox), static_cast<QObject*>(UserBox->lineEdit()),
                             static_cast<QObject*>(PasswortEdit), static_cast<QObject*>(ExpedientBox),
                             static_cast<QObject*>(ExpedientBox->lineEdit()), static_cast<QObject*>(SkinBox)})
        control->installEventFilter(this);

    FormCreate();
}

void TFLogIn::FormCreate() {
    // The same entries as the main window's skin box, with the stored skin chosen.
    if (FHost)
        SkinBox->addItems(FHost->SkinNames());
    // A stored number the box has no entry for stands for the built-in skin, as at the start:
    // "Skin-Ordner..." is a choice to make, never a skin in force.
    SelectStoredSkin(SkinBox, GetSkin());
    if (SkinBox->currentIndex() > 0)
        SkinBoxCloseUp();
    update();
    QCoreApplication::processEvents();
}

void TFLogIn::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous() && screen()) {
        // Centred on the desktop, whether or not the main window shows.
        const QRect area = screen()->availableGeometry();
        const QSize outer = frameGeometry().size();
        move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
    }
    // A window restored from the task bar is not shown anew: what was typed stays.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TFLogIn::FormShow() {
    // The star comes from the field's style sheet, which the style reads only once the field is
    // polished (now); the field takes its echo character from the style on a style change.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(PasswortEdit, &styleChange);
    if (!wbNews->HasDocument())
        wbNews->Navigate(QUrl(Setting(QStringLiteral("Newsletter"), QStringLiteral("https://www.halvex.de/newsletter/"))));
    LoadUserList();
    FillUserBox();
    FPasswordFilledFor = QString();
    bool autoSave = false;
    LoadLastUser(FUser, autoSave);
    UserBox->setEditText(FUser.User);
    PasswortEdit->setText(FUser.Password);
    ExpedientBox->setEditText(FUser.Expedient);
    cbAutoSave->setChecked(autoSave);
    repaint();
    UserBox->setFocus();
}

void TFLogIn::ShowSkins(const QStringList& entries, int position) {
    const QSignalBlocker blocker(SkinBox);
    SkinBox->clear();
    SkinBox->addItems(entries);
    SkinBox->setCurrentIndex(position);
}

void TFLogIn::HoldInput() {
    if (!FInputHold)
        FInputHold = new TInputHold(this);
}

void TFLogIn::TakeOver(THalvexHost* host) {
    FHost = host;
    if (auto* hold = static_cast<TInputHold*>(FInputHold)) {
        hold->Release();
        delete hold;
        FInputHold = nullptr;
    }
}

void TFLogIn::FillUserBox() {
    const QSignalBlocker blocker(UserBox);
    UserBox->clear();
    for (const TUserManagementRec& rec : UserList())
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
    if (position >= 0 && position < static_cast<int>(UserList().size())) {
        const TUserManagementRec& rec = UserList()[static_cast<size_t>(position)];
        PasswortEdit->setText(rec.Password);
        FPasswordFilledFor = rec.User;
    }
}

void TFLogIn::UserBoxTextChange(const QString& text) {
    // A remembered user's password never goes with another name.
    if (!FPasswordFilledFor.isNull() && !KeepsFilledPassword(text, FPasswordFilledFor)) {
        PasswortEdit->clear();
        FPasswordFilledFor = QString();
    }
}

void TFLogIn::LoadLastUser(THalvexUser& user, bool& autoSave) {
    const TLastUserSettings last = ReadLastUserSettings();
    autoSave = last.AutoSave;
    const int position = last.LastUserBoxIndex;
    if (autoSave && position >= 0 && position < UserBox->count() && position < static_cast<int>(UserList().size())) {
        SelectUser(position);
        user.User = UserBox->currentText();
        user.Password = PasswortEdit->text();
        user.BoUser = UserList()[static_cast<size_t>(position)].BoUser;
        user.BoPassword = UserList()[static_cast<size_t>(position)].BoPassword;
    } else {
        user.User.clear();
        user.Password.clear();
    }
}

void TFLogIn::SaveLastUser(bool autoSave) { WriteLastUserSettings(autoSave, UserBox->currentIndex()); }

TLoginInput TFLogIn::TypedInput() const {
    TLoginInput typed;
    typed.User = UserBox->currentText();
    typed.Password = PasswortEdit->text();
    typed.Expedient = ExpedientBox->currentText();
    typed.CallcenterPflicht = FHost && FHost->Session().FCallcenterPflicht;
    return typed;
}

void TFLogIn::Show(const TLoginDecision& decision) {
    if (!decision.Refused())
        return;
    if (auto* control = findChild<QWidget*>(decision.Control); control && !decision.Control.isEmpty())
        control->setFocus();
    if (!decision.Box.isEmpty())
        MessageBox::ShowError(decision.Box, this);
    throw PlatformError(decision.Text);
}

TUserManagementRec TFLogIn::RememberTypedUser(const TLoginInput& typed) {
    // A name and password the workstation does not know yet are stored first (also when the
    // service then refuses them).
    int position = FindUser(typed.User, typed.Password);
    if (position < 0) {
        int nr = -1;
        StoreSetting([&] { nr = SaveUser(typed.User, typed.Password, -1, QString(), QString()); });
        LoadUserList();
        FillUserBox();
        position = FindUserByNr(nr);
    }
    if (position < 0)
        return {};
    const QSignalBlocker blocker(UserBox);
    UserBox->setCurrentIndex(position);
    FPasswordFilledFor = UserList()[static_cast<size_t>(position)].User;
    return UserList()[static_cast<size_t>(position)];
}

void TFLogIn::StoreSetting(const std::function<void()>& store) {
    try {
        store();
    } catch (const EFileWriteError&) {
        if (!std::exchange(FStoreFailureShown, true))
            HandleException(std::current_exception());
    }
}

void TFLogIn::LogOnBtnClick() {
    FStoreFailureShown = false;
    const TLoginInput typed = TypedInput();
    Show(CheckLogin(typed));
    const TUserManagementRec stored = RememberTypedUser(typed);

    THalvexHeader header = FHeader;
    header.Usr = typed.User;
    header.Pwd = typed.Password;
    TVembaList answer(QStringLiteral("usr"));
    {
        TWaitCursor cursor;
        GetUserInfo(header, &answer);
    }
    const TLoginDecision decision = SignOnFromAnswer(typed, answer, stored);
    Show(decision);

    // Only a successful login changes the signed-on user.
    CurrentUserNr = stored.Nr;
    FHeader = header;
    FUser = decision.User;
    StoreSetting([this] { SaveLastUser(cbAutoSave->isChecked()); });

    if (Tag == 1) {
        hide();
        if (FHost) {
            THalvexSession& session = FHost->Session();
            session.FUser = FUser;
            session.FHeader.Usr = FUser.User;
            session.FHeader.Pwd = FUser.Password;
            FHost->UserSwitched();
        }
        setResult(QDialog::Accepted);
    } else {
        accept();
    }
}

void TFLogIn::SkinBoxCloseUp() {
    // The main window's skin box follows the choice.
    if (FHost && SkinBox->currentIndex() >= 0)
        FHost->ChooseSkin(SkinBox->currentIndex());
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
    if (!FHost || !FHost->HostWindow())
        return true;
    return FHost->HostWindow()->close();
}

void TFLogIn::closeEvent(QCloseEvent* event) {
    // A skin the file cannot take is told; the dialog closes all the same.
    if (SkinBox->currentIndex() >= 0)
        Guarded([this] { SetSkin(SkinBox->currentIndex()); });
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

bool ExecuteLogin(THalvexHeader& header, THalvexUser& user, int mode, THalvexHost* host) {
    if (mode == 1 && host) {
        if (!gSwitchDialog)
            gSwitchDialog = new TFLogIn(host);
        gSwitchDialog->Tag = 1;
        // The switch starts from the signed-on user's header, so that its request is complete.
        gSwitchDialog->FHeader = header;
        gSwitchDialog->FUser = user;
        if (host->HostWindow())
            host->HostWindow()->hide();
        gSwitchDialog->show();
        return false;
    }
    // The start dialog was filled for a user not known yet; any other sign-on builds its own.
    std::unique_ptr<TFLogIn> owned(gStartDialog.data());
    gStartDialog = nullptr;
    if (owned && (!user.User.isEmpty() || !user.Expedient.isEmpty()))
        owned.reset();
    if (owned) {
        owned->TakeOver(host);
    } else {
        owned = std::make_unique<TFLogIn>(host);
        owned->FUser = user;
    }
    TFLogIn& dialog = *owned;
    dialog.Tag = 0;
    dialog.FHeader = header;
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

TFLogIn* OpenStartLoginDialog(const std::function<bool()>& wanted) {
    delete gStartDialog;
    QStringList skins;
    int position = -1;
    if (!ApplyStoredSkin(skins, position))
        return nullptr;
    auto* dialog = new TFLogIn(nullptr);
    dialog->ShowSkins(skins, position);
    dialog->HoldInput();
    dialog->setWindowModality(Qt::ApplicationModal);
    if (wanted && !wanted()) {
        delete dialog;
        return nullptr;
    }
    gStartDialog = dialog;
    dialog->show();
    // Painted before the main window is built behind it; the window system maps it through the
    // event loop.
    QElapsedTimer waited;
    waited.start();
    while (dialog->windowHandle() && !dialog->windowHandle()->isExposed() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!dialog->windowHandle()->isExposed())
            QThread::usleep(500);
    }
    return dialog;
}

TFLogIn* StartLoginDialog() { return gStartDialog; }

TFLogIn* LoginSwitchDialog() { return gSwitchDialog; }

void ReleaseLoginSwitchDialog() {
    delete gStartDialog;
    gStartDialog = nullptr;
    delete gSwitchDialog;
    gSwitchDialog = nullptr;
}

void SetUserManagementRunner(std::function<void(QWidget*)> runner) { gUserManagementRunner = std::move(runner); }
