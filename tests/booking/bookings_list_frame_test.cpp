// The bookings list page against the stand-in: filters, sort, pages, entries per page, a failed
// page, and opening a booking through the host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include "booking/bookings_list_frame.h"
#include "booking/bookings_list_rules.h"
#include "platform/ini_file.h"
#include "support/booking_fixture.h"
#include "ui/message_box.h"

namespace {

class BookingsList : public BookingFrameTest {
protected:
    TframBuchungen* NewList() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        list = new TframBuchungen(window.get(), host);
        layout->addWidget(list);
        window->resize(1200, 700);
        window->show();
        QApplication::processEvents();
        list->Init();
        return list;
    }
    QString Nav() const {
        return QStringLiteral("%1 | %2%3%4%5 | %6")
            .arg(list->lblNavigation->text())
            .arg(list->pbFirst->isEnabled())
            .arg(list->pbBack->isEnabled())
            .arg(list->pbNext->isEnabled())
            .arg(list->pbLast->isEnabled())
            .arg(list->grdBuchungen->RowCount() - 1);
    }
    void PerPage(const char* n) { list->cmbElementsPage->setCurrentIndex(list->cmbElementsPage->findText(n)); }
    TframBuchungen* list = nullptr;
};

TEST_F(BookingsList, PagesEntriesPerPageAndAFailedPage) {
    NewList();
    const struct {
        const char* step;
        const char* perPage;
        void (TframBuchungen::*click)();
        const char* nav;
        const char* tsc;
    } steps[] = {
        {"Start", "50", &TframBuchungen::pbStartClick, "1 bis 50 von 60 | 0011 | 50", "tsc=\"1\" tmc=\"50\""},
        {"Ende", "50", &TframBuchungen::pbLastClick, "51 bis 60 von 60 | 1100 | 10", "tsc=\"51\" tmc=\"50\""},
        {"zurück with 25", "25", &TframBuchungen::pbBackClick, "26 bis 50 von 60 | 1111 | 25", "tsc=\"26\" tmc=\"25\""},
        {"vorwärts", "25", &TframBuchungen::pbNextClick, "51 bis 60 von 60 | 1100 | 10", "tsc=\"51\" tmc=\"25\""},
        {"zurück with 100", "100", &TframBuchungen::pbBackClick, "1 bis 60 von 60 | 0000 | 60", "tsc=\"1\" tmc=\"100\""},
        {"Ende with 10", "10", &TframBuchungen::pbLastClick, "51 bis 60 von 60 | 1100 | 10", "tsc=\"51\" tmc=\"10\""},
        {"Anfang", "10", &TframBuchungen::pbFirstClick, "1 bis 10 von 60 | 0011 | 10", "tsc=\"1\" tmc=\"10\""},
    };
    for (const auto& s : steps) {
        PerPage(s.perPage);
        server.ClearRequests();
        (list->*s.click)();
        EXPECT_EQ(Nav(), QString::fromUtf8(s.nav)) << s.step;
        ASSERT_EQ(Documents().size(), 1) << s.step;
        EXPECT_TRUE(Documents().at(0).contains(QByteArray("<navigation ") + s.tsc + " /></backoffice>"))
            << s.step << ": " << Documents().at(0).constData();
    }
    // A page that fails leaves the page shown, and its rows still open their bookings.
    server.Queue(standin::Reply::ServiceError("9", "kaputt"));
    list->pbNext->click();
    EXPECT_EQ(Nav(), "1 bis 10 von 60 | 0011 | 10");
    EXPECT_EQ(list->FStart, 1);
    EXPECT_EQ(MessageBox::ShownBoxes().size(), 1);
    list->grdBuchungen->setCurrentCell(1, 1);
    list->grdBuchungenDblClick();
    EXPECT_EQ(host.calls, QStringList{"OpenBuchung " + list->grdBuchungen->Cells(1, 2)});
    EXPECT_FALSE(list->grdBuchungen->Cells(1, 2).isEmpty());
}

TEST_F(BookingsList, FiltersSortAndReset) {
    NewList();
    // The filter travels escaped: a quote is taken, only '<' would still reshape the request.
    QTest::keyClicks(list->dfFilter, "Ko\"ch & Co<");
    EXPECT_EQ(list->dfFilter->text(), "Ko\"ch & Co");
    list->cmbFelder->setCurrentIndex(10);   // Nachname Kunde
    list->cmbSort->setCurrentIndex(9);      // Preis
    list->btnAbsteig->setChecked(true);
    list->pbStartClick();
    const QByteArray sent = Documents().last();
    EXPECT_TRUE(sent.contains("<customer anr=\"\" sur=\"Ko%22ch %26 Co\" ")) << sent.constData();
    EXPECT_TRUE(sent.contains("qst=\"ttp\" qdr=\"down\"/>"));
    EXPECT_EQ(Nav(), "Keine Einträge gefunden! | 0000 | 1");

    list->dfFilter->setText("koch");
    list->pbStartClick();
    EXPECT_EQ(list->FTotal, 7);
    EXPECT_EQ(list->grdBuchungen->Cells(5, 1), "Koch");

    list->cmbFelder->setCurrentIndex(8);    // Von
    list->dfFilter->setText("31.02");
    list->pbStartClick();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{kDateErrorText});
    EXPECT_EQ(list->FTotal, 60) << "listed without the restriction";

    list->sBitBtn2Click();
    EXPECT_TRUE(list->dfFilter->text().isEmpty());
    EXPECT_EQ(list->cmbFelder->currentIndex(), -1);
    EXPECT_EQ(list->cmbSort->currentIndex(), -1);
    EXPECT_EQ(list->cmbTyp->currentIndex(), -1);
    EXPECT_TRUE(Documents().last().contains("<navigation tsc=\"1\" tmc=\"50\" />"));

    list->cmbFelder->setCurrentIndex(16);   // Halvex-Buchungsnummer
    list->dfFilter->setText("20417");
    list->pbStartClick();
    EXPECT_TRUE(Documents().last().contains("<backoffice typ=\"detail\" bkc=\"20417\" subtyp=\"\" che=\"0\"><selection bkc=\"\""));
    EXPECT_EQ(Nav(), "1 bis 1 von 1 | 0000 | 1");
    EXPECT_EQ(list->grdBuchungen->Cells(2, 1), "Buchung");
    EXPECT_EQ(list->grdBuchungen->Cells(15, 1), "offen - bestätigt");
    EXPECT_EQ(list->grdBuchungen->CellItem(1, 1)->toolTip(), "Rückruf erbeten");
    list->grdBuchungen->setCurrentCell(0, 1);
    emit list->grdBuchungen->cellClicked(0, 1);
    EXPECT_EQ(host.calls, QStringList{"OpenBuchung 20417"}) << "a click on the number opens the booking";
}

TEST_F(BookingsList, ShowingThePageAgainKeepsTheListsAndResetsThePageLength) {
    NewList();
    PerPage("200");
    list->Init();
    EXPECT_EQ(list->cmbSort->count(), 16);
    EXPECT_EQ(list->cmbFelder->count(), 19);
    EXPECT_EQ(list->cmbFelder->currentIndex(), 0);
    EXPECT_EQ(list->cmbTyp->count(), 23);
    EXPECT_TRUE(list->cmbTyp->itemText(0).isEmpty());
    EXPECT_EQ(list->cmbElementsPage->currentText(), "50");
    EXPECT_FALSE(list->pbBOUebernahme->isVisible());
    EXPECT_FALSE(list->sBitBtn1->isVisible());
}

// A column grows to a value it would cut, but a width the user chose stays as it is.
TEST_F(BookingsList, ValuesWidenAColumnOnlyWhereTheUserChoseNoWidth) {
    const QString grids =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/HalvexGrids.ini");
    constexpr int kType = 2;
    for (const bool userSized : {false, true}) {
        SCOPED_TRACE(userSized ? "width saved by the user" : "no saved width");
        QFile::remove(grids);
        if (userSized) {
            QDir().mkpath(QFileInfo(grids).absolutePath());
            IniFile(grids).WriteInteger(QStringLiteral("Buchungen"), QStringLiteral("Col%1").arg(kType), 40);
        }
        NewList();
        QTest::mouseClick(list->pbStart, Qt::LeftButton);
        THalvexGrid* grid = list->grdBuchungen;
        ASSERT_GT(grid->RowCount(), 1);
        const QAbstractItemView* view = grid;
        if (userSized)
            EXPECT_EQ(grid->columnWidth(kType), 40);
        else
            EXPECT_GE(grid->columnWidth(kType), view->sizeHintForColumn(kType));
    }
    QFile::remove(grids);
}

// The user drags a column's edge: the width is kept for the next time, also on a fresh account whose
// configuration folder does not exist yet, and the next page does not widen the column again.
TEST_F(BookingsList, AColumnTheUserNarrowsIsSavedAndStaysNarrow) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir(folder).removeRecursively();
    NewList();
    QTest::mouseClick(list->pbStart, Qt::LeftButton);
    constexpr int kType = 2;
    QHeaderView* header = list->grdBuchungen->horizontalHeader();
    const int edge = header->sectionViewportPosition(kType) + header->sectionSize(kType) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    for (int dx = 5; dx <= 40; dx += 5)
        QTest::mouseMove(header->viewport(), QPoint(edge - dx, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 40, y));
    const int narrowed = header->sectionSize(kType);
    const QAbstractItemView* view = list->grdBuchungen;
    ASSERT_LT(narrowed, view->sizeHintForColumn(kType));
    const IniFile grids(folder + QStringLiteral("/HalvexGrids.ini"));
    EXPECT_EQ(grids.ReadInteger(QStringLiteral("Buchungen"), QStringLiteral("Col%1").arg(kType), -1), narrowed);
    QTest::mouseClick(list->pbNext, Qt::LeftButton);
    EXPECT_EQ(header->sectionSize(kType), narrowed);
}

TEST_F(BookingsList, TheStatusColumnTakesWhatAWidenedColumnLeavesAlsoWhenThePageIsShownAgain) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir(folder).removeRecursively();
    NewList();
    window->resize(1800, 700);
    QTest::mouseClick(list->pbStart, Qt::LeftButton);
    QHeaderView* header = list->grdBuchungen->horizontalHeader();
    const QScrollBar* across = list->grdBuchungen->horizontalScrollBar();
    ASSERT_EQ(across->maximum(), 0) << "the columns fit before";
    constexpr int kName = 5;
    const int edge = header->sectionViewportPosition(kName) + header->sectionSize(kName) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    for (int dx = 10; dx <= 80; dx += 10)
        QTest::mouseMove(header->viewport(), QPoint(edge + dx, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 80, y));
    QApplication::processEvents();
    const int widened = header->sectionSize(kName);
    EXPECT_EQ(across->maximum(), 0) << "the status column gave the room";

    // The page shown again: the widths come back from the settings.
    window->hide();
    window->show();
    list->Init();
    QApplication::processEvents();
    EXPECT_EQ(header->sectionSize(kName), widened);
    EXPECT_EQ(across->maximum(), 0) << "status column " << header->sectionSize(kBookingsCols - 1) << " px";
}

}  // namespace
