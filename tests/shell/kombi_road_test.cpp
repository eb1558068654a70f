// A flight-hotel combination through the real program's frames: both flights and a hotel date
// checked on the search tab, the hand-over page, three booking tabs of one group that keep their
// customer data in step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "booking/booking_frame.h"
#include "search/flexduo_page.h"
#include "search/search_frame.h"
#include "shell/main_window.h"
#include "tests/support/grid_click.h"
#include "support/shell_fixture.h"

namespace {

class KombiRoad : public ShellEnvironment {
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

TEST_F(KombiRoad, ACombinationOpensThreeLinkedBookingTabs) {
    auto window = StartWindow({"-LoadFromStarter", "username=agent7", "passwort=geheim"});
    window->InitSession();
    ASSERT_TRUE(window->FInitialized);
    window->resize(1280, 860);
    window->show();
    window->pcMain->setCurrentWidget(window->tsKVX);
    auto* search = qobject_cast<TframKVX*>(window->SearchFrameOf(window->pcKVXData->currentWidget()));
    ASSERT_TRUE(search);
    search->Autostart_Suche->stop();

    search->pcData->setCurrentWidget(search->tsFlexduo);
    search->cmbAbflughafen->setEditText(QStringLiteral("FRA"));
    QTest::mouseClick(search->pbSuchen, Qt::LeftButton);
    ASSERT_TRUE(search->grdFlexduoMain->OfferAt(1));
    ASSERT_TRUE(search->grdFlexduoMainRueck->OfferAt(1));
    ClickCell(search->grdFlexduoMain, 1);
    ClickCell(search->grdFlexduoMainRueck, 1);
    search->pcFlexduo->setCurrentWidget(search->tsFlexduoHotel);
    ASSERT_TRUE(search->grdFlexduoHotelDetails->HasObject(0, 1));
    ClickCell(search->grdFlexduoHotelDetails, 1);

    const int tabs = window->pcQVDData->count();
    const int page = search->pcFlexduo->indexOf(search->Flexduo->tsFlexduoUebernameQVD);
    ASSERT_TRUE(search->pcFlexduo->isTabVisible(page));
    search->pcFlexduo->setCurrentIndex(page);
    ASSERT_EQ(window->pcQVDData->count(), tabs + 3);

    std::vector<QWidget*> sheets;
    for (int i = tabs; i < tabs + 3; ++i)
        sheets.push_back(window->pcQVDData->widget(i));
    EXPECT_TRUE(window->pcQVDData->tabText(tabs).startsWith(QStringLiteral("Kombi Hinflug: ")));
    EXPECT_TRUE(window->pcQVDData->tabText(tabs + 1).startsWith(QStringLiteral("Kombi Rückflug: ")));
    EXPECT_TRUE(window->pcQVDData->tabText(tabs + 2).startsWith(QStringLiteral("Kombi Hotel: ")));
    const int tag = sheets[0]->property("Tag").toInt();
    EXPECT_NE(tag, 0);
    for (QWidget* sheet : sheets)
        EXPECT_EQ(sheet->property("Tag").toInt(), tag);

    // The customer typed into the outbound tab reaches the other two.
    window->pcQVDData->setCurrentWidget(sheets[0]);
    auto name = [&](QWidget* sheet) { return window->BookingFrameOf(sheet)->findChild<QLineEdit*>("dfName"); };
    name(sheets[0])->setText(QStringLiteral("MEIER"));
    window->SyncKombiTabs(window->BookingFrameOf(sheets[0]), nullptr, QStringLiteral("dfName"), QStringLiteral("MEIER"));
    EXPECT_EQ(name(sheets[1])->text(), QStringLiteral("MEIER"));
    EXPECT_EQ(name(sheets[2])->text(), QStringLiteral("MEIER"));
}

}  // namespace
