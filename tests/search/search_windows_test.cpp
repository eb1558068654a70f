// The search frame as a clerk works it, on a real display when there is one (xvfb-run): header
// clicks that sort through the service, the rating pop-up under the mouse, the introduction of the
// flight-hotel tab, the row of result tabs that stays put, and the date picker under each skin.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QToolButton>

#include "platform/ini_file.h"
#include "search/hotel_rating_window.h"
#include "search/kalender_form.h"
#include "search/flexduo_page.h"
#include "search/result_rows.h"
#include "search/search_frame.h"
#include "shell/info_content.h"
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

class SearchWindows : public ShownSearchWindow {
protected:
    void ClickTab(QWidget* page) { ::ClickTab(*frame, page); }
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

TEST_F(SearchWindows, TheIntroductionOfTheFlightHotelTabGoesWithTheTab)
{
    TfrmInfo info;
    frmInfo = &info;
    const QString section = QStringLiteral("FHM") + QString::number(CurrentUserNr);
    SetFHMInfoHidden(false);

    ClickTab(frame->tsFlexduo);
    ASSERT_TRUE(info.isVisible());
    ClickTab(frame->tsPauschal);
    EXPECT_FALSE(info.isVisible()) << "stays over the package holidays";
    EXPECT_FALSE(IniFile(ProgramIniPath()).SectionExists(section));

    // Not ticked off: it comes again; ticked off and left, it keeps the choice.
    ClickTab(frame->tsFlexduo);
    ASSERT_TRUE(info.isVisible());
    QTest::mouseClick(info.chNichtanzeigen, Qt::LeftButton, {}, QPoint(8, info.chNichtanzeigen->height() / 2));
    ASSERT_TRUE(info.chNichtanzeigen->isChecked());
    ClickTab(frame->tscharter);
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(IniFile(ProgramIniPath()).ReadString(section, QStringLiteral("Infotext"), QString()), QStringLiteral("false"));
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

// ---- A second search tab ----

TEST_F(SearchWindows, ATabOpenedBehindTheActiveOneShowsItsResultPages)
{
    // As the main window adds a search tab: the frame is set up on a page that is not shown yet.
    QTabWidget tabs;
    tabs.resize(1280, 680);
    tabs.addTab(new QWidget, QStringLiteral("unbenannt"));
    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs.addTab(sheet, QStringLiteral("unbenannt"));
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    auto* second = new TframKVX(sheet, host);
    layout->addWidget(second);
    second->Init();
    second->Autostart_Suche->stop();

    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QTest::qWait(1);
    ASSERT_TRUE(second->pcData->isVisible());
    EXPECT_GT(second->pcData->width(), second->width() / 2);
    EXPECT_EQ(second->panInfo->width(), 215);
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

namespace {

// ---- What the grids show, whole ----

// The width a header section needs for its caption, without room for a sort mark it does not carry.
int CaptionNeed(QHeaderView* header, int section)
{
    const bool shown = header->isSortIndicatorShown();
    header->setSortIndicatorShown(header->sortIndicatorSection() == section);
    const int need = header->sectionSizeHint(section);
    header->setSortIndicatorShown(shown);
    return need;
}

void ExpectCaptionsWhole(THalvexGrid* grid)
{
    SCOPED_TRACE(grid->objectName().toStdString());
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->Cells(c, 0).isEmpty())
            continue;
        EXPECT_GE(header->sectionSize(c), CaptionNeed(header, c)) << grid->Cells(c, 0).toStdString();
    }
}

class WholeTexts : public SearchWindows {};

TEST_F(WholeTexts, FlightCaptionsUnderEverySkin)
{
    ClickTab(frame->tscharter);
    ClickTab(frame->tsFlexduo);
    for (const QString& skin : EverySkin()) {
        SCOPED_TRACE(skin.toStdString());
        ApplySkin(skin);
        for (QWidget* page : {frame->tscharter, frame->tsFlexduo}) {
            ClickTab(page);
            for (TCharterGrid* grid : {frame->grdCharterMain, frame->grdFlexduoMain, frame->grdFlexduoMainRueck})
                if (grid->isVisible())
                    ExpectCaptionsWhole(grid);
        }
        // A sorted column has room for its mark as well.
        QHeaderView* header = frame->grdCharterMain->horizontalHeader();
        ClickTab(frame->tscharter);
        ClickHeader(header, 1);
        ASSERT_EQ(header->sortIndicatorSection(), 1);
        ExpectCaptionsWhole(frame->grdCharterMain);
    }
}

TEST_F(WholeTexts, DurationsOfTheHotelDatesAreNotCut)
{
    ClickTab(frame->tsFerienhotels);
    THalvexGrid* dates = frame->framKVXFerienHotels->grdDetails;
    ASSERT_GT(dates->RowCount(), 2);
    const QAbstractItemView* view = dates;
    EXPECT_TRUE(dates->Cells(4, 1).endsWith(QStringLiteral(" Tage")) || dates->Cells(4, 1).endsWith(QStringLiteral(" Tag")));
    for (int c : {1, 4, 5})
        EXPECT_GE(dates->columnWidth(c), view->sizeHintForColumn(c)) << dates->Cells(c, 0).toStdString();
}

TEST_F(WholeTexts, PlacesOfEveryHotelOfAPageAreNotCutAlsoOutOfSight)
{
    // A page of 250 hotels whose longest place comes near its end, far below the rows in sight.
    auto hotels = std::make_shared<TStringList>();
    for (int i = 1; i <= 250; ++i) {
        auto item = std::make_unique<TVembaList>(QStringLiteral("<hotel"));
        const QString place = i == 240 ? QStringLiteral("PUERTO DE LA CRUZ (TENERIFFA NORD)")
                                       : i % 2 ? QStringLiteral("CALA D'OR") : QStringLiteral("ALCUDIA");
        for (const auto& [name, value] : {std::pair{"htn", QStringLiteral("HOTEL %1").arg(i)}, std::pair{"hon", place},
                                          std::pair{"gid", QString::number(i)}, std::pair{"htc", QStringLiteral("H%1").arg(i)},
                                          std::pair{"svc", QStringLiteral("DZ")}, std::pair{"ppc", QStringLiteral("499")}})
            item->AddObject(QString::fromLatin1(name), std::make_unique<TStringObject>(value));
        hotels->AddObject(QString::number(i), std::move(item));
    }
    THotelGrid* grid = frame->framKVXPauschal->grdMain;
    const QAbstractItemView* view = grid;
    for (const QString& skin : EverySkin()) {
        SCOPED_TRACE(skin.toStdString());
        ApplySkin(skin);
        grid->setColumnWidth(3, 85);
        grid->Show(BuildHotelPage(hotels, {1, 250, 250}, {}));
        QTest::qWait(1);
        ASSERT_FALSE(grid->viewport()->rect().intersects(grid->visualItemRect(grid->item(239, 3))));
        EXPECT_GE(grid->columnWidth(3), view->sizeHintForColumn(3));
    }
}

// The search frame as the main window holds it at 1280 x 800.
class SmallScreen : public SearchWindows {
protected:
    void SetUp() override
    {
        SearchEnvironment::SetUp();
        frame = ShownFrame(host, QSize(1272, 640));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
};

// A hotel page may hold more rows than its grid shows at once; the wheel brings the last hotel into sight.
TEST_F(SmallScreen, TheWheelBringsEveryHotelOfAPageIntoSight)
{
    for (QWidget* page : {frame->tsPauschal, frame->tsFerienhotels}) {
        SCOPED_TRACE(page->objectName().toStdString());
        if (frame->pcData->currentWidget() == page)
            Search();
        else
            ClickTab(page);
        THotelGrid* grid = page == frame->tsPauschal ? frame->framKVXPauschal->grdMain : frame->framKVXFerienHotels->grdMain;
        ASSERT_NE(grid->HotelAt(1), nullptr);
        const int last = grid->RowCount() - 1;
        ASSERT_NE(grid->HotelAt(last), nullptr);
        const auto lastInSight = [grid, last] {
            const QRect row = grid->visualItemRect(grid->item(last - 1, 1));
            return row.top() >= 0 && row.bottom() <= grid->viewport()->height() - 1;
        };
        QWidget* viewport = grid->viewport();
        const QPoint at = viewport->rect().center();
        for (int turn = 0; turn < 40 && !lastInSight(); ++turn) {
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        EXPECT_TRUE(lastInSight()) << "the last hotel of the page cannot be scrolled into sight";
    }
}

TEST_F(SmallScreen, FlightGridsOfTheFlightHotelTabDoNotScrollSideways)
{
    for (const QString& skin : EverySkin()) {
        SCOPED_TRACE(skin.toStdString());
        ApplySkin(skin);
        ClickTab(frame->tsPauschal);
        ClickTab(frame->tsFlexduo);
        for (QRadioButton* kind : {frame->rbHinRueck, frame->rbCharterOneway}) {
            QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(6, kind->height() / 2));
            // Layouts and scroll bars follow in the event loop.
            QTest::qWait(20);
            for (TCharterGrid* grid : {frame->grdFlexduoMain, frame->grdFlexduoMainRueck}) {
                if (!grid->isVisible())
                    continue;
                SCOPED_TRACE(grid->objectName().toStdString());
                // The scroll bars follow the column widths in the event loop.
                EXPECT_TRUE(QTest::qWaitFor([grid] { return !grid->horizontalScrollBar()->isVisible(); }, 1000))
                    << "the grid scrolls sideways";
                ExpectCaptionsWhole(grid);
                const QAbstractItemView* view = grid;
                for (int dates : {5, 6})
                    if (!grid->isColumnHidden(dates))
                        EXPECT_GE(grid->columnWidth(dates), view->sizeHintForColumn(dates)) << grid->Cells(dates, 0).toStdString();
            }
        }
    }
}

// Beside the flight grids the region list still shows "Region" and "Preis" whole, wherever the sort mark stands.
TEST_F(SmallScreen, RegionListOfTheFlightHotelTabKeepsItsCaptionsBesideTheFlights)
{
    for (const QString& skin : EverySkin()) {
        SCOPED_TRACE(skin.toStdString());
        ApplySkin(skin);
        ClickTab(frame->tsPauschal);
        ClickTab(frame->tsFlexduo);
        TRegionTree* regions = frame->grdFlexduoRegion;
        ASSERT_NE(regions->FirstRegion(), nullptr);
        QHeaderView* header = regions->header();
        for (int sorted : {1, 2}) {
            SCOPED_TRACE(sorted);
            if (header->sortIndicatorSection() != sorted)
                ClickHeader(header, sorted);
            ASSERT_EQ(header->sortIndicatorSection(), sorted);
            // Splitter and scroll bars follow in the event loop.
            QTest::qWait(20);
            for (int c : {1, 2})
                EXPECT_GE(header->sectionSize(c), CaptionNeed(header, c)) << c;
            EXPECT_LE(header->sectionViewportPosition(2) + header->sectionSize(2), header->viewport()->width());
            for (TCharterGrid* grid : {frame->grdFlexduoMain, frame->grdFlexduoMainRueck})
                if (grid->isVisible())
                    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << grid->objectName().toStdString();
        }
    }
}

}  // namespace
