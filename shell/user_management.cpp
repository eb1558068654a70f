#include "shell/user_management.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/exception_guard.h"
#include "ui/message_box.h"
#include "shell/user_store.h"
#include "xmlclient/globales.h"

namespace {

const char* const kInfoText =
    "Um einen neuen Benutzer anzulegen, klicken Sie auf \"Neu\".\n\n"
    "Um einen Benutzer zu bearbeiten, wählen Sie ihn links in der Übersicht aus und ändern Sie die Felder.\n\n"
    "Mit \"Speichern\" werden die Änderungen übernommen; \"Abbrechen\" verwirft sie.";

// Plain text keeps Qt from detecting markup in a label and rendering it as rich text.
QLabel* NewLabel(const QString& text, const QString& name, QWidget* parent, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLineEdit* NewEdit(const QString& name, bool secret, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QPushButton* NewButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter belongs to the edits (save), not to a default button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TFUserManagement::TFUserManagement(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FUserManagement"));
    setWindowTitle(QStringLiteral("User-Management"));
    // With these hints the title bar carries no close button, so the dialog is left through
    // btn_Beenden or the Escape key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    sListBox1 = new QListWidget(this);
    sListBox1->setObjectName(QStringLiteral("sListBox1"));
    BenutzerEdit = NewEdit(QStringLiteral("BenutzerEdit"), false, this);
    PWEdit = NewEdit(QStringLiteral("PWEdit"), true, this);
    BBenutzerEdit = NewEdit(QStringLiteral("BBenutzerEdit"), false, this);
    BPWEdit = NewEdit(QStringLiteral("BPWEdit"), true, this);
    btn_SpeichernNeu = NewButton(QStringLiteral("&Neu"), QStringLiteral("btn_SpeichernNeu"), this);
    btn_Abbrechen = NewButton(QStringLiteral("&Abbrechen"), QStringLiteral("btn_Abbrechen"), this);
    btn_Beenden = NewButton(QStringLiteral("&Beenden"), QStringLiteral("btn_Beenden"), this);
    btn_Loeschen = NewButton(QStringLiteral("&Löschen"), QStringLiteral("btn_Loeschen"), this);
    btn_Abbrechen->setEnabled(false);
    btn_Loeschen->setEnabled(false);
    // The button carries either caption without being cut.
    btn_SpeichernNeu->setText(QStringLiteral("&Speichern"));
    btn_SpeichernNeu->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btn_SpeichernNeu->setMinimumWidth(btn_SpeichernNeu->sizeHint().width());
    btn_Abbrechen->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btn_Beenden->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btn_Loeschen->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));

    auto* left = new QVBoxLayout;
    left->addWidget(NewLabel(QStringLiteral("Übersicht Benutzer"), QStringLiteral("lblUebersicht"), this, sListBox1));
    left->addWidget(sListBox1, 1);

    auto* fields = new QGridLayout;
    const struct {
        const char* caption;
        const char* name;
        QLineEdit* edit;
    } rows[] = {{"Benutzername", "lblBenutzer", BenutzerEdit},
                {"Passwort", "lblPasswort", PWEdit},
                {"Benutzername HalvexOffice", "lblBBenutzer", BBenutzerEdit},
                {"Passwort HalvexOffice", "lblBPasswort", BPWEdit}};
    int row = 0;
    for (const auto& r : rows) {
        fields->addWidget(NewLabel(QString::fromUtf8(r.caption), QString::fromLatin1(r.name), this, r.edit), row, 0);
        fields->addWidget(r.edit, row++, 1);
    }
    auto* info = NewLabel(QString::fromUtf8(kInfoText), QStringLiteral("lblInfo"), this);
    info->setWordWrap(true);
    fields->addWidget(info, row++, 0, 1, 2);
    // The four field rows take 0 to 3 and the info text row 4, so row is 5 here: an empty row that
    // absorbs the spare height and keeps the fields together at the top.
    fields->setRowStretch(row, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btn_SpeichernNeu, btn_Abbrechen, btn_Loeschen})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(btn_Beenden);

    auto* right = new QVBoxLayout;
    right->addLayout(fields, 1);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
    setFixedSize(640, 343);

    setTabOrder(sListBox1, BenutzerEdit);
    setTabOrder(BenutzerEdit, PWEdit);
    setTabOrder(PWEdit, BBenutzerEdit);
    setTabOrder(BBenutzerEdit, BPWEdit);
    setTabOrder(BPWEdit, btn_SpeichernNeu);
    setTabOrder(btn_SpeichernNeu, btn_Abbrechen);
    setTabOrder(btn_Abbrechen, btn_Loeschen);
    setTabOrder(btn_Loeschen, btn_Beenden);

    // Covers moves by keyboard. A mouse click on another row raises this signal and itemClicked as
    // well; only the latter passes true and so moves the focus to the name field.
    connect(sListBox1, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { sListBox1Click(false); }); });
    connect(sListBox1, &QListWidget::itemClicked, this, [this] { Guarded([this] { sListBox1Click(true); }); });
    connect(btn_SpeichernNeu, &QPushButton::clicked, this, [this] { Guarded([this] { btn_SpeichernNeuClick(); }); });
    connect(btn_Abbrechen, &QPushButton::clicked, this, [this] { Guarded([this] { btn_AbbrechenClick(); }); });
    connect(btn_Beenden, &QPushButton::clicked, this, [this] { Guarded([this] { btn_BeendenClick(); }); });
    connect(btn_Loeschen, &QPushButton::clicked, this, [this] { Guarded([this] { btn_LoeschenClick(); }); });
    for (QLineEdit* edit : {BenutzerEdit, PWEdit, BBenutzerEdit, BPWEdit}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { Guarded([this] { BenutzerEditChange(); }); });
        edit->installEventFilter(this);
    }
    SetState(TUserEditState::Browsing);
}

void TFUserManagement::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. Running FormShow then would reload the list and discard an edit in progress.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

// Without users the dialog goes straight to entering a new one. btn_SpeichernNeuClick starts a new
// user only from Browsing, so that state is set first; from New it would try to save.
void TFUserManagement::FormShow() {
    LoadUserList();
    FillList();
    if (UserList().empty()) {
        SetState(TUserEditState::Browsing);
        btn_SpeichernNeuClick();
        return;
    }
    SelectPosition(0);
}

// Signals are blocked because clearing and adding items can change the current row, which would
// run sListBox1Click on a half-built list. The caller selects a row afterwards.
void TFUserManagement::FillList() {
    const QSignalBlocker blocker(sListBox1);
    sListBox1->clear();
    for (const TUserManagementRec& rec : UserList())
        sListBox1->addItem(rec.User);
}

// The signal is blocked and sListBox1Click called directly, so the fields are filled exactly once,
// even if the row was already current and Qt would send no signal. A negative position empties the
// fields.
void TFUserManagement::SelectPosition(int position) {
    {
        const QSignalBlocker blocker(sListBox1);
        sListBox1->setCurrentRow(position);
    }
    if (position < 0) {
        SetState(TUserEditState::Filling);
        SetEdits({});
        SetState(TUserEditState::Browsing);
        return;
    }
    sListBox1Click(false);
}

// The range check matters because the list box and UserList() are renewed one after the other; a
// row without a record counts as no selection.
int TFUserManagement::SelectedPosition() const {
    const int position = sListBox1->currentRow();
    return position >= 0 && position < static_cast<int>(UserList().size()) ? position : -1;
}

TUserFields TFUserManagement::Stored() const {
    const int position = SelectedPosition();
    if (position < 0)
        return {};
    const TUserManagementRec& rec = UserList()[static_cast<size_t>(position)];
    return {rec.User, rec.Password, rec.BoUser, rec.BoPassword};
}

TUserFields TFUserManagement::Edits() const {
    return {BenutzerEdit->text(), PWEdit->text(), BBenutzerEdit->text(), BPWEdit->text()};
}

void TFUserManagement::SetEdits(const TUserFields& fields) {
    BenutzerEdit->setText(fields.User);
    PWEdit->setText(fields.Password);
    BBenutzerEdit->setText(fields.BoUser);
    BPWEdit->setText(fields.BoPassword);
}

// Filling changes only FState. Buttons and list keep their look until the state that follows, so
// each fill has to end with a call for another state.
void TFUserManagement::SetState(TUserEditState state) {
    FState = state;
    if (state == TUserEditState::Filling)
        return;
    const TUserManagementView view = ViewOf(state);
    btn_SpeichernNeu->setText(view.SaveCaption);
    btn_SpeichernNeu->setIcon(style()->standardIcon(view.SaveIsNew ? QStyle::SP_FileIcon : QStyle::SP_DialogSaveButton));
    btn_Abbrechen->setEnabled(view.CancelEnabled);
    btn_Loeschen->setEnabled(view.DeleteAndListEnabled);
    // While a user is being edited the list is locked, so the selected row still names the record
    // that saving or cancelling refers to.
    sListBox1->setEnabled(view.DeleteAndListEnabled);
}

void TFUserManagement::sListBox1Click(bool fromList) {
    if (SelectedPosition() < 0)
        return;
    SetState(TUserEditState::Filling);
    SetEdits(Stored());
    SetState(TUserEditState::Browsing);
    if (fromList)
        BenutzerEdit->setFocus();
}

// One button with two jobs: in Browsing it starts an empty new user, in New or Changed it saves.
// During Filling it does nothing.
void TFUserManagement::btn_SpeichernNeuClick() {
    if (FState == TUserEditState::Browsing) {
        // Filling: emptying the fields is no edit of the selected user.
        SetState(TUserEditState::Filling);
        SetEdits({});
        SetState(TUserEditState::New);
        BenutzerEdit->setFocus();
        return;
    }
    if (FState != TUserEditState::New && FState != TUserEditState::Changed)
        return;
    const TUserFields edits = Edits();
    // Returns before anything is written, and the state and the typed fields stay, so the user can
    // add the name and save again.
    if (edits.User.isEmpty()) {
        MessageBox::ShowInformation(QString::fromUtf8(kUserNameMissingText), this);
        return;
    }
    const int position = SelectedPosition();
    // New must be tested as well as the position, since the previously selected row stays current
    // while a new user is entered. With -1, SaveUser assigns one more than the highest number:
    // users 1 and 4 give 5.
    const int nr = FState == TUserEditState::New || position < 0 ? -1 : UserList()[static_cast<size_t>(position)].Nr;
    const int saved = SaveUser(edits.User, edits.Password, nr, edits.BoUser, edits.BoPassword);
    // The reload can shift positions, so the saved user is found again by the number SaveUser
    // returned, not by its old row.
    LoadUserList();
    FillList();
    SetState(TUserEditState::Browsing);
    SelectPosition(FindUserByNr(saved));
}

// Selecting the current row again overwrites the edits with the stored fields. After New this
// brings back the user shown before; with no users the fields are emptied.
void TFUserManagement::btn_AbbrechenClick() {
    SetState(TUserEditState::Browsing);
    SelectPosition(SelectedPosition());
}

void TFUserManagement::btn_BeendenClick() { close(); }

void TFUserManagement::btn_LoeschenClick() {
    const int position = SelectedPosition();
    if (position < 0)
        return;
    // A copy, because the number is still needed after the modal question, and the reload below
    // clears the list.
    const TUserManagementRec rec = UserList()[static_cast<size_t>(position)];
    if (!MessageBox::Confirm(DeleteUserQuestion(rec.User), this))
        return;
    // Removes the user from the file only; UserList() still holds the record until LoadUserList
    // runs.
    DeleteUser(rec.Nr);
    LoadUserList();
    FillList();
    SelectPosition(SelectionAfterDelete(position, static_cast<int>(UserList().size())));
}

// Runs on each text change, typed or set by code. Typing a value back to the stored one returns
// Changed to Browsing, which unlocks the list. In Filling and New the state stays as it is.
void TFUserManagement::BenutzerEditChange() {
    const TUserEditState next = StateAfterEdit(FState, !UserList().empty(), Stored(), Edits());
    if (next != FState || next == TUserEditState::Browsing)
        SetState(next);
}

bool TFUserManagement::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    // Focused fields are light yellow, as in every mask of the program.
    if (event->type() == QEvent::FocusIn)
        edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFF59B; color: #000000; }"));
    else if (event->type() == QEvent::FocusOut)
        edit->setStyleSheet(QString());
    else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool editing = FState == TUserEditState::New || FState == TUserEditState::Changed;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (editing)
                Guarded([this] { btn_SpeichernNeuClick(); });
            // The key is consumed even when there is nothing to save, so it reaches neither the
            // edit nor the dialog.
            return true;
        }
        if (key == Qt::Key_Escape) {
            if (editing)
                Guarded([this] { btn_AbbrechenClick(); });
            else
                close();
            // Consumed too: passed on, Escape would make QDialog reject, and cancelling an edit
            // would also close the window.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowUserManagement(QWidget* parent) {
    Q_UNUSED(parent);
    // Created without an owner and centred on the desktop; released when it closes.
    TFUserManagement dialog;
    // Blocks until the dialog closes. Each call builds a new dialog, whose FormShow reads the
    // users from the file again.
    dialog.exec();
}
