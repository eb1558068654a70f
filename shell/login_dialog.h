#pragma once
// The login dialog: signs a user on against the XML service and remembers users on the workstation.
// Mode 0 (Tag 0): modal, for the sign-on. Mode 1 (Tag 1): kept for the quick user switch of the
// main window, shown without waiting while the main window is hidden.
//
// The shape to copy: the rules live in login_rules.h; a handler reads the controls into a
// TLoginInput, asks the rules and shows what they decided. The main window is reached only
// through the host the dialog is given.
#include <QDialog>
#include <functional>

#include "shell/halvex_user.h"
#include "shell/login_rules.h"
#include "xmlclient/envelope.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class THalvexHost;
class TWebPane;

class TFLogIn : public QDialog {
    Q_OBJECT
public:
    // host may be null (no main window): then no expedient is required and there are no skins.
    explicit TFLogIn(THalvexHost* host, QWidget* parent = nullptr);

    int Tag = 0;
    THalvexHeader FHeader;
    THalvexUser FUser;

    void FormShow();
    void LogOnBtnClick();
    void UserBoxChange();
    void SkinBoxCloseUp();
    void sBitBtn1Click();
    void FillUserBox();
    // The remembered user (when AutoSave is on and the stored position exists) into user.
    void LoadLastUser(THalvexUser& user, bool& autoSave);
    void SaveLastUser(bool autoSave);

    void reject() override;

    // The skin box of a dialog without a main window yet: the main window's entries and the
    // stored position, whose skin is already in force.
    void ShowSkins(const QStringList& entries, int position);
    // The start dialog acts on no input until it becomes the sign-on dialog of host; what the user
    // did meanwhile follows then.
    void HoldInput();
    void TakeOver(THalvexHost* host);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    TLoginInput TypedInput() const;
    // A refusal: focus, error box, raise. Nothing for a decision to sign on.
    void Show(const TLoginDecision& decision);
    // Steps 4 and 5: the typed user as stored on the workstation (stored first when new), selected
    // in UserBox.
    TUserManagementRec RememberTypedUser(const TLoginInput& typed);
    // Runs a save of a setting; one that the settings file cannot take is told once per click, and
    // the sign-on goes on with what was typed.
    void StoreSetting(const std::function<void()>& store);
    // Selects a position of UserBox and fills the password as a choice by the user would.
    void SelectUser(int position);
    void UserBoxTextChange(const QString& text);
    // Mode 1: closing the dialog closes the main window. False when it stayed open.
    bool CloseMainWindow();

    THalvexHost* FHost = nullptr;
    QObject* FInputHold = nullptr;   // while the start dialog waits for its main window
    QString FPasswordFilledFor;   // the remembered user whose password the field holds
    bool FStoreFailureShown = false;   // in this click

    QComboBox* UserBox = nullptr;
    QLineEdit* PasswortEdit = nullptr;
    QComboBox* ExpedientBox = nullptr;
    QCheckBox* cbAutoSave = nullptr;
    QPushButton* LogOnBtn = nullptr;
    QComboBox* SkinBox = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    TWebPane* wbNews = nullptr;
};

// The login: mode 0 runs the dialog modally and on success fills user and the header's Usr and
// Pwd; mode 1 shows the kept switch dialog (the result is not used). host is the main window.
bool ExecuteLogin(THalvexHeader& header, THalvexUser& user, int mode, THalvexHost* host);

// A start from the starter shows its sign-on dialog before the main window is built: the stored
// skin is put in force, the dialog is built, and when wanted() still says so, shown and painted; the
// first sign-on (ExecuteLogin, mode 0, for a user not known yet) takes it over. Until then it takes
// no input. Opens nothing when the stored skin entry would first ask for a skin folder. The dialog
// while it waits, else null.
TFLogIn* OpenStartLoginDialog(const std::function<bool()>& wanted);
TFLogIn* StartLoginDialog();

// The switch dialog while it exists (mode 1), else null.
TFLogIn* LoginSwitchDialog();
// Frees the switch dialog and a start dialog not taken over (at shut-down).
void ReleaseLoginSwitchDialog();

// Shows the user management modally; installed by the user management's code.
void SetUserManagementRunner(std::function<void(QWidget* parent)> runner);
