// The tabs of one flight-hotel combination keep their customer data in step however the clerk
// leaves a field of the outbound tab: by Tab, by a click into another field, or by a click on
// another tab of the group. The clicks and keys are the clerk's, on a real display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "booking/booking_frame.h"
#include "booking/notes_frame.h"
#include "shell/main_window.h"
#include "support/shell_fixture.h"
#include "tests/support/grid_click.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// How the clerk leaves what has the focus on the outbound tab.
enum class Leave { Tab, ClickField, ClickBackTab, ClickHotelTab };

class KombiCopy : public ShellEnvironment {
protected:
    void SetUp() override {
        ShellEnvironment::SetUp();
        // The real booking frames; the search tab stays a stand-in, so that no first search of its own
        // shows its wait window in front meanwhile.
        TFrameFactory factory;
        factory.NewSearchFrame = [](QWidget* sheet, THalvexHost&) { return new FakeSearchFrame(sheet); };
        factory.NewBookingFrame = [](QWidget* sheet, THalvexHost& host) { return new TframQVD(sheet, host); };
        factory.NewBookingsList = [](QWidget* page, THalvexHost&) { return new FakeBookingsList(page); };
        SetFrameFactory(std::move(factory));
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "the clicks need a real display";

        window = StartWindow({"-LoadFromStarter", "username=agent7", "passwort=geheim"});
        window->InitSession();
        ASSERT_TRUE(window->FInitialized);
        window->showNormal();
        window->resize(1280, 900);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->pcMain->setCurrentWidget(window->tsQVDMain);
        // A group as the hand-over of a combination makes it, beside a tab of no group.
        outbound = Tab("Kombi Hinflug: Frankfurt Palma", 7);
        back = Tab("Kombi Rückflug: Palma Frankfurt", 7);
        hotel = Tab("Kombi Hotel: Hotel Azur Beach", 7);
        ClickTab(outbound);
    }
    void TearDown() override {
        window.reset();
        ShellEnvironment::TearDown();
    }

    QWidget* Tab(const QString& caption, int tag) {
        QWidget* sheet = window->NewQVDTab();
        sheet->setProperty("Tag", tag);
        window->pcQVDData->setTabText(window->pcQVDData->indexOf(sheet), caption);
        return sheet;
    }
    TframQVD* Frame(QWidget* sheet) const { return qobject_cast<TframQVD*>(window->BookingFrameOf(sheet)); }
    QLineEdit* Field(QWidget* sheet, const QString& name) const { return Frame(sheet)->findChild<QLineEdit*>(name); }
    THalvexGrid* Grid(QWidget* sheet, const QString& name) const {
        return Frame(sheet)->NotesFrame()->findChild<THalvexGrid*>(name);
    }

    void ClickTab(QWidget* sheet) {
        QTabBar* bar = window->pcQVDData->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(window->pcQVDData->indexOf(sheet)).center());
        QTest::qWait(20);
        ASSERT_EQ(window->pcQVDData->currentWidget(), sheet);
    }
    void ClickInto(QLineEdit* field) {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::qWait(10);
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
    // A click into the field and its whole text selected, for typing over it.
    void ClickOver(QLineEdit* field) {
        ClickInto(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    }
    // Each key to the widget that has the focus then: the first key into a cell opens its editor.
    void Type(const QString& text) {
        for (QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QTest::qWait(5);
        }
    }

    void LeaveBy(Leave how) {
        switch (how) {
        case Leave::Tab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case Leave::ClickField:
            ClickInto(Field(outbound, QStringLiteral("dfAktion")));
            break;
        case Leave::ClickBackTab:
            ClickTab(back);
            break;
        case Leave::ClickHotelTab:
            ClickTab(hotel);
            break;
        }
        QTest::qWait(20);
    }

    std::unique_ptr<TfrmKVXMain> window;
    QWidget* outbound = nullptr;
    QWidget* back = nullptr;
    QWidget* hotel = nullptr;
};

const char* const kCustomerFields[] = {"dfName",  "dfVorname", "dfStrasse", "dfPLZ",     "dfOrt",
                                       "dfZusatz", "dfTelefon", "dfTLF",     "DFKDNUMMER"};
const std::pair<Leave, const char*> kWaysOut[] = {{Leave::Tab, "Tab"},
                                                  {Leave::ClickField, "click into Aktion"},
                                                  {Leave::ClickBackTab, "click on Rückflug"},
                                                  {Leave::ClickHotelTab, "click on Hotel"}};

TEST_F(KombiCopy, ACustomerFieldLeftOnTheOutboundTabReachesTheOtherTabsOfItsGroup) {
    int n = 0;
    for (const auto& [how, way] : kWaysOut)
        for (const char* name : kCustomerFields) {
            SCOPED_TRACE(std::string(name) + ", " + way);
            const QString text = QStringLiteral("HINTERHAUS%1").arg(++n);
            ClickTab(outbound);
            ClickOver(Field(outbound, QLatin1String(name)));
            Type(text);
            LeaveBy(how);
            for (QWidget* sheet : {outbound, back, hotel})
                EXPECT_EQ(Field(sheet, QLatin1String(name))->text(), text)
                    << window->pcQVDData->tabText(window->pcQVDData->indexOf(sheet)).toStdString();
        }
}

TEST_F(KombiCopy, TheTravellersLeftOnTheOutboundTabReachTheOtherTabsOfItsGroup) {
    struct Cell {
        const char* grid;
        int row, col;
        Leave how;
        const char* way;
    };
    // A cell of its own for each way out, typed over without opening it first. Tab leaves the
    // travellers from the last cell of the second grid only; inside them it moves on.
    const Cell cells[] = {
        {"grdPersonen1", 1, 2, Leave::ClickField, "click into Aktion"},
        {"grdPersonen1", 2, 2, Leave::ClickBackTab, "click on Rückflug"},
        {"grdPersonen1", 3, 2, Leave::ClickHotelTab, "click on Hotel"},
        {"grdPersonen2", 1, 2, Leave::ClickField, "click into Aktion"},
        {"grdPersonen2", 2, 2, Leave::ClickBackTab, "click on Rückflug"},
        {"grdPersonen2", 3, 2, Leave::ClickHotelTab, "click on Hotel"},
        {"grdPersonen2", 4, 3, Leave::Tab, "Tab"},
    };
    int n = 0;
    for (const Cell& cell : cells) {
        SCOPED_TRACE(std::string(cell.grid) + ", " + cell.way);
        const QString text = QStringLiteral("GAST%1").arg(++n);
        ClickTab(outbound);
        ClickCell(Grid(outbound, QLatin1String(cell.grid)), cell.row, cell.col);
        QTest::qWait(10);
        Type(text);
        LeaveBy(cell.how);
        for (QWidget* sheet : {outbound, back, hotel})
            EXPECT_EQ(Grid(sheet, QLatin1String(cell.grid))->Cells(cell.col, cell.row), text)
                << window->pcQVDData->tabText(window->pcQVDData->indexOf(sheet)).toStdString();
    }
}

TEST_F(KombiCopy, AFieldLeftOnAnotherTabOfTheGroupIsCopiedNowhere) {
    ClickTab(outbound);
    ClickOver(Field(outbound, QStringLiteral("dfZusatz")));
    Type(QStringLiteral("HINTERHAUS"));
    LeaveBy(Leave::ClickField);
    ASSERT_EQ(Field(back, QStringLiteral("dfZusatz"))->text(), QStringLiteral("HINTERHAUS"));

    // Changed on the return tab and left by a click on the outbound tab, or on the hotel tab.
    for (QWidget* next : {outbound, hotel}) {
        ClickTab(back);
        ClickOver(Field(back, QStringLiteral("dfZusatz")));
        Type(QStringLiteral("VORDERHAUS"));
        ClickTab(next);
        QTest::qWait(20);
        EXPECT_EQ(Field(outbound, QStringLiteral("dfZusatz"))->text(), QStringLiteral("HINTERHAUS"));
        EXPECT_EQ(Field(hotel, QStringLiteral("dfZusatz"))->text(), QStringLiteral("HINTERHAUS"));
    }
}

}  // namespace
