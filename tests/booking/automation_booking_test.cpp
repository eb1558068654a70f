// The whole automation road in one process: a caller signs on through the automation object, fills
// a booking tab with a request of its own, the stand-in service answers it with a booking, and
// "Backoffice" hands the booking number back through the caller's callback.
#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QDir>
#include <QFile>

#include "booking/backoffice_transfer.h"
#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "platform/system_state.h"
#include "platform/text_codec.h"
#include "shell/automation_server.h"
#include "shell/automation_switches.h"
#include "shell/main_window.h"
#include "shell/progress_window.h"
#include "standin/default_answers.h"
#include "standin/standin_server.h"
#include "tests/support/bus_wait.h"
#include "tests/support/private_bus.h"
#include "xmlclient/transport.h"

namespace {

[[maybe_unused]] auto* const kBus =
    static_cast<TPrivateBusEnvironment*>(::testing::AddGlobalTestEnvironment(new TPrivateBusEnvironment));

// The part of a booking frame this road needs: it sends the caller's body, keeps the answer, and its
// "Backoffice" makes the hand-over call a real frame makes.
class RoadBookingFrame : public TBookingFrameBase {
public:
    RoadBookingFrame(QWidget* parent, THalvexHost& host) : TBookingFrameBase(parent), FHost(host) {}
    void Init() override {}
    void LoadVeranstalter() override {}
    void LoadRequest(const QString&, const THalvexHeader&) override {}
    void SetCallcenterAgent(const QString&) override {}
    void ShowBuchung(const THalvexFillQVDParams&) override {}
    void FillFromAngebot(const THalvexFillQVDParams&) override {}
    void SendFillRequest(const QString& Body) override {
        QString answer;
        GetHalvexXML(ToWire(Body), 0, answer);
        Response = std::make_unique<TQVDResponse>();
        ParseQVDResponse(answer, Response.get());
    }
    QString ActionCode() const override { return {}; }
    void pbDUEClick() override {}
    void SetAngebot(int id, const QString& hsc) override {
        AngebotID = id;
        HSC = hsc;
    }
    void SetZBQCallback(const TZBQCallback& callback) override { ZBQCallback = callback; }
    void SetFieldText(const QString&, const QString&) override {}
    void CopyNotesFrom(QWidget*) override {}

    void btnBackofficeClick() {
        BackofficeTransfer(FHost, Response.get(), ZBQCallback, AngebotID, HSC,
                           [](quint8, const QString&, const QString&, int, int) { return nullptr; });
    }

    std::unique_ptr<TQVDResponse> Response;
    TZBQCallback ZBQCallback;
    int AngebotID = 0;
    QString HSC;

private:
    THalvexHost& FHost;
};

class PlainSearchFrame : public TSearchFrameBase {
public:
    using TSearchFrameBase::TSearchFrameBase;
    void Init() override {}
    void LoadVeranstalter() override {}
    void LoadRequest(const QString&) override {}
};

const QByteArray kBookingAnswer =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<QvdXmlResponse ver=\"1.0\">\r\n"
    "<admin typ=\"fillqvd\" bkc=\"B0815\" rtc=\"1\" sts=\"B\" >\r\n</admin>\r\n</QvdXmlResponse>\r\n";

TEST(AutomationRoad, TheCallersBookingNumberComesBackThroughItsCallback) {
    QTemporaryDir dir;
    const QDir d(dir.path());
    SetProgramFilePathForTests(d.filePath(QStringLiteral("halvex.exe")));
    SetInternetOfflineForTests(0);
    SetProgramStatusPauseForTests(0);
    MessageBox::ClearShown();
    standin::Server service;
    ASSERT_TRUE(service.Start());
    service.SetDefaultAnswers(true);
    service.SetHandler([](const standin::RecordedRequest& request) -> std::optional<standin::Reply> {
        const QByteArray xml = request.XmlDocument();
        if (!xml.contains("typ=\"fillqvd\"") || !xml.contains("hsc=\"H7-1-20270601\""))
            return std::nullopt;
        return standin::AnswerAsAsked(xml, kBookingAnswer);
    });
    IniFile programIni(ProgramIniPath());
    programIni.WriteString(QStringLiteral("Server"), QStringLiteral("vemba"), service.HostPort());
    programIni.WriteString(QStringLiteral("Sicherungsscheine"), QStringLiteral("Host"), service.HostPort());
    IniFile(d.filePath(QStringLiteral("Options.ini"))).WriteString(QStringLiteral("Allgemein"), QStringLiteral("HalvexOffice"), QStringLiteral("true"));

    TFrameFactory factory;
    factory.NewSearchFrame = [](QWidget* sheet, THalvexHost&) { return new PlainSearchFrame(sheet); };
    factory.NewBookingFrame = [](QWidget* sheet, THalvexHost& host) { return new RoadBookingFrame(sheet, host); };
    SetFrameFactory(factory);

    {
        TfrmKVXMain window({QStringLiteral("halvex.exe"), QStringLiteral("-Embedding"), QStringLiteral("test")});
        ASSERT_TRUE(window.FormCreate());
        EXPECT_TRUE(window.FHalvexOffice);
        TKVXDIntf intf(window, window.FStandalone, QDBusConnection::sessionBus());
        ASSERT_TRUE(intf.Start());

        const QString callerName = QStringLiteral("backoffice-program");
        TCallerCallback callback;
        ASSERT_TRUE(QDBusConnection::connectToBus(QDBusConnection::SessionBus, callerName)
                        .registerObject(QStringLiteral("/ZBQCallback"), &callback, QDBusConnection::ExportScriptableSlots));
        const auto call = [&](const QString& method, const QVariantList& args) {
            return CallAndWait(QDBusConnection(callerName), kAutomationBusName, kAutomationObjectPath, kAutomationInterface,
                               method, args);
        };
        const QDBusMessage init = call(QStringLiteral("Init"), {QStringLiteral("agentur1"), QStringLiteral("geheim"), QString()});
        ASSERT_EQ(init.type(), QDBusMessage::ReplyMessage) << init.errorMessage().toStdString();
        ASSERT_TRUE(window.FInitialized);

        THalvexFillQVDParams fill;
        fill.Header = window.FHeader;
        fill.Header.Typ = QStringLiteral("info");
        fill.Typ = QStringLiteral("fillqvd");
        fill.Hsc = QStringLiteral("H7-1-20270601");
        const QDBusMessage filled = call(QStringLiteral("FillQVD"), {BuildFillQVDXML(fill), 77, fill.Hsc,
                                                                     QVariant::fromValue(QDBusObjectPath("/ZBQCallback"))});
        ASSERT_EQ(filled.type(), QDBusMessage::ReplyMessage) << filled.errorMessage().toStdString();
        auto* frame = dynamic_cast<RoadBookingFrame*>(window.BookingFrameOf(window.pcQVDData->currentWidget()));
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->Response, nullptr);

        MessageBox::SetNextAnswer(MessageBox::Yes);
        frame->btnBackofficeClick();
        ASSERT_TRUE(WaitUntil([&] { return !callback.received.isEmpty(); }));
        EXPECT_EQ(callback.received, QStringList({"77 H7-1-20270601 B0815"}));
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"Wollen Sie die Übertragung ins Backoffice wirklich starten?."}));
        QDBusConnection::disconnectFromBus(callerName);
    }
    SetFrameFactory({});
    SetProgramFilePathForTests({});
    SetInternetOfflineForTests(-1);
    SetProgramStatusPauseForTests(100);
}

}  // namespace
