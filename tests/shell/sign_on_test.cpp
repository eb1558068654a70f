// The sign-on end to end against the in-process stand-in service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHostAddress>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "ui/exception_guard.h"
#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"
#include "shell/progress_window.h"
#include "shell/skins.h"
#include "shell/sign_on.h"
#include "shell/user_store.h"
#include "standin/default_answers.h"
#include "tests/support/control.h"
#include "support/shell_fixture.h"
#include "xmlclient/globales.h"

namespace {

// Adds nothing to the shared environment and just gives the suite its name. The in-process server,
// the request records and the stored users come from the base class.
class SignOn : public ShellEnvironment {};

// Copies the names into a QStringList so that gtest can compare and print them; values and objects
// attached to the entries are left out.
QStringList Names(const TStringList& list) {
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Strings(i);
    return names;
}

FakeBookingFrame* OnlyBookingFrame(TfrmKVXMain& window) {
    // A wrong count is recorded but does not stop the helper. The result is null if the sheet
    // holds another class of frame, so callers assert it before use.
    EXPECT_EQ(window.pcQVDData->count(), 1);
    return dynamic_cast<FakeBookingFrame*>(window.BookingFrameOf(window.pcQVDData->widget(0)));
}

FakeSearchFrame* OnlySearchFrame(TfrmKVXMain& window) {
    EXPECT_EQ(window.pcKVXData->count(), 1);
    return dynamic_cast<FakeSearchFrame*>(window.SearchFrameOf(window.pcKVXData->widget(0)));
}

// Records every step the progress window paints, as "text percent".
class ProgressSteps : public QObject {
public:
    // The filter sits on the application because the progress window does not exist yet when
    // recording starts; it sees the events of every object and picks out the label.
    ProgressSteps() { qApp->installEventFilter(this); }
    ~ProgressSteps() override { qApp->removeEventFilter(this); }
    QStringList steps;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // FProgramStatus is null outside a sign-on, so it must be tested before its label is
        // looked at.
        if (event->type() == QEvent::Paint && FProgramStatus && watched == FProgramStatus->StatusLabel) {
            const QString step =
                QStringLiteral("%1 %2").arg(FProgramStatus->StatusLabel->text()).arg(FProgramStatus->Gauge->value());
            // A step may be painted more than once, so a text equal to the last one is dropped:
            // two paintings of "Lade Veranstalter.. 40" in a row give one entry.
            if (steps.isEmpty() || steps.last() != step)
                steps << step;
        }
        // Returning false passes the event on, so the label is still painted.
        return false;
    }
};

TEST_F(SignOn, ProgressWindowCountsTheSteps) {
    auto window = StartWindow({"-LoadFromStarter", "username=a", "passwort=b"});
    // Must exist before InitSession, which runs through all the steps before it returns.
    ProgressSteps progress;
    window->InitSession();
    ASSERT_TRUE(window->FInitialized);
    QStringList counted = progress.steps;
    counted.removeAll(QStringLiteral("Lade Engine... 0"));   // the first painting, when there is one
    // The list is compared as a whole, so a step that is added, lost, reordered or given another
    // percentage fails here, as does one that is not painted at all.
    EXPECT_EQ(counted, QStringList({"Initialisiere Umgebungsvariablen.. 10", "Lade Vemba-Infos.. 20",
                                    "Lade Touroperator-Daten.. 30", "Lade Veranstalter.. 40", "Erzeuge QVD.. 60",
                                    "Erzeuge KVX.. 70", "Lade Oberflächenumgebung.. 80"}));
    // The sign-on removes its progress window and resets the global pointer itself.
    EXPECT_EQ(FProgramStatus, nullptr);
}

TEST_F(SignOn, CommandLineLoginLoadsCodeListsAndFirstTabs) {
    // The stored password differs from the one on the command line on purpose: the back-office
    // data must be found by the user name alone.
    SaveUser(QStringLiteral("agent7"), QStringLiteral("anderes"), -1, QStringLiteral("bo7"), QStringLiteral("bopw7"));
    // With "test" the certificate list is fetched from the in-process server, which is why the GET
    // appears among the requests below.
    auto window = StartWindow({"-LoadFromStarter", "test", "username=agent7", "passwort=geheim", "expedient=EX1"});
    window->show();   // the first showing of a normal start signs on

    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty()) << MessageBox::ShownTexts().join("|").toStdString();
    EXPECT_TRUE(window->FInitialized);
    // The order is part of the check. The user is verified before anything is loaded, and the
    // status comes before "description/bkt" because the version in it decides whether that list is
    // requested.
    EXPECT_EQ(RequestKinds(), QStringList({"user", "status", "description/ahc", "description/zac", "description/hki",
                                           "description/toc", "description/bkt", "GET /s_schein/list_files_jpg.php"}));
    const std::vector<SeenRequest> seen = Seen();
    // Leaves out the last entry, the plain GET, which has no XML header to compare. Writing i + 1
    // also keeps the unsigned size from wrapping round if nothing was recorded.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].root, "info");
        EXPECT_EQ(seen[i].usr, "agent7");
        EXPECT_EQ(seen[i].pwd, "geheim");
        EXPECT_EQ(seen[i].ver, "1.0");
    }

    EXPECT_EQ(window->FUser.User, QStringLiteral("agent7"));
    EXPECT_EQ(window->FUser.Password, QStringLiteral("geheim"));
    EXPECT_EQ(window->FUser.Expedient, QStringLiteral("EX1"));
    EXPECT_EQ(window->FUser.Tml, QStringLiteral("T1"));
    // Back-office credentials of the stored user of that name, whatever its password.
    EXPECT_EQ(window->FUser.BoUser, QStringLiteral("bo7"));
    EXPECT_EQ(window->FUser.BoPassword, QStringLiteral("bopw7"));
    // A command-line login does not take over the number of the stored user, although that user's
    // back-office data was used.
    EXPECT_EQ(CurrentUserNr, 0);
    EXPECT_EQ(window->FHeader.Usr, QStringLiteral("agent7"));
    EXPECT_EQ(window->FHeader.Lng, QStringLiteral("de"));
    EXPECT_EQ(window->FHeader.Enc, QStringLiteral("gzip"));
    EXPECT_TRUE(window->FHeader.Typ.isEmpty());

    // The count includes the empty entry at index 0, which carries no object. A real airport
    // therefore has an index above 0, and the assertion on muc also stops the test on the -1 of a
    // missing entry.
    ASSERT_EQ(window->FFlughaefen.Count(), 15);
    EXPECT_EQ(window->FFlughaefen.Strings(0), QString());
    EXPECT_EQ(window->FFlughaefen.Objects(0), nullptr);
    const int muc = window->FFlughaefen.IndexOf(QStringLiteral("MUC"));
    ASSERT_GT(muc, 0);
    EXPECT_EQ(window->FFlughaefen.ValueAt(muc), QStringLiteral("München"));
    EXPECT_EQ(Names(window->FUnterkuenfte), QStringList({"H", "A", "F", "B", "C"}));
    EXPECT_EQ(Names(window->FHotelketten), QStringList({"AZR", "KST", "SNH"}));
    EXPECT_EQ(Names(window->FVeranstalter), QStringList({"", "ALD", "BRT", "CVT", "DLM", "EST"}));
    EXPECT_TRUE(window->FServerBackoffice);
    ASSERT_TRUE(window->FBuchungsStatus);
    EXPECT_EQ(window->FBuchungsStatus->Count(), 5);
    ASSERT_TRUE(window->FSicherungsscheine);
    // The list holds one string with all the file names separated by commas, not one entry per
    // file.
    EXPECT_EQ(*window->FSicherungsscheine, QStringList({"ALD.jpg,BRT.jpg,CVT.jpg"}));

    // First booking and search tab, made after the lists, and the price comparison in front.
    FakeBookingFrame* booking = OnlyBookingFrame(*window);
    ASSERT_TRUE(booking);
    EXPECT_EQ(booking->initCalls, 1);
    EXPECT_EQ(booking->agent, QStringLiteral("EX1"));
    // The frame has the complete operator list, which shows that the tab was made after the lists
    // were loaded.
    EXPECT_EQ(booking->operators, Names(window->FVeranstalter));
    FakeSearchFrame* search = OnlySearchFrame(*window);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->operators, Names(window->FVeranstalter));
    EXPECT_EQ(window->pcMain->currentWidget(), window->tsKVX);
    EXPECT_TRUE(window->pcMain->isTabVisible(window->pcMain->indexOf(window->tsVTO)));
    EXPECT_EQ(FProgramStatus, nullptr);
    // A wait cursor set during the sign-on must have been taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SignOn, BackOfficeFunctionsOnlyFromVersion432) {
    struct Case {
        QByteArray statusLines;
        bool backoffice;
    };
    // Versions are compared as text. "V4.3.10" comes before "V4.3.2" because '1' is less than '2'
    // at the sixth character, and "V4.4" comes after it because of the fourth. With two version
    // lines the first one counts, and the id must match in letter case.
    const QList<Case> cases = {
        {"<status id=\"version\" val=\"V4.3.2\" />", true},
        {"<status id=\"server\" val=\"x\" />\r\n<status id=\"version\" val=\"V5.0\" />", true},
        {"<status id=\"version\" val=\"V4.4\" />", true},
        {"<status id=\"version\" val=\"V4.3.10\" />", false},   // plain text order, as the service expects
        {"<status id=\"version\" val=\"V4.3.1\" />", false},
        {"<status id=\"version\" val=\"V4.0\" />\r\n<status id=\"version\" val=\"V9.9\" />", false},
        {"<status id=\"Version\" val=\"V9.9\" />", false},
        {"<status id=\"server\" val=\"V9.9\" />", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusLines.toStdString());
        // Requests pile up in the server, so they are cleared for each case; otherwise a
        // "description/bkt" from an earlier case would still be found at the end.
        server.ClearRequests();
        server.SetHandler([&c](const standin::RecordedRequest& request) -> std::optional<standin::Reply> {
            const QByteArray xml = request.XmlDocument();
            // Returning no value leaves a request to the default answers, so the rest of the
            // sign-on succeeds and the status answer is the one thing that changes.
            if (!xml.contains("<info typ=\"status\""))
                return std::nullopt;
            return standin::AnswerAsAsked(xml, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                                               "<VembaXmlResponse ver=\"1.0\">\r\n" +
                                                   c.statusLines + "\r\n</VembaXmlResponse>\r\n");
        });
        // Each case gets a new window, so no flag or list from the previous case can carry over.
        auto window = StartWindow({"-LoadFromStarter", "username=a", "passwort=b"});
        window->InitSession();
        EXPECT_TRUE(window->FInitialized);
        EXPECT_EQ(window->FServerBackoffice, c.backoffice);
        // Flag, list and request go together: below the required version the list object is not
        // even created, and the service is not asked for it.
        EXPECT_EQ(static_cast<bool>(window->FBuchungsStatus), c.backoffice);
        EXPECT_EQ(RequestKinds().contains(QStringLiteral("description/bkt")), c.backoffice);
    }
}

TEST_F(SignOn, HiddenOperatorsOfTheCurrentUserAreDropped) {
    // The new sections are appended to the present content, so the settings made by the fixture
    // stay in force. The number in the section name is the user number, the keys are the operator
    // codes to hide, and "dlm" shows that letter case does not matter.
    WriteIni(IniFile(ProgramIniPath()).ToBytes() + "[NVTO0]\r\nBRT=\r\ndlm=\r\n[NVTO3]\r\nALD=\r\n");
    auto window = StartWindow({"-LoadFromStarter", "username=a", "passwort=b"});
    window->InitSession();
    // The command-line road keeps user number 0, whatever stored user has that name.
    EXPECT_EQ(Names(window->FVeranstalter), QStringList({"", "ALD", "CVT", "EST"}));

    // The list is reduced in place: BRT and DLM are already gone through user 0, and the section
    // of user 3 now takes ALD out as well. The empty first entry stays.
    CurrentUserNr = 3;
    window->DropHiddenVeranstalter();
    EXPECT_EQ(Names(window->FVeranstalter), QStringList({"", "CVT", "EST"}));
}

TEST_F(SignOn, RefusedCommandLineLoginEndsTheProgram) {
    // The function decides per user name and password; true means the service refuses.
    RefuseUsers([](const QByteArray&, const QByteArray&) { return true; });
    auto window = StartWindow({"-LoadFromStarter", "username=a", "passwort=falsch"});
    // Showing the window starts the sign-on, and after the refusal the window must end up hidden
    // again.
    window->show();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Anmeldung nicht erfolgreich. Das Programm wird beendet."}));
    EXPECT_TRUE(window->Terminated());
    EXPECT_FALSE(window->FInitialized);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(RequestKinds(), QStringList({"user"}));   // no dialog, no code lists
    EXPECT_EQ(window->pcQVDData->count(), 0);
    // A refused user must not remain in the session header.
    EXPECT_TRUE(window->FHeader.Usr.isEmpty());
}

TEST_F(SignOn, ServiceErrorOnTheCommandLineCheckEndsTheProgram) {
    server.SetHandler([](const standin::RecordedRequest& request) -> std::optional<standin::Reply> {
        const QByteArray xml = request.XmlDocument();
        // Fails the user check alone. An error answer is a different case from a refusal, because
        // it brings a text and a number of its own.
        if (xml.contains("typ=\"user\""))
            return standin::AnswerAsAsked(xml, standin::Reply::ServiceError("205", "Passwort falsch").body);
        return std::nullopt;
    });
    auto window = StartWindow({"-LoadFromStarter", "username=a", "passwort=falsch"});
    window->show();
    const QStringList shown = MessageBox::ShownTexts();
    // Two boxes in this order: first the error as the service reported it, then the general text
    // that ends the program.
    ASSERT_EQ(shown.size(), 2) << shown.join("|").toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Fehlertext: Passwort falsch")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Fehlernummer: 205")));
    EXPECT_EQ(shown[1], QStringLiteral("Anmeldung nicht erfolgreich. Das Programm wird beendet."));
    EXPECT_TRUE(window->Terminated());
    EXPECT_FALSE(window->FInitialized);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(RequestKinds(), QStringList({"user"}));
}

TEST_F(SignOn, UnreachableServiceRefusesTheLogin) {
    // Stopped before the window starts, so the user check finds nobody to talk to. Unlike an error
    // answer, this gives no box of its own and is treated as a refusal.
    server.Stop();
    auto window = StartWindow({"-LoadFromStarter", "username=a", "passwort=b"});
    window->InitSession();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Anmeldung nicht erfolgreich. Das Programm wird beendet."}));
    EXPECT_FALSE(window->FInitialized);
}

TEST_F(SignOn, DialogLoginStoresAndSignsOnTheUser) {
    // Has to be registered before InitSession, which shows the dialog modally and does not return
    // until it is closed.
    WhenLoginDialogShows([](TFLogIn* dialog) {
        QTest::keyClicks(Control<QComboBox>(dialog, "UserBox")->lineEdit(), QStringLiteral("agent9"));
        QTest::keyClicks(Control<QLineEdit>(dialog, "PasswortEdit"), QStringLiteral("dialogpasswort"));
        QTest::mouseClick(Control<QPushButton>(dialog, "LogOnBtn"), Qt::LeftButton);
    });
    auto window = StartWindow({"-LoadFromStarter"});
    window->InitSession();

    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty()) << MessageBox::ShownTexts().join("|").toStdString();
    ASSERT_TRUE(window->FInitialized);
    EXPECT_EQ(window->FUser.User, QStringLiteral("agent9"));
    EXPECT_EQ(window->FUser.Password, QStringLiteral("dialogpasswort"));
    EXPECT_EQ(window->FHeader.Usr, QStringLiteral("agent9"));
    EXPECT_EQ(window->FHeader.Pwd, QStringLiteral("dialogpasswort"));
    // Stored users are numbered from 1, so the entry at index 0 of the list is user 1, and 0 is
    // left for a login without a stored user.
    EXPECT_EQ(CurrentUserNr, 1);
    EXPECT_EQ(RequestKinds().first(), QStringLiteral("user"));
    EXPECT_EQ(Seen().front().ver, "1.0");   // the dialog's request carries the whole session header
    // Reads the list from the store, so the check covers what was really saved.
    LoadUserList();
    ASSERT_EQ(UserList().size(), 1u);
    EXPECT_EQ(UserList()[0].Password, QStringLiteral("dialogpasswort"));
    EXPECT_EQ(window->pcQVDData->count(), 1);
    EXPECT_EQ(window->pcKVXData->count(), 1);
}

// A plain start from the starter shows the dialog before the main window exists; the sign-on then
// uses that very dialog. What the user typed meanwhile signs on only then, not before.
TEST_F(SignOn, TheStartDialogComesFirstAndTheSignOnTakesItOver) {
    // One stored user, so that the user box of the early dialog has an entry to show.
    SaveUser(QStringLiteral("agent7"), QStringLiteral("geheim"), -1, QString(), QString());
    // The function passed in tells whether the start may go on; with false no dialog is made, as a
    // later test shows.
    TFLogIn* start = OpenStartLoginDialog([] { return true; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(StartLoginDialog(), start);
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(start->isModal());
    EXPECT_EQ(Control<QComboBox>(start, "UserBox")->count(), 1);
    EXPECT_EQ(Control<QComboBox>(start, "SkinBox")->currentText(), kBuiltInSkinName);
    auto* password = Control<QLineEdit>(start, "PasswortEdit");
    password->setText(QStringLiteral("ab"));
    EXPECT_EQ(password->displayText(), QStringLiteral("**"));   // with the skin in force too
    // The trial text is removed, or it would become part of the password typed below.
    password->clear();

    // Typed where the focus is, as the keyboard does: the held Tab moves on before the password.
    QLineEdit* typedInto = Control<QComboBox>(start, "UserBox")->lineEdit();
    // All the keys go to the user field, even those after the Tab. The dialog holds them back and
    // plays them later, when the Tab moves the focus to the password field.
    QTest::keyClicks(typedInto, QStringLiteral("agent9"));
    QTest::keyClick(typedInto, Qt::Key_Tab);
    QTest::keyClicks(typedInto, QStringLiteral("dialogpasswort"));
    QTest::keyClick(typedInto, Qt::Key_Return);
    // Gives the held keys a chance to be handled too early. The user box is still empty and no
    // request has gone out, so they are really being kept.
    QApplication::processEvents();
    EXPECT_TRUE(Control<QComboBox>(start, "UserBox")->currentText().isEmpty());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());

    // Set before the sign-on, because start itself may not be used once the dialog has been
    // destroyed.
    const QPointer<TFLogIn> watched(start);
    auto window = StartWindow({"-LoadFromStarter"});
    EXPECT_TRUE(server.Requests().empty());   // the main window's start-up ran the event loop
    // Here the held keys take effect: the name goes in, Tab moves on, the password follows and
    // Return logs on, with no further input from the test.
    window->InitSession();
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty()) << MessageBox::ShownTexts().join("|").toStdString();
    ASSERT_TRUE(window->FInitialized);
    EXPECT_EQ(window->FUser.User, QStringLiteral("agent9"));
    EXPECT_EQ(window->FHeader.Pwd, QStringLiteral("dialogpasswort"));
    EXPECT_EQ(RequestKinds().first(), QStringLiteral("user"));
    EXPECT_EQ(Seen().front().ver, "1.0");   // the request carries the session header of the main window
    EXPECT_TRUE(watched.isNull());            // the taken-over dialog went with its sign-on
    EXPECT_EQ(StartLoginDialog(), nullptr);
}

TEST_F(SignOn, ClosingTheStartDialogEarlyEndsTheProgramOnceItCan) {
    TFLogIn* start = OpenStartLoginDialog([] { return true; });
    ASSERT_NE(start, nullptr);
    start->close();
    // Closing has no visible effect yet. The wish is remembered until InitSession, which then ends
    // like a refused login but without sending a request.
    EXPECT_TRUE(start->isVisible());
    auto window = StartWindow({"-LoadFromStarter"});
    window->InitSession();
    EXPECT_FALSE(window->FInitialized);
    EXPECT_TRUE(window->Terminated());
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Anmeldung nicht erfolgreich. Das Programm wird beendet."}));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SignOn, NoStartDialogWhenTheStartMustNotGoOn) {
    EXPECT_EQ(OpenStartLoginDialog([] { return false; }), nullptr);   // offline, say
    EXPECT_EQ(StartLoginDialog(), nullptr);
    // Looks through all top-level windows as well, since a dialog could be on screen without being
    // the registered start dialog.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFLogIn*>(top) && top->isVisible());
    SetSkin(0);   // the skin folder entry asks first, which needs the main window
    EXPECT_EQ(OpenStartLoginDialog([] { return true; }), nullptr);
    EXPECT_EQ(StartLoginDialog(), nullptr);
}

TEST_F(SignOn, RefusedDialogLoginShowsBothTexts) {
    // Refusal depends on the password alone, so the user name typed in the dialog plays no part.
    RefuseUsers([](const QByteArray&, const QByteArray& pwd) { return pwd == "falsch"; });
    WhenLoginDialogShows([](TFLogIn* dialog) {
        Control<QComboBox>(dialog, "UserBox")->setEditText(QStringLiteral("agent"));
        Control<QLineEdit>(dialog, "PasswortEdit")->setText(QStringLiteral("falsch"));
        QTest::mouseClick(Control<QPushButton>(dialog, "LogOnBtn"), Qt::LeftButton);
        // The dialog stays open after the refusal; the user then closes it.
        EXPECT_TRUE(dialog->isVisible());
        // Ends the modal dialog, so that InitSession can return and report the failed sign-on.
        dialog->reject();
    });
    auto window = StartWindow({"-LoadFromStarter"});
    window->InitSession();
    // The first text comes from the refused attempt inside the dialog, the second from the sign-on
    // after the dialog was closed without a user.
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Anmeldung nicht erfolgreich.",
                                                     "Anmeldung nicht erfolgreich. Das Programm wird beendet."}));
    EXPECT_FALSE(window->FInitialized);
    EXPECT_TRUE(window->Terminated());
    // The refused user did not become the current one.
    EXPECT_EQ(CurrentUserNr, 0);
}

TEST_F(SignOn, FailedAutomationLoginHidesThePagesAndKeepsRunning) {
    RefuseUsers([](const QByteArray& usr, const QByteArray&) { return usr == "boese"; });
    auto window = StartWindow({"-Automation"});
    // Hands over user, password and expedient in advance, so InitSession needs neither a
    // command-line login nor the dialog.
    window->SetAutomationLogin(QStringLiteral("boese"), QStringLiteral("x"), QString());
    window->InitSession();
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({"Anmeldung an HalvexPelora nicht erfolgreich. HalvexPelora kann nicht verwendet werden!"}));
    EXPECT_TRUE(window->pcMain->isHidden());
    EXPECT_FALSE(window->FInitialized);
    // Started with -Automation, the program is not ended by a refused login, unlike a start from
    // the starter. It hides its pages and waits for another attempt.
    EXPECT_FALSE(window->Terminated());

    // A later login may try again.
    window->SetAutomationLogin(QStringLiteral("gut"), QStringLiteral("y"), QStringLiteral("EXP"));
    window->InitSession();
    EXPECT_TRUE(window->FInitialized);
    EXPECT_EQ(window->FUser.User, QStringLiteral("gut"));
    EXPECT_EQ(window->FUser.Expedient, QStringLiteral("EXP"));
}

TEST_F(SignOn, SecondSignOnNeverBreaksTheFirst) {
    RefuseUsers([](const QByteArray&, const QByteArray& pwd) { return pwd == "falsch"; });
    auto window = StartWindow({"-Automation"});
    window->SetAutomationLogin(QStringLiteral("erster"), QStringLiteral("pw1"), QStringLiteral("E1"));
    window->InitSession();
    ASSERT_TRUE(window->FInitialized);
    // Remembers how many requests the first sign-on made, so that the later ones can be looked at
    // on their own.
    const int lists = RequestKinds().size();

    window->SetAutomationLogin(QStringLiteral("zweiter"), QStringLiteral("falsch"), QStringLiteral("E2"));
    window->InitSession();
    // The refused attempt must leave user, expedient and header as they were; otherwise later
    // requests would go out with credentials the service has rejected.
    EXPECT_EQ(window->FUser.User, QStringLiteral("erster"));
    EXPECT_EQ(window->FUser.Expedient, QStringLiteral("E1"));
    EXPECT_EQ(window->FHeader.Usr, QStringLiteral("erster"));
    EXPECT_EQ(window->FHeader.Pwd, QStringLiteral("pw1"));
    EXPECT_EQ(window->FHeader.Ver, QStringLiteral("1.0"));
    // After a successful sign-on a refusal does not hide the pages, in contrast to a refused first
    // login.
    EXPECT_FALSE(window->pcMain->isHidden());
    EXPECT_EQ(MessageBox::ShownTexts().size(), 1);

    window->SetAutomationLogin(QStringLiteral("dritter"), QStringLiteral("pw3"), QStringLiteral("E3"));
    window->InitSession();
    EXPECT_EQ(window->FUser.User, QStringLiteral("dritter"));
    EXPECT_EQ(window->FHeader.Pwd, QStringLiteral("pw3"));
    // Only the user checks were sent: the lists and tabs of the first sign-on stay.
    EXPECT_EQ(RequestKinds().mid(lists), QStringList({"user", "user"}));
    EXPECT_EQ(window->pcQVDData->count(), 1);
}

TEST_F(SignOn, ServiceErrorInTheCodeListsStopsAndRestores) {
    server.SetHandler([](const standin::RecordedRequest& request) -> std::optional<standin::Reply> {
        const QByteArray xml = request.XmlDocument();
        // The error hits the third list, so there is something loaded before it and something
        // still to come after it.
        if (xml.contains("sub=\"hki\""))
            return standin::AnswerAsAsked(xml, standin::Reply::ServiceError("77", "Liste fehlt").body);
        return std::nullopt;
    });
    auto window = StartWindow({"-LoadFromStarter", "username=a", "passwort=b"});
    // The error leaves InitSession as an exception; Guarded turns it into the message box examined
    // below.
    Guarded([&] { window->InitSession(); });
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::ShownTexts().first().contains(QStringLiteral("Fehlertext: Liste fehlt")))
        << MessageBox::ShownTexts().join("|").toStdString();
    // The two lists requested before the failing one keep their content. The failing list and the
    // operators after it stay empty, and no tab is opened.
    EXPECT_GT(window->FFlughaefen.Count(), 1);
    EXPECT_GT(window->FUnterkuenfte.Count(), 0);
    EXPECT_EQ(window->FHotelketten.Count(), 0);
    EXPECT_EQ(window->FVeranstalter.Count(), 0);
    EXPECT_EQ(window->pcQVDData->count(), 0);
    // Progress window and wait cursor must also be cleared away when the sign-on is left through
    // an exception.
    EXPECT_EQ(FProgramStatus, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SignOn, UnreachableCertificateHostLeavesNoList) {
    IniFile ini(ProgramIniPath());
    // Points the certificate host at a local port where no server is expected. The entry counts
    // because the window is started with "test".
    ini.WriteString("Sicherungsscheine", "Host", "127.0.0.1:1");
    auto window = StartWindow({"-LoadFromStarter", "test", "username=a", "passwort=b"});
    Guarded([&] { window->InitSession(); });
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Fehler: Der Update-Server ist nicht erreichbar."}));
    // The certificate list is not essential: the sign-on still counts as done and the first tabs
    // are opened.
    EXPECT_TRUE(window->FInitialized);
    // The pointer stays null, which keeps "not loaded" apart from a list that was loaded and is
    // empty.
    EXPECT_FALSE(window->FSicherungsscheine);
    EXPECT_EQ(window->pcKVXData->count(), 1);
    EXPECT_EQ(FProgramStatus, nullptr);
}

TEST_F(SignOn, CertificateHostOverrideOnlyInTestMode) {
    // Sets the global switch directly, without a main window. The same ini entry is present in
    // both halves, so the switch alone decides between it and the built-in host.
    TestMode = true;
    EXPECT_EQ(CertificateListUrl(), QStringLiteral("http://%1/s_schein/list_files_jpg.php").arg(server.HostPort()));
    TestMode = false;
    EXPECT_EQ(CertificateHost(), QStringLiteral(HALVEX_CERT_HOST));
}

TEST_F(SignOn, HeaderAddressTexts) {
    // Colons become hyphens and the letters upper case; an empty address stays empty.
    EXPECT_EQ(HeaderMacAddress(QStringLiteral("0a:1b:2c:3d:4e:5f")), QStringLiteral("0A-1B-2C-3D-4E-5F"));
    EXPECT_EQ(HeaderMacAddress(QString()), QString());
    // The argument false gives the encoding "text", while the window's header after a sign-on has
    // "gzip".
    const THalvexHeader header = NewSessionHeader(false);
    EXPECT_EQ(header.Ver, QStringLiteral("1.0"));
    EXPECT_EQ(header.Enc, QStringLiteral("text"));
    // QHostAddress reports another protocol for a text it cannot parse, so this line also fails on
    // an empty or malformed address.
    EXPECT_EQ(QHostAddress(header.Rip).protocol(), QAbstractSocket::IPv4Protocol) << header.Rip.toStdString();
    // Checks for colons instead of a fixed value, because the address depends on the machine; an
    // empty one passes too.
    EXPECT_FALSE(header.MacAddress.contains(QLatin1Char(':')));
}

}  // namespace
