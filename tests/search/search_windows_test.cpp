// The search frame as a clerk works it, on a real display when there is one (xvfb-run): header
// clicks that sort through the service, the rating pop-up under the mouse, the introduction of the
// flight-hotel tab, the row of result tabs that stays put, and the date picker under each skin.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/ini_file.h"
#include "search/hotel_rating_window.h"
#include "search/kalender_form.h"
#include "search/search_frame.h"
#include "shell/info_window.h"
#include "shell/skin_manager.h"
#include "shell/skins.h"
#include "support/search_fixture.h"
#include "xmlclient/globales.h"

namespace {

// Hover, pop-ups and style sheets behave as on a desktop only on a real display.
const bool kRealDisplay = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

const QString kShippedSkins = QStringLiteral(HALVEX_BINARY_DIR "/Skins");

// "Kein Skin" and every skin the program ships.
QStringList EverySkin()
{
    QStringList skins = ListSkins(kShippedSkins);
    skins.prepend(kNoSkinEntry);
    return skins;
}

void ApplySkin(const QString& skin)
{
    if (skin == kNoSkinEntry) {
        SkinManager().SwitchOff();
        return;
    }
    SkinManager().SkinDirectory = kShippedSkins;
    ASSERT_TRUE(SkinManager().TrySetSkin(skin)) << skin.toStdString();
}

class SearchWindows : public SearchFrameEnvironment {
protected:
    void SetUp() override
    {
        SearchEnvironment::SetUp();
        frame = ShownFrame(host, QSize(1280, 680));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void TearDown() override
    {
        ReleaseHotelbewertung();
        SkinManager().SwitchOff();
        SearchFrameEnvironment::TearDown();
    }

    // A click on a result tab, where the user clicks it.
    void ClickTab(QWidget* page)
    {
        QTabBar* bar = frame->pcData->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(frame->pcData->indexOf(page)).center());
        QTest::qWait(1);
    }
    // A click on a header section, in the middle of it.
    void ClickHeader(QHeaderView* header, int section)
    {
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // The region request of the requests since the last ClearRequests; empty when none was sent.
    QByteArray RegionRequest() const
    {
        for (const QByteArray& doc : SearchDocuments())
            if (Attribute(doc, "search", "out") == "region")
                return doc;
        return {};
    }
};

// ---- Header clicks ----

struct TRegionCase {
    const char* name;
    QWidget* TframKVX::*page;
    std::function<TRegionTree*(TframKVX&)> tree;
};

TEST_F(SearchWindows, RegionHeadersSortThroughTheServiceAndShowTheirMark)
{
    const TRegionCase cases[] = {
        {"Pauschal", &TframKVX::tsPauschal, [](TframKVX& f) { return f.framKVXPauschal->grdRegion; }},
        {"Nur Hotel", &TframKVX::tsFerienhotels, [](TframKVX& f) { return f.framKVXFerienHotels->grdRegion; }},
        {"Charterflüge", &TframKVX::tscharter, [](TframKVX& f) { return f.grdCharterRegion; }},
        {"Flug-Hotel-Mix", &TframKVX::tsFlexduo, [](TframKVX& f) { return f.grdFlexduoRegion; }},
    };
    for (const TRegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* page = (*frame).*c.page;
        if (frame->pcData->currentWidget() == page)
            Search();
        else
            ClickTab(page);
        TRegionTree* tree = c.tree(*frame);
        ASSERT_TRUE(tree->isVisible());
        ASSERT_GT(tree->topLevelItemCount(), 0) << "the page searched";
        QHeaderView* header = tree->header();
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), 1) << "a new list is marked by region";

        for (const char* qdr : {"up", "down", "up"}) {
            server.ClearRequests();
            ClickHeader(header, 2);
            const QByteArray region = RegionRequest();
            ASSERT_FALSE(region.isEmpty()) << "\"Preis\" runs the search again";
            EXPECT_EQ(Attribute(region, "search", "qst"), "pmn");
            EXPECT_EQ(Attribute(region, "search", "qdr"), qdr);
            EXPECT_EQ(header->sortIndicatorSection(), 2);
            EXPECT_EQ(header->sortIndicatorOrder(), qdr == QByteArrayLiteral("up") ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
        server.ClearRequests();
        ClickHeader(header, 1);
        EXPECT_EQ(Attribute(RegionRequest(), "search", "qst"), "rgn");
        EXPECT_EQ(Attribute(RegionRequest(), "search", "qdr"), "up");
        EXPECT_EQ(header->sortIndicatorSection(), 1);

        // The picture column sorts nothing, and its click leaves the mark where it was.
        server.ClearRequests();
        ClickHeader(header, 0);
        EXPECT_TRUE(server.Requests().empty());
        EXPECT_EQ(header->sortIndicatorSection(), 1);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    }
}

TEST_F(SearchWindows, HotelHeaderWithoutSortKeepsTheMark)
{
    Search();
    QHeaderView* header = frame->framKVXPauschal->grdMain->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), 10);
    server.ClearRequests();
    ClickHeader(header, 9);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(header->sortIndicatorSection(), 10);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(SearchWindows, CarTravelHeadersTakeNoClick)
{
    ClickTab(frame->tsAutoreisen);
    ASSERT_NE(frame->framKVXAutoReisen->grdMain->HotelAt(1), nullptr);
    for (QHeaderView* header : {frame->framKVXAutoReisen->grdMain->horizontalHeader(),
                                static_cast<QHeaderView*>(frame->framKVXAutoReisen->grdRegion->header())}) {
        server.ClearRequests();
        ClickHeader(header, 1);
        EXPECT_TRUE(server.Requests().empty());
        EXPECT_FALSE(header->sectionsClickable());
    }
}

// ---- The rating pop-up ----

TEST_F(SearchWindows, EveryRatingShownOpensItsPopupWhicheverTabSearchedLast)
{
    Search();
    THotelGrid* grid = frame->framKVXPauschal->grdMain;
    auto cellCentre = [grid](int row, int col) {
        return grid->visualItemRect(grid->item(row - 1, col)).center();
    };
    auto ratedRows = [grid] {
        std::vector<int> rows;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->item(r - 1, 9) && !grid->item(r - 1, 9)->icon().isNull())
                rows.push_back(r);
        return rows;
    };
    const std::vector<int> rated = ratedRows();
    ASSERT_GE(rated.size(), 2u);

    auto popupsOpen = [&] {
        for (int row : rated) {
            SCOPED_TRACE(row);
            grid->scrollToItem(grid->item(row - 1, 9));
            QTest::mouseMove(grid->viewport(), cellCentre(row, 4));
            EXPECT_TRUE(FHotelbewertung.isNull());
            QTest::mouseMove(grid->viewport(), cellCentre(row, 9));
            if (FHotelbewertung.isNull()) {
                ADD_FAILURE() << "no pop-up over the rating of row " << row;
                continue;
            }
            EXPECT_TRUE(FHotelbewertung->isVisible());
            EXPECT_NE(FHotelbewertung->LbAnz->text(), QStringLiteral("0"));
        }
        QTest::mouseMove(grid->viewport(), cellCentre(1, 1));
    };
    popupsOpen();

    // Another tab searches; the package page still shows its ratings, and each still opens.
    ClickTab(frame->tsAutoreisen);
    ASSERT_NE(frame->framKVXAutoReisen->grdMain->HotelAt(1), nullptr);
    ClickTab(frame->tsPauschal);
    EXPECT_EQ(ratedRows(), rated);
    popupsOpen();
}

// ---- The introduction of the flight-hotel tab ----

TEST_F(SearchWindows, FlightHotelTabShowsItsIntroductionUntilTickedOff)
{
    TfrmInfo info;
    frmInfo = &info;
    const QString section = QStringLiteral("FHM") + QString::number(CurrentUserNr);
    ASSERT_FALSE(IniFile(ProgramIniPath()).SectionExists(section));

    ClickTab(frame->tsFlexduo);
    ASSERT_TRUE(info.isVisible());
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Flug-Hotel-Mix Einführung"));
    ASSERT_TRUE(info.chNichtanzeigen->isVisible());
    EXPECT_EQ(info.chNichtanzeigen->text(), QStringLiteral("Dieses Fenster beim nächsten Mal nicht mehr anzeigen"));
    EXPECT_FALSE(info.memInfo->toPlainText().isEmpty());

    QTest::mouseClick(info.chNichtanzeigen, Qt::LeftButton, {}, QPoint(8, info.chNichtanzeigen->height() / 2));
    EXPECT_TRUE(info.chNichtanzeigen->isChecked());
    QTest::mouseClick(info.memInfo->viewport(), Qt::LeftButton);
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(IniFile(ProgramIniPath()).ReadString(section, QStringLiteral("Infotext"), QString()), QStringLiteral("false"));

    // Entered again: nothing is shown.
    ClickTab(frame->tsPauschal);
    ClickTab(frame->tsFlexduo);
    EXPECT_EQ(frame->pcData->currentWidget(), frame->tsFlexduo);
    EXPECT_FALSE(info.isVisible());
    frmInfo = nullptr;
}

// ---- The row of result tabs ----

TEST_F(SearchWindows, TheRowOfResultTabsStaysPut)
{
    for (const QString& skin : EverySkin()) {
        SCOPED_TRACE(skin.toStdString());
        ApplySkin(skin);
        QTest::qWait(1);
        QTabBar* bar = frame->pcData->tabBar();
        std::optional<QRect> first;
        for (QWidget* page : {frame->tsFlexduo, frame->tscharter, frame->tsFerienhotels, frame->tsAutoreisen,
                              frame->tsPauschal, frame->tscharter, frame->tsPauschal}) {
            ClickTab(page);
            ASSERT_EQ(frame->pcData->currentWidget(), page);
            const QRect place(bar->mapTo(frame.get(), QPoint(0, 0)), bar->size());
            if (!first)
                first = place;
            EXPECT_EQ(place, *first) << page->objectName().toStdString();
        }
    }
}

// ---- The date picker ----

TEST(DatePicker, ShowsEveryWeekWholeUnderEverySkin)
{
    for (const QString& skin : EverySkin()) {
        SCOPED_TRACE(skin.toStdString());
        ApplySkin(skin);
        TfrmKalender form;
        // A month over six weeks: the 1st on a Sunday, 31 days.
        form.Date = QDate(2026, 3, 1);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* days = form.pcKalender->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        ASSERT_EQ(days->model()->rowCount(), 7) << "day names and six weeks";
        for (int r = 0; r < days->model()->rowCount(); ++r) {
            SCOPED_TRACE(r);
            const QRect week = days->visualRect(days->model()->index(r, 0));
            EXPECT_GE(week.top(), 0);
            EXPECT_LE(week.bottom(), days->viewport()->height() - 1);
            EXPECT_GE(week.height(), days->fontMetrics().height());
        }
        form.close();
    }
    SkinManager().SwitchOff();
}

}  // namespace
