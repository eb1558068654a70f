// Sending the mask and the four entries, against the stand-in service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "booking/notes_frame.h"
#include "platform/errors.h"
#include "ui/message_box.h"
#include "platform/text_codec.h"
#include "support/booking_fixture.h"
#include "xmlclient/booking_requests.h"
#include "xmlclient/halvex_server.h"

namespace {

QString Text(TframQVD* frame, const char* name) { return frame->findChild<QLineEdit*>(QLatin1String(name))->text(); }
void Type(TframQVD* frame, const char* name, const QString& text) {
    frame->findChild<QLineEdit*>(QLatin1String(name))->setText(text);
}

THalvexFillQVDParams Params(const THalvexHeader& header, const QString& typ) {
    THalvexFillQVDParams p;
    p.Header = header;
    p.Header.Typ = QStringLiteral("info");
    p.Typ = typ;
    p.Tml = QStringLiteral("T1");
    p.Prd = QStringLiteral("no");
    return p;
}

using SendTest = BookingFrameTest;

TEST_F(SendTest, SendWritesTheMaskAndShowsTheAnswer) {
    NewFrame();
    frame->findChild<QComboBox*>("cmbVA")->setEditText("SUN");
    Type(frame, "dfAktion", "BA");
    Type(frame, "dfName", "MEIER");
    frame->NotesFrame()->grdPersonen1->SetCells(2, 1, "MEIER/EVA");
    frame->pbDUEClick();

    ASSERT_EQ(Documents().size(), 1);
    const QByteArray sent = Documents().at(0);
    EXPECT_TRUE(sent.contains("<admin typ=\"through\" sub=\"\" opt=\"attachment\" bkc=\"\" bmc=\"\" tml=\"T1\" prd=\"no\" "
                              "rem=\"QVDD\">"))
        << sent.constData();
    EXPECT_TRUE(sent.contains("<traveller id=\"1\" typ=\"\" sur=\"MEIER\" pre=\"EVA\" age=\"\" />"));
    EXPECT_FALSE(Text(frame, "dfAnmeldungsnr").isEmpty()) << "the answer's booking number is shown";
    EXPECT_EQ(Text(frame, "dfName"), "MEIER");
    EXPECT_EQ(Text(frame, "dfStatus"), "Anmeldung");
    ASSERT_TRUE(frame->Request);
    EXPECT_EQ(frame->Request->Mst, "MA") << "the answer's mst is kept for the next send";
    EXPECT_EQ(frame->Request->Bst, "B1");
    EXPECT_EQ(QApplication::focusWidget(), frame->findChild<QWidget*>("dfAktion"));

    // The next send carries them; after "Leeren" a fresh request carries none.
    frame->pbDUEClick();
    EXPECT_TRUE(Documents().at(1).contains("mst=\"MA\" bst=\"B1\" />"));
    frame->pbClearClick();
    EXPECT_FALSE(frame->Request);
    EXPECT_FALSE(frame->Response);
    frame->findChild<QComboBox*>("cmbVA")->setEditText("SUN");
    frame->pbDUEClick();
    EXPECT_TRUE(Documents().at(2).contains("mst=\"\" bst=\"\" />"));
}

TEST_F(SendTest, AnUnreachableServiceKeepsWhatWasTyped) {
    NewFrame();
    Type(frame, "dfName", "MEIER");
    Type(frame, "dfAktion", "BA");
    frame->BuildRequest();
    frame->Request->Mst = QStringLiteral("M7");
    frame->Response = std::make_unique<TQVDResponse>();
    TQVDResponse* before = frame->Response.get();
    server.Stop();

    frame->pbDUEClick();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{"Der Server ist nicht erreichbar."});
    EXPECT_EQ(Text(frame, "dfName"), "MEIER");
    EXPECT_EQ(Text(frame, "dfAktion"), "BA");
    ASSERT_TRUE(frame->Request);
    EXPECT_EQ(frame->Request->Mst, "M7");
    EXPECT_EQ(frame->Response.get(), before);
}

// Follow-ups that record their calls; the wait window's guard tells whether it is still up.
struct Recorder {
    QStringList calls;
    bool waitUp = false;
    QString subMaskAnswer;
    TQVDFollowUps FollowUps() {
        TQVDFollowUps f;
        f.WaitWindow = [this](QWidget*) {
            waitUp = true;
            return std::shared_ptr<void>(nullptr, [this](void*) { waitUp = false; });
        };
        f.SubMask = [this](TQVDRequest&, TQVDResponse&, const QString&, const THalvexHeader&, QWidget*) {
            calls << (waitUp ? "SubMask under the wait window" : "SubMask");
            return subMaskAnswer;
        };
        f.PaymentMasks = [this](TQVDRequest&, TQVDResponse&, const QString&, const THalvexHeader&, QWidget*) {
            calls << (waitUp ? "PaymentMasks under the wait window" : "PaymentMasks");
            return FromWire(Fixture("booking/mask_plain.xml"));
        };
        f.Direktinkasso = [this](TQVDRequest&, TQVDResponse&, const THalvexHeader&, QWidget*) {
            calls << "Direktinkasso";
            return QString();
        };
        f.PrintConfirmation = [this](const TQVDResponse&, bool paymentVariant, const THalvexSession&, QWidget*) {
            calls << QStringLiteral("PrintConfirmation %1").arg(paymentVariant);
        };
        return f;
    }
};

TEST_F(SendTest, TheAnswerDecidesWhatRunsNext) {
    const QByteArray plain = Fixture("booking/mask_plain.xml");
    const QByteArray submask = Fixture("booking/mask_submask.xml");
    struct Case {
        const char* name;
        QByteArray answer;
        QStringList calls;
        bool requestKept;
    };
    const Case cases[] = {
        {"a plain answer", plain, {}, true},
        {"a mask that is done", QByteArray(plain).replace("</QvdXmlResponse>", "<mask typ=\"x\" act=\"dr\">\r\n</QvdXmlResponse>"),
         {}, true},
        {"a mask with a payment block goes to the payment masks",
         QByteArray(submask).replace("</QvdXmlResponse>", "<inkasso typ=\"x\" >\r\n</QvdXmlResponse>"),
         {"PaymentMasks"}, false},
        {"a sub-mask closed without sending", submask, {"SubMask"}, false},
        {"a direct-debit block", Fixture("booking/mask_inkasso.xml"), {"Direktinkasso"}, true},
        {"a confirmation", Fixture("booking/mask_confirmation.xml"), {"PrintConfirmation 0"}, true},
        {"a confirmation after payment masks",
         Fixture("booking/mask_confirmation.xml").replace("</QvdXmlResponse>", "<MASK TYP=\"KX\" act=\"DR\">\r\n</QvdXmlResponse>"),
         {"PrintConfirmation 1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewFrame();
        Recorder recorder;
        frame->FollowUps = recorder.FollowUps();
        Type(frame, "dfAktion", "BA");
        server.Queue(standin::Reply::Plain(c.answer));
        frame->pbDUEClick();
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_FALSE(recorder.waitUp) << "the wait window ends with the send";
        EXPECT_EQ(bool(frame->Request), c.requestKept);
        EXPECT_TRUE(frame->Response);
    }
}

TEST_F(SendTest, ASubMaskLoopEndsWhenNoFurtherMaskComes) {
    NewFrame();
    Recorder recorder;
    recorder.subMaskAnswer = FromWire(Fixture("booking/mask_plain.xml"));
    frame->FollowUps = recorder.FollowUps();
    Type(frame, "dfAktion", "BA");
    server.Queue(standin::Reply::Plain(Fixture("booking/mask_submask.xml")));
    frame->pbDUEClick();
    EXPECT_EQ(recorder.calls, QStringList{"SubMask"});
    EXPECT_FALSE(frame->Request) << "the next send starts from a fresh request";
    EXPECT_EQ(Text(frame, "dfAnmeldungsnr"), "20417") << "the final answer is shown";
}

TEST_F(SendTest, ADirectDebitEntryDoesNotEmptyTheMask) {
    const QByteArray noCustomer = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<QvdXmlResponse ver=\"1.0\">\r\n"
                                  "<admin bkc=\"20417\" sts=\"A\" >\r\n<operator act=\"DI\" toc=\"SUN\" pgc=\"\" />\r\n"
                                  "</QvdXmlResponse>\r\n";
    for (const char* act : {"DI", "BA"}) {
        SCOPED_TRACE(act);
        NewFrame();
        Type(frame, "dfAktion", act);
        Type(frame, "dfName", "MEIER");
        server.Queue(standin::Reply::Plain(noCustomer));
        frame->pbDUEClick();
        EXPECT_EQ(Text(frame, "dfName"), QString(act) == "DI" ? "MEIER" : "");
        EXPECT_EQ(Text(frame, "dfAnmeldungsnr"), "20417");
    }
}

TEST_F(SendTest, AnAnswerThatCountsMoreServicesThanItHoldsRaisesAfterWhatCameBefore) {
    NewFrame();
    Type(frame, "dfAktion", "BA");
    Type(frame, "dfName", "MEIER");
    server.Queue(standin::Reply::Plain(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<QvdXmlResponse ver=\"1.0\">\r\n"
        "<admin bkc=\"20417\" sts=\"A\" >\r\n<services itc=\"9\">\r\n"
        "<service id=\"1\" typ=\"H\" cod=\"PMI1\" />\r\n</services>\r\n<customer sur=\"NEU\" />\r\n"
        "</QvdXmlResponse>\r\n"));
    EXPECT_THROW(frame->pbDUEClick(), PlatformError);
    EXPECT_EQ(Text(frame, "dfAnmeldungsnr"), "20417");
    EXPECT_EQ(frame->grdLeistungen->Cells(3, 1), "PMI1");
    EXPECT_EQ(frame->grdLeistungen->RowCount(), 10) << "the grid grew before it was filled";
    EXPECT_EQ(Text(frame, "dfName"), "") << "the customer comes after the services";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hour-glass ends with the send";
}

// ---- Entries ----

using EntryTest = BookingFrameTest;

TEST_F(EntryTest, EachEntryPostsItsRequestAndShowsTheAnswer) {
    NewFrame();
    THalvexFillQVDParams display = Params(host.session.FHeader, QStringLiteral("display"));
    display.Header.Typ = QStringLiteral("admin");
    display.Bkc = QStringLiteral("20417");
    display.Rem = QStringLiteral("QVDD");
    frame->ShowBuchung(display);
    EXPECT_EQ(server.LastRequest().body, ToWire(BuildAttachmentXML(display)));
    EXPECT_EQ(Text(frame, "dfName"), QStringLiteral("Müller"));
    EXPECT_FALSE(frame->Request) << "showing a booking leaves the request alone";

    // Another booking: nothing of the first survives.
    Type(frame, "dfTelefon", "040 1");
    display.Bkc = QStringLiteral("20388");
    frame->ShowBuchung(display);
    EXPECT_EQ(Text(frame, "dfName"), "Schmidt");
    EXPECT_EQ(Text(frame, "dfTelefon"), "");
    EXPECT_EQ(Text(frame, "dfReferenz"), "REF-88");

    THalvexFillQVDParams fill = Params(host.session.FHeader, QStringLiteral("fillqvd"));
    fill.Hsc = QStringLiteral("H4711-1-20270301");
    fill.Epc = QStringLiteral("3");
    fill.Ka1 = QStringLiteral("5");
    fill.Rem = QStringLiteral("QMRW");
    frame->FillFromAngebot(fill);
    EXPECT_EQ(server.LastRequest().body, ToWire(BuildFillQVDXML(fill)));
    EXPECT_EQ(Text(frame, "dfReferenz"), "QMRW");
    EXPECT_EQ(frame->NotesFrame()->grdPersonen2->Cells(3, 2), "5") << "three adults, then the child";
    fill.Rem.clear();
    server.Queue(standin::Reply::Plain(Fixture("booking/mask_plain.xml")));
    frame->FillFromAngebot(fill);
    EXPECT_EQ(Text(frame, "dfReferenz"), "QVDD") << "an empty rem shows the answer's reference";

    const QString body = QStringLiteral("VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                                        "<VembaXmlRequest ver=\"1.0\" typ=\"fillqvd\"><info typ=\"fillqvd\" hsc=\"H1-1-20270301\" "
                                        "epc=\"2\" rem=\"ZBQ\" /></VembaXmlRequest>");
    frame->SendFillRequest(body);
    EXPECT_EQ(server.LastRequest().body, ToWire(body)) << "the caller's body goes as given";
    EXPECT_EQ(Text(frame, "dfAktion"), "BA");
}

// The main window's shape: the search page with its "Buchen", the booking tabs' bar made before
// the mask. Taking over an offer hides the search page, whose focus would fall to that bar.
TEST_F(EntryTest, AnOfferTakenOverLeavesTheKeyboardInTheMask) {
    window = std::make_unique<QWidget>();
    auto* pages = new QStackedWidget(window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(pages);
    auto* search = new QWidget;
    auto* buchen = new QPushButton(QStringLiteral("Buchen"), search);
    pages->addWidget(search);
    auto* bookings = new QWidget;
    auto* bookingsLayout = new QVBoxLayout(bookings);
    auto* tabBar = new QLineEdit(bookings);
    bookingsLayout->addWidget(tabBar);
    frame = new TframQVD(bookings, host);
    bookingsLayout->addWidget(frame);
    frame->Init();
    pages->addWidget(bookings);
    THalvexFillQVDParams fill = Params(host.session.FHeader, QStringLiteral("fillqvd"));
    fill.Hsc = QStringLiteral("H4711-1-20270301");
    fill.Epc = QStringLiteral("2");
    QObject::connect(buchen, &QPushButton::clicked, frame, [&] {
        pages->setCurrentWidget(bookings);
        frame->FillFromAngebot(fill);
    });
    window->resize(1024, 768);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    QTest::mouseClick(buchen, Qt::LeftButton);
    ASSERT_EQ(Text(frame, "dfAktion"), "BA");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && frame->isAncestorOf(focus)) << (focus ? focus->objectName().toStdString() : "none");
    QTest::keyClick(focus, Qt::Key_Down);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zusatz"));
    EXPECT_EQ(Text(frame, "dfCommand"), "ZUSATZ");
    EXPECT_TRUE(tabBar->text().isEmpty());
}

TEST_F(EntryTest, ASavedMaskIsSentWithTheShownBookingNumber) {
    NewFrame();
    Type(frame, "dfAnmeldungsnr", "20417");
    const QString saved = QStringLiteral(
        "<OPERATOR typ=\"\" act=\"BA\" knd=\"P\" toc=\"SUN\" psn=\"2\" pgc=\"\" mfz=\"\" agt=\"\" prc=\"\" pr2=\"\" clt=\"\" "
        "exp=\"\" mst=\"M0\" bst=\"B0\" /><services itc=\"0\"></services><customer sur=\"KOCH\" pre=\"\" str=\"\" zip=\"\" "
        "cty=\"\" add=\"\" tel=\"\" tlf=\"\" rmk=\"\" csn=\"\"/><travellers itc=\"0\"></travellers>"
        "<comment>a/>b</comment>");
    frame->LoadRequest(saved, host.session.FHeader);

    const QByteArray sent = Documents().last();
    EXPECT_TRUE(sent.contains("<admin typ=\"through\" sub=\"\" opt=\"\" bkc=\"20417\" bmc=\"\" tml=\"T1\" prd=\"no\" "
                              "rem=\"QVDD\">"))
        << sent.constData();
    EXPECT_TRUE(sent.contains("<operator typ=\"\" act=\"BA\" knd=\"P\" toc=\"SUN\""));
    EXPECT_TRUE(sent.contains("mst=\"M0\" bst=\"B0\" />"));
    EXPECT_TRUE(sent.contains("<attachment />"));
    ASSERT_TRUE(frame->Request);
    EXPECT_EQ(frame->Request->Comment, "<comment>a/>b</comment>");
    EXPECT_EQ(frame->Request->Mst, "MA") << "taken over from the answer";
    EXPECT_EQ(Text(frame, "dfName"), "KOCH");
    EXPECT_EQ(QApplication::focusWidget(), frame->findChild<QWidget*>("dfAktion"));
}

}  // namespace
