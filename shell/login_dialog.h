#pragma once
// The login dialog: signs a user on against the XML service and remembers users on the workstation.
// Mode 0 (Tag 0): modal, for the sign-on. Mode 1 (Tag 1): kept for the quick user switch of the
// main window, shown without waiting while the main window is hidden.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "shell/halvex_user.h"
#include "shell/web_pane.h"
#include "xmlclient/envelope.h"

class TFLogIn : public QDialog {
    Q_OBJECT
public:
    explicit TFLogIn(QWidget* parent = nullptr);

    int Tag = 0;
    THalvexHeader FHeader;
    THalvexUser FUser;

    QComboBox* UserBox = nullptr;
    QLineEdit* PasswortEdit = nullptr;
    QComboBox* ExpedientBox = nullptr;
    QCheckBox* cbAutoSave = nullptr;
    QPushButton* LogOnBtn = nullptr;
    QComboBox* SkinBox = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    TWebPane* wbNews = nullptr;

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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // Selects a position of UserBox and fills the password as a choice by the user would.
    void SelectUser(int position);
    // Mode 1: closing the dialog closes the main window. False when it stayed open.
    bool CloseMainWindow();
};

// The login: mode 0 runs the dialog modally and on success fills user and the header's Usr and
// Pwd; mode 1 shows the kept switch dialog (the result is not used).
bool ExecuteLogin(THalvexHeader& header, THalvexUser& user, int mode);

// The switch dialog while it exists (mode 1), else null.
TFLogIn* LoginSwitchDialog();
// Frees the switch dialog (at shut-down).
void ReleaseLoginSwitchDialog();

// Shows the user management modally; installed by the user management's code.
void SetUserManagementRunner(std::function<void(QWidget* parent)> runner);

// Texts of the dialog's refusals.
extern const char* const kEmptyUserText;
extern const char* const kEmptyPasswordText;
extern const char* const kExpedientRequiredBox;
extern const char* const kExpedientRequiredText;
extern const char* const kLoginRefusedText;
