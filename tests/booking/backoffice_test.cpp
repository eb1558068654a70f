// The back-office address search and the hand-over of booking numbers, against the stand-in of the
// back-office program on a bus of the test's own.
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "booking/backoffice_kunden_form.h"
#include "booking/backoffice_program.h"
#include "booking/backoffice_search.h"
#include "booking/backoffice_transfer.h"
#include "ui/input_query.h"
#include "ui/message_box.h"
#include "shell/frame_host.h"
#include "standin/backoffice_standin.h"
#include "tests/support/bus_wait.h"
#include "tests/support/private_bus.h"

namespace {

// The bus of this test program; its service folder starts empty, so the back-office program is "not
// installed" until a test puts its activation file there.
auto* const kBus =
    static_cast<TPrivateBusEnvironment*>(::testing::AddGlobalTestEnvironment(new TPrivateBusEnvironment));


class FakeHost : public THalvexHost {
public:
    THalvexSession& Session() override { return session; }
    QWidget* HostWindow() override { return &window; }
    void OpenBuchung(const THalvexFillQVDParams&) override {}
    void OpenAngebot(const THalvexFillQVDParams&, bool, const QString&, int) override {}
    void SyncKombiTabs(QWidget*, QWidget*, const QString&, const QString&) override {}
    void ShowKVXD() override {}

    THalvexSession session;
    QWidget window;
};

// Runs action on the pick list once it is shown modally.
void WhenPickListShows(std::function<void(TfrmBackofficeKunden*)> action) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
        auto* form = qobject_cast<TfrmBackofficeKunden*>(QApplication::activeModalWidget());
        if ((form && form->isVisible()) || ++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            if (form)
                action(form);
        }
    });
    timer->start(10);
}

void DoubleClickRow(TfrmBackofficeKunden* form, int row) {
    QTableWidget* grid = form->grdDetails;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

class Backoffice : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBox::ClearShown();
        InputQuery::Clear();
        host.session.FUser.BoUser = QStringLiteral("bo");
        host.session.FUser.BoPassword = QStringLiteral("bopw");
    }
    void TearDown() override {
        program.Stop();
        QDBusConnection::disconnectFromBus(QStringLiteral("backoffice"));
        QFile::remove(ActivationFile());
        Reload();
        EXPECT_EQ(TBackofficeProgram::LiveCount(), 0);
    }

    // The back-office program runs (on a connection of its own, as another process would).
    void RunProgram(int addresses = 3) {
        program.SetSearchAnswer(standin::BackofficeProgram::AddressAnswer(addresses));
        ASSERT_TRUE(program.Start(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("backoffice"))));
    }
    // The back-office program is installed: the bus starts the stand-in program on the first call.
    void InstallProgram() {
        QFile file(ActivationFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[D-BUS Service]\nName=HalvexOffice.ZBQIntf\nExec=\"%1\" --record \"%2\"\n")
                       .arg(QStringLiteral(HALVEX_BINARY_DIR "/standin/halvex-backoffice-standin"), RecordFile())
                       .toUtf8());
        file.close();
        Reload();
    }
    static QString ActivationFile() { return QDir(kBus->ServiceFolder()).filePath(QStringLiteral("HalvexOffice.ZBQIntf.service")); }
    QString RecordFile() const { return QDir(dir.path()).filePath(QStringLiteral("calls.txt")); }
    QStringList Recorded() const {
        QFile file(RecordFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static void Reload() {
        QDBusConnection::sessionBus().interface()->call(QStringLiteral("ReloadConfig"));
    }
    // Ends the started stand-in program, so the next test finds no running instance.
    static void EndStartedProgram() {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        const QDBusReply<uint> pid = bus->servicePid(kBackofficeBusName);
        if (pid.isValid() && pid.value() > 0)
            ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
        WaitUntil([bus] { return !bus->isServiceRegistered(kBackofficeBusName).value(); }, 5000);
    }

    QTemporaryDir dir;
    FakeHost host;
    standin::BackofficeProgram program;
};

// ---- The address answer ----

TEST(BackofficeAddresses, AnswerLinesBecomeEntriesInOrder) {
    using standin::BackofficeProgram;
    EXPECT_TRUE(NoKundenFound(BackofficeProgram::AddressAnswer(0)));
    EXPECT_TRUE(ParseKunden(BackofficeProgram::AddressAnswer(0)).empty());
    EXPECT_FALSE(NoKundenFound(BackofficeProgram::AddressAnswer(1)));
    ASSERT_EQ(ParseKunden(BackofficeProgram::AddressAnswer(1)).size(), 1u);
    const TKundenList three = ParseKunden(BackofficeProgram::AddressAnswer(3));
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0]->GetValue(QStringLiteral("id")), QStringLiteral("1"));
    EXPECT_EQ(three[2]->GetValue(QStringLiteral("csn")), QStringLiteral("K3"));
    EXPECT_EQ(three[0]->GetValue(QStringLiteral("sur")), QStringLiteral("Müller"));
    // Lines without "<adress id" are no addresses, and an answer of such lines means no list.
    EXPECT_TRUE(ParseKunden(QStringLiteral("<adresses itc=\"1\" >\r\n<adress sur=\"X\" />\r\n</adresses>")).empty());
}

TEST(BackofficeAddresses, PickedRowAndTheFieldsItFills) {
    const struct {
        const char* text;
        int count;
        std::optional<int> entry;
    } cases[] = {{"", 3, std::nullopt}, {"0", 3, std::nullopt}, {"1", 3, 0}, {"3", 3, 2},
                 {"4", 3, std::nullopt}, {"x", 3, std::nullopt}, {"-1", 3, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(PickedKunde(QString::fromUtf8(c.text), c.count), c.entry) << c.text;

    const TKundenList list = ParseKunden(standin::BackofficeProgram::AddressAnswer(2));
    const TMaskFieldTexts fields = KundeMaskFields(*list.at(1));
    const TMaskFieldTexts expected = {{"dfName", "Schmidt"},   {"dfVorname", "Vorname2"},    {"dfStrasse", "Hauptstr. 2"},
                                      {"dfPLZ", "10002"},      {"dfOrt", "Ort2"},            {"dfTelefon", "030-2"},
                                      {"dfEmail", "k2@example.org"}, {"dfFax", "030-92"}, {"dfMobil", "0170-2"}};
    EXPECT_EQ(fields, expected);
}

// ---- The pick list ----

TEST(BackofficeKundenForm, NoColumnCaptionIsCut) {
    // As the skins draw headers: bold, with padding.
    qApp->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; padding: 3px 5px; }"));
    {
        TfrmBackofficeKunden form;
        form.show();
        auto* grid = form.findChild<QTableWidget*>(QStringLiteral("grdDetails"));
        ASSERT_NE(grid, nullptr);
        for (int c = 0; c < grid->columnCount(); ++c)
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << c;
        EXPECT_GE(grid->columnWidth(1), 76);   // never narrower than the layout's width
    }
    qApp->setStyleSheet(QString());
}

TEST(BackofficeKundenForm, ShowsTheAddressesAndPicksTheDoubleClickedRow) {
    const TKundenList list = ParseKunden(standin::BackofficeProgram::AddressAnswer(3));
    TfrmBackofficeKunden form;
    form.FillKunden(list);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Backoffice-Kunden"));
    EXPECT_EQ(form.grdDetails->RowCount(), 4);
    EXPECT_EQ(form.grdDetails->ColCount(), 12);
    EXPECT_EQ(form.grdDetails->Cells(1, 0), QStringLiteral("KD-Nummer"));
    EXPECT_EQ(form.grdDetails->Cells(11, 0), QStringLiteral("Mobil"));
    EXPECT_EQ(form.grdDetails->Cells(1, 3), QStringLiteral("K3"));
    EXPECT_EQ(form.grdDetails->Cells(7, 2), QStringLiteral("Ort2"));
    EXPECT_TRUE(form.grdDetails->Cells(0, 1).isEmpty());
    EXPECT_EQ(form.MainCloseBtn->toolTip(), QStringLiteral("Übersicht schließen."));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.sEdit1->isHidden());
    DoubleClickRow(&form, 3);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.sEdit1->text(), QStringLiteral("3"));
}

TEST(BackofficeKundenForm, CloseButtonAndEscapePickNothingEnterPicksTheCurrentRow) {
    const TKundenList list = ParseKunden(standin::BackofficeProgram::AddressAnswer(2));
    for (int way = 0; way < 3; ++way) {
        TfrmBackofficeKunden form;
        form.FillKunden(list);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.grdDetails->SetRow(2);
        if (way == 0)
            QTest::mouseClick(form.MainCloseBtn, Qt::LeftButton);
        else
            QTest::keyClick(form.grdDetails, way == 1 ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.sEdit1->text(), way == 2 ? QStringLiteral("2") : QString()) << way;
    }
}

// ---- The search ----

TEST_F(Backoffice, SearchWithStoredUserShowsTheListAndReturnsThePickedAddress) {
    RunProgram(3);
    WhenPickListShows([](TfrmBackofficeKunden* form) {
        EXPECT_EQ(form->grdDetails->RowCount(), 4);
        DoubleClickRow(form, 3);
    });
    const TMaskFieldTexts fields = SearchBackofficeKunden(QStringLiteral("Weber"), host);
    EXPECT_TRUE(InputQuery::AskedCaptions().isEmpty());
    EXPECT_EQ(program.Calls(), QStringList({"Login bo bopw", "SearchKunde 1 0 Weber"}));
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields.at(0), qMakePair(QStringLiteral("dfName"), QStringLiteral("Weber")));
    EXPECT_EQ(fields.at(2), qMakePair(QStringLiteral("dfStrasse"), QStringLiteral("Hauptstr. 3")));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_F(Backoffice, SearchOutcomes) {
    RunProgram(1);
    // One address, the list closed with its button: nothing is copied.
    WhenPickListShows([](TfrmBackofficeKunden* form) { QTest::mouseClick(form->MainCloseBtn, Qt::LeftButton); });
    EXPECT_TRUE(SearchBackofficeKunden(QStringLiteral("A"), host).isEmpty());
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());

    // Nothing found.
    program.SetSearchAnswer(standin::BackofficeProgram::AddressAnswer(0));
    EXPECT_TRUE(SearchBackofficeKunden(QStringLiteral("B"), host).isEmpty());
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Keine Adressdaten gefunden"}));

    // The program refuses the login: no search, and the object is let go.
    MessageBox::ClearShown();
    program.ClearCalls();
    program.SetFailing({QStringLiteral("Login")});
    EXPECT_TRUE(SearchBackofficeKunden(QStringLiteral("C"), host).isEmpty());
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Aufruffehler beim Backoffice"}));
    EXPECT_EQ(program.Calls(), QStringList({"Login bo bopw"}));
    EXPECT_EQ(TBackofficeProgram::LiveCount(), 0);
}

TEST_F(Backoffice, ProgramNotInstalledIsACallError) {
    EXPECT_TRUE(SearchBackofficeKunden(QStringLiteral("A"), host).isEmpty());
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Aufruffehler beim Backoffice"}));
}

TEST_F(Backoffice, CredentialsAreAskedOnceACancelledPasswordAsksBothAgain) {
    RunProgram(0);
    host.session.FUser.BoUser.clear();
    host.session.FUser.BoPassword.clear();
    // The password question cancelled: no search, and no user kept without a password.
    InputQuery::SetNextAnswer(QStringLiteral("bouser"));
    InputQuery::SetNextAnswer(std::nullopt);
    SearchBackofficeKunden(QStringLiteral("A"), host);
    EXPECT_TRUE(program.Calls().isEmpty());
    EXPECT_TRUE(host.session.FUser.BoUser.isEmpty());
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());

    InputQuery::SetNextAnswer(QStringLiteral("bouser"));
    InputQuery::SetNextAnswer(QStringLiteral("geheim"));
    SearchBackofficeKunden(QStringLiteral("A"), host);
    const QString user = QStringLiteral("Geben Sie den User für das Backoffice ein");
    const QString password = QStringLiteral("Geben Sie das Passwort für das Backoffice ein");
    EXPECT_EQ(InputQuery::AskedCaptions(), QStringList({user, password, user, password}));
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({"Für diese Sitzung wurde der User gespeichert. \n\rSie können in der Benutzerverwaltung User "
                           "und Passwort für das Backoffice hinterlegen",
                           "Keine Adressdaten gefunden"}));
    EXPECT_EQ(program.Calls().value(0), QStringLiteral("Login bouser geheim"));

    // The second search of the run asks nothing.
    SearchBackofficeKunden(QStringLiteral("B"), host);
    EXPECT_EQ(InputQuery::AskedCaptions().size(), 4);
    EXPECT_EQ(program.Calls().value(2), QStringLiteral("Login bouser geheim"));
}

// ---- The hand-over of the booking number ----

std::unique_ptr<TQVDResponse> Booking(const QString& bkc) {
    auto response = std::make_unique<TQVDResponse>();
    ParseQVDResponse(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<QvdXmlResponse ver=\"1.0\">\r\n"
                                    "<admin typ=\"through\" bkc=\"%1\" rtc=\"1\" sts=\"B\" >\r\n</admin>\r\n"
                                    "</QvdXmlResponse>\r\n")
                         .arg(bkc),
                     response.get());
    return response;
}

// The frame's back-office requests, answered from a script.
struct ScriptedSend {
    QStringList sent;
    QStringList answers;
    std::unique_ptr<TQVDBackofficeResponseList> last;
    TBackofficeSend Function() {
        return [this](quint8 kind, const QString& bkc, const QString& arm, int che, int tsc) {
            sent << QStringLiteral("%1 %2 '%3' %4 %5").arg(kind).arg(bkc, arm).arg(che).arg(tsc);
            last = std::make_unique<TQVDBackofficeResponseList>();
            ParseBackofficeResponse(answers.value(sent.size() - 1), last.get());
            return last.get();
        };
    }
};

QString BackofficeAnswer(const char* btc, const char* msg = nullptr) {
    QString s = QStringLiteral("<?xml version=\"1.0\" ?>\r\n<QvdXmlResponse>\r\n");
    if (btc)
        s += QStringLiteral("<backoffice btc=\"%1\" >\r\n").arg(QString::fromUtf8(btc));
    if (msg)
        s += QStringLiteral("<status msg=\"%1\" />\r\n").arg(QString::fromUtf8(msg));
    return s + QStringLiteral("</QvdXmlResponse>\r\n");
}

TEST_F(Backoffice, ServiceRoadWithoutTheOption) {
    const struct {
        const char* name;
        bool yes;
        const char* bkc;
        QStringList answers;
        QStringList sent;
        QStringList boxes;
    } cases[] = {
        {"No", false, "B1", {}, {}, {}},
        {"no booking number", true, "", {}, {}, {}},
        {"added", true, "B1", {BackofficeAnswer("1"), BackofficeAnswer("1")}, {"4 B1 '' 0 1", "5 B1 '' 1 1"},
         {"Übertragung in Backoffice-Tabelle erfolgreich"}},
        {"not added", true, "B1", {BackofficeAnswer("1"), BackofficeAnswer("0")}, {"4 B1 '' 0 1", "5 B1 '' 1 1"},
         {"Übertragung in Backoffice-Tabelle nicht erfolgreich"}},
        {"refused", true, "B1", {BackofficeAnswer("3", "gesperrt")}, {"4 B1 '' 0 1"},
         {"Folgender Fehler ist aufgetreten:\r\n\nServermeldung: gesperrt, Rückgabecode: 3"}},
        {"status without backoffice element", true, "B1", {BackofficeAnswer(nullptr)}, {"4 B1 '' 0 1"}, {}},
        {"add without backoffice element", true, "B1", {BackofficeAnswer("1"), BackofficeAnswer(nullptr)},
         {"4 B1 '' 0 1", "5 B1 '' 1 1"}, {}},
    };
    RunProgram();
    for (const auto& c : cases) {
        MessageBox::ClearShown();
        MessageBox::SetNextAnswer(c.yes ? MessageBox::Yes : MessageBox::No);
        ScriptedSend send;
        send.answers = c.answers;
        const auto response = Booking(QString::fromUtf8(c.bkc));
        BackofficeTransfer(host, response.get(), TZBQCallback(), 1, QStringLiteral("K"), send.Function());
        EXPECT_EQ(send.sent, c.sent) << c.name;
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Wollen Sie die Übertragung ins Backoffice wirklich starten?."}) + c.boxes)
            << c.name;
    }
    EXPECT_TRUE(program.Calls().isEmpty());
}

TEST_F(Backoffice, OptionWithCallbackHandsTheNumberToTheCallerOnly) {
    host.session.FHalvexOffice = true;
    RunProgram();
    const QString callerName = QStringLiteral("caller");
    TCallerCallback callback;
    ASSERT_TRUE(QDBusConnection::connectToBus(QDBusConnection::SessionBus, callerName)
                    .registerObject(QStringLiteral("/cb"), &callback, QDBusConnection::ExportScriptableSlots));
    const TZBQCallback zbq(QDBusConnection(callerName).baseService(), QStringLiteral("/cb"));
    ScriptedSend send;
    const auto response = Booking(QStringLiteral("B0815"));
    MessageBox::SetNextAnswer(MessageBox::Yes);
    BackofficeTransfer(host, response.get(), zbq, 42, QStringLiteral("HSC1"), send.Function());
    ASSERT_TRUE(WaitUntil([&] { return !callback.received.isEmpty(); }));
    EXPECT_EQ(callback.received, QStringList({"42 HSC1 B0815"}));
    EXPECT_TRUE(send.sent.isEmpty());
    EXPECT_TRUE(program.Calls().isEmpty());
    EXPECT_EQ(MessageBox::ShownTexts().size(), 1);

    // A caller that has left: the error box comes when the bus answers.
    QDBusConnection::disconnectFromBus(callerName);
    WaitUntil([&] { return !QDBusConnection::sessionBus().interface()->isServiceRegistered(zbq.Caller()).value(); });
    MessageBox::SetNextAnswer(MessageBox::Yes);
    BackofficeTransfer(host, response.get(), zbq, 42, QStringLiteral("HSC1"), send.Function());
    ASSERT_TRUE(WaitUntil([] { return MessageBox::ShownTexts().size() == 3; }));
    EXPECT_EQ(MessageBox::ShownTexts().value(2), QStringLiteral("Aufruffehler Backoffice"));
}

TEST_F(Backoffice, OptionWithoutCallbackHandsTheAnswerToTheRunningProgram) {
    host.session.FHalvexOffice = true;
    RunProgram();
    ScriptedSend send;
    const auto response = Booking(QStringLiteral("B0815"));
    MessageBox::SetNextAnswer(MessageBox::Yes);
    BackofficeTransfer(host, response.get(), TZBQCallback(), 42, QStringLiteral("HSC1"), send.Function());
    EXPECT_EQ(program.Calls(), QStringList({"Login bo bopw", "TransferBuchung " + response->Raw}));
    EXPECT_TRUE(send.sent.isEmpty());
    EXPECT_EQ(MessageBox::ShownTexts().size(), 1);

    // A refused transfer: the call error, and the object is let go.
    program.SetFailing({QStringLiteral("TransferBuchung")});
    MessageBox::SetNextAnswer(MessageBox::Yes);
    BackofficeTransfer(host, response.get(), TZBQCallback(), 42, QStringLiteral("HSC1"), send.Function());
    EXPECT_EQ(MessageBox::ShownTexts().value(2), QStringLiteral("Aufruffehler Backoffice"));
    EXPECT_EQ(TBackofficeProgram::LiveCount(), 0);

    // Only an answer with a booking number is handed over.
    program.ClearCalls();
    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MessageBox::Yes);
    BackofficeTransfer(host, Booking(QString()).get(), TZBQCallback(), 42, QStringLiteral("HSC1"), send.Function());
    BackofficeTransfer(host, nullptr, TZBQCallback(), 42, QStringLiteral("HSC1"), send.Function());
    EXPECT_TRUE(program.Calls().isEmpty());
    EXPECT_EQ(MessageBox::ShownTexts().size(), 2);
}

TEST_F(Backoffice, OptionWithoutCallbackStartsTheProgramWhenItDoesNotRun) {
    host.session.FHalvexOffice = true;
    InstallProgram();
    const auto response = Booking(QStringLiteral("B0815"));
    ScriptedSend send;
    MessageBox::SetNextAnswer(MessageBox::Yes);
    BackofficeTransfer(host, response.get(), TZBQCallback(), 42, QStringLiteral("HSC1"), send.Function());
    QString raw = response->Raw;
    raw.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
    EXPECT_EQ(Recorded(), QStringList({"Login bo bopw", "TransferBuchung " + raw}));
    EXPECT_EQ(MessageBox::ShownTexts().size(), 1);
    EndStartedProgram();
}

TEST_F(Backoffice, OptionWithoutStoredUserAndQuestionCancelledTransfersNothing) {
    host.session.FHalvexOffice = true;
    host.session.FUser.BoUser.clear();
    RunProgram();
    InputQuery::SetNextAnswer(std::nullopt);
    MessageBox::SetNextAnswer(MessageBox::Yes);
    ScriptedSend send;
    BackofficeTransfer(host, Booking(QStringLiteral("B1")).get(), TZBQCallback(), 1, QStringLiteral("K"), send.Function());
    EXPECT_EQ(InputQuery::AskedCaptions().size(), 1);
    EXPECT_TRUE(program.Calls().isEmpty());
    EXPECT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(send.sent.isEmpty());
}

}  // namespace

