// The search frame on the offscreen platform: typed into, searched against the stand-in, paged and
// sorted through its real controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "ui/message_box.h"
#include "search/search_frame.h"
#include "support/search_fixture.h"
#include "tests/support/grid_click.h"
#include "xmlclient/hotel_ratings.h"

namespace {

class SearchFrame : public SearchFrameEnvironment {
protected:
    void SetUp() override
    {
        // The environment has to be set up first, because the frame is created on its host.
        SearchEnvironment::SetUp();
        // The page size depends on the height of a grid, so the window gets a fixed size, and the
        // tests still compute with PageSize() instead of a fixed number.
        frame = ShownFrame(host, QSize(1024, 720));
    }
    int Requests() const { return int(server.Requests().size()); }
    QByteArray LastDocument() const { return server.LastRequest().XmlDocument(); }

};

TEST_F(SearchFrame, TypedMaskGoesIntoTheRequests)
{
    // Real key presses are used because the field changes what is typed: "pmi" has to arrive as
    // "PMI".
    QTest::keyClicks(frame->dfZielflughafen, QStringLiteral("pmi"));
    QTest::keyClicks(frame->cmbKind1->lineEdit(), QStringLiteral("5"));
    // Entry 1 makes the term a hotel name, so it is expected in htn.
    frame->cmbSuchArt->setCurrentIndex(1);
    // Quotes and angle brackets are refused while typing. The ampersand stays in the field and is
    // escaped as %26 in the request.
    QTest::keyClicks(frame->dfSuchBegriff, QStringLiteral("A\"&<B>"));
    frame->dfPPab->setFocus();
    // A lower price of 0 means no limit, so pmn is expected to be empty.
    QTest::keyClicks(frame->dfPPab, QStringLiteral("0"));
    QTest::keyClicks(frame->dfPPbis, QStringLiteral("900"));
    EXPECT_EQ(frame->dfZielflughafen->text(), QStringLiteral("PMI"));
    EXPECT_EQ(frame->dfSuchBegriff->text(), QStringLiteral("A&B"));

    Search();
    // Region, detail, then the trips of the hotel the grid selected.
    const std::vector<QByteArray> docs = SearchDocuments();
    // The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(docs.size(), 3u);
    const QByteArray& region = docs[0];
    const QByteArray& detail = docs[1];
    // The trips request is told apart by its thc of 20, where the hotel request carries 1.
    EXPECT_EQ(Attribute(docs[2], "navigation", "thc"), "20");
    EXPECT_EQ(Attribute(region, "search", "typ"), "pauschal");
    EXPECT_EQ(Attribute(region, "search", "out"), "region");
    EXPECT_EQ(Attribute(region, "navigation", "thc"), "0");
    EXPECT_EQ(Attribute(detail, "search", "out"), "detail");
    EXPECT_EQ(Attribute(detail, "search", "sub"), "all");
    EXPECT_EQ(Attribute(detail, "search", "ka1"), "5");
    // Nobody typed the number of adults: 2 is the default of the mask.
    EXPECT_EQ(Attribute(detail, "search", "epc"), "2");
    // With no operator chosen, the codes of the whole list are joined and its empty entry is left
    // out.
    EXPECT_TRUE(detail.contains("<operator opi=\"ALD,BRT,CVT\" opx=\"\" />"));
    EXPECT_TRUE(detail.contains("<hotel stc=\"\" zac=\"\" vpc=\"\" htn=\"A%26B\" hon=\"\" />"));
    EXPECT_TRUE(detail.contains("<price pmn=\"\" pmx=\"900\" />"));
    EXPECT_TRUE(detail.contains("<date vnd=\"04.06.2026\" bsd=\"12.06.2026\" tdc=\"\" tdm=\"0\" tdx=\"0\" fmt=\"\" />"));
    EXPECT_EQ(Attribute(detail, "navigation", "tsc"), "1");
    EXPECT_EQ(Attribute(detail, "navigation", "tmc"), QByteArray::number(PageSize()));
    EXPECT_EQ(Attribute(detail, "navigation", "thc"), "1");
    // The page size comes from the flight grid, also while the package page is shown.
    EXPECT_GT(PageSize(), 5);
}

TEST_F(SearchFrame, PackageHotelsFillAndPageWithTheCache)
{
    Search();
    THotelGrid* grid = frame->framKVXPauschal->grdMain;
    TNavigationPanel* nav = frame->framKVXPauschal->panNavigation;
    const int page = PageSize();
    ASSERT_EQ(grid->RowCount(), page + 1);
    EXPECT_EQ(nav->Caption(), QStringLiteral("1 bis %1 von 250 (von insgesamt 297)").arg(page));
    EXPECT_FALSE(nav->pbBack->isEnabled());
    EXPECT_TRUE(nav->pbForward->isEnabled());
    ASSERT_NE(grid->HotelAt(1), nullptr);
    EXPECT_EQ(grid->Cells(1, 1), TitleCase(grid->HotelAt(1)->GetValue(QStringLiteral("htn"))));
    // Without a sort key the page is ordered by price.
    for (int r = 2; r < grid->RowCount(); ++r)
        EXPECT_LE(grid->Cells(10, r - 1).toInt(), grid->Cells(10, r).toInt());

    // Each page asks for itself once, and then for the trips of its first hotel, which it selects.
    const auto document = [this](int i) { return server.Requests().at(size_t(i)).XmlDocument(); };
    server.ClearRequests();
    QTest::mouseClick(nav->pbForward, Qt::LeftButton);
    ASSERT_EQ(Requests(), 2);
    EXPECT_EQ(Attribute(document(0), "navigation", "tsc"), QByteArray::number(page + 1));
    EXPECT_EQ(Attribute(document(1), "navigation", "thc"), "20");
    EXPECT_EQ(nav->Caption(), QStringLiteral("%1 bis %2 von 250 (von insgesamt 297)").arg(page + 1).arg(2 * page));
    const QString secondPageFirst = grid->Cells(1, 1);

    QTest::mouseClick(nav->pbFirst, Qt::LeftButton);
    EXPECT_EQ(Requests(), 2) << "page 1 and its first hotel's trips come from the cache";
    QTest::mouseClick(nav->pbForward, Qt::LeftButton);
    EXPECT_EQ(Requests(), 2);
    EXPECT_EQ(grid->Cells(1, 1), secondPageFirst);

    QTest::mouseClick(nav->pbLast, Qt::LeftButton);
    ASSERT_EQ(Requests(), 4);
    const int last = ((250 - 1) / page) * page + 1;
    EXPECT_EQ(Attribute(document(2), "navigation", "tsc"), QByteArray::number(last));
    EXPECT_EQ(Attribute(document(2), "navigation", "tmc"), QByteArray::number(251 - last));
    EXPECT_EQ(grid->Cells(0, grid->RowCount() - 1), kLimitRowText);
    EXPECT_EQ(grid->HotelAt(grid->RowCount() - 1), nullptr);
    EXPECT_FALSE(nav->pbForward->isEnabled());
}

TEST_F(SearchFrame, RegionTreeNarrowsTheHotelsAndKeepsTheChoice)
{
    Search();
    TRegionTree* tree = frame->framKVXPauschal->grdRegion;
    ASSERT_GE(tree->topLevelItemCount(), 2);
    // The second region is used so that the first can later prove that regions without the choice
    // stay closed.
    QTreeWidgetItem* region = tree->topLevelItem(1);
    ASSERT_GT(region->childCount(), 1);
    tree->setFocus();
    tree->setCurrentItem(region);
    // The key acts on the current row, so focus and current item have to be set before it.
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_TRUE(region->isExpanded());
    EXPECT_TRUE(region->font(1).bold());
    QTreeWidgetItem* area = region->child(1);
    // The cast relies on the area rows being TRegionItem objects too. The code is read now, before
    // a new search fills the tree again.
    const QString areaCode = static_cast<TRegionItem*>(area)->Item->GetValue(QStringLiteral("zhc"));
    tree->setCurrentItem(area);
    // Clearing after the region was expanded limits the count to what Return on the area sends.
    server.ClearRequests();
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_EQ(Requests(), 2);   // the area's hotels, then the trips of the first of them
    EXPECT_EQ(Attribute(SearchDocuments()[0], "destination", "dsi"), areaCode.toLatin1());
    THotelGrid* grid = frame->framKVXPauschal->grdMain;
    // Column 2 shows the area code, so rows left over from the earlier, wider result would be
    // noticed.
    for (int r = 1; r < grid->RowCount(); ++r)
        EXPECT_EQ(grid->Cells(2, r), areaCode);

    // A new search finds the area again: only its region is expanded and its hotels are asked for.
    Search();
    // Search() starts a fresh count: the two requests from above are gone and these are regions,
    // hotels and trips.
    ASSERT_EQ(Requests(), 3);
    EXPECT_EQ(Attribute(SearchDocuments()[1], "destination", "dsi"), areaCode.toLatin1());
    // The item is fetched again because the pointer from before the search may no longer belong to
    // the tree.
    region = tree->topLevelItem(1);
    EXPECT_TRUE(region->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree->currentItem(), region->child(1));
    QTest::keyClick(tree, Qt::Key_Left);
    EXPECT_TRUE(region->isExpanded()) << "Left on an area row leaves its region open";
}

TEST_F(SearchFrame, HeaderClicksSortThroughTheService)
{
    THotelGrid* grid = frame->framKVXPauschal->grdMain;
    // Five pixels into the column lands on its header section and keeps clear of the border, where
    // a drag would resize it.
    const int hotelX = grid->columnViewportPosition(1) + 5;
    server.ClearRequests();
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(hotelX, 5));
    EXPECT_EQ(Requests(), 0) << "no search yet: nothing to sort";

    Search();
    // The first click sorts upwards, and further clicks on the same column turn the direction
    // round.
    const char* expected[] = {"up", "down", "up"};
    for (const char* qdr : expected) {
        // Clearing in the loop keeps index 0 the region request and index 1 the hotel request
        // after each click.
        server.ClearRequests();
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(hotelX, 5));
        ASSERT_EQ(Requests(), 3);   // region, sorted hotels, trips of the selected one
        EXPECT_EQ(Attribute(SearchDocuments()[1], "search", "qst"), "htn");
        EXPECT_EQ(Attribute(SearchDocuments()[1], "search", "qdr"), qdr);
        // The region request carries the region sort, not the hotel sort.
        EXPECT_EQ(Attribute(SearchDocuments()[0], "search", "qst"), "");
    }
    // The grid keeps the sorted column although a click runs the whole search again.
    EXPECT_EQ(grid->SortColumn(), 1);
    // "HC" does not sort.
    server.ClearRequests();
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->columnViewportPosition(9) + 5, 5));
    EXPECT_EQ(Requests(), 0);
}

TEST_F(SearchFrame, CharterFlightsPageAndSortLocally)
{
    frame->pcData->setCurrentWidget(frame->tscharter);
    // Neither trip kind is chosen yet: the two-way fields show.
    EXPECT_TRUE(frame->panStdAbflug->isVisible());
    EXPECT_FALSE(frame->panCharterSuche->isVisible());
    EXPECT_FALSE(frame->panStdSuche->isVisible());
    // A click is used instead of setChecked so that the panels change through the same path as for
    // a user.
    QTest::mouseClick(frame->rbCharterOneway, Qt::LeftButton);
    EXPECT_TRUE(frame->panCharterSuche->isVisible());
    EXPECT_FALSE(frame->panStdAbflug->isVisible());
    Search();
    const std::vector<QByteArray> docs = SearchDocuments();
    // Flights have no trips request, so the search ends after region and detail.
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(Attribute(docs[1], "search", "typ"), "oneway");
    // The request asks for 250 flights at once, whatever the page size is, so that later paging
    // and sorting need no service.
    EXPECT_EQ(Attribute(docs[1], "navigation", "tmc"), "250");
    EXPECT_EQ(Attribute(docs[1], "navigation", "thc"), "50");

    TCharterGrid* grid = frame->grdCharterMain;
    TNavigationPanel* nav = frame->panCharterNav;
    const int count = frame->SucheCharter()->Charters->Count();
    // There must be more than one page, or Last would have nowhere to go and the checks below
    // would prove nothing.
    ASSERT_GT(count, PageSize());
    EXPECT_EQ(grid->RowCount(), PageSize() + 1);
    EXPECT_EQ(grid->Cells(7, 1), QString()) << "one-way offers have no duration";

    server.ClearRequests();
    QTest::mouseClick(nav->pbLast, Qt::LeftButton);
    EXPECT_EQ(Requests(), 0);
    // With 60 flights and 25 rows this gives (59 / 25) * 25 + 1 = 51.
    const int last = ((count - 1) / PageSize()) * PageSize() + 1;
    // The two extra rows are the header and the inclusive end: 60 - 51 + 2 gives 11 rows for 10
    // flights.
    EXPECT_EQ(grid->RowCount(), count - last + 2);
    // Positions count from 1 while the list counts from 0, hence last - 1.
    EXPECT_EQ(grid->OfferAt(1), frame->SucheCharter()->Charters->GetItem(last - 1));

    // Sorting is checked on the first page because it is a full one.
    QTest::mouseClick(nav->pbFirst, Qt::LeftButton);
    // Price descending after two clicks on "Preis": only the rows shown change order.
    const int priceX = grid->columnViewportPosition(8) + 5;
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(priceX, 5));
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(priceX, 5));
    EXPECT_EQ(Requests(), 0);
    for (int r = 2; r < grid->RowCount(); ++r) {
        EXPECT_GE(grid->Cells(8, r - 1).toInt(), grid->Cells(8, r).toInt());
        // The text in the cell is compared with the offer behind the row, which catches a sort
        // that moves texts but not their offers.
        EXPECT_EQ(grid->Cells(8, r), QString::number(grid->OfferAt(r)->Ppc)) << "each row keeps its offer";
    }
}

TEST_F(SearchFrame, HotelOnlyAndCarHolidayPages)
{
    frame->pcData->setCurrentWidget(frame->tsFerienhotels);
    Search();
    std::vector<QByteArray> docs = SearchDocuments();
    ASSERT_EQ(docs.size(), 3u);   // region, hotels, trips of the selected hotel
    EXPECT_EQ(Attribute(docs[0], "search", "typ"), "hotelonly");
    TRegionTree* tree = frame->framKVXFerienHotels->grdRegion;
    ASSERT_GT(tree->topLevelItemCount(), 0);
    const QString firstCodes = RegionCodes(*tree->FirstRegion()->Item, false);
    EXPECT_EQ(Attribute(docs[1], "destination", "dsi"), firstCodes.toLatin1());
    EXPECT_GT(frame->framKVXFerienHotels->grdMain->RowCount(), 2);

    frame->pcData->setCurrentWidget(frame->tsAutoreisen);
    frame->framKVXAutoReisen->rbSearchKatalog->setChecked(true);
    Search();
    docs = SearchDocuments();
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(Attribute(docs[1], "search", "typ"), "cartravel");
    EXPECT_EQ(Attribute(docs[1], "search", "sub"), "catalog");
    EXPECT_EQ(Attribute(docs[1], "destination", "dsi"), "");

    // Only the package dates name their airport above its columns.
    EXPECT_EQ(frame->framKVXPauschal->grdDetails->Cells(3, 0), QStringLiteral("Flughafen"));
    for (TframKVXData* page : {frame->framKVXFerienHotels, frame->framKVXAutoReisen})
        for (int c : {2, 3})
            EXPECT_EQ(page->grdDetails->Cells(c, 0), QString()) << page->objectName().toStdString() << " " << c;
}

// After paging, the offer "Buchen" hands over belongs to the hotel highlighted: its key carries
// the hotel's Giata id.
struct TBookedPage {
    const char* name;
    QWidget* TframKVX::*page;
    TframKVXData* TframKVX::*result;
    const char* region;   // clicked first, so that the hotels fill more than one page; none: as searched
};

TEST_F(SearchFrame, AfterPagingBuchenTakesTheHighlightedHotel)
{
    // Low enough for a region's hotel-only offers to fill two pages.
    frame = ShownFrame(host, QSize(1024, 460));
    const TBookedPage pages[] = {{"Pauschal", &TframKVX::tsPauschal, &TframKVX::framKVXPauschal, nullptr},
                                 {"Nur Hotel", &TframKVX::tsFerienhotels, &TframKVX::framKVXFerienHotels, "Kanaren"},
                                 {"Autoreisen", &TframKVX::tsAutoreisen, &TframKVX::framKVXAutoReisen, nullptr}};
    for (const TBookedPage& p : pages) {
        SCOPED_TRACE(p.name);
        ClickTab(*frame, frame.get()->*p.page);
        TframKVXData* result = frame.get()->*p.result;
        if (!result->grdMain->HotelAt(1))
            Search();
        if (p.region) {
            TRegionTree* tree = result->grdRegion;
            const QList<QTreeWidgetItem*> rows = tree->findItems(QString::fromUtf8(p.region), Qt::MatchExactly, 1);
            ASSERT_EQ(rows.size(), 1);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rows.first()).center());
        }
        THotelGrid* hotels = result->grdMain;
        ASSERT_NE(hotels->HotelAt(3), nullptr);
        const auto booked = [&] {
            host.calls.clear();
            QTest::mouseClick(result->pbBuchen, Qt::LeftButton);
            return host.calls.value(0).section(QLatin1Char(' '), 1, 1);
        };
        const auto highlighted = [&] {
            TVembaList* hotel = hotels->HotelAt(hotels->Row());
            return hotel ? QStringLiteral("H%1-").arg(hotel->GetValue(QStringLiteral("gid"))) : QStringLiteral("none");
        };
        ClickCell(hotels, 3);
        ASSERT_EQ(hotels->Row(), 3);
        EXPECT_TRUE(booked().startsWith(highlighted())) << highlighted().toStdString();
        for (QPushButton* button : {result->panNavigation->pbForward, result->panNavigation->pbBack}) {
            SCOPED_TRACE(button->text().toStdString());
            const QString caption = result->panNavigation->Caption();
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_NE(result->panNavigation->Caption(), caption) << "a page of its own";
            EXPECT_TRUE(booked().startsWith(highlighted())) << highlighted().toStdString();
        }
    }
}

TEST_F(SearchFrame, NoOffersNamesTheTravelType)
{
    QTest::keyClicks(frame->cmbVA->lineEdit(), QStringLiteral("ALD"));
    // The destination is typed before the tab changes, because showing the tab starts a search
    // with these values.
    QTest::keyClicks(frame->dfZielflughafen, QStringLiteral("XXX"));
    frame->pcData->setCurrentWidget(frame->tsFerienhotels);
    // The empty tab searched by itself when it was shown.
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    // The message of the automatic search is removed so that the next count belongs to Search()
    // alone.
    MessageBox::ClearShown();
    Search();
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_EQ(MessageBox::ShownTexts().first(), NoOffersText(QStringLiteral("Ferienhotels")));
    EXPECT_EQ(frame->framKVXFerienHotels->panNavigation->Caption(), QStringLiteral("1 bis 0 von 0 (von insgesamt 0)"));
}

TEST_F(SearchFrame, LeerenAndThePartyFields)
{
    QTest::keyClicks(frame->dfZielflughafen, QStringLiteral("PMI"));
    frame->dfVon->setText(QStringLiteral("01.01.2030"));
    frame->cmbHotelChain->setCurrentIndex(2);
    frame->framKVXPauschal->rbSearchFrueh->setChecked(true);
    Search();
    ASSERT_GT(frame->framKVXPauschal->grdMain->RowCount(), 2);
    Hotelbewertungen().push_back({});

    QTest::mouseClick(frame->pbLeeren, Qt::LeftButton);
    EXPECT_TRUE(frame->dfZielflughafen->text().isEmpty());
    EXPECT_EQ(frame->dfVon->text(), QStringLiteral("04.06.2026"));
    EXPECT_EQ(frame->dfBis->text(), QStringLiteral("12.06.2026"));
    EXPECT_EQ(frame->dfCharterVon->text(), QStringLiteral("01.06.2026"));
    EXPECT_EQ(frame->cmbSuchArt->currentText(), QStringLiteral("Hotelname"));
    EXPECT_EQ(frame->cmbHotelChain->currentIndex(), 2) << "the chain is kept";
    EXPECT_TRUE(frame->framKVXPauschal->rbSearchFrueh->isChecked());
    EXPECT_EQ(frame->framKVXPauschal->grdMain->RowCount(), 2);
    EXPECT_EQ(frame->framKVXPauschal->grdMain->HotelAt(1), nullptr);
    EXPECT_TRUE(Hotelbewertungen().empty());
    EXPECT_EQ(frame->framKVXPauschal->grdMain->SortColumn(), -1);
    // Nothing is left to page through: the paging buttons send no request for the search gone.
    TNavigationPanel* nav = frame->framKVXPauschal->panNavigation;
    EXPECT_EQ(nav->Caption(), QString());
    server.ClearRequests();
    for (QPushButton* button : {nav->pbFirst, nav->pbBack, nav->pbForward, nav->pbLast}) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(Requests(), 0);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());

    // Leaving the adults field.
    struct Case { const char* typed; const char* left; int boxes; };
    const Case cases[] = {{"12", "8", 1}, {"", "2", 0}, {"abc", "abc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageBox::ClearShown();
        frame->dfPersonen->setFocus();
        frame->dfPersonen->clear();
        QTest::keyClicks(frame->dfPersonen, QString::fromUtf8(c.typed));
        frame->dfZielflughafen->setFocus();
        EXPECT_EQ(frame->dfPersonen->text(), QString::fromUtf8(c.left));
        ASSERT_EQ(MessageBox::ShownTexts().size(), c.boxes);
        if (c.boxes)
            EXPECT_EQ(MessageBox::ShownTexts().first(), QStringLiteral("Es können maximal 8 Personen angefragt werden!"));
    }
}

TEST_F(SearchFrame, InitFillsTheListsAndTheOperatorBoxKeepsItsEmptyItem)
{
    // Nine region words and an empty entry come first, so the airport codes start at index 10.
    ASSERT_GE(frame->cmbAbflughafen->count(), 13);
    EXPECT_EQ(frame->cmbAbflughafen->itemText(0), QStringLiteral("Nord"));
    EXPECT_EQ(frame->cmbAbflughafen->itemText(8), QStringLiteral("Basel/Mühlhausen"));
    EXPECT_EQ(frame->cmbAbflughafen->itemText(10), QStringLiteral("DUS"));
    EXPECT_EQ(frame->cmbHotelChain->itemText(0), QStringLiteral("Alle"));
    EXPECT_EQ(frame->cmbHotelChain->itemText(3), QStringLiteral("Sol Meliá"));
    EXPECT_EQ(frame->cmbVerpflegung->count(), 10);
    EXPECT_EQ(frame->cmbUnterkunft->itemText(0), QStringLiteral("Alle"));
    EXPECT_EQ(frame->pcData->currentWidget(), frame->tsPauschal);
    EXPECT_EQ(frame->pcData->tabText(1), QStringLiteral("NEU!  Flug-Hotel-Mix"));

    // An operator list saved without its empty entry still gets "all operators" first.
    host.session.FVeranstalter.Clear();
    host.session.FVeranstalter.Add(QStringLiteral("ALD"));
    // The list has to be loaded before the defaults are set, because the defaults select from its
    // entries.
    frame->LoadVeranstalter();
    frame->SetMaskDefaults();
    EXPECT_EQ(frame->cmbVA->currentText(), QString());
    // The saved list held just ALD. Finding it at index 1 shows that an empty entry was put in
    // front.
    EXPECT_EQ(frame->cmbVA->itemText(1), QStringLiteral("ALD"));
}

TEST_F(SearchFrame, FlightHotelReturnLegAsksTheWayBack)
{
    frame->pcData->setCurrentWidget(frame->tsFlexduo);
    frame->rbCharterOneway->setChecked(true);
    frame->cmbAbflughafen->setEditText(QStringLiteral("FRA"));
    frame->dfZielflughafen->setText(QStringLiteral("PMI"));
    Search();
    const std::vector<QByteArray> docs = SearchDocuments();
    // Outbound region and detail, the hotel step for region row 1 with the first hotel's trips,
    // then the way back.
    ASSERT_EQ(docs.size(), 6u);
    EXPECT_EQ(Attribute(docs[2], "search", "typ"), "hotelonly");
    EXPECT_EQ(Attribute(docs[3], "navigation", "thc"), "20");
    const QByteArray& back = docs[5];
    EXPECT_EQ(Attribute(back, "search", "typ"), "oneway");
    // The way back starts where the outbound flight ended, so PMI and FRA change places.
    EXPECT_EQ(Attribute(back, "home", "hmi"), "PMI");
    EXPECT_EQ(Attribute(back, "destination", "dsi"), "FRA");
    // The return flight is searched from the Bis date, the outbound one from Von.
    EXPECT_EQ(Attribute(back, "date", "vnd"), "12.06.2026");
    EXPECT_EQ(Attribute(docs[1], "date", "vnd"), "04.06.2026");
    EXPECT_GT(frame->grdFlexduoMain->RowCount(), 2);
    EXPECT_GT(frame->grdFlexduoMainRueck->RowCount(), 2);
    // Local paging of the outbound leg.
    server.ClearRequests();
    QTest::mouseClick(frame->FlexduoNavigationPanel->pbForward, Qt::LeftButton);
    EXPECT_EQ(Requests(), 0);
    // The first word of the caption is the start number, so a page of 25 rows has to show 26 here.
    EXPECT_EQ(frame->FlexduoNavigationPanel->Caption().section(QLatin1Char(' '), 0, 0), QString::number(PageSize() + 1));
}

}  // namespace
