#pragma once
// The dialog "User-Management": add, change and delete the users the workstation remembers, with
// their passwords and back-office credentials. Every change goes to the settings file at once.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "shell/user_management_state.h"

class TFUserManagement : public QDialog {
    Q_OBJECT
public:
    explicit TFUserManagement(QWidget* parent = nullptr);

    QListWidget* sListBox1 = nullptr;
    QLineEdit* BenutzerEdit = nullptr;
    QLineEdit* PWEdit = nullptr;
    QLineEdit* BBenutzerEdit = nullptr;
    QLineEdit* BPWEdit = nullptr;
    QPushButton* btn_SpeichernNeu = nullptr;
    QPushButton* btn_Abbrechen = nullptr;
    QPushButton* btn_Beenden = nullptr;
    QPushButton* btn_Loeschen = nullptr;

    TUserEditState State() const { return FState; }

    void FormShow();
    // Shows the selected user; fromList: the click came from the list itself.
    void sListBox1Click(bool fromList);
    void btn_SpeichernNeuClick();
    void btn_AbbrechenClick();
    void btn_BeendenClick();
    void btn_LoeschenClick();
    void BenutzerEditChange();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetState(TUserEditState state);
    void FillList();
    void SelectPosition(int position);
    TUserFields Edits() const;
    void SetEdits(const TUserFields& fields);
    // The stored fields of the selected user; empty without a selection.
    TUserFields Stored() const;
    int SelectedPosition() const;

    TUserEditState FState = TUserEditState::Browsing;
};

// Shows the dialog modally and releases it (the main window's and the login dialog's button).
void ShowUserManagement(QWidget* parent);
