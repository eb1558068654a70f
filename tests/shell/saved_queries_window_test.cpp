// Saving, loading, renaming and deleting queries through the main window's tab menus, in a data
// folder of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/errors.h"
#include "shell/main_window.h"
#include "shell/request_list.h"
#include "support/query_files.h"
#include "support/shell_fixture.h"
#include "ui/input_query.h"
#include "ui/message_box.h"

namespace {

// Runs action on the load dialog once it shows modally; an action that leaves it open fails.
void WhenRequestListShows(std::function<void(TfrmRequestList*)> action)
{
    // The action is copied into the callback because the dialog appears later, inside the Load
    // call that follows, when this function has already returned. Register it before that call.
    WhenModalShows([](QWidget* w) { return qobject_cast<TfrmRequestList*>(w) != nullptr; },
                   [action](QWidget* w) {
                       // A QPointer becomes null when the dialog is destroyed, so the timer below
                       // can still test it after the action has closed the dialog.
                       QPointer<TfrmRequestList> dialog = qobject_cast<TfrmRequestList*>(w);
                       action(dialog);
                       // The check waits a second so the dialog can close in the normal way. If it
                       // is still visible by then, reject() ends the modal loop, and the waiting
                       // Load returns with a recorded failure instead of hanging the run.
                       QTimer::singleShot(1000, [dialog] {
                           if (dialog && dialog->isVisible()) {
                               ADD_FAILURE() << "the dialog stayed open";
                               dialog->reject();
                           }
                       });
                   });
}

// One kind of tab with its page control, menu items and the frame's saved text.
struct Kind {
    const char* name;
    // Chooses between the two page controls, frame classes and sets of click handlers in the
    // fixture's helpers.
    bool booking;
    // Subfolder of FUserDir that holds the saved queries of this kind, one file per query, named
    // exactly like the query without an extension.
    const char* folder;
    // Text raised when saving gets no name. It is kept per kind because the two wordings differ
    // and the tests compare the whole string.
    const char* nameMissing;
    // Differs per kind as well, while the question asked on saving has the same caption for both
    // kinds.
    const char* renameCaption;
};
// The order matters: the last test picks the search kind by index 0 and the booking kind by index
// 1.
const Kind kKinds[] = {
    {"search", false, "KVX", "Die Abfrage muss einen Bezeichnung erhalten, um sie speichern zu können!",
     "Neue Abfragebezeichnung eingeben"},
    {"booking", true, "QVD", "Die Abfrage muss eine Bezeichnung erhalten, um sie speichern zu können!",
     "Abfragebezeichnung eingeben"},
};

// Runs each scenario for both kinds against one main window. The helpers take a Kind and hide
// which page control, frame class and handler belong to it, so a test body reads the same for
// search and booking tabs.
class SavedQueriesWindow : public ShellEnvironment {
protected:
    void SetUp() override
    {
        ShellEnvironment::SetUp();
        window = StartWindow({"-LoadFromStarter"});
        // Prepared answers and recorded captions are static and outlive a test, so they are
        // emptied before and after each one.
        InputQuery::Clear();
    }
    void TearDown() override
    {
        // The window goes first, while the environment it was started in still stands.
        window.reset();
        InputQuery::Clear();
        ShellEnvironment::TearDown();
    }

    QTabWidget* Pages(const Kind& k) const { return k.booking ? window->pcQVDData : window->pcKVXData; }
    QWidget* NewTab(const Kind& k)
    {
        QWidget* sheet = k.booking ? window->NewQVDTab() : window->NewKVXTab();
        // The click handlers take no sheet argument and work on the active tab, so the new sheet
        // has to be made current before Save, Load, Rename or Delete.
        Pages(k)->setCurrentWidget(sheet);
        return sheet;
    }
    void SetText(const Kind& k, QWidget* sheet, const QString& text)
    {
        // The static casts below are unchecked: k must be the kind the sheet was made with, and
        // the frames must be the fixture's fakes.
        QWidget* frame = window->FFrameList.EntryOfSheet(sheet)->Frame();
        if (k.booking)
            static_cast<FakeBookingFrame*>(frame)->savedText = text;
        else
            static_cast<FakeSearchFrame*>(frame)->savedText = text;
    }
    QString Loaded(const Kind& k, QWidget* sheet) const
    {
        // Reads what loading handed to the frame. This is a different field from savedText, which
        // SetText fills as the text the frame gives out for saving.
        QWidget* frame = window->FFrameList.EntryOfSheet(sheet)->Frame();
        return k.booking ? static_cast<FakeBookingFrame*>(frame)->loadedRequest
                         : static_cast<FakeSearchFrame*>(frame)->loadedRequest;
    }
    // The name lives in the frame list and the caption on the tab, and they can differ: an unnamed
    // tab has an empty name but the caption "unbenannt". That is why the tests check both.
    QString NameOf(QWidget* sheet) const { return window->FFrameList.EntryOfSheet(sheet)->QueryName(); }
    QString Caption(const Kind& k, QWidget* sheet) const { return Pages(k)->tabText(Pages(k)->indexOf(sheet)); }
    QString File(const Kind& k, const QString& name) const
    {
        // FUserDir has to end with a separator, as none is added after it; for a search query
        // "Reise 1" the path is FUserDir, then "KVX/Reise 1".
        return window->FUserDir + QLatin1String(k.folder) + QLatin1Char('/') + name;
    }
    // A failed ASSERT_TRUE leaves this helper but not the calling test, which runs on with the
    // failure recorded.
    void Write(const QString& path, const QByteArray& bytes) const { ASSERT_TRUE(WriteFileBytes(path, bytes)); }
    // The handler is called directly instead of through its menu item, so a raised PlatformError
    // reaches the test and Raised can catch it.
    void Save(const Kind& k) { k.booking ? window->QVDSpeichernClick() : window->KVXSpeichernClick(); }
    void Load(const Kind& k) { k.booking ? window->QVDLadenClick() : window->KVXLadenClick(); }
    void Rename(const Kind& k) { k.booking ? window->Umbenennen2Click() : window->Umbenennen1Click(); }
    void Delete(const Kind& k) { k.booking ? window->QVDLschenClick() : window->KVXLschenClick(); }
    QString Raised(const std::function<void()>& action)
    {
        // Gives the message of a PlatformError, or an empty string if the action ended normally.
        // Exceptions of other types pass through and fail the test.
        try {
            action();
        } catch (const PlatformError& e) {
            return e.message();
        }
        return {};
    }

    std::unique_ptr<TfrmKVXMain> window;
};

TEST_F(SavedQueriesWindow, SavingAsksForANameOnceAndOpensANewTabEachTime)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Both kinds share one window and the static records, so the records start empty in each
        // round; the box and caption counts below depend on it.
        MessageBox::ClearShown();
        InputQuery::Clear();
        QWidget* sheet = NewTab(k);
        // Counted with the sheet already in place, so the later differences are the tabs that
        // saving opened.
        const int tabs = Pages(k)->count();

        // Nothing to save: the plain box, no question.
        Save(k);
        ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
        EXPECT_EQ(MessageBox::ShownBoxes().first().kind, MessageBox::System);
        EXPECT_EQ(MessageBox::ShownTexts().first(), QStringLiteral("Keine Abfrage vorhanden."));
        EXPECT_TRUE(InputQuery::AskedCaptions().isEmpty());

        // The question cancelled or answered empty: the tab's own text is raised, nothing written.
        SetText(k, sheet, QStringLiteral("<request a=\"\u00e4\"/>"));
        // No value means the question was cancelled, an empty string means it was confirmed with
        // nothing typed. Both must lead to the same text.
        InputQuery::SetNextAnswer(std::nullopt);
        EXPECT_EQ(Raised([&] { Save(k); }), QString::fromUtf8(k.nameMissing));
        InputQuery::SetNextAnswer(QString());
        EXPECT_EQ(Raised([&] { Save(k); }), QString::fromUtf8(k.nameMissing));
        // Not even the folder may exist yet: it is created when a query is really written, not
        // when the question is asked.
        EXPECT_FALSE(QDir(window->FUserDir + QLatin1String(k.folder)).exists());
        EXPECT_EQ(Caption(k, sheet), QStringLiteral("unbenannt"));
        EXPECT_EQ(Pages(k)->count(), tabs);

        InputQuery::SetNextAnswer(QStringLiteral("Reise 1"));
        Save(k);
        // The file holds one byte per character: the letter U+00E4 is stored as E4, where UTF-8
        // would have written C3 A4.
        EXPECT_EQ(FileBytes(File(k, "Reise 1")), QByteArray("<request a=\"\xe4\"/>"));
        EXPECT_EQ(NameOf(sheet), QStringLiteral("Reise 1"));
        EXPECT_EQ(Caption(k, sheet), QStringLiteral("Reise 1"));
        EXPECT_EQ(Pages(k)->count(), tabs + 1);
        EXPECT_EQ(Pages(k)->currentWidget(), sheet) << "the new tab is not activated";

        // A named tab saves again without a question, over the same file, with one more new tab.
        SetText(k, sheet, QStringLiteral("<zweiter/>"));
        Save(k);
        EXPECT_EQ(FileBytes(File(k, "Reise 1")), QByteArray("<zweiter/>"));
        EXPECT_EQ(Pages(k)->count(), tabs + 2);
        // The three questions are the cancelled one, the empty one and the one answered "Reise 1".
        // Saving the named tab again added none.
        EXPECT_EQ(InputQuery::AskedCaptions(), QStringList(3, QStringLiteral("Abfragebezeichnung eingeben")));

        // A name the file system refuses: its exception, the tab keeps the name, nothing outside.
        QWidget* other = NewTab(k);
        SetText(k, other, QStringLiteral("<x/>"));
        InputQuery::SetNextAnswer(QStringLiteral("../weg"));
        // The expected path keeps the ".." as typed. The name is set before the file is created,
        // so it stays on the tab when the creation fails.
        EXPECT_EQ(Raised([&] { Save(k); }),
                  QStringLiteral("Die Datei %1 kann nicht erstellt werden.").arg(File(k, "../weg")));
        EXPECT_EQ(NameOf(other), QStringLiteral("../weg"));
        EXPECT_EQ(Caption(k, other), QStringLiteral("../weg"));
        // This is where the name would lead once the ".." is resolved: one level above the query
        // folder.
        EXPECT_FALSE(QFile::exists(window->FUserDir + "weg"));
    }
}

TEST_F(SavedQueriesWindow, RenamingNamesTheTabAndMovesASavedFileButNeverOntoAnother)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        MessageBox::ClearShown();
        InputQuery::Clear();
        QWidget* sheet = NewTab(k);
        Rename(k);
        // A tab without text is turned away before the question, just as on saving.
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Keine Abfrage vorhanden."}));
        EXPECT_TRUE(InputQuery::AskedCaptions().isEmpty());

        // Never saved: only the tab's name changes; the next save takes it without a question.
        SetText(k, sheet, QStringLiteral("<a/>"));
        InputQuery::SetNextAnswer(QStringLiteral("Erste"));
        Rename(k);
        EXPECT_EQ(InputQuery::AskedCaptions(), QStringList({QString::fromUtf8(k.renameCaption)}));
        EXPECT_EQ(NameOf(sheet), QStringLiteral("Erste"));
        EXPECT_EQ(Caption(k, sheet), QStringLiteral("Erste"));
        EXPECT_FALSE(QFile::exists(File(k, "Erste")));
        Save(k);
        // Still the one caption from renaming, so saving took the name from the tab.
        EXPECT_EQ(InputQuery::AskedCaptions().size(), 1);
        EXPECT_EQ(FileBytes(File(k, "Erste")), QByteArray("<a/>"));

        // Onto an existing query: the box, both files and the tab's name stay.
        Write(File(k, "Andere"), "<andere/>");
        InputQuery::SetNextAnswer(QStringLiteral("Andere"));
        Rename(k);
        // The last box is examined because the first one recorded is the "Keine Abfrage
        // vorhanden." from the empty tab above.
        EXPECT_EQ(MessageBox::ShownTexts().last(), QStringLiteral("Fehler: Kann Request-Datei nicht umbenennen!"));
        EXPECT_EQ(MessageBox::ShownBoxes().last().kind, MessageBox::Error);
        EXPECT_EQ(FileBytes(File(k, "Erste")), QByteArray("<a/>"));
        EXPECT_EQ(FileBytes(File(k, "Andere")), QByteArray("<andere/>"));
        EXPECT_EQ(NameOf(sheet), QStringLiteral("Erste"));
        EXPECT_EQ(Caption(k, sheet), QStringLiteral("Erste"));

        // Cancelled or empty: nothing. A free name: the file moves with the tab's name.
        InputQuery::SetNextAnswer(std::nullopt);
        Rename(k);
        InputQuery::SetNextAnswer(QString());
        Rename(k);
        EXPECT_EQ(NameOf(sheet), QStringLiteral("Erste"));
        // "Zweite" is not taken, so this time the rename goes through: the old file disappears and
        // its bytes are found under the new name.
        InputQuery::SetNextAnswer(QStringLiteral("Zweite"));
        Rename(k);
        EXPECT_EQ(FileBytes(File(k, "Zweite")), QByteArray("<a/>"));
        EXPECT_FALSE(QFile::exists(File(k, "Erste")));
        EXPECT_EQ(Caption(k, sheet), QStringLiteral("Zweite"));
    }
}

TEST_F(SavedQueriesWindow, LoadingReplacesTheActiveTabsQuery)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        MessageBox::ClearShown();
        QWidget* sheet = NewTab(k);
        const int tabs = Pages(k)->count();

        // No folder yet: the box names it and no dialog shows.
        Load(k);
        ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
        EXPECT_EQ(MessageBox::ShownTexts().first(),
                  QStringLiteral("Das Verzeichnis %1 existiert nicht; gespeicherte Requests können daher nicht "
                                 "angezeigt werden.")
                      .arg(window->FUserDir + QLatin1String(k.folder)));
        // The failed load must not have given the tab a name.
        EXPECT_EQ(NameOf(sheet), QString());

        // Writing these files also brings the folder into being that was reported missing above.
        // "Mallorca" is written first so that the sorted list below is not simply the order of
        // creation.
        Write(File(k, "Mallorca"), "<mallorca \xe9/>");
        Write(File(k, "Kreta"), "<kreta/>");
        QStringList shown;
        bool stayedOpen = false;
        // Capturing by reference works here because the callback runs inside Load(k), while shown
        // and stayedOpen are still in scope.
        WhenRequestListShows([&](TfrmRequestList* dialog) {
            for (int i = 0; i < dialog->flbRequests->count(); ++i)
                shown << dialog->flbRequests->item(i)->text();
            // Without a selection "Laden" does nothing.
            dialog->pbLaden->click();
            // Noted right after the click and checked after Load, since the second click closes
            // the dialog.
            stayedOpen = dialog->isVisible();
            // Rows count from 0 in name order, so row 1 is "Mallorca".
            dialog->flbRequests->setCurrentRow(1);
            dialog->pbLaden->click();
        });
        Load(k);
        EXPECT_EQ(shown, QStringList({"Kreta", "Mallorca"}));
        EXPECT_TRUE(stayedOpen);
        // The byte E9 in the file comes back as U+00E9, the reverse of the conversion on saving.
        EXPECT_EQ(Loaded(k, sheet), QStringLiteral("<mallorca \u00e9/>"));
        EXPECT_EQ(NameOf(sheet), QStringLiteral("Mallorca"));
        EXPECT_EQ(Caption(k, sheet), QStringLiteral("Mallorca"));
        EXPECT_EQ(Pages(k)->count(), tabs);

        // A double click loads too; "Abbrechen" leaves the tab as it is.
        WhenRequestListShows([](TfrmRequestList* dialog) {
            QListWidget* list = dialog->flbRequests;
            list->setCurrentRow(0);
            // The item's rectangle is in viewport coordinates, so the clicks have to go to the
            // viewport and not to the list itself.
            const QPoint at = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        Load(k);
        EXPECT_EQ(Loaded(k, sheet), QStringLiteral("<kreta/>"));
        EXPECT_EQ(Caption(k, sheet), QStringLiteral("Kreta"));
        // "Mallorca" is selected before cancelling, so a dialog that loaded the selection anyway
        // would show up as a changed tab.
        WhenRequestListShows([](TfrmRequestList* dialog) {
            dialog->flbRequests->setCurrentRow(1);
            dialog->pbCancel->click();
        });
        Load(k);
        WhenRequestListShows([](TfrmRequestList* dialog) {
            dialog->flbRequests->setCurrentRow(1);
            QTest::keyClick(dialog->flbRequests, Qt::Key_Escape);
        });
        Load(k);
        EXPECT_EQ(Loaded(k, sheet), QStringLiteral("<kreta/>"));
        EXPECT_EQ(NameOf(sheet), QStringLiteral("Kreta"));
        // Enter in the list is the default button.
        WhenRequestListShows([](TfrmRequestList* dialog) {
            dialog->flbRequests->setFocus();
            dialog->flbRequests->setCurrentRow(1);
            QTest::keyClick(dialog->flbRequests, Qt::Key_Return);
        });
        Load(k);
        EXPECT_EQ(Loaded(k, sheet), QStringLiteral("<mallorca \u00e9/>"));
    }
}

TEST_F(SavedQueriesWindow, DeletingAsksAndClosesTheTabWithItsFile)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        MessageBox::ClearShown();
        Write(File(k, "Weg"), "<weg/>");
        Write(File(k, "Bleibt"), "<bleibt/>");
        // The guarded pointer shows whether the sheet was destroyed, not merely taken out of the
        // page control.
        QPointer<QWidget> named = NewTab(k);
        // Naming the tab is enough to tie it to the file: deleting finds the file by kind and
        // name, and the tab need not have loaded or saved it.
        window->FFrameList.EntryOfSheet(named)->SetQueryName(QStringLiteral("Weg"));

        MessageBox::SetNextAnswer(MessageBox::No);
        Delete(k);
        ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
        EXPECT_EQ(MessageBox::ShownBoxes().first().kind, MessageBox::Information);
        EXPECT_EQ(MessageBox::ShownTexts().first(), QStringLiteral("Möchten Sie die Abfrage wirklich löschen?"));
        EXPECT_FALSE(named.isNull());
        EXPECT_TRUE(QFile::exists(File(k, "Weg")));

        MessageBox::SetNextAnswer(MessageBox::Yes);
        Delete(k);
        // No event loop runs in between, so the sheet has to be destroyed by the time the handler
        // returns.
        EXPECT_TRUE(named.isNull());
        EXPECT_FALSE(QFile::exists(File(k, "Weg")));
        EXPECT_TRUE(QFile::exists(File(k, "Bleibt")));

        // An unnamed tab closes and deletes nothing; a file gone meanwhile is reported.
        QPointer<QWidget> unnamed = NewTab(k);
        MessageBox::SetNextAnswer(MessageBox::Yes);
        Delete(k);
        EXPECT_TRUE(unnamed.isNull());
        // Three questions so far: the one answered No, the one answered Yes and this one. An error
        // box for the unnamed tab would make it four.
        EXPECT_EQ(MessageBox::ShownBoxes().size(), 3);
        QPointer<QWidget> gone = NewTab(k);
        // The file "Weg" was deleted above, so this tab names a query that is no longer on disk;
        // the tab closes all the same.
        window->FFrameList.EntryOfSheet(gone)->SetQueryName(QStringLiteral("Weg"));
        MessageBox::SetNextAnswer(MessageBox::Yes);
        Delete(k);
        EXPECT_TRUE(gone.isNull());
        EXPECT_EQ(MessageBox::ShownTexts().last(), QStringLiteral("Die Abfrage Weg konnte nicht gelöscht werden!"));
        EXPECT_EQ(QDir(window->FUserDir + QLatin1String(k.folder)).entryList(QDir::Files), QStringList({"Bleibt"}));
    }
}

// Triggers the menu actions themselves, which the direct handler calls in the other tests leave
// out, and so covers their connection to the handlers.
TEST_F(SavedQueriesWindow, TheMenuItemsRunTheirActions)
{
    QWidget* sheet = NewTab(kKinds[0]);
    SetText(kKinds[0], sheet, QStringLiteral("<s/>"));
    InputQuery::SetNextAnswer(QStringLiteral("Über Menü"));
    window->KVXSpeichern->trigger();
    EXPECT_EQ(FileBytes(File(kKinds[0], "Über Menü")), QByteArray("<s/>"));
    QWidget* booking = NewTab(kKinds[1]);
    SetText(kKinds[1], booking, QStringLiteral("<b/>"));
    InputQuery::SetNextAnswer(QStringLiteral("Buchung"));
    window->Umbenennen2->trigger();
    EXPECT_EQ(Caption(kKinds[1], booking), QStringLiteral("Buchung"));
    // A raised text reaches the error display and the action ends.
    MessageBox::ClearShown();
    QWidget* unnamed = NewTab(kKinds[1]);
    SetText(kKinds[1], unnamed, QStringLiteral("<b/>"));
    InputQuery::SetNextAnswer(std::nullopt);
    // A direct call would pass the exception on to the test; through the menu item it ends as a
    // box with the same text.
    window->QVDSpeichern->trigger();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({QString::fromUtf8(kKinds[1].nameMissing)}));
}

}  // namespace
