// The print centre and the choice dialog of the print list, on the offscreen platform with a fake host.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "ui/message_box.h"
#include "search/druck_center.h"
#include "search/trips_druck_auswahl.h"
#include "xmlclient/globales.h"
#include "shell/log_window.h"
#include "xmlclient/request_log.h"

namespace {

// GoogleTest prints a std::string readably when a comparison fails.
std::string S(const QString& text) { return text.toStdString(); }

class FakeHost : public THalvexHost {
public:
    THalvexSession& Session() override { return session; }
    QWidget* HostWindow() override { return nullptr; }
    void OpenBuchung(const THalvexFillQVDParams&) override {}
    void OpenAngebot(const THalvexFillQVDParams&, bool, const QString&, int) override {}
    void SyncKombiTabs(QWidget*, QWidget*, const QString&, const QString&) override {}
    void ShowKVXD() override {}
    void ShowDruckcenter(const QByteArray& postBody) override { posts << postBody; }

    THalvexSession session;
    QList<QByteArray> posts;
};

// The list takes ownership of the value object.
void Set(TStringList& list, const char* name, const QString& value)
{
    list.AddObject(QString::fromLatin1(name), std::make_unique<TStringObject>(value));
}

// A hotel entry as the print list holds it, with trips "<htn>-1" ... (none: no trip list at all).
TVembaList* AddHotel(TDruckliste& list, const QString& htn, int trips)
{
    // With trips at -1 the entry has no trip list, with 0 it has an empty one. The name contains
    // HTML entities, so the tests can see that the grid decodes them. Dates are put together from
    // a leading 1 and one more digit: trip 1 runs from 11.06. to 18.06. and trip 2 from 12.06. to
    // 19.06., which works for at most two trips.
    auto hotel = std::make_unique<TVembaList>(QStringLiteral("hotel"), QString(), kKindPauschal);
    hotel->Selected = true;
    Set(*hotel, "htn", htn);
    Set(*hotel, "zhc", "PMI");
    Set(*hotel, "hon", "S&#180;Arenal &amp; Can Pastilla");
    Set(*hotel, "stc", "4");
    Set(*hotel, "toc", "XYZ");
    Set(*hotel, "zac", "DZ");
    Set(*hotel, "vpc", "HP");
    Set(*hotel, "svc", "PA");
    Set(*hotel, "ppc", "649");
    if (trips >= 0)
        hotel->SubItems = std::make_unique<TObjectList>();
    for (int i = 1; i <= trips; ++i) {
        auto trip = std::make_unique<TVembaTrip>();
        trip->Selected = true;
        Set(trip->Attributes, "hsc", QStringLiteral("%1-%2").arg(htn).arg(i));
        Set(trip->Attributes, "vnd", QStringLiteral("1") + QString::number(i) + QStringLiteral(".06.2024"));
        Set(trip->Attributes, "bsd", QStringLiteral("1") + QString::number(i + 7) + QStringLiteral(".06.2024"));
        Set(trip->Attributes, "ahc", "HAM");
        Set(trip->Attributes, "ahn", "Hamburg");
        Set(trip->Attributes, "tdc", "7");
        Set(trip->Attributes, "ppc", QStringLiteral("%1").arg(600 + i));
        trip->Verify = std::make_unique<TVembaVerifyResponse>();
        hotel->SubItems->Add(std::move(trip));
    }
    // Taken before the move. The list owns the entry afterwards, so the returned pointer is good
    // until the list is emptied.
    TVembaList* raw = hotel.get();
    list.Add(std::move(hotel));
    return raw;
}

// A flight has its date, airport and price in its own fields instead of a trip list, so it fills
// one row of the details.
TVembaCharterEntry* AddFlight(TDruckliste& list, const QString& hsc)
{
    auto flight = std::make_unique<TVembaCharterEntry>();
    flight->Selected = true;
    flight->Hsc = hsc;
    flight->Zhc = QStringLiteral("PMI");
    flight->Zhn = QStringLiteral("Palma de Mallorca");
    flight->Vnd = QStringLiteral("12.06.2024");
    flight->Ahc = QStringLiteral("HAM");
    flight->Ahn = QStringLiteral("Hamburg");
    flight->Tdc = QStringLiteral("7");
    flight->Ppc = 249;
    TVembaCharterEntry* raw = flight.get();
    list.Add(std::move(flight));
    return raw;
}

// A cell without an item reads as empty text, so a missing cell shows up as a failed comparison
// and not as a crash.
QString Text(QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

class DruckCenter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record of shown boxes outlives a single test, and several tests compare it as a
        // whole.
        MessageBox::ClearShown();
        host.session.FHeader.Ver = QStringLiteral("1.0");
        host.session.FHeader.Usr = QStringLiteral("anna");
        host.session.FHeader.Pwd = QStringLiteral("geheim");
        host.session.FHeader.Lng = QStringLiteral("de");
    }
    // The list and the header are set before show(), because the tests expect filled grids as soon
    // as this returns. The dialog refers to the fixture's list, which outlives it.
    std::unique_ptr<TfrmDruckCenter> Show()
    {
        auto dialog = std::make_unique<TfrmDruckCenter>(nullptr, host);
        dialog->FList = &list;
        dialog->FHeader = host.session.FHeader;
        dialog->show();
        return dialog;
    }
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // grid itself. The cell must be visible, as a hidden one has no usable rectangle.
    void Click(QTableWidget* grid, int row, int column)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    FakeHost host;
    TDruckliste list;
};

TEST_F(DruckCenter, ShowsHotelsThenFlightsAndTheDatesOfTheCurrentRow)
{
    // The flight is added between the two hotels to show that the grid sorts by kind and keeps the
    // order within a kind.
    AddHotel(list, "Sol", 2);
    AddFlight(list, "C1");
    AddHotel(list, "Mar", 1);
    auto dialog = Show();
    EXPECT_EQ(S(dialog->windowTitle()), "Druckcenter");
    QTableWidget* hotels = dialog->grdHotels;
    ASSERT_EQ(hotels->rowCount(), 4);   // two hotels, the separator, one flight
    EXPECT_EQ(S(Text(hotels, 0, 1)), "Sol");
    EXPECT_EQ(S(Text(hotels, 0, 3)), "S'Arenal & Can Pastilla");
    EXPECT_EQ(S(Text(hotels, 0, 9)), "649");
    EXPECT_EQ(S(Text(hotels, 1, 1)), "Mar");
    // The separator is one cell across all ten columns. It takes up a row number but has no entry
    // behind it, so code going from row to entry must expect null.
    EXPECT_EQ(hotels->columnSpan(2, 0), 10);
    EXPECT_FALSE(dialog->HotelRowEntry(2));
    EXPECT_EQ(S(Text(hotels, 3, 1)), "Charterflug");
    EXPECT_EQ(S(Text(hotels, 3, 3)), "Palma de Mallorca");
    EXPECT_EQ(hotels->horizontalHeaderItem(4)->text(), QStringLiteral("*"));

    QTableWidget* details = dialog->grdDetails;
    // The first hotel is the current row on opening, so its two dates are listed without a click.
    ASSERT_EQ(details->rowCount(), 2);
    EXPECT_EQ(S(Text(details, 0, 1)), "11.06. - 18.06.");
    EXPECT_EQ(S(Text(details, 1, 5)), "602");
    EXPECT_TRUE(details->isEnabled());
    // Changing the current row refills the details. A flight shows its single date in full,
    // without a return date.
    hotels->setCurrentCell(3, 1);
    ASSERT_EQ(details->rowCount(), 1);
    EXPECT_EQ(S(Text(details, 0, 1)), "12.06.2024");
    EXPECT_EQ(S(Text(details, 0, 3)), "Hamburg");
    EXPECT_EQ(S(Text(details, 0, 5)), "249");
}

TEST_F(DruckCenter, TicksTurnTheFlagsOfTheListOver)
{
    TVembaList* sol = AddHotel(list, "Sol", 2);
    TVembaCharterEntry* flight = AddFlight(list, "C1");
    auto dialog = Show();
    Click(dialog->grdDetails, 1, 0);   // the second date off
    EXPECT_TRUE(sol->SubItems->ItemAs<TVembaTrip>(0)->Selected);
    EXPECT_FALSE(sol->SubItems->ItemAs<TVembaTrip>(1)->Selected);
    // The first date was still ticked, so its flag below shows that switching the hotel off
    // reaches its dates as well.
    Click(dialog->grdHotels, 0, 0);    // the hotel off: all its dates with it
    EXPECT_FALSE(sol->Selected);
    EXPECT_FALSE(sol->SubItems->ItemAs<TVembaTrip>(0)->Selected);
    EXPECT_FALSE(dialog->grdDetails->isEnabled());
    Click(dialog->grdHotels, 0, 1);    // a click outside the tick column changes nothing
    EXPECT_FALSE(sol->Selected);
    // Row 0 is the hotel and row 1 the separator, which puts the flight in row 2.
    Click(dialog->grdHotels, 2, 0);    // the flight off
    EXPECT_FALSE(flight->Selected);
    EXPECT_FALSE(dialog->grdDetails->isEnabled());
}

TEST_F(DruckCenter, EmptyingTheListAsksFirst)
{
    AddHotel(list, "Sol", 1);
    AddFlight(list, "C1");
    auto dialog = Show();
    // The answer has to be set before the click, since the click opens the question and waits for
    // its result.
    MessageBox::SetNextAnswer(MessageBox::No);
    QTest::mouseClick(dialog->pbEmptyList, Qt::LeftButton);
    EXPECT_EQ(list.Count(), 2);
    // After No, the hotel, the separator and the flight are still there.
    EXPECT_EQ(dialog->grdHotels->rowCount(), 3);
    MessageBox::SetNextAnswer(MessageBox::Yes);
    QTest::mouseClick(dialog->pbEmptyList, Qt::LeftButton);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(dialog->grdHotels->rowCount(), 0);
    EXPECT_EQ(dialog->grdDetails->rowCount(), 0);
    // The question was recorded twice, once for each click, whatever the answer was.
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList(2, QStringLiteral("Wollen Sie wirklich alle Einträge der Druckliste löschen?")));
}

// An entry without a trip list leads to a notice when it becomes the current row, which here
// happens on opening. The dialog stays usable afterwards.
TEST_F(DruckCenter, EntryWithoutDatesIsReportedAndTheListCanStillBeEmptied)
{
    AddHotel(list, "Ohne", -1);
    AddHotel(list, "Sol", 1);
    auto dialog = Show();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("Keine Detaildaten für diesen Eintrag vorhanden!")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->grdDetails->rowCount(), 0);
    // Moving on to the complete hotel fills the details again.
    dialog->grdHotels->setCurrentCell(1, 1);
    EXPECT_EQ(dialog->grdDetails->rowCount(), 1);
    MessageBox::SetNextAnswer(MessageBox::Yes);
    QTest::mouseClick(dialog->pbEmptyList, Qt::LeftButton);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(DruckCenter, OnlinePrintPostsTheDocumentThroughTheHost)
{
    TVembaList* sol = AddHotel(list, "Sol", 2);
    // The first trip alone gets search parameters, so the document holds trips with and without
    // them.
    sol->SubItems->ItemAs<TVembaTrip>(0)->SearchParams = std::make_unique<THalvexSearchParams>();
    sol->SubItems->ItemAs<TVembaTrip>(0)->SearchParams->Epc = QStringLiteral("2");
    AddFlight(list, "C1");
    const bool savedLogMode = LogMode;
    LogMode = true;
    // Log mode is on and the log window receives the output, so the test can compare what is
    // logged with what is posted.
    frmLog = new TfrmLog;
    SetLogSink(frmLog);
    auto dialog = Show();
    QTest::mouseClick(dialog->pbOnlineDruck, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(host.posts.size(), 1);
    // This shows that the host gets the document unchanged. As the expected body comes from the
    // same functions, the two checks below look at the content itself.
    EXPECT_EQ(host.posts.front(), PrintPostData(BuildPrintDocument(list, host.session.FHeader)));
    // The body is form-encoded: an equals sign becomes %3D, a quote %22 and a space a plus sign.
    // The password belongs in the posted document.
    EXPECT_TRUE(host.posts.front().contains("pwd%3D%22geheim%22"));
    EXPECT_TRUE(host.posts.front().contains("hsc%3D%22Sol-1%22+epc%3D%222%22"));
    const QString log = frmLog->Lines().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("svr=\"desktop\""))) << S(log);
    // The logged document must not contain the password, although the posted one does.
    EXPECT_FALSE(log.contains(QStringLiteral("geheim"))) << S(log);
    delete frmLog;
    LogMode = savedLogMode;
}

TEST_F(DruckCenter, DruckEMailWithoutAListGivesANotice)
{
    // Null means that no print list was ever made. A notice appears and the print centre does not
    // open.
    OpenDruckCenter(nullptr, nullptr, host);
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBox::ShownBoxes().front().kind, MessageBox::Information);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("Sie haben noch keine Einträge zum Drucken ausgewählt!")});
    // An emptied list opens the print centre empty.
    bool shown = false;
    // OpenDruckCenter blocks while the dialog is open, so the timer is queued first and runs
    // inside it. An empty list still shows the separator row, which has no entry. The click on
    // pbClose lets the call return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmDruckCenter*>(QApplication::activeModalWidget());
        shown = dialog && dialog->grdHotels->rowCount() == 1 && !dialog->HotelRowEntry(0);
        if (dialog)
            QTest::mouseClick(dialog->pbClose, Qt::LeftButton);
    });
    OpenDruckCenter(nullptr, &list, host);
    EXPECT_TRUE(shown);
}

TEST(TripsDruckAuswahl, ButtonsChooseAndEscapeLeavesTheChoice)
{
    struct Case {
        const char* button;   // empty: Escape
        int result;
        quint8 choice;
    };
    // The buttons give 1 and a choice from 0 to 2. Escape gives 0.
    for (const Case& c : {Case{"pbAlle", 1, 0}, Case{"pbMarkiert", 1, 1}, Case{"pbBuchbar", 1, 2}, Case{"", 0, 7}}) {
        SCOPED_TRACE(c.button);
        // The preset 7 is none of the values a button can set, so finding it afterwards proves
        // that Escape did not write to the choice.
        quint8 choice = 7;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmTripsDruckAuswahl*>(QApplication::activeModalWidget());
            // A failed assertion leaves the lambda only, not the test around it.
            ASSERT_TRUE(dialog);
            EXPECT_EQ(S(dialog->windowTitle()), "Angebote - Auswahl");
            if (*c.button)
                QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(ShowTripsDruckAuswahl(nullptr, choice), c.result);
        EXPECT_EQ(choice, c.choice);
    }
}

}  // namespace
