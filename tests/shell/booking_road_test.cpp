// The road of a booking through the real program's frames: a search, "Buchen", the filled booking
// tab, "Senden".
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "booking/booking_frame.h"
#include "booking/notes_frame.h"
#include "search/offer_handover.h"
#include "search/search_frame.h"
#include "shell/main_window.h"
#include "support/shell_fixture.h"
#include "xmlclient/search_requests.h"

namespace {

class BookingRoad : public ShellEnvironment {
protected:
    void SetUp() override {
        ShellEnvironment::SetUp();
        TFrameFactory factory;
        factory.NewSearchFrame = [](QWidget* sheet, THalvexHost& host) { return new TframKVX(sheet, host); };
        factory.NewBookingFrame = [](QWidget* sheet, THalvexHost& host) { return new TframQVD(sheet, host); };
        factory.NewBookingsList = [](QWidget* page, THalvexHost&) { return new FakeBookingsList(page); };
        SetFrameFactory(std::move(factory));
    }
};

TEST_F(BookingRoad, SearchBuchenFilledMaskSenden) {
    auto window = StartWindow({"-LoadFromStarter", "username=agent7", "passwort=geheim"});
    window->InitSession();
    ASSERT_TRUE(window->FInitialized);
    window->resize(1024, 768);
    window->show();

    const TVembaCharterEntry flight = FirstFlight(window->FHeader);
    ASSERT_FALSE(flight.Hsc.isEmpty());
    const int tabs = window->pcQVDData->count();
    ASSERT_TRUE(BuchenCharter(*window, &flight, TMaskParty{"2", "6", "", "", ""}));

    // A new booking tab, filled by the service from the offer.
    ASSERT_EQ(window->pcQVDData->count(), tabs + 1);
    EXPECT_EQ(window->pcMain->currentWidget(), window->tsQVDMain);
    auto* frame = qobject_cast<TframQVD*>(window->BookingFrameOf(window->pcQVDData->currentWidget()));
    ASSERT_TRUE(frame);
    const QByteArray fill = server.LastRequest().XmlDocument();
    EXPECT_TRUE(fill.contains("<info typ=\"fillqvd\" hsc=\"" + flight.Hsc.toLatin1() + "\"")) << fill.constData();
    EXPECT_TRUE(fill.contains("epc=\"2\" ka1=\"6\""));
    auto text = [frame](const char* name) { return frame->findChild<QLineEdit*>(QLatin1String(name))->text(); };
    EXPECT_EQ(text("dfReferenz"), "QMRW");
    EXPECT_EQ(text("dfAktion"), "BA");
    EXPECT_EQ(frame->grdLeistungen->Cells(2, 1), "F");
    EXPECT_EQ(frame->NotesFrame()->grdPersonen1->Cells(3, 2), "6") << "the child is the third traveller";

    // The customer types a name and sends.
    frame->findChild<QLineEdit*>("dfName")->setText("MEIER");
    server.ClearRequests();
    QTest::mouseClick(frame->findChild<QPushButton*>("pbDUE"), Qt::LeftButton);
    // The mask goes first; the back-office status of the shown booking may follow.
    ASSERT_FALSE(server.Requests().empty());
    const QByteArray sent = server.Requests().front().XmlDocument();
    EXPECT_TRUE(sent.contains("<admin typ=\"through\"")) << sent.constData();
    EXPECT_TRUE(sent.contains("<customer sur=\"MEIER\""));
    EXPECT_TRUE(sent.contains("rem=\"QMRW\""));
    EXPECT_FALSE(text("dfAnmeldungsnr").isEmpty());
    EXPECT_EQ(text("dfStatus"), "Anmeldung");
    EXPECT_EQ(text("dfName"), "MEIER");
}

}  // namespace
