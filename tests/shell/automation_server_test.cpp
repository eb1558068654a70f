// The automation object on a bus of the test's own, called from other connections as a back-office
// program would call it.
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QXmlStreamReader>

#include "ui/message_box.h"
#include "shell/automation_server.h"
#include "shell/automation_switches.h"
#include "shell/main_window.h"
#include "support/shell_fixture.h"
#include "tests/support/bus_wait.h"
#include "tests/support/private_bus.h"

namespace {

[[maybe_unused]] auto* const kBus =
    static_cast<TPrivateBusEnvironment*>(::testing::AddGlobalTestEnvironment(new TPrivateBusEnvironment));


class AutomationServer : public ShellEnvironment {
protected:
    void SetUp() override {
        ShellEnvironment::SetUp();
        MessageBox::ClearShown();
    }
    void TearDown() override {
            for (const QString& name : callerNames)
            Leave(name);
        intf.reset();
        window.reset();
        ShellEnvironment::TearDown();
    }

    void Serve(const QStringList& arguments) {
        window = StartWindow(arguments);
        intf = std::make_unique<TKVXDIntf>(*window, window->FStandalone, QDBusConnection::sessionBus());
        intf->OnLastCallerGone = [this] { ++ended; };
        ASSERT_TRUE(intf->Start());
    }

    // A caller's connection. Tests hold no QDBusConnection of it, so that leaving the bus closes it.
    QString NewCaller() {
        const QString name = QStringLiteral("caller%1").arg(callerNames.size());
        callerNames << name;
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        return name;
    }
    static void Leave(const QString& caller) { QDBusConnection::disconnectFromBus(caller); }

    static QDBusMessage Call(const QString& caller, const QString& method, const QVariantList& args = {},
                             const QString& iface = kAutomationInterface) {
        return CallAndWait(QDBusConnection(caller), kAutomationBusName, kAutomationObjectPath, iface, method, args);
    }

    static QVariantList FillArgs(const QString& text, int id, const QString& hsc, const QString& path) {
        return {text, id, hsc, QVariant::fromValue(QDBusObjectPath(path))};
    }

    FakeBookingFrame* LastBookingFrame() const {
        const int last = window->pcQVDData->count() - 1;
        return last < 0 ? nullptr : dynamic_cast<FakeBookingFrame*>(window->BookingFrameOf(window->pcQVDData->widget(last)));
    }

    std::unique_ptr<TfrmKVXMain> window;
    std::unique_ptr<TKVXDIntf> intf;
    QStringList callerNames;
    int ended = 0;
};

TEST_F(AutomationServer, InitThenFillQVDOpenAFilledTabWhoseCallbackReachesTheCaller) {
    Serve({"-Automation"});
    const QString caller = NewCaller();
    TCallerCallback callback;
    ASSERT_TRUE(QDBusConnection(caller).registerObject(QStringLiteral("/cb"), &callback, QDBusConnection::ExportScriptableSlots));

    // The texts arrive as 8-bit texts: what Windows-1252 lacks becomes '?'.
    const QDBusMessage init = Call(caller, QStringLiteral("Init"), {QStringLiteral("Agent Ω"), QStringLiteral("pw"), QStringLiteral("EX1")});
    ASSERT_EQ(init.type(), QDBusMessage::ReplyMessage) << init.errorMessage().toStdString();
    EXPECT_TRUE(window->FInitialized);
    EXPECT_EQ(window->FUser.User, QStringLiteral("Agent ?"));
    EXPECT_EQ(window->FUser.Expedient, QStringLiteral("EX1"));
    ASSERT_FALSE(Seen().empty());
    EXPECT_EQ(Seen().front().usr, QByteArray("Agent ?"));
    EXPECT_EQ(Seen().front().pwd, QByteArray("pw"));
    const int tabs = window->pcQVDData->count();

    const QString body = QStringLiteral("VembaXmlRequest=<?xml version=\"1.0\"?><VembaXmlRequest typ=\"info\"/>");
    const QDBusMessage fill = Call(caller, QStringLiteral("FillQVD"), FillArgs(body, 42, QStringLiteral("HSC1"), "/cb"));
    ASSERT_EQ(fill.type(), QDBusMessage::ReplyMessage) << fill.errorMessage().toStdString();
    ASSERT_EQ(window->pcQVDData->count(), tabs + 1);
    FakeBookingFrame* frame = LastBookingFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->calls, QStringList({"SetAngebot 42 HSC1", "SetZBQCallback /cb", "SendFillRequest " + body}));
    // The callback is addressed on the calling connection, not by a name the caller chose.
    EXPECT_EQ(frame->callback.Caller(), QDBusConnection(caller).baseService());

    frame->callback.TransferBKC(42, QStringLiteral("HSC1"), QStringLiteral("4711"), window.get());
    ASSERT_TRUE(WaitUntil([&] { return !callback.received.isEmpty(); }));
    EXPECT_EQ(callback.received, QStringList({"42 HSC1 4711"}));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_F(AutomationServer, FillQVDWithoutTextOpensNothingAndTwoCallersGetTwoTabs) {
    Serve({"-Automation"});
    const QString first = NewCaller();
    const QString second = NewCaller();
    const int tabs = window->pcQVDData->count();
    EXPECT_EQ(Call(first, QStringLiteral("FillQVD"), FillArgs(QString(), 1, "A", "/cb")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(window->pcQVDData->count(), tabs);

    // Before any Init, and the path "/" stands for no callback.
    EXPECT_EQ(Call(first, QStringLiteral("FillQVD"), FillArgs("eins", 1, "A", "/")).type(), QDBusMessage::ReplyMessage);
    ASSERT_NE(LastBookingFrame(), nullptr);
    EXPECT_EQ(LastBookingFrame()->calls.at(1), QStringLiteral("SetZBQCallback -"));
    EXPECT_EQ(Call(second, QStringLiteral("FillQVD"), FillArgs("zwei", 2, "B", "/x")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(window->pcQVDData->count(), tabs + 2);
    EXPECT_EQ(LastBookingFrame()->callback.Caller(), QDBusConnection(second).baseService());
    EXPECT_EQ(LastBookingFrame()->callback.Path(), QStringLiteral("/x"));
}

TEST_F(AutomationServer, ShowKVXDShowsTheSearchPage) {
    Serve({"-Automation"});
    window->pcMain->setCurrentWidget(window->tsQVDMain);
    EXPECT_EQ(Call(NewCaller(), QStringLiteral("ShowKVXD")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(window->pcMain->currentWidget(), window->tsKVX);
    // No search tab before a sign-on: one is created.
    EXPECT_EQ(window->pcKVXData->count(), 1);
}

TEST_F(AutomationServer, AnExceptionBecomesTheErrorReplyWithItsTextAndNoBox) {
    Serve({"-Automation"});
    TFrameFactory noBookingFrames = FrameFactory();
    noBookingFrames.NewBookingFrame = nullptr;
    SetFrameFactory(noBookingFrames);
    const QDBusMessage reply = Call(NewCaller(), QStringLiteral("FillQVD"), FillArgs("x", 1, "A", "/"));
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), kAutomationErrorName);
    EXPECT_EQ(reply.errorMessage(), QStringLiteral("Fehler: Der Rahmen des neuen Reiters kann nicht erzeugt werden."));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    // The program serves on.
    EXPECT_EQ(Call(NewCaller(), QStringLiteral("ShowKVXD")).type(), QDBusMessage::ReplyMessage);
}

TEST_F(AutomationServer, BusStartedProgramEndsWhenItsLastCallerReleasedOrLeft) {
    Serve({"-Automation"});
    const QString a = NewCaller();
    const QString b = NewCaller();
    const QString onlyLooks = NewCaller();
    ASSERT_EQ(Call(a, QStringLiteral("ShowKVXD")).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(Call(b, QStringLiteral("ShowKVXD")).type(), QDBusMessage::ReplyMessage);
    // Looking at the object holds nothing; releasing what one never held changes nothing.
    CallAndWait(QDBusConnection(onlyLooks), kAutomationBusName, kAutomationObjectPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                QStringLiteral("Introspect"));
    EXPECT_EQ(Call(onlyLooks, QStringLiteral("Release"), {}, kLifetimeInterface).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(intf->Peers().Count(), 2);

    EXPECT_EQ(Call(a, QStringLiteral("Release"), {}, kLifetimeInterface).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(ended, 0);
    // The other caller leaves the bus without releasing.
    Leave(b);
    ASSERT_TRUE(WaitUntil([&] { return ended == 1; }, 10000));
    EXPECT_EQ(intf->Peers().Count(), 0);
}

TEST_F(AutomationServer, NormallyStartedProgramServesAndNeverEndsOnRelease) {
    Serve({"-LoadFromStarter", "username=erster", "passwort=pw1"});
    window->InitSession();
    ASSERT_TRUE(window->FInitialized);
    const QString caller = NewCaller();
    RefuseUsers([](const QByteArray&, const QByteArray& pwd) { return pwd == "falsch"; });

    // A second Init works on copies: a refused login keeps the signed-on user.
    ASSERT_EQ(Call(caller, QStringLiteral("Init"), {"zweiter", "falsch", "E2"}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(window->FUser.User, QStringLiteral("erster"));
    EXPECT_EQ(window->FHeader.Pwd, QStringLiteral("pw1"));
    ASSERT_EQ(Call(caller, QStringLiteral("Init"), {"dritter", "pw3", "E3"}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(window->FUser.User, QStringLiteral("dritter"));
    EXPECT_EQ(window->FHeader.Pwd, QStringLiteral("pw3"));

    EXPECT_EQ(Call(caller, QStringLiteral("Release"), {}, kLifetimeInterface).type(), QDBusMessage::ReplyMessage);
    Leave(caller);
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(ended, 0);
}

TEST_F(AutomationServer, InterfaceHasExactlyItsThreeMethodsAndTheNameIsServedOnce) {
    Serve({"-Automation"});
    const QDBusMessage reply = CallAndWait(QDBusConnection(NewCaller()), kAutomationBusName, kAutomationObjectPath,
                                           QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    QStringList methods;
    QString fillSignature;
    QXmlStreamReader xml(reply.arguments().value(0).toString());
    QString iface, method;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.attributes().value(QStringLiteral("name")).toString();
        if (xml.name() == QLatin1String("interface")) {
            iface = name;
        } else if (xml.name() == QLatin1String("method") && iface == kAutomationInterface) {
            method = name;
            methods << name;
        } else if (xml.name() == QLatin1String("arg") && iface == kAutomationInterface && method == QLatin1String("FillQVD")) {
            fillSignature += xml.attributes().value(QStringLiteral("type")).toString();
        }
    }
    ASSERT_FALSE(xml.hasError());
    methods.sort();
    EXPECT_EQ(methods, QStringList({"FillQVD", "Init", "ShowKVXD"}));
    EXPECT_EQ(fillSignature, QStringLiteral("siso"));

    // A second program finds the name taken and serves nothing.
    const QString other = NewCaller();
    TKVXDIntf second(*window, true, QDBusConnection(other));
    EXPECT_FALSE(second.Start());
}

TEST_F(AutomationServer, CallbackToACallerThatLeftShowsTheCallError) {
    Serve({"-Automation"});
    const QString caller = NewCaller();
    ASSERT_EQ(Call(caller, QStringLiteral("FillQVD"), FillArgs("x", 7, "K", "/cb")).type(), QDBusMessage::ReplyMessage);
    const TZBQCallback callback = LastBookingFrame()->callback;
    Leave(caller);
    ASSERT_TRUE(WaitUntil([&] { return ended == 1; }));
    callback.TransferBKC(7, QStringLiteral("K"), QStringLiteral("B1"), window.get());
    ASSERT_TRUE(WaitUntil([] { return !MessageBox::ShownTexts().isEmpty(); }));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Aufruffehler Backoffice"}));
}

}  // namespace

