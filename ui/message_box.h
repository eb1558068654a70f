#pragma once
// The program's modal message boxes. A test queues the answers before the code under test runs
// (SetNextAnswer) and reads back every text that was shown; with answers queued no window opens.
#include <QString>
#include <QStringList>
#include <QWidget>

class MessageBox {
public:
    enum Kind { Error, Information, Confirmation, Warning, System };
    enum Answer { Ok, Yes, No, Cancel };

    struct Shown { Kind kind; QString caption; QString text; };

    // Error box with an OK button.
    static void ShowError(const QString& text, QWidget* parent = nullptr);
    // Information box with an OK button.
    static void ShowInformation(const QString& text, QWidget* parent = nullptr);
    // Warning box with an OK button.
    static void ShowWarning(const QString& text, QWidget* parent = nullptr);
    // Confirmation with Yes and No; true for Yes.
    static bool Confirm(const QString& text, QWidget* parent = nullptr);
    // The same with a caption of its own.
    static bool Confirm(const QString& text, QWidget* parent, const QString& caption);
    // A question with Yes and No in the information style; true for Yes.
    static bool AskInformation(const QString& text, QWidget* parent = nullptr);
    // The plain system box with a caption of its own, an icon of the kind and an OK button.
    // The standard error display of both programs: the text with a final full stop
    // (StandardErrorText), the application's title as caption, the error icon.
    static void ShowStandardError(const QString& text, QWidget* parent = nullptr);
    static void ShowSystem(const QString& caption, const QString& text, Kind icon = Error,
                           QWidget* parent = nullptr);

    // Test hooks. Answers are taken in order; a box shown with no queued answer while test mode is on
    // answers Ok (or No for a confirmation) without opening a window.
    // The window a box is shown over: parent (or the active window) while it is on the screen; null
    // before any window shows, and the box is then centred on the screen.
    static QWidget* OwnerFor(QWidget* parent);

    static void SetNextAnswer(Answer answer);
    static void SetTestMode(bool on);      // on: never open a real window
    static bool TestMode();
    static const QList<Shown>& ShownBoxes();
    static QStringList ShownTexts();
    // Forgets the boxes shown so far and any answers still queued.
    static void ClearShown();
};
