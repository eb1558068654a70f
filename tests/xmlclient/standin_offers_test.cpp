// The stand-in's booking answers, read by the client's parsers: a mask filled from an offer holds
// the offer the search handed out and the price check answered, and a stored booking answers as
// its list row says and keeps what was sent for it.
#include <gtest/gtest.h>

#include <QDate>

#include "platform/text_codec.h"
#include "xmlclient/backoffice_requests.h"
#include "xmlclient/booking_requests.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"
#include "xmlclient/search_objects.h"
#include "xmlclient/search_requests.h"
#include "xmlclient/transport.h"
#include "xmlclient/verify_request.h"
#include "tests/xmlclient/support/xmlclient_support.h"

namespace {

QString V(const TVembaList* list, const char* name)
{
    return list ? list->GetValue(QLatin1String(name)) : QStringLiteral("<none>");
}

const TVembaList* Sub(const TVembaList* list, int index)
{
    return list && list->SubItems && index < list->SubItems->Count() ? list->SubItems->ItemAs<TVembaList>(index)
                                                                      : nullptr;
}

// "dd.MM.yyyy" of a search answer as the mask's six digits.
QString MaskDay(const QString& day)
{
    return QDate::fromString(day, QStringLiteral("dd.MM.yyyy")).toString(QStringLiteral("ddMMyy"));
}

class StandInMasks : public StandinService {
protected:
    void SetUp() override
    {
        StandinService::SetUp();
        server.SetDefaultAnswers(true);
    }

    static QString Send(const QString& body)
    {
        QString answer;
        GetHalvexXML(ToWire(body), 0, answer);
        return answer;
    }

    static THalvexSearchParams Search(const QString& typ, const QString& out)
    {
        THalvexSearchParams p;
        p.Header = SampleHeader();
        p.Typ = typ;
        p.Sub = QStringLiteral("all");
        p.Out = out;
        p.DateXml = QStringLiteral("<date vnd=\"%1\" bsd=\"\" tdc=\"\" tdm=\"\" tdx=\"\" fmt=\"\" />")
                        .arg(QDate::currentDate().addDays(20).toString(QStringLiteral("dd.MM.yyyy")));
        p.OperatorXml = QStringLiteral("<operator opi=\"\" opx=\"\" />");
        p.ItemEnd = QStringLiteral(">");
        return p;
    }

    // The price check for two adults and a child of 8, as the search frame sends it.
    static void Check(const QString& hsc, TVembaVerifyResponse& verify)
    {
        TVembaPersonen persons;
        persons.Add(1, QStringLiteral("H"), QStringLiteral("VEMBA"), QStringLiteral("A"), QString());
        persons.Add(2, QStringLiteral("H"), QStringLiteral("VEMBA"), QStringLiteral("B"), QString());
        persons.Add(3, QStringLiteral("K"), QStringLiteral("KIND"), QStringLiteral("K"), QStringLiteral("8"));
        QString mid;
        GetVerify(SampleHeader(), 0, QStringLiteral("price"), hsc, QStringLiteral("T1"), &persons, &verify, mid);
    }

    // The mask the service fills from the offer for the same party.
    static void Fill(const QString& hsc, TQVDResponse& mask)
    {
        THalvexFillQVDParams fill;
        fill.Header = SampleHeader(QStringLiteral("info"));
        fill.Typ = QStringLiteral("fillqvd");
        fill.Hsc = hsc;
        fill.Rem = QStringLiteral("QMRW");
        fill.Epc = QStringLiteral("2");
        fill.Ka1 = QStringLiteral("8");
        ParseQVDResponse(Send(BuildFillQVDXML(fill)), &mask);
    }

    // The party and the price the check answered.
    static void ExpectPartyAndPrice(const TQVDResponse& mask, const TVembaVerifyResponse& verify)
    {
        EXPECT_EQ(V(mask.Operator.get(), "psn"), QStringLiteral("3")) << "two adults and the child";
        ASSERT_EQ(V(mask.Travellers.get(), "itc"), QStringLiteral("3"));
        const char* types[] = {"H", "H", "K"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(V(Sub(mask.Travellers.get(), i), "typ"), QLatin1String(types[i])) << i;
            EXPECT_EQ(V(Sub(mask.Travellers.get(), i), "tvp"), V(verify.Price.get(), "ppc") + ",00") << i;
        }
        EXPECT_EQ(V(Sub(mask.Travellers.get(), 2), "age"), QStringLiteral("8"));
        EXPECT_EQ(V(mask.Result.get(), "ttp"), V(verify.Price.get(), "ttp") + ",00");
    }
};

TEST_F(StandInMasks, EachHotelTravelTypesOfferFillsTheMaskAsTheSearchShowedIt)
{
    const struct {
        const char* typ;
        const char* htc;
        bool flies;
    } cases[] = {{"pauschal", "H10001", true}, {"hotelonly", "H10001", false}, {"cartravel", "H10010", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        // The hotel as its grid row shows it, then its trips.
        THalvexSearchParams p = Search(QLatin1String(c.typ), QStringLiteral("detail"));
        p.CodeXml = QStringLiteral("<code htc=\"%1\" svc=\"\" gid=\"\" tmt=\"\" hki=\"\"/>").arg(QLatin1String(c.htc));
        p.ItemTag = QStringLiteral("<hotel");
        TNavigation nav{1, 25, 0};
        TStringList hotels;
        GetSearchResult(p, nav, &hotels);
        ASSERT_EQ(hotels.Count(), 1);
        const TVembaList* hotel = hotels.ObjectAs<TVembaList>(0);
        p.NavigationXml = NavigationXml(1, 25, 20);
        TObjectList trips;
        ASSERT_EQ(ParseTrips(Send(BuildSearchXML(p)), QStringLiteral("<trip"), QStringLiteral(">"), &trips), 8);
        // The sixth offer: two weeks, from the third departure airport.
        const TVembaList& trip = trips.ItemAs<TVembaTrip>(5)->Attributes;
        ASSERT_EQ(V(&trip, "tdc"), QStringLiteral("14"));
        EXPECT_EQ(V(&trip, "ahc").isEmpty(), !c.flies);

        TVembaVerifyResponse verify;
        Check(V(&trip, "hsc"), verify);
        ASSERT_TRUE(verify.Price);
        EXPECT_EQ(V(verify.Verify.get(), "rtc"), QStringLiteral("2"));
        EXPECT_EQ(bool(verify.Times), c.flies);
        if (c.flies) {
            EXPECT_EQ(V(Sub(verify.Times.get(), 0), "ahc"), V(&trip, "ahc"));
        }

        TQVDResponse mask;
        Fill(V(&trip, "hsc"), mask);
        EXPECT_EQ(V(mask.Operator.get(), "toc"), V(hotel, "toc"));
        ExpectPartyAndPrice(mask, verify);
        ASSERT_EQ(V(mask.Services.get(), "itc"), c.flies ? QStringLiteral("2") : QStringLiteral("1"));
        const TVembaList* stay = Sub(mask.Services.get(), 0);
        EXPECT_EQ(V(stay, "typ"), QStringLiteral("H"));
        EXPECT_EQ(V(stay, "cod"), V(hotel, "zhc") + V(hotel, "gid"));
        EXPECT_EQ(V(stay, "opt"), V(hotel, "svc"));
        EXPECT_EQ(V(stay, "op2"), V(hotel, "vpc"));
        EXPECT_EQ(V(stay, "vnd"), MaskDay(V(&trip, "vnd")));
        EXPECT_EQ(V(stay, "bsd"), MaskDay(V(&trip, "bsd")));
        EXPECT_EQ(V(stay, "sst"), QStringLiteral("OK")) << "bookable";
        EXPECT_EQ(V(stay, "spc"), V(verify.Price.get(), "ttp") + ",00");
        if (c.flies) {
            const TVembaList* flight = Sub(mask.Services.get(), 1);
            EXPECT_EQ(V(flight, "typ"), QStringLiteral("F"));
            EXPECT_EQ(V(flight, "cod"), V(&trip, "ahc") + V(hotel, "zhc"));
            EXPECT_EQ(V(flight, "cnt"), QStringLiteral("3"));
            EXPECT_EQ(V(flight, "vnd"), MaskDay(V(&trip, "vnd")));
            EXPECT_EQ(V(flight, "bsd"), MaskDay(V(&trip, "bsd")));
        }
    }
}

TEST_F(StandInMasks, FlightsFillTheMaskWithTheirDayAndDirection)
{
    const struct {
        const char* typ;
        const char* dsi;
        const char* hmi;
        bool oneway;
    } cases[] = {{"charter", "PMI", "", false}, {"oneway", "PMI", "", true}, {"oneway", "DUS", "PMI", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typ) + " to " + c.dsi);
        THalvexSearchParams p = Search(QLatin1String(c.typ), QStringLiteral("detail"));
        p.DestinationXml = QStringLiteral("<destination dsr=\"\" dsi=\"%1\" dsx=\"\" />").arg(QLatin1String(c.dsi));
        p.HomeXml = QStringLiteral("<home hmr=\"\" hmi=\"%1\" hmx=\"\" />").arg(QLatin1String(c.hmi));
        p.ItemTag = QStringLiteral("<charter");
        p.SubItemTag = QStringLiteral("<trip");
        p.SubItemEnd = QStringLiteral("/>");
        p.Thc = 50;
        TNavigation nav{1, 250, 0};
        TStringList charters;
        GetSearchResult(p, nav, &charters);
        ASSERT_GE(charters.Count(), 1);
        const TVembaList* charter = charters.ObjectAs<TVembaList>(0);
        // A later flight from the second airport of the list.
        const TVembaList* trip = Sub(charter, charter->SubItems->Count() > 4 ? 5 : 0);
        ASSERT_TRUE(trip);

        TVembaVerifyResponse verify;
        Check(V(trip, "hsc"), verify);
        ASSERT_TRUE(verify.Price);
        TQVDResponse mask;
        Fill(V(trip, "hsc"), mask);
        EXPECT_EQ(V(mask.Operator.get(), "toc"), V(charter, "toc"));
        ExpectPartyAndPrice(mask, verify);
        ASSERT_EQ(V(mask.Services.get(), "itc"), QStringLiteral("1"));
        const TVembaList* flight = Sub(mask.Services.get(), 0);
        EXPECT_EQ(V(flight, "typ"), QStringLiteral("F"));
        // The grid shows the other airport in the trip and the charter's own one as the destination.
        EXPECT_EQ(V(flight, "cod"), V(trip, "ahc") + V(charter, "zhc"));
        EXPECT_EQ(V(flight, "vnd"), MaskDay(V(trip, "vnd")));
        const QDate back = QDate::fromString(V(trip, "vnd"), QStringLiteral("dd.MM.yyyy")).addDays(V(trip, "tdc").toInt());
        EXPECT_EQ(V(flight, "bsd"), c.oneway ? QString() : back.toString(QStringLiteral("ddMMyy")));
        EXPECT_EQ(V(flight, "sst"), QStringLiteral("OK"));
    }
}

// The list row of one booking, from the list query the bookings list sends.
const TQVDBackofficeResponse* Row(const TQVDBackofficeResponseList& list, const QString& bkc)
{
    for (int i = 0; i < list.Count(); ++i)
        if (V(list.GetItem(i)->Transaction.get(), "bkc") == bkc)
            return list.GetItem(i);
    return nullptr;
}

TEST_F(StandInMasks, AStoredBookingAnswersAsItsListRowSaysAndKeepsWhatWasSentForIt)
{
    TQVDBackofficeRequest query;
    query.Header = SampleHeader(QStringLiteral("backoffice"));
    query.SetBackoffice(QStringLiteral("<backoffice typ=\"list\" bkc=\"\" subtyp=\"\" che=\"0\">"));
    query.SetSelection(QStringLiteral("<selection bkc=\"\" typ=\"\" sub=\"\" bst=\"\" toc=\"\" prc=\"\" psn=\"\" ahc=\"\" "
                                      "zhc=\"\" sts=\"\" rem=\"\" sal=\"\" vnd=\"\" bsd=\"\" qst=\"\" qdr=\"\"/>"));
    query.SetNavigation(QStringLiteral("<navigation tsc=\"1\" tmc=\"250\" />"));
    TQVDBackofficeResponseList list;
    ParseBackofficeResponse(Send(BuildBackofficeXML(query, kBackofficeList)), &list);

    // A registration, and an older booking in another state.
    for (const char* bkc : {"20388", "30003"}) {
        SCOPED_TRACE(bkc);
        const TQVDBackofficeResponse* row = Row(list, QLatin1String(bkc));
        ASSERT_TRUE(row);
        const TVembaList* listed = row->Transaction.get();
        auto expectAsListed = [&](const TQVDResponse& mask) {
            EXPECT_EQ(V(mask.Admin.get(), "bkc"), QLatin1String(bkc));
            EXPECT_EQ(V(mask.Admin.get(), "sts"), V(listed, "sts"));
            EXPECT_EQ(V(mask.Admin.get(), "ind"), V(listed, "ind"));
            EXPECT_EQ(V(mask.Result.get(), "ttp"), V(listed, "ttp"));
            EXPECT_EQ(V(mask.Operator.get(), "toc"), V(listed, "toc"));
            EXPECT_EQ(V(mask.Operator.get(), "psn"), V(listed, "psn"));
        };
        THalvexFillQVDParams display;
        display.Header = SampleHeader(QStringLiteral("admin"));
        display.Typ = QStringLiteral("display");
        display.Bkc = QLatin1String(bkc);
        display.Rem = QStringLiteral("QVDD");
        TQVDResponse shown;
        ParseQVDResponse(Send(BuildAttachmentXML(display)), &shown);
        expectAsListed(shown);

        // The mask sent as the bookings list opens it, with a changed address addition, telephone
        // and wish.
        TQVDRequest request;
        request.Header = SampleHeader(QStringLiteral("admin"));
        request.Admin = {QStringLiteral("through"), QString(), QStringLiteral("attachment"), QLatin1String(bkc), QString(),
                         QStringLiteral("T1"), QStringLiteral("no"), V(listed, "rem")};
        request.SetOperator(QStringLiteral("<operator typ=\"\" act=\"\" knd=\"P\" toc=\"%1\" psn=\"%2\" pgc=\"\" mfz=\"\" "
                                           "agt=\"4711\" prc=\"\" pr2=\"\" clt=\"\" exp=\"\" mst=\"\" bst=\"B1\" />")
                                .arg(V(listed, "toc"), V(listed, "psn")));
        request.SetServices(QStringLiteral("<services itc=\"0\"></services>"));
        request.SetCustomer(QStringLiteral("<customer sur=\"%1\" pre=\"\" str=\"\" zip=\"\" cty=\"\" add=\"HINTERHAUS\" "
                                           "tel=\"040 123\" tlf=\"\" rmk=\"\" csn=\"\"/>")
                                .arg(V(shown.Customer.get(), "sur")));
        request.SetTravellers(QStringLiteral("<travellers itc=\"0\"></travellers>"));
        request.SetAttachment(QStringLiteral("<attachment cny=\"\" eml=\"\" fax=\"\" mob=\"\" csn=\"\" ast=\"1\" arm=\"\" "
                                             "anm=\"\" />"));
        request.SetComment(QStringLiteral("<comment>Zimmer zum Meer</comment>"));
        TQVDResponse sent;
        ParseQVDResponse(Send(BuildAdminXML(request)), &sent);
        expectAsListed(sent);
        EXPECT_EQ(V(sent.Customer.get(), "add"), QStringLiteral("HINTERHAUS"));

        TQVDResponse again;
        ParseQVDResponse(Send(BuildAttachmentXML(display)), &again);
        expectAsListed(again);
        EXPECT_EQ(V(again.Customer.get(), "add"), QStringLiteral("HINTERHAUS"));
        EXPECT_EQ(V(again.Customer.get(), "tel"), QStringLiteral("040 123"));
        ASSERT_TRUE(again.Comment);
        EXPECT_EQ(again.Comment->ToStringList(), QStringList{QStringLiteral("Zimmer zum Meer")});

        // The wish saved with the call-centre data, its ampersand escaped as the change request has it.
        TQVDAdminChangeRequest change;
        change.Header = SampleHeader(QStringLiteral("admin"));
        change.SetAdmin(QStringLiteral("<admin typ=\"change\" sub=\"\" opt=\"\" bkc=\"%1\" >").arg(QLatin1String(bkc)));
        change.SetComment(QStringLiteral("<comment>Meer %26 Sonne</comment>"));
        change.SetAttachment(QStringLiteral("<attachment cny=\"de\" eml=\"\" fax=\"\" mob=\"0171\" ast=\"4\" arm=\"\" "
                                            "anm=\"\" ></attachment>"));
        Send(BuildAdminChangeXML(change));
        TQVDResponse changed;
        ParseQVDResponse(Send(BuildAttachmentXML(display)), &changed);
        ASSERT_TRUE(changed.Comment);
        EXPECT_EQ(changed.Comment->ToStringList(), QStringList{QStringLiteral("Meer &amp; Sonne")});
        EXPECT_EQ(V(changed.Attachment.get(), "mob"), QStringLiteral("0171"));
        EXPECT_EQ(V(changed.Attachment.get(), "ast"), QStringLiteral("4"));
        EXPECT_EQ(V(changed.Customer.get(), "tel"), QStringLiteral("040 123"));
    }
}

}  // namespace
