// The main window's entry points through which the frames reach each other.
#include <gtest/gtest.h>

#include "shell/main_window.h"
#include "support/shell_fixture.h"

namespace {

class MainWindowEntries : public ShellEnvironment {
protected:
    FakeBookingFrame* Booking(QWidget* sheet) const {
        return static_cast<FakeBookingFrame*>(window->BookingFrameOf(sheet));
    }
    QWidget* BookingTab(const QString& caption, int tag) {
        QWidget* sheet = window->NewQVDTab();
        window->pcQVDData->setTabText(window->pcQVDData->indexOf(sheet), caption);
        sheet->setProperty("Tag", tag);
        return sheet;
    }
    static THalvexFillQVDParams Offer(const QString& hsc) {
        THalvexFillQVDParams p;
        p.Hsc = hsc;
        p.Bkc = QStringLiteral("20417");
        return p;
    }
    std::unique_ptr<TfrmKVXMain> window;
};

TEST_F(MainWindowEntries, AnOfferGoesToTheFirstBookingTabOrToANewOne) {
    window = StartWindow({"-LoadFromStarter"});
    QWidget* first = BookingTab("QVD 1", 0);
    QWidget* second = BookingTab("QVD 2", 0);
    QWidget* third = BookingTab("QVD 3", 0);
    window->pcQVDData->setCurrentWidget(third);

    window->OpenAngebot(Offer("H1"), false, "Kombi Hotel: X", 7);
    EXPECT_EQ(Booking(first)->calls, QStringList{"FillFromAngebot H1"});
    EXPECT_TRUE(Booking(second)->calls.isEmpty());
    EXPECT_TRUE(Booking(third)->calls.isEmpty());
    EXPECT_EQ(window->pcMain->currentWidget(), window->tsQVDMain);
    EXPECT_EQ(window->pcQVDData->currentWidget(), first);
    EXPECT_EQ(window->pcQVDData->tabText(window->pcQVDData->indexOf(first)), "QVD 1") << "a reused tab keeps its caption";
    EXPECT_EQ(first->property("Tag").toInt(), 0);

    const int tabs = window->pcQVDData->count();
    window->OpenAngebot(Offer("H2"), true, "Kombi Hotel: X", 7);
    ASSERT_EQ(window->pcQVDData->count(), tabs + 1);
    QWidget* added = window->pcQVDData->currentWidget();
    EXPECT_EQ(window->pcQVDData->tabText(window->pcQVDData->indexOf(added)), "Kombi Hotel: X");
    EXPECT_EQ(added->property("Tag").toInt(), 7);
    EXPECT_EQ(Booking(added)->calls, QStringList{"FillFromAngebot H2"});
    EXPECT_EQ(Booking(first)->calls.size(), 1);

    window->OpenAngebot(Offer("H3"), true, QString(), 0);
    QWidget* plain = window->pcQVDData->currentWidget();
    EXPECT_NE(window->pcQVDData->tabText(window->pcQVDData->indexOf(plain)), "");
    EXPECT_EQ(Booking(plain)->calls, QStringList{"FillFromAngebot H3"});
}

TEST_F(MainWindowEntries, ABookingIsShownInTheFirstTabAndSentUnlessItIsBooked) {
    window = StartWindow({"-LoadFromStarter"});
    QWidget* first = BookingTab("QVD 1", 0);
    BookingTab("QVD 2", 0);
    for (const auto& [action, calls] : {std::pair{QString("B"), QStringList{"ShowBuchung 20417"}},
                                        {QString("BA"), QStringList{"ShowBuchung 20417", "pbDUEClick"}},
                                        {QString("b"), QStringList{"ShowBuchung 20417", "pbDUEClick"}}}) {
        SCOPED_TRACE(action.toStdString());
        Booking(first)->calls.clear();
        Booking(first)->action = action;
        window->OpenBuchung(Offer({}));
        EXPECT_EQ(Booking(first)->calls, calls);
        EXPECT_EQ(window->pcQVDData->currentWidget(), first);
        EXPECT_EQ(window->pcMain->currentWidget(), window->tsQVDMain);
    }
}

TEST_F(MainWindowEntries, CustomerDataGoesFromTheSourceTabToTheOthersOfItsGroup) {
    window = StartWindow({"-LoadFromStarter"});
    QWidget* source = BookingTab("Kombi Hinflug: HAM-PMI", 7);
    QWidget* back = BookingTab("Kombi Rückflug: PMI-HAM", 7);
    QWidget* hotel = BookingTab("Kombi Hotel: Sol", 7);
    QWidget* lower = BookingTab("kombi hinflug: other case", 7);
    QWidget* ungrouped = BookingTab("Kombi Hotel: Sol", 0);
    QWidget* otherGroup = BookingTab("Kombi Hotel: Mar", 8);
    QWidget* secondSource = BookingTab("Kombi Flug: HAM", 7);

    // The tab whose field was left is the source, whichever tab a click has made active meanwhile.
    window->pcQVDData->setCurrentWidget(back);
    window->SyncKombiTabs(Booking(source), nullptr, "DFKDNUMMER", "K1");
    const QStringList copied{"SetFieldText DFKDNUMMER=K1"};
    for (QWidget* target : {back, hotel, lower})
        EXPECT_EQ(Booking(target)->calls, copied);
    for (QWidget* untouched : {source, ungrouped, otherGroup, secondSource})
        EXPECT_TRUE(Booking(untouched)->calls.isEmpty());

    window->SyncKombiTabs(Booking(source), Booking(source), QString(), QString());
    EXPECT_EQ(Booking(back)->calls.last(), "CopyNotesFrom");

    // A field left on a target tab or on a tab without a group copies nothing, also while the
    // group's source tab is the active one.
    for (QWidget* left : {back, lower, ungrouped}) {
        for (QWidget* sheet : {source, back, hotel, lower, ungrouped, otherGroup, secondSource})
            Booking(sheet)->calls.clear();
        window->pcQVDData->setCurrentWidget(source);
        window->SyncKombiTabs(Booking(left), nullptr, "dfName", "MEIER");
        for (QWidget* sheet : {source, back, hotel, lower, ungrouped, otherGroup, secondSource})
            EXPECT_TRUE(Booking(sheet)->calls.isEmpty());
    }
}

TEST_F(MainWindowEntries, AutomationFillsANewTabEachTimeAndShowsTheSearchPage) {
    window = StartWindow({"-LoadFromStarter"});
    QWidget* existing = BookingTab("QVD 1", 0);
    const int tabs = window->pcQVDData->count();
    window->FillQVD("<body/>", 42, "HSC1");
    window->FillQVD("<body2/>", 43, "HSC2");
    ASSERT_EQ(window->pcQVDData->count(), tabs + 2);
    QWidget* last = window->pcQVDData->currentWidget();
    EXPECT_EQ(Booking(last)->calls, QStringList({"SetAngebot 43 HSC2", "SetZBQCallback -", "SendFillRequest <body2/>"}));
    EXPECT_TRUE(Booking(existing)->calls.isEmpty());
    EXPECT_EQ(window->pcMain->currentWidget(), window->tsQVDMain);

    ASSERT_EQ(window->pcKVXData->count(), 0) << "no sign-on, so no search tab yet";
    window->ShowKVXD();
    EXPECT_EQ(window->pcMain->currentWidget(), window->tsKVX);
    ASSERT_EQ(window->pcKVXData->count(), 1);
    EXPECT_EQ(window->pcKVXData->currentIndex(), 0);
    window->NewKVXTab();
    window->pcKVXData->setCurrentIndex(1);
    window->ShowKVXD();
    EXPECT_EQ(window->pcKVXData->count(), 2);
    EXPECT_EQ(window->pcKVXData->currentIndex(), 0);
}

}  // namespace
