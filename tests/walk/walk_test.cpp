// The walk over every window and frame of the client, with every skin and without one, on a real
// X display with a window manager: drop-downs opened and closed, headers clicked, buttons of the
// dialogs pressed, and every shown text measured against its rectangle.
#include <gtest/gtest.h>

#include <QApplication>
#include <iostream>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include "booking/booking_frame.h"
#include "booking/backoffice_kunden_form.h"
#include "booking/backoffice_search.h"
#include "booking/bookings_list_frame.h"
#include "booking/callcenter_history_form.h"
#include "booking/customer_search_form.h"
#include "booking/direct_debit_dialog.h"
#include "booking/follow_up.h"
#include "booking/payment_holder_form.h"
#include "booking/payment_overview_form.h"
#include "booking/payment_transactions_form.h"
#include "booking/qvd_paging_form.h"
#include "booking/sub_mask_dialog.h"
#include "booking/zahlungsinfo_form.h"
#include "search/druck_center.h"
#include "search/hotel_rating_window.h"
#include "search/kalender_form.h"
#include "search/print_list.h"
#include "search/search_frame.h"
#include "search/trips_druck_auswahl.h"
#include "shell/info_window.h"
#include "shell/log_window.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"
#include "shell/page_control.h"
#include "shell/progress_window.h"
#include "shell/request_list.h"
#include "shell/skin_manager.h"
#include "shell/skins.h"
#include "shell/user_management.h"
#include "shell/wait_form.h"
#include "shell/whats_new.h"
#include "tests/booking/support/booking_support.h"
#include "tests/shell/support/shell_fixture.h"
#include "tests/support/web_engine_env.h"
#include "tests/walk/support/window_walk.h"
#include "platform/text_codec.h"
#include "ui/message_box.h"
#include "xmlclient/globales.h"
#include "xmlclient/qvd_response.h"
#include "standin/backoffice_standin.h"
#include "xmlclient/search_requests.h"
#include "xmlclient/verify_request.h"
#include "xmlclient/transport.h"

// Test names and messages show skin names as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// The skins a clerk can choose: none, the built-in one and every shipped one.
const QStringList& Skins()
{
    static const QStringList skins = [] {
        QStringList list{kNoSkinEntry};
        list << ListSkins(QStringLiteral(HALVEX_BINARY_DIR "/Skins"));
        return list;
    }();
    return skins;
}

class Walk;

// One row of the table: a window, how it is opened, and whether its buttons are pressed.
struct WindowCase {
    const char* name;
    // Opens the window (shown) and returns it; the walk owns what the case keeps in Walk::owned.
    std::function<QWidget*(Walk&)> open;
    bool dialog = false;   // press every enabled button
    // Why the row cannot run yet: a crash being mended elsewhere (the row is skipped).
    const char* pending = nullptr;
    // Findings of faults known and still open (a pattern and the reason): shown, not failed.
    const char* pendingFindings = nullptr;
    const char* pendingReason = nullptr;
};

// Test names show the window's name, not its bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class Walk : public ShellEnvironment, public ::testing::WithParamInterface<std::tuple<WindowCase, QString>> {
protected:
    void SetUp() override
    {
        ShellEnvironment::SetUp();
        // The real frames, as the program builds them.
        TFrameFactory factory;
        factory.NewSearchFrame = [](QWidget* sheet, THalvexHost& host) { return new TframKVX(sheet, host); };
        factory.NewBookingFrame = [](QWidget* sheet, THalvexHost& host) { return new TframQVD(sheet, host); };
        factory.NewBookingsList = [](QWidget* page, THalvexHost& host) { return new TframBuchungen(page, host); };
        factory.NewPagingForm = [](QWidget* owner) { return new TfrmQVDPaging(owner); };
        SetFrameFactory(std::move(factory));
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "the walk needs a real display";
        // The pages show the browser engine, as in the program.
        UseBuiltWebEngine();

        const QString skin = std::get<1>(GetParam());
        SkinManager().SkinDirectory = QStringLiteral(HALVEX_BINARY_DIR "/Skins");
        if (skin == kNoSkinEntry)
            SkinManager().SwitchOff();
        else
            ASSERT_TRUE(SkinManager().TrySetSkin(skin)) << skin.toStdString();
        // The main window puts the stored skin in force, as after a choice in its skin box.
        const int stored = SkinBoxEntries(ListSkins(SkinManager().SkinDirectory), true).indexOf(skin);
        ASSERT_GE(stored, 0);
        SetSkin(stored);
    }
    void TearDown() override
    {
        Drop();
        main.reset();
        SkinManager().SwitchOff();
        ShellEnvironment::TearDown();
    }

public:
    // The signed-on main window, shown maximised on the 1920 x 1080 screen (or at size).
    TfrmKVXMain& Main(QSize size = {})
    {
        if (!main) {
            server.ClearRequests();
            main = StartWindow({"-LoadFromStarter", "username=agent7", "passwort=geheim"});
            main->InitSession();
            main->FServerBackoffice = true;
            if (size.isValid()) {
                main->resize(size);
                main->show();
            } else {
                main->showMaximized();
            }
            EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
            EXPECT_EQ(SkinManager().Active ? SkinManager().SkinName : kNoSkinEntry, std::get<1>(GetParam()));
            QTest::qWait(50);
        }
        return *main;
    }
    QString Folder() const { return dir.path(); }
    // Keeps a window of the case alive until the next one replaces it, and shows it.
    QWidget* Keep(QWidget* window)
    {
        Drop();
        owned = window;
        // Modal windows of the walk stay open; what they open in turn is closed.
        closer.Keep(window);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(20);
        return window;
    }

    // Walks what window shows now; dialogs get their buttons pressed as well.
    void WalkShown(QWidget* window, const QString& where)
    {
        for (const QString& f : WalkWindow(window))
            findings << where + QLatin1String(": ") + f;
    }

    // A click on a page's tab in a tab widget or the main window's page control.
    void ClickTab(QTabWidget* tabs, QWidget* page)
    {
        if (auto* control = qobject_cast<TPageControl*>(tabs); control && control->TabOf(page)) {
            TPageTab* tab = control->TabOf(page);
            QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
        } else {
            QTabBar* bar = tabs->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(page)).center());
        }
        QTest::qWait(30);
        if (tabs->currentWidget() != page)
            findings << QStringLiteral("%1: a click on the tab \"%2\" does not open it")
                            .arg(tabs->objectName(), tabs->tabText(tabs->indexOf(page)));
    }

    // The booking frame on the shown booking tab.
    TframQVD* BookingFrame()
    {
        TfrmKVXMain& w = Main();
        ClickTab(w.pcMain, w.tsQVDMain);
        return qobject_cast<TframQVD*>(w.BookingFrameOf(w.pcQVDData->currentWidget()));
    }

    std::unique_ptr<TfrmKVXMain> main;
    TModalCloser closer;
    // The case's window; a window that deletes itself on closing is gone already.
    void Drop() { delete owned.data(); }
    QPointer<QWidget> owned;
    QStringList findings;
    TDruckliste printList;
    std::unique_ptr<TQVDRequest> request;
    TQVDResponse response;
    TVembaVerifyResponse verify;
};

// Every page of the main window, each search type after a search, at the given size.
QWidget* MainWindowPages(Walk& t, QSize size)
{
    TfrmKVXMain& w = t.Main(size);
    for (int i = 0; i < w.pcMain->count(); ++i) {
        QWidget* page = w.pcMain->widget(i);
        if (!w.pcMain->isTabVisible(i) || page == w.tsQVDMain)
            continue;   // the booking tab has rows of its own
        t.ClickTab(w.pcMain, page);
        if (page == w.tsKVX) {
            auto* frame = qobject_cast<TframKVX*>(w.SearchFrameOf(w.pcKVXData->currentWidget()));
            if (!frame) {
                t.findings << QStringLiteral("no search frame on the search tab");
                continue;
            }
            // The first search of a new tab goes back to "Pauschal" when it starts: the walk waits
            // for it, as a tab clicked meanwhile would be left again.
            for (int wait = 0; frame->Autostart_Suche->isActive() && wait < 100; ++wait)
                QTest::qWait(50);
            for (int k = 0; k < frame->pcData->count(); ++k) {
                QWidget* type = frame->pcData->widget(k);
                if (!frame->pcData->isTabVisible(k))
                    continue;
                t.ClickTab(frame->pcData, type);
                QTest::mouseClick(frame->pbSuchen, Qt::LeftButton);
                QTest::qWait(30);
                t.WalkShown(&w, frame->pcData->tabText(k));
                if (type == frame->tsFlexduo)
                    for (int f = 0; f < frame->pcFlexduo->count(); ++f) {
                        if (!frame->pcFlexduo->isTabVisible(f) || !frame->pcFlexduo->isTabEnabled(f))
                            continue;
                        t.ClickTab(frame->pcFlexduo, frame->pcFlexduo->widget(f));
                        t.WalkShown(&w, frame->pcFlexduo->tabText(f));
                    }
            }
        } else if (page == w.tsBuchungen) {
            if (auto* list = w.findChild<TframBuchungen*>())
                QTest::mouseClick(list->pbStart, Qt::LeftButton);
            t.WalkShown(&w, w.pcMain->tabText(i));
        } else {
            t.WalkShown(&w, w.pcMain->tabText(i));
        }
    }
    return nullptr;
}

// The booking frame: empty, showing a booking, and in call-centre mode.
QWidget* BookingStates(Walk& t)
{
    TfrmKVXMain& w = t.Main();
    TframQVD* frame = t.BookingFrame();
    if (!frame) {
        t.findings << QStringLiteral("no booking frame on the booking tab");
        return nullptr;
    }
    t.WalkShown(&w, QStringLiteral("leere Buchungsmaske"));

    w.OpenBuchung(DisplayOfBooking(w.FHeader, QStringLiteral("20417")));
    QTest::qWait(30);
    frame = t.BookingFrame();
    t.WalkShown(&w, QStringLiteral("Buchung 20417"));

    auto* callcenter = frame->findChild<QPushButton*>(QStringLiteral("pbCallCenter"));
    if (callcenter && callcenter->isEnabled()) {
        QTest::mouseClick(callcenter, Qt::LeftButton);
        QTest::qWait(30);
        t.WalkShown(&w, QStringLiteral("Callcenter"));
    } else {
        t.findings << QStringLiteral("\"Callcenter\" cannot be pressed on booking 20417");
    }
    return nullptr;
}

// A booking request as the frame sends it, and the stand-in's answer with a payment block.
void AnsweredRequest(Walk& t, const QString& act)
{
    t.Main();
    t.request = SampleRequest(act);
    QString answer;
    GetHalvexXML(ToWire(BuildAdminXML(*t.request)), 0, answer);
    ParseQVDResponse(answer, &t.response);
}

TQVDResponse FixtureAnswer(const char* name)
{
    TQVDResponse r;
    ParseQVDResponse(BookingFixture(QString::fromLatin1(name)), &r);
    return r;
}

// The first charter flight of a search, in the print list.
void AddFirstFlight(Walk& t)
{
    const TVembaCharterEntry entry = FirstFlight(t.Main().FHeader);
    if (!entry.Hsc.isEmpty())
        AddCharterCopy(t.printList, entry);
}

const WindowCase kWindows[] = {
    {"Hauptfenster", [](Walk& t) { return MainWindowPages(t, {}); }},
    {"Hauptfenster_1280x800", [](Walk& t) { return MainWindowPages(t, QSize(1280, 800)); }},
    {"Buchungsmaske", BookingStates},
    {"Zusatzangaben",
     [](Walk& t) -> QWidget* {
         auto* dialog = new TFSubMask;
         dialog->BuildSubMask(BookingFixture(QStringLiteral("submask_all_kinds.xml")));
         return t.Keep(dialog);
     },
     true},
    {"Direktinkasso",
     [](Walk& t) -> QWidget* {
         AnsweredRequest(t, QStringLiteral("IK"));
         return t.Keep(new TfrmDirektinkasso(nullptr, *t.request, &t.response));
     },
     true},
    {"Zahlung_Kundensuche",
     [](Walk& t) -> QWidget* {
         t.request = SampleRequest(QStringLiteral("KS"));
         t.response = FixtureAnswer("mask_payment_customerlist.xml");
         auto* form = new TfrmKCMaske;
         form->Fill(t.response, *t.request);
         return t.Keep(form);
     },
     true},
    {"Zahlung_Uebersicht",
     [](Walk& t) -> QWidget* {
         t.request = SampleRequest(QStringLiteral("KE"));
         t.response = FixtureAnswer("mask_payment_detail.xml");
         auto* form = new TfrmKEMaske(*t.request);
         form->Fill(t.response);
         return t.Keep(form);
     },
     true},
    {"Zahlung_Transaktionen",
     [](Walk& t) -> QWidget* {
         t.request = SampleRequest(QStringLiteral("KX"));
         t.response = FixtureAnswer("mask_payment_money.xml");
         auto* form = new TfrmKXMaske;
         form->FillMask(t.response, *t.request, false);
         return t.Keep(form);
     },
     true},
    {"Zahlung_Inhaber",
     [](Walk& t) -> QWidget* {
         t.response = FixtureAnswer("mask_payment_money.xml");
         t.request = SampleRequest(QStringLiteral("KX"));
         TfrmKXMaske transactions;
         transactions.FillMask(t.response, *t.request, false);
         auto* form = new TfrmKIMaske(*t.request);
         form->Fill(t.response, transactions.Holders());
         return t.Keep(form);
     },
     true},
    {"Zahlung_Menue",
     [](Walk& t) -> QWidget* {
         t.request = SampleRequest(QStringLiteral("KU"));
         return t.Keep(new TfrmKUMaske(*t.request));
     },
     true},
    {"Backoffice_Kunden",
     [](Walk& t) -> QWidget* {
         auto* form = new TfrmBackofficeKunden;
         form->FillKunden(ParseKunden(standin::BackofficeProgram::AddressAnswer(3)));
         return t.Keep(form);
     },
     true},
    {"Abfragen",
     [](Walk& t) -> QWidget* {
         auto* list = new TfrmRequestList;
         list->ShowFolder(t.Folder());
         return t.Keep(list);
     },
     true},
    {"Blaetterfenster", [](Walk& t) -> QWidget* { return t.Keep(new TfrmQVDPaging(&t.Main())); }, true},
    {"Startfortschritt",
     [](Walk& t) -> QWidget* {
         auto* status = new TFProgramStatus;
         t.Keep(status);
         SetProgramStatus(QStringLiteral("Skin-Engine wird aktiviert.."), 90);
         return status;
     }},
    {"Zahlungsinfo",
     [](Walk& t) -> QWidget* {
         TPaymentInfo info;
         info.Txt = QStringLiteral("Zahlung per Lastschrift");
         for (const char* key : {"dfNme", "dfAik", "dfAno", "dfBnm", "dfBcd", "dfPtp", "dfCnb", "dfVmt", "dfCur", "dfptt",
                                 "dfpdp", "dfpdu"})
             info.Fields.insert(QString::fromLatin1(key), QStringLiteral("Wert"));
         auto* form = new TfrmZahlungsinfo(nullptr);
         form->Fill(info);
         return t.Keep(form);
     },
     true},
    {"Druckcenter",
     [](Walk& t) -> QWidget* {
         AddFirstFlight(t);
         auto* dialog = new TfrmDruckCenter(nullptr, t.Main());
         dialog->FList = &t.printList;
         dialog->FHeader = t.Main().FHeader;
         return t.Keep(dialog);
     },
     true},
    {"Druckauswahl", [](Walk& t) -> QWidget* { return t.Keep(new TfrmTripsDruckAuswahl); }, true},
    {"Callcenter_Historie",
     [](Walk& t) -> QWidget* {
         TframQVD* frame = t.BookingFrame();
         auto* form = new TfrmCallcenterHistorie(nullptr, t.Main());
         if (frame)
             frame->FillCallcenterHistorie(form);
         return t.Keep(form);
     },
     true},
    {"Benutzerverwaltung", [](Walk& t) -> QWidget* { return t.Keep(new TFUserManagement); }, true},
    {"Anmeldung", [](Walk& t) -> QWidget* { return t.Keep(new TFLogIn(&t.Main())); }, true},
    {"WhatsNew", [](Walk& t) -> QWidget* { return t.Keep(new TFWhatsNew); }, true},
    {"Info_Einfuehrung",
     [](Walk& t) -> QWidget* {
         auto* window = new TfrmInfo;
         t.Keep(window);
         window->ShowInfo(nullptr, true);
         return window;
     },
     true},
    {"Info_Preispruefung",
     [](Walk& t) -> QWidget* {
         ParseVerifyResponse(BookingFixture(QStringLiteral("../search/verify_answer.xml")), t.verify);
         auto* window = new TfrmInfo;
         t.Keep(window);
         window->ShowInfo(&t.verify, false);
         return window;
     },
     true},
    {"Kalender", [](Walk& t) -> QWidget* { return t.Keep(new TfrmKalender); }, true},
    {"Hotelbewertung", [](Walk& t) -> QWidget* { return t.Keep(new TFHotelbewertung); }},
    {"Wartefenster", [](Walk& t) -> QWidget* { return t.Keep(new TFWaitForm); }},
    {"Protokoll",
     [](Walk& t) -> QWidget* {
         auto* log = new TfrmLog;
         log->LogRequest(QStringLiteral("<VembaXmlRequest typ=\"search\" />"));
         log->LogAnswer(QStringLiteral("<VembaXmlResponse />"));
         return t.Keep(log);
     },
     true},
};

TEST_P(Walk, EveryControlWorksAndEveryTextFits)
{
    const WindowCase& row = std::get<0>(GetParam());
    if (row.pending)
        GTEST_SKIP() << row.pending;
    QWidget* window = row.open(*this);
    if (window) {
        WalkShown(window, QString::fromLatin1(row.name));
        if (row.dialog) {
            TWindowWalk presses;
            presses.PressButtons([&]() -> QWidget* {
                if (!owned || !owned->isVisible())
                    window = row.open(*this);
                return owned.data();
            });
        }
    }
    if (row.pendingFindings) {
        const QRegularExpression known(QString::fromLatin1(row.pendingFindings));
        const QStringList pending = findings.filter(known);
        for (const QString& f : pending)
            findings.removeAll(f);
        if (!pending.isEmpty())
            std::cout << "Pending (" << row.pendingReason << "):\n" << pending.join(QLatin1Char('\n')).toStdString() << "\n";
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<WindowCase, QString>>& info)
{
    QString skin = std::get<1>(info.param);
    skin.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return std::string(std::get<0>(info.param).name) + "__" + skin.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, Walk, ::testing::Combine(::testing::ValuesIn(kWindows), ::testing::ValuesIn(Skins())),
                         CaseName);

}  // namespace
