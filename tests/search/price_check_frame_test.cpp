// The price check from the result rows of the search frame against the stand-in: the request, the
// row after each kind of answer, the windows of a check, failures, and the booking of a checked
// offer; "Buchen", the print-list buttons and the price comparison.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ui/message_box.h"
#include "search/price_check.h"
#include "search/print_list.h"
#include "search/search_frame.h"
#include "search/trips_druck_auswahl.h"
#include "xmlclient/vocabulary.h"
#include "support/search_fixture.h"

namespace {

class PriceCheckFrame : public SearchEnvironment {
protected:
    void SetUp() override
    {
        SearchEnvironment::SetUp();
        host.session.FUser.Tml = QStringLiteral("T9");
        frame = ShownSearchFrame(host);
        TPriceCheckWindows windows;
        windows.ShowInfo = [this](const TVembaVerifyResponse& answer, bool fhm) {
            shown << QStringLiteral("info %1 %2 enabled=%3")
                         .arg(answer.OperatorMsg.Text)
                         .arg(fhm)
                         .arg(frame->isEnabled());
        };
        windows.CloseInfo = [this] { shown << QStringLiteral("close"); };
        windows.WaitWindow = [this](QWidget* parent) {
            shown << QStringLiteral("wait %1").arg(parent == frame.get());
            return std::shared_ptr<void>(nullptr, [this](void*) { shown << QStringLiteral("wait released"); });
        };
        SetPriceCheckWindows(windows);
    }
    void TearDown() override
    {
        SetPriceCheckWindows({});
        frame.reset();
        SearchEnvironment::TearDown();
    }

    void Search()
    {
        QTest::mouseClick(frame->pbSuchen, Qt::LeftButton);
        server.ClearRequests();
        MessageBox::ClearShown();
        shown.clear();
    }
    // A date row of a hotel tab with its trip.
    std::shared_ptr<TVembaTrip> PutTrip(THalvexGrid* grid, int row, const QString& hsc, const QString& price)
    {
        auto trip = std::make_shared<TVembaTrip>();
        const std::pair<const char*, QString> values[] = {
            {"hsc", hsc}, {"ahc", QStringLiteral("FRA")}, {"vnd", QStringLiteral("08.06.2026")},
            {"tdc", QStringLiteral("7")}, {"ppc", price}};
        for (const auto& [name, value] : values)
            trip->Attributes.AddObject(QString::fromLatin1(name), std::make_unique<TStringObject>(value));
        if (grid->RowCount() <= row)
            grid->SetRowCount(row + 1);
        grid->SetCells(5, row, price);
        grid->SetObject(0, row, trip);
        return trip;
    }
    static void ClickRow(QTableWidget* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row - 1, 1)).center());
    }
    int Requests() const { return int(server.Requests().size()); }

    std::unique_ptr<TframKVX> frame;
    QStringList shown;
};

TEST_F(PriceCheckFrame, DateRowChecksForTheMaskTravellersThenBooks)
{
    frame->cmbKind1->setEditText(QStringLiteral("1"));
    frame->cmbKind2->setEditText(QStringLiteral("8"));
    Search();
    THalvexGrid* dates = frame->framKVXPauschal->grdDetails;
    const auto trip = PutTrip(dates, 1, QStringLiteral("H10001-2-20260608"), QStringLiteral("529"));

    ClickRow(dates, 1);
    ASSERT_EQ(Requests(), 1);
    EXPECT_EQ(Attribute(server.LastRequest().XmlDocument(), "VembaXmlRequest", "typ"), "verify");
    EXPECT_TRUE(server.LastRequest().XmlDocument().contains(
        "<verify typ=\"price\" hsc=\"H10001-2-20260608\" tml=\"T9\">"
        "\r\n<travellers itc=\"4\">"
        "\r\n<traveller id=\"1\" typ=\"H\" sur=\"VEMBA\" pre=\"A\" age=\"\" />"
        "\r\n<traveller id=\"2\" typ=\"H\" sur=\"VEMBA\" pre=\"B\" age=\"\" />"
        "\r\n<traveller id=\"3\" typ=\"B\" sur=\"BABY\" pre=\"B\" age=\"1\" />"
        "\r\n<traveller id=\"4\" typ=\"K\" sur=\"KIND\" pre=\"K\" age=\"8\" />"
        "\r\n</travellers>\r\n</verify>"))
        << server.LastRequest().XmlDocument().constData();
    // The stand-in's offer became 20 dearer.
    EXPECT_EQ(dates->Cells(5, 1), QStringLiteral("549"));
    EXPECT_EQ(dates->CellItem(5, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(trip->Attributes.GetValue(QStringLiteral("ppc")), QStringLiteral("549"));
    ASSERT_NE(dates->Object<int>(5, 1), nullptr);
    EXPECT_EQ(*dates->Object<int>(5, 1), -20);
    EXPECT_EQ(dates->Cells(6, 1), QStringLiteral("Buchbar"));
    EXPECT_EQ(dates->Cells(7, 1), QStringLiteral("2196 EUR"));
    const TAuswahlTermin& termin = frame->SuchePauschal()->Auswahl.Termin;
    EXPECT_EQ(termin.Ahc + termin.Vnd + termin.Tdc, QStringLiteral("FRA08.06.20267"));
    // The wait window and the closed frame during the check, both undone after it.
    EXPECT_EQ(shown, QStringList({"wait 1", "info Das Angebot ist buchbar. 0 enabled=0", "wait released"}));
    EXPECT_TRUE(frame->isEnabled());

    shown.clear();
    ClickRow(dates, 1);
    EXPECT_EQ(Requests(), 1) << "a checked offer is not checked again";
    EXPECT_EQ(shown, QStringList({"close"}));
    EXPECT_EQ(host.calls, QStringList({"OpenAngebot H10001-2-20260608 1 0 epc=2 ka1=1"}));
}

TEST_F(PriceCheckFrame, RowAfterEachKindOfAnswer)
{
    struct Case {
        const char* answer;
        const char* cell;
        const char* status;
        const char* total;
        const char* price;
        QColor colour;   // invalid: the font colour stays
    };
    const Case cases[] = {
        {"<verify rtc=\"1\" >\r\n<price ppc=\"540\" ttp=\"1080\" cur=\"EUR\" />\r\n", "540", "Buchbar", "1080 EUR", "540", {}},
        {"<verify rtc=\"9\" >\r\n<operatormsg mid=\"R\">Auf Anfrage</operatormsg>\r\n"
         "<price ppc=\"560\" ttp=\"1120\" cur=\"EUR\" />\r\n",
         "540", "Nur über VA", "1120 EUR", "560", QColor(255, 0, 0)},
        {"<verify rtc=\"8\" >\r\n<price ppc=\"525\" ttp=\"1050\" cur=\"EUR\" />\r\n", "540", "Ausgebucht", "1050 EUR", "525",
         QColor(0, 128, 0)},
        {"<verify rtc=\"11\" >\r\n<operatormsg mid=\"H\">Hinweis</operatormsg>\r\n", "540", "Hinweis beachten", " ", "540", {}},
        {"<verify rtc=\"2\" >\r\n<price ppc=\"560\" ttp=\"1120\" cur=\"EUR\" />\r\n", "ab 5", "Buchbar", "1120 EUR", "ab 5", {}},
    };
    frame->pcData->setCurrentWidget(frame->tsAutoreisen);
    THalvexGrid* dates = frame->framKVXAutoReisen->grdDetails;
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PutTrip(dates, row, QStringLiteral("H10011-%1-20260608").arg(row), QString::fromUtf8(c.cell));
        const QColor before = dates->CellItem(5, row)->foreground().color();
        server.Queue(standin::Reply::Plain(QByteArray(c.answer)));
        shown.clear();
        ClickRow(dates, row);
        EXPECT_EQ(dates->Cells(6, row), QString::fromUtf8(c.status));
        EXPECT_EQ(dates->Cells(7, row), QString::fromUtf8(c.total));
        EXPECT_EQ(dates->Cells(5, row), QString::fromUtf8(c.price));
        EXPECT_EQ(dates->CellItem(5, row)->foreground().color(), c.colour.isValid() ? c.colour : before);
        // Car holidays check without the wait window.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("info "))) << shown.first().toStdString();
        ++row;
    }
}

TEST_F(PriceCheckFrame, FailedChecksLeaveTheOfferCountedAsChecked)
{
    Search();
    // Package holidays: the error reaches the error display; frame and wait window come back.
    THalvexGrid* dates = frame->framKVXPauschal->grdDetails;
    const auto trip = PutTrip(dates, 1, QStringLiteral("H10001-2-20260608"), QStringLiteral("529"));
    server.Queue(standin::Reply::ServiceError("500", "Veranstalter antwortet nicht"));
    ClickRow(dates, 1);
    EXPECT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_NE(trip->Verify, nullptr);
    EXPECT_EQ(dates->Cells(5, 1), QStringLiteral("529"));
    EXPECT_EQ(dates->Cells(6, 1), QString());
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(shown, QStringList({"wait 1", "wait released"}));
    ClickRow(dates, 1);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(host.calls.size(), 1);

    // Hotel only: no message at all.
    MessageBox::ClearShown();
    THalvexGrid* hotelDates = frame->framKVXFerienHotels->grdDetails;
    const auto hotelTrip = PutTrip(hotelDates, 1, QStringLiteral("H10001-0-20260608"), QStringLiteral("499"));
    server.Queue(standin::Reply::ServiceError("500", "Veranstalter antwortet nicht"));
    ClickRow(hotelDates, 1);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_NE(hotelTrip->Verify, nullptr);

    // A service that cannot be reached: an answer without lists.
    server.Stop();
    PutTrip(dates, 2, QStringLiteral("H10001-4-20260622"), QStringLiteral("559"));
    ClickRow(dates, 2);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(dates->Cells(5, 2), QStringLiteral("559"));
    EXPECT_EQ(dates->Cells(6, 2), QString());
    EXPECT_EQ(dates->Cells(7, 2), QStringLiteral(" "));
}

TEST_F(PriceCheckFrame, CharterRowShowsTheOperatorTextInTheMemo)
{
    frame->pcData->setCurrentWidget(frame->tscharter);
    QTest::mouseClick(frame->rbHinRueck, Qt::LeftButton);
    Search();
    TCharterGrid* grid = frame->grdCharterMain;
    TVembaCharterEntry* entry = grid->OfferAt(1);
    ASSERT_NE(entry, nullptr);
    ClickRow(grid, 1);
    ASSERT_EQ(Requests(), 1);
    EXPECT_TRUE(server.LastRequest().XmlDocument().contains(
        QStringLiteral("<verify typ=\"price\" hsc=\"%1\" tml=\"T9\">\r\n<travellers itc=\"2\">").arg(entry->Hsc).toLatin1()));
    ASSERT_NE(entry->Verify, nullptr);
    EXPECT_EQ(grid->Cells(9, 1), VerfuegbarkeitsText(entry->Verify->Verify->GetValue(QStringLiteral("rtc"))));
    EXPECT_FALSE(grid->Cells(9, 1).isEmpty());
    EXPECT_EQ(grid->Cells(8, 1), QString::number(entry->Ppc));
    EXPECT_EQ(frame->memCharterInfo->toPlainText().trimmed(), QStringLiteral("Freigepäck 20 kg pro Person."));
    // Flights show no information window; the wait window comes and goes.
    EXPECT_EQ(shown, QStringList({"wait 1", "wait released"}));

    shown.clear();
    ClickRow(grid, 1);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("OpenAngebot %1 1 0 epc=2 ka1=").arg(entry->Hsc)}));

    // A row whose price changed keeps its texts and its colour when the rows are sorted, and its
    // answer when the page comes back.
    int changed = 0;
    for (int r = 2; r < grid->RowCount() && !changed; ++r) {
        ClickRow(grid, r);
        if (const int* mark = grid->Object<int>(8, r); mark && *mark != 0)
            changed = r;
    }
    ASSERT_GT(changed, 0);
    TVembaCharterEntry* moved = grid->OfferAt(changed);
    const QString status = grid->Cells(9, changed);
    const QString total = grid->Cells(10, changed);
    const QColor colour = grid->CellItem(8, changed)->foreground().color();
    const int priceX = grid->columnViewportPosition(8) + 5;
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(priceX, 5));
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(priceX, 5));
    int now = 0;
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->OfferAt(r) == moved)
            now = r;
    ASSERT_GT(now, 0);
    EXPECT_NE(now, changed);
    EXPECT_EQ(grid->Cells(8, now), QString::number(moved->Ppc));
    EXPECT_EQ(grid->Cells(9, now), status);
    EXPECT_EQ(grid->Cells(10, now), total);
    EXPECT_EQ(grid->CellItem(8, now)->foreground().color(), colour);
    QTest::mouseClick(frame->panCharterNav->pbLast, Qt::LeftButton);
    QTest::mouseClick(frame->panCharterNav->pbFirst, Qt::LeftButton);
    EXPECT_EQ(grid->OfferAt(1), entry);
    EXPECT_EQ(grid->Cells(9, 1), VerfuegbarkeitsText(entry->Verify->Verify->GetValue(QStringLiteral("rtc"))));
}

TEST_F(PriceCheckFrame, BuchenTakesTheCurrentRowOrNothing)
{
    const struct {
        TframKVXData* data;
        const char* hsc;
    } tabs[] = {{frame->framKVXPauschal, "P1"}, {frame->framKVXFerienHotels, "N1"}, {frame->framKVXAutoReisen, "A1"}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.hsc);
        host.calls.clear();
        QTest::mouseClick(tab.data->pbBuchen, Qt::LeftButton);
        EXPECT_TRUE(host.calls.isEmpty());
        PutTrip(tab.data->grdDetails, 1, QString::fromLatin1(tab.hsc), QStringLiteral("1"));
        tab.data->grdDetails->SetRow(1);
        QTest::mouseClick(tab.data->pbBuchen, Qt::LeftButton);
        EXPECT_EQ(host.calls, QStringList({QStringLiteral("OpenAngebot %1 1 0 epc=2 ka1=").arg(tab.hsc)}));
    }
    EXPECT_EQ(Requests(), 0);
}

TEST_F(PriceCheckFrame, PrintListButtons)
{
    QTest::mouseClick(frame->framKVXPauschal->pbDruckCenter, Qt::LeftButton);
    QTest::mouseClick(frame->framKVXPauschal->pbDruckListe, Qt::LeftButton);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({kNoDrucklisteText, kNothingMarkedText}));

    frame->pcData->setCurrentWidget(frame->tscharter);
    QTest::mouseClick(frame->rbHinRueck, Qt::LeftButton);
    Search();
    frame->grdCharterMain->selectRow(0);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmTripsDruckAuswahl*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->pbMarkiert, Qt::LeftButton);
    });
    QTest::mouseClick(frame->pbDruckListe, Qt::LeftButton);
    ASSERT_NE(frame->FDruckliste, nullptr);
    ASSERT_EQ(frame->FDruckliste->Count(), 1);
    EXPECT_EQ(frame->FDruckliste->ItemAs<TVembaCharterEntry>(0)->Hsc, frame->grdCharterMain->OfferAt(1)->Hsc);
}

TEST_F(PriceCheckFrame, PrintListTakesTheDatesOfSeveralMarkedHotels)
{
    Search();
    THotelGrid* hotels = frame->framKVXPauschal->grdMain;
    ASSERT_GE(hotels->RowCount(), 3);
    TVembaList* selected = hotels->HotelAt(hotels->Row());
    TVembaList* other = hotels->HotelAt(hotels->Row() == 1 ? 2 : 1);
    ASSERT_TRUE(selected && other);
    ASSERT_TRUE(selected->SubItems) << "the selection fetched the current hotel's dates";
    ASSERT_FALSE(other->SubItems) << "the other hotel was never selected";
    // Both rows marked, the current row kept.
    for (int row : {0, 1})
        hotels->selectionModel()->select(hotels->model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QTest::mouseClick(frame->framKVXPauschal->pbDruckListe, Qt::LeftButton);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty()) << MessageBox::ShownTexts().join(u'|').toStdString();
    ASSERT_EQ(Requests(), 1) << "one trip request, for the hotel without dates";
    EXPECT_EQ(Attribute(server.Requests().front().XmlDocument(), "code", "gid"),
              other->GetValue(QStringLiteral("gid")).toUtf8());
    ASSERT_TRUE(other->SubItems);
    ASSERT_NE(frame->FDruckliste, nullptr);
    ASSERT_EQ(frame->FDruckliste->Count(), 2);
    for (TVembaList* hotel : {selected, other}) {
        SCOPED_TRACE(hotel->GetValue(QStringLiteral("htn")).toStdString());
        const int index = FindDruckHotel(*frame->FDruckliste, *hotel);
        const auto* entry = frame->FDruckliste->ItemAs<TVembaList>(index);
        ASSERT_TRUE(entry && entry->SubItems);
        ASSERT_GT(hotel->SubItems->Count(), 0);
        ASSERT_EQ(entry->SubItems->Count(), hotel->SubItems->Count());
        for (int i = 0; i < hotel->SubItems->Count(); ++i)
            EXPECT_EQ(entry->SubItems->ItemAs<TVembaTrip>(i)->Attributes.GetValue(QStringLiteral("vnd")),
                      hotel->SubItems->ItemAs<TVembaTrip>(i)->Attributes.GetValue(QStringLiteral("vnd")));
    }
}

TEST_F(PriceCheckFrame, PriceComparisonAndBack)
{
    Search();
    THotelGrid* hotels = frame->framKVXPauschal->grdMain;
    QPushButton* button = frame->framKVXPauschal->pbPreisvergleich;
    hotels->SetRow(1);
    const QString gid = hotels->HotelAt(1)->GetValue(QStringLiteral("gid"));
    ASSERT_FALSE(gid.isEmpty());
    QTest::keyClicks(frame->cmbVA->lineEdit(), QStringLiteral("ALD"));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("<< Zurück"));
    EXPECT_TRUE(frame->SuchePauschal()->Preisvergleich);
    EXPECT_EQ(frame->cmbSuchArt->currentText(), QStringLiteral("Giata-ID"));
    EXPECT_EQ(frame->dfSuchBegriff->text(), gid);
    ASSERT_EQ(Requests(), 3);   // region, hotels, trips of the selected hotel
    EXPECT_EQ(Attribute(SearchDocuments()[1], "code", "gid"), gid.toLatin1());
    EXPECT_EQ(Attribute(SearchDocuments()[1], "operator", "opi"), "ALD");

    server.ClearRequests();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Preisvergleich"));
    EXPECT_FALSE(frame->SuchePauschal()->Preisvergleich);
    EXPECT_EQ(frame->cmbSuchArt->currentIndex(), 1);
    EXPECT_EQ(frame->dfSuchBegriff->text(), QString());
    ASSERT_EQ(Requests(), 3);   // region, hotels, trips of the selected hotel
    EXPECT_EQ(Attribute(SearchDocuments()[1], "code", "gid"), "");
    EXPECT_EQ(Attribute(SearchDocuments()[1], "hotel", "htn"), "");

    // A hotel without a Giata id is searched by its name.
    for (const char* noGid : {"0", ""}) {
        TVembaList hotel;
        hotel.AddObject(QStringLiteral("gid"), std::make_unique<TStringObject>(QString::fromLatin1(noGid)));
        hotel.AddObject(QStringLiteral("htn"), std::make_unique<TStringObject>(QStringLiteral("CASA BLANCA")));
        server.ClearRequests();
        frame->SearchByHotel(hotel);
        EXPECT_EQ(frame->cmbSuchArt->currentText(), QStringLiteral("Hotelname"));
        EXPECT_EQ(frame->dfSuchBegriff->text(), QStringLiteral("CASA BLANCA"));
        EXPECT_EQ(Requests(), 3);
    }
}

TEST_F(PriceCheckFrame, LeerenEndsThePriceComparisonAndItsButtonSaysSo)
{
    Search();
    QPushButton* button = frame->framKVXPauschal->pbPreisvergleich;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(button->text(), QStringLiteral("<< Zurück"));

    QTest::mouseClick(frame->pbLeeren, Qt::LeftButton);
    EXPECT_FALSE(frame->SuchePauschal()->Preisvergleich);
    EXPECT_EQ(button->text(), QStringLiteral("Preisvergleich"));
}

}  // namespace
