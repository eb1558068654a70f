// The tab "NEU!  Flug-Hotel-Mix" against the stand-in: the requests of a region click and of the
// hotel step, the checks that set the summary, and the hand-over of a combination.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "ui/message_box.h"
#include "search/flexduo_page.h"
#include "search/search_frame.h"
#include "tests/support/grid_click.h"
#include "support/search_fixture.h"

namespace {

class RecordingHost : public FakeHost {
public:
    void OpenAngebot(const THalvexFillQVDParams& params, bool newTab, const QString& caption, int tag) override
    {
        opened.push_back({params.Hsc, newTab, caption, tag});
    }
    struct Opened {
        QString hsc;
        bool newTab;
        QString caption;
        int tag;
    };
    std::vector<Opened> opened;
};

class FlexduoTab : public SearchFrameEnvironment {
protected:
    void SetUp() override
    {
        SearchEnvironment::SetUp();
        frame = ShownFrame(recording, QSize(1200, 760));
        QFile ini(dir.filePath(QStringLiteral("PMapping.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[AYT]\r\n1=AYT\r\n2=DLM\r\n");
        ini.close();
        frame->Flexduo->Requests().SetMappingFile(ini.fileName());
        // Entering the tab runs its first search.
        frame->pcData->setCurrentWidget(frame->tsFlexduo);
        frame->cmbAbflughafen->setEditText(QStringLiteral("FRA"));
        Search();
    }
    QString Label(const char* name) const { return frame->findChild<QLabel*>(QLatin1String(name))->text(); }
    TRegionItem* Region(const QString& text) const
    {
        for (int i = 0; i < frame->grdFlexduoRegion->topLevelItemCount(); ++i)
            if (frame->grdFlexduoRegion->topLevelItem(i)->text(1) == text)
                return static_cast<TRegionItem*>(frame->grdFlexduoRegion->topLevelItem(i));
        return nullptr;
    }

    QTemporaryDir dir;
    RecordingHost recording;
};

TEST_F(FlexduoTab, RegionClickAsksBothLegsAndTheHotelsThenTheHotelStepMaps)
{
    TRegionItem* turkey = Region(QStringLiteral("Türkei"));
    ASSERT_TRUE(turkey);
    server.ClearRequests();
    QTest::mouseClick(frame->grdFlexduoRegion->viewport(), Qt::LeftButton, {},
                      frame->grdFlexduoRegion->visualItemRect(turkey).center());
    std::vector<QByteArray> docs = SearchDocuments();
    ASSERT_GE(docs.size(), 3u);
    // Outbound to the region's codes.
    EXPECT_EQ(Attribute(docs[0], "search", "typ"), "oneway");
    EXPECT_EQ(Attribute(docs[0], "destination", "dsi"), "AYT");
    EXPECT_EQ(Attribute(docs[0], "home", "hmi"), "FRA");
    // The way back: from the region's codes to the departure airport on "Bis".
    EXPECT_EQ(Attribute(docs[1], "home", "hmi"), "AYT");
    EXPECT_EQ(Attribute(docs[1], "destination", "dsi"), "FRA");
    EXPECT_EQ(Attribute(docs[1], "date", "vnd"), frame->dfBis->text().toLatin1());
    EXPECT_EQ(Attribute(docs[1], "date", "bsd"), frame->dfBis->text().toLatin1());
    // The hotels at the codes as they stand, on the outbound date rather than the way back's.
    EXPECT_EQ(Attribute(docs[2], "search", "typ"), "hotelonly");
    EXPECT_EQ(Attribute(docs[2], "destination", "dsi"), "AYT");
    EXPECT_EQ(Attribute(docs[2], "date", "vnd"), frame->dfVon->text().toLatin1());
    for (int r = 1; r < frame->grdFlexduoMain->RowCount(); ++r)
        if (frame->grdFlexduoMain->OfferAt(r))
            EXPECT_EQ(frame->grdFlexduoMain->Cells(3, r), QStringLiteral("AYT"));
    EXPECT_EQ(frame->Suche().SucheFlexduoHotel->Auswahl.Region.Codes, QStringLiteral("AYT"));

    // "Suchen" on the hotel step sends the mapped destinations.
    frame->pcFlexduo->setCurrentWidget(frame->tsFlexduoHotel);
    Search();
    docs = SearchDocuments();
    ASSERT_GE(docs.size(), 1u);
    EXPECT_EQ(Attribute(docs[0], "search", "typ"), "hotelonly");
    EXPECT_EQ(Attribute(docs[0], "destination", "dsi"), "AYT,DLM");
    bool dalaman = false;
    for (int r = 1; r < frame->grdFlexduoHotel->RowCount(); ++r)
        dalaman = dalaman || frame->grdFlexduoHotel->Cells(2, r) == QStringLiteral("DLM");
    EXPECT_TRUE(dalaman);
}

TEST_F(FlexduoTab, TheCheckedOffersAreHandedOverAfterPagingAndSorting)
{
    ASSERT_TRUE(frame->grdFlexduoMain->OfferAt(1));
    ClickCell(frame->grdFlexduoMain, 1);
    const QString outbound = frame->grdFlexduoMain->OfferAt(1)->Hsc;
    EXPECT_EQ(Label("lbFlexduoCharterStatus"), QStringLiteral("Buchbar"));
    EXPECT_EQ(Label("lbFlexduoPreis"), frame->grdFlexduoMain->Cells(10, 1));
    EXPECT_EQ(frame->dfVon->text(), frame->grdFlexduoMain->Cells(5, 1));

    // Another page, sorted by price downwards: the current row is no longer the checked flight.
    QTest::mouseClick(frame->FlexduoNavigationPanel->pbForward, Qt::LeftButton);
    QHeaderView* header = frame->grdFlexduoMain->horizontalHeader();
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(8) + 5, 5));
    ASSERT_TRUE(frame->grdFlexduoMain->OfferAt(frame->grdFlexduoMain->Row()));
    EXPECT_NE(frame->grdFlexduoMain->OfferAt(frame->grdFlexduoMain->Row())->Hsc, outbound);
    EXPECT_FALSE(frame->pcFlexduo->isTabVisible(frame->pcFlexduo->indexOf(frame->Flexduo->tsFlexduoUebernameQVD)));

    ASSERT_TRUE(frame->grdFlexduoMainRueck->OfferAt(1));
    ClickCell(frame->grdFlexduoMainRueck, 1);
    const QString back = frame->grdFlexduoMainRueck->OfferAt(1)->Hsc;
    EXPECT_EQ(Label("lbFlexduoCharterStatusRueck"), QStringLiteral("Buchbar"));

    frame->pcFlexduo->setCurrentWidget(frame->tsFlexduoHotel);
    ASSERT_TRUE(frame->grdFlexduoHotelDetails->HasObject(0, 1));
    ClickCell(frame->grdFlexduoHotelDetails, 1);
    EXPECT_EQ(Label("lbFlexduoHotelStatus"), QStringLiteral("Buchbar"));
    EXPECT_EQ(Label("lbFlexduoHotel"), frame->grdFlexduoHotel->Cells(1, frame->grdFlexduoHotel->Row()));

    // The totals add the three checked prices.
    const int sum = Label("lbFlexduoPreis").section(' ', 0, 0).toInt() + Label("lbFlexduoPreisRueck").section(' ', 0, 0).toInt() +
                    Label("lbFlexduoHotelPreis").section(' ', 0, 0).toInt();
    EXPECT_EQ(Label("PreisGesamtLabel"), QStringLiteral("%1  EUR").arg(sum));

    const int page = frame->pcFlexduo->indexOf(frame->Flexduo->tsFlexduoUebernameQVD);
    ASSERT_TRUE(frame->pcFlexduo->isTabVisible(page));
    frame->pcFlexduo->setCurrentIndex(page);
    EXPECT_EQ(frame->pcFlexduo->currentWidget(), frame->tsFlexduoHotel);
    EXPECT_TRUE(MessageBox::ShownTexts().contains(kKombiInfoText));
    ASSERT_EQ(recording.opened.size(), 3u);
    EXPECT_EQ(recording.opened[0].hsc, outbound);
    EXPECT_TRUE(recording.opened[0].caption.startsWith(QStringLiteral("Kombi Hinflug: ")));
    EXPECT_EQ(recording.opened[1].hsc, back);
    EXPECT_TRUE(recording.opened[1].caption.startsWith(QStringLiteral("Kombi Rückflug: ")));
    EXPECT_TRUE(recording.opened[2].caption.startsWith(QStringLiteral("Kombi Hotel: ")));
    EXPECT_NE(recording.opened[0].tag, 0);
    for (const auto& o : recording.opened) {
        EXPECT_TRUE(o.newTab);
        EXPECT_EQ(o.tag, recording.opened[0].tag);
    }

    // A second combination gets a group of its own.
    frame->pcFlexduo->setCurrentIndex(page);
    ASSERT_EQ(recording.opened.size(), 6u);
    EXPECT_NE(recording.opened[3].tag, recording.opened[0].tag);
}

TEST_F(FlexduoTab, AfterPagingTheHotelStepHandsOverTheHighlightedHotel)
{
    // Mallorca's hotels with those of the islands around: more than a page.
    QFile ini(dir.filePath(QStringLiteral("PMapping.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[PMI]\r\n1=PMI\r\n2=LPA\r\n3=TFS\r\n4=FUE\r\n5=HER\r\n6=AYT\r\n");
    ini.close();
    TRegionItem* mallorca = Region(QStringLiteral("Mallorca"));
    ASSERT_TRUE(mallorca);
    QTest::mouseClick(frame->grdFlexduoRegion->viewport(), Qt::LeftButton, {},
                      frame->grdFlexduoRegion->visualItemRect(mallorca).center());
    ClickCell(frame->grdFlexduoMain, 1);
    ClickCell(frame->grdFlexduoMainRueck, 1);
    QTabBar* steps = frame->pcFlexduo->tabBar();
    QTest::mouseClick(steps, Qt::LeftButton, {}, steps->tabRect(frame->pcFlexduo->indexOf(frame->tsFlexduoHotel)).center());
    ASSERT_EQ(frame->pcFlexduo->currentWidget(), frame->tsFlexduoHotel);
    Search();

    THotelGrid* hotels = frame->grdFlexduoHotel;
    ASSERT_TRUE(hotels->HotelAt(3));
    ClickCell(hotels, 3);
    TNavigationPanel* nav = frame->FlexduoHotelNavigationPanel;
    for (QPushButton* button : {nav->pbForward, nav->pbBack}) {
        SCOPED_TRACE(button->text().toStdString());
        const QString caption = nav->Caption();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(nav->Caption(), caption) << "a page of its own";
        TVembaList* shown = hotels->HotelAt(hotels->Row());
        ASSERT_TRUE(shown);
        EXPECT_EQ(Label("lbFlexduoHotel"), hotels->Cells(1, hotels->Row()));
        ASSERT_TRUE(frame->grdFlexduoHotelDetails->HasObject(0, 1));
        ClickCell(frame->grdFlexduoHotelDetails, 1);
        ASSERT_EQ(Label("lbFlexduoHotelStatus"), QStringLiteral("Buchbar"));

        recording.opened.clear();
        const int handOver = frame->pcFlexduo->indexOf(frame->Flexduo->tsFlexduoUebernameQVD);
        QTest::mouseClick(steps, Qt::LeftButton, {}, steps->tabRect(handOver).center());
        ASSERT_EQ(recording.opened.size(), 3u);
        EXPECT_TRUE(recording.opened[2].hsc.startsWith(QStringLiteral("H%1-").arg(shown->GetValue(QStringLiteral("gid")))))
            << recording.opened[2].hsc.toStdString();
    }
}

TEST_F(FlexduoTab, AFailedRegionSearchKeepsTheOffersShown)
{
    TCharterGrid* grid = frame->grdFlexduoMain;
    ASSERT_TRUE(grid->OfferAt(1));
    const QString shown = grid->OfferAt(1)->Hsc;
    const auto offers = frame->Suche().SucheFlexduoHin->Charters;
    TRegionItem* turkey = Region(QStringLiteral("Türkei"));
    ASSERT_TRUE(turkey);
    server.Queue(standin::Reply::ServiceError("101", "Dienst nicht erreichbar"));
    MessageBox::ClearShown();
    QTest::mouseClick(frame->grdFlexduoRegion->viewport(), Qt::LeftButton, {},
                      frame->grdFlexduoRegion->visualItemRect(turkey).center());
    EXPECT_FALSE(MessageBox::ShownBoxes().isEmpty());
    // The leg keeps the offers its grid shows, and they can still be checked.
    EXPECT_EQ(frame->Suche().SucheFlexduoHin->Charters, offers);
    ASSERT_TRUE(grid->OfferAt(1));
    EXPECT_EQ(grid->OfferAt(1)->Hsc, shown);
    ClickCell(grid, 1);
    EXPECT_EQ(Label("lbFlexduoCharterStatus"), QStringLiteral("Buchbar"));
}

TEST_F(FlexduoTab, StepsAndTripKind)
{
    QTabWidget* pc = frame->pcFlexduo;
    EXPECT_EQ(frame->pcData->tabText(frame->pcData->indexOf(frame->tsFlexduo)), QStringLiteral("NEU!  Flug-Hotel-Mix"));
    EXPECT_EQ(pc->tabText(pc->indexOf(frame->tsFlexduoFlug)), QStringLiteral("    1. Flug"));
    EXPECT_EQ(pc->tabText(pc->indexOf(frame->tsFlexduoHotel)), QStringLiteral("    2. Hotel"));
    EXPECT_EQ(pc->tabText(pc->indexOf(frame->Flexduo->tsFlexduoUebernameQVD)),
              QStringLiteral("    3. Ü b e r n a h m e  Q V D"));
    for (QWidget* never : {frame->Flexduo->tsFlexduoFlugKombi, frame->Flexduo->tsFlexduoErgebnis})
        EXPECT_FALSE(pc->isTabVisible(pc->indexOf(never)));
    EXPECT_TRUE(frame->rbCharterOneway->isChecked());
    EXPECT_EQ(frame->rbCharterOneway->text(), QStringLiteral(" Einfachflug / Oneway / Flug-Kombination"));
    EXPECT_EQ(frame->dfMin->text(), QStringLiteral("3"));
    QWidget* back = frame->findChild<QWidget*>(QStringLiteral("FlexduoMainRueck"));
    EXPECT_TRUE(back->isVisible());

    ClickCell(frame->grdFlexduoMain, 1);
    EXPECT_NE(Label("lbFlexduoAbflug"), QStringLiteral("-"));
    // Two-way: the labels and totals start again, and the return grid makes room.
    QTest::mouseClick(frame->rbHinRueck, Qt::LeftButton);
    EXPECT_EQ(Label("lbFlexduoAbflug"), QStringLiteral("-"));
    EXPECT_EQ(Label("lbFlexduoCharterStatus"), QStringLiteral("-"));
    EXPECT_EQ(Label("PreisGesamtLabel"), QStringLiteral("0 "));
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(frame->findChild<QFrame*>(QStringLiteral("sPanel4"))->findChild<QLabel*>()->text(),
              QStringLiteral("Hin- und Rückflug (Charter)"));

    // The hotel step takes the travel days into the mask.
    frame->dfVon->setText(QStringLiteral("04.06.2026"));
    frame->dfBis->setText(QStringLiteral("12.06.2026"));
    pc->setCurrentWidget(frame->tsFlexduoHotel);
    EXPECT_EQ(frame->dfMin->text(), QStringLiteral("8"));
    EXPECT_EQ(frame->dfMax->text(), QStringLiteral("8"));
    EXPECT_FALSE(frame->cmbAbflughafen->isEnabled());
    EXPECT_FALSE(frame->rbCharterOneway->isVisible());
}

}  // namespace
