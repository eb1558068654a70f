// The rules of the flight-hotel combination: destination mapping, summary totals, the group id and
// which offers a combination hands over.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "search/flexduo_rules.h"
#include "search/trip_request.h"
#include "search/paging.h"

namespace {

void Put(TVembaList& list, const QString& name, const QString& value)
{
    list.AddObject(name, std::make_unique<TStringObject>(value));
}

QString WriteIni(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("PMapping.ini"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
}

TEST(FlexduoRules, MappingFileIsNamedAfterTheProgram)
{
    EXPECT_EQ(MappingFilePath(QStringLiteral("/opt/kvx/P.exe")), QStringLiteral("/opt/kvx/PMapping.ini"));
    EXPECT_EQ(MappingFilePath(QStringLiteral("/opt/kvx/halvex.exe")), QStringLiteral("/opt/kvx/halvexMapping.ini"));
    EXPECT_EQ(MappingFilePath(QStringLiteral("/opt/kvx/halvex")), QStringLiteral("/opt/kvx/halvexMapping.ini"));
}

TEST(FlexduoRules, DestinationMapping)
{
    QTemporaryDir dir;
    const QString ini = WriteIni(dir, "[PMI]\r\n1=A1\r\n2=A2\r\n"
                                      "[XY]\r\nx=Q\r\ny=R\r\n"
                                      "[GAP]\r\n1=G1\r\n3=G3\r\n5=G5\r\n"
                                      "[PMI,IBZ]\r\n1=B1\r\n"
                                      "[EMPTY]\r\n");
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"PMI", "A1,A2"},          // mapped
        {"pmi", "A1,A2"},          // sections compare without case
        {"AYT", "AYT"},            // no section: searched as it stands
        {"PMI,IBZ", "B1"},         // a key with a separator is one section name
        {"IBZ,PMI", "IBZ,PMI"},    // several codes name no section
        {"XY", ","},               // keys are read by number whatever they are called
        {"GAP", "G1,,G3"},         // three keys: 1, 2 (missing) and 3
        {"EMPTY", "EMPTY"},        // a section without keys does not count
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapDestination(QString::fromLatin1(c.code), ini), QString::fromLatin1(c.expected)) << c.code;
    EXPECT_EQ(MapDestination(QStringLiteral("PMI"), dir.filePath(QStringLiteral("missing.ini"))), QStringLiteral("PMI"));
}

TEST(FlexduoRules, TotalsAndHandOverPage)
{
    TFlexduoSummary s;
    s.Preis = QStringLiteral("1080 EUR");
    s.PreisEinzel = QStringLiteral("540 EUR");
    ComputeTotals(s);
    // The currency text keeps its own leading blank.
    EXPECT_EQ(s.PreisGesamt, QStringLiteral("1080  EUR"));
    EXPECT_EQ(s.PreisGesamtEinzel, QStringLiteral("540  EUR"));
    EXPECT_FALSE(s.HandOverVisible);

    s.PreisRueck = QStringLiteral("200 CHF");
    s.HotelPreis = QStringLiteral("abc USD");
    s.HotelPreisEinzel = QStringLiteral("90 GBP");
    s.PreisRueckEinzel = QStringLiteral("100");   // no blank: no amount, no currency
    ComputeTotals(s);
    EXPECT_EQ(s.PreisGesamt, QStringLiteral("1280  GBP"));
    EXPECT_EQ(s.PreisGesamtEinzel, QStringLiteral("630  GBP"));

    TFlexduoSummary none;
    ComputeTotals(none);
    EXPECT_EQ(none.PreisGesamt, QStringLiteral("0 "));

    const struct {
        const char* hin;
        const char* rueck;
        const char* hotel;
        bool visible;
    } pages[] = {{"Buchbar", "Buchbar", "Buchbar", true},
                 {"Buchbar", "-", "Buchbar", false},
                 {"Buchbar", "Buchbar", "Hotel ausgebucht", false},
                 {"-", "Buchbar", "Buchbar", false}};
    for (const auto& p : pages) {
        TFlexduoSummary t;
        t.CharterStatus = QString::fromUtf8(p.hin);
        t.CharterStatusRueck = QString::fromUtf8(p.rueck);
        t.HotelStatus = QString::fromUtf8(p.hotel);
        ComputeTotals(t);
        EXPECT_EQ(t.HandOverVisible, p.visible) << p.hin << p.rueck << p.hotel;
    }
}

TEST(FlexduoRules, FlightLabelsAndMaskDates)
{
    const TFlightCells cells = {"ALD", "FRA", "Frankfurt", "PMI", "Mallorca", "04.06.2026", "11.06.2026",
                                "7 Tage", "189", "Buchbar", "378 EUR"};
    TFlexduoSummary oneway;
    OutboundChecked(oneway, cells, QStringLiteral("EUR"), true);
    EXPECT_EQ(oneway.Abflug, QStringLiteral("FRA(Frankfurt)"));
    EXPECT_EQ(oneway.Ziel, QStringLiteral("PMI(Mallorca)"));
    EXPECT_EQ(oneway.Dauer, QStringLiteral("04.06.2026"));
    EXPECT_EQ(oneway.PreisEinzel, QStringLiteral("189 EUR"));
    EXPECT_EQ(oneway.Preis, QStringLiteral("378 EUR"));
    EXPECT_EQ(oneway.CharterStatusRueck, kNone);

    TFlexduoSummary twoWay;
    OutboundChecked(twoWay, cells, QStringLiteral("EUR"), false);
    EXPECT_EQ(twoWay.AbflugRueck, QStringLiteral("PMI(Mallorca)"));
    EXPECT_EQ(twoWay.ZielRueck, QStringLiteral("FRA(Frankfurt)"));
    EXPECT_EQ(twoWay.DauerRueck, QStringLiteral("11.06.2026"));
    EXPECT_EQ(twoWay.CharterStatusRueck, QStringLiteral("Buchbar"));

    ResetFlights(twoWay);
    EXPECT_EQ(twoWay.Abflug, kNone);
    EXPECT_EQ(twoWay.CharterStatusRueck, kNone);

    const struct {
        bool outbound, oneway;
        std::optional<QString> von, bis;
    } dates[] = {{true, true, QStringLiteral("04.06.2026"), std::nullopt},
                 {true, false, QStringLiteral("04.06.2026"), QStringLiteral("11.06.2026")},
                 {false, true, std::nullopt, QStringLiteral("04.06.2026")},
                 {false, false, std::nullopt, std::nullopt}};
    for (const auto& d : dates) {
        const TMaskDates m = FlightDates(cells, d.outbound, d.oneway);
        EXPECT_EQ(m.Von, d.von);
        EXPECT_EQ(m.Bis, d.bis);
    }
    EXPECT_EQ(WholeDays(QStringLiteral("04.06.2026"), QStringLiteral("12.06.2026")), QStringLiteral("8"));
    EXPECT_EQ(WholeDays(QStringLiteral("04.06.2026"), QStringLiteral("x")), QString());
}

TEST(FlexduoRules, EndOfTheFlightGrids)
{
    const struct {
        int rcc, tmc, tsc;
    } cases[] = {{250, 25, 226}, {40, 20, 21}, {41, 20, 41}, {0, 25, 1}, {40, 0, 40}, {40, -3, 40}, {300, 25, 226}};
    for (const auto& c : cases) {
        TNavigation nav{5, c.tmc, c.rcc};
        EXPECT_EQ(CharterPageStart(nav, TPageMode::Last, std::min(c.rcc, kMaxSearchResults)), c.tsc)
            << c.rcc << " " << c.tmc;
    }
}

TEST(FlexduoRules, GroupIdIsUniqueAndNeverZero)
{
    EXPECT_EQ(GroupIdFromTime(QTime(14, 5, 9, 120)), 1459120);
    // Two times that read as the same id, and midnight, which reads as "no group".
    EXPECT_EQ(GroupIdFromTime(QTime(1, 23, 4, 5)), GroupIdFromTime(QTime(12, 3, 4, 5)));
    EXPECT_EQ(GroupIdFromTime(QTime(0, 0, 0, 0)), 0);

    int last = 0;
    std::vector<int> ids;
    for (const QTime& t : {QTime(0, 0, 0, 0), QTime(12, 3, 4, 5), QTime(1, 23, 4, 5), QTime(14, 5, 9, 120),
                           QTime(14, 5, 9, 120), QTime(0, 0, 0, 1)}) {
        last = NextGroupId(last, t);
        ids.push_back(last);
    }
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids[1], 12345);
    EXPECT_EQ(ids[3], 1459120);
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_GT(ids[i], ids[i - 1]);
}

std::shared_ptr<TVembaCharterEntry> Flight(const char* hsc, const char* ahn, const char* zhn, const char* rtc)
{
    auto e = std::make_shared<TVembaCharterEntry>();
    e->Hsc = QString::fromLatin1(hsc);
    e->Ahn = QString::fromUtf8(ahn);
    e->Zhn = QString::fromUtf8(zhn);
    if (rtc) {
        e->Verify = std::make_unique<TVembaVerifyResponse>();
        e->Verify->Verify = std::make_unique<TVembaList>(QStringLiteral("verify"));
        Put(*e->Verify->Verify, QStringLiteral("rtc"), QString::fromLatin1(rtc));
    }
    return e;
}

TEST(FlexduoRules, HandOverOfTheCheckedParts)
{
    auto trip = std::make_shared<TVembaTrip>();
    Put(trip->Attributes, QStringLiteral("hsc"), QStringLiteral("H1-0"));
    trip->Verify = std::make_unique<TVembaVerifyResponse>();
    trip->Verify->Verify = std::make_unique<TVembaList>(QStringLiteral("verify"));
    Put(*trip->Verify->Verify, QStringLiteral("rtc"), QStringLiteral("2"));
    trip->Verify->Hotel = std::make_unique<TVembaList>(QStringLiteral("hotel"));
    Put(*trip->Verify->Hotel, QStringLiteral("zhn"), QStringLiteral("Palma"));

    TKombiChoice all{Flight("F1", "Frankfurt", "Mallorca", "1"), Flight("F2", "Mallorca", "Frankfurt", "1"), trip, true};
    const std::vector<TKombiHandOver> three = {{QStringLiteral("F1"), QStringLiteral("Kombi Hinflug: Frankfurt Mallorca")},
                                               {QStringLiteral("F2"), QStringLiteral("Kombi Rückflug: Mallorca Frankfurt")},
                                               {QStringLiteral("H1-0"), QStringLiteral("Kombi Hotel: Palma")}};
    EXPECT_EQ(KombiHandOvers(all), three);

    // Without return offers the outbound tab is a plain flight; parts that are not bookable stay behind.
    TKombiChoice some{Flight("F1", "D&uuml;sseldorf", "Mallorca", "1"), Flight("F2", "x", "y", "8"), nullptr, false};
    const std::vector<TKombiHandOver> one = {{QStringLiteral("F1"), QStringLiteral("Kombi Flug: Düsseldorf Mallorca")}};
    EXPECT_EQ(KombiHandOvers(some), one);

    TKombiChoice unchecked{Flight("F1", "a", "b", nullptr), nullptr, nullptr, true};
    EXPECT_TRUE(KombiHandOvers(unchecked).empty());
}

TEST(FlexduoRules, TripsOfAHotelOfTheHotelStep)
{
    THalvexSearchParams page;
    page.Typ = QStringLiteral("hotelonly");
    page.Out = QStringLiteral("detail");
    page.Qst = QStringLiteral("htn");
    page.DateXml = QStringLiteral("<date vnd=\"04.06.2026\" />");
    page.OperatorXml = QStringLiteral("<operator opi=\"ALD,BRT\" opx=\"\" />");
    TVembaList hotel(QStringLiteral("hotel"));
    for (const auto& [k, v] : {std::pair{"toc", "BRT"}, {"zhc", "PMI"}, {"htc", "H7"}, {"svc", "DZ"}, {"gid", "12345"},
                               {"tmt", "T"}, {"sub", "lastmin"}})
        Put(hotel, QString::fromLatin1(k), QString::fromLatin1(v));
    const THalvexSearchParams p = TripParams(page, hotel, false, QStringLiteral("RIU"), 25);
    EXPECT_EQ(p.Typ, QStringLiteral("hotelonly"));
    EXPECT_EQ(p.Sub, QStringLiteral("lastmin"));
    EXPECT_EQ(p.Qst, QStringLiteral("htn"));
    EXPECT_EQ(p.DateXml, page.DateXml);
    EXPECT_EQ(p.OperatorXml, QStringLiteral("<operator opi=\"BRT\" opx=\"\" />"));
    EXPECT_EQ(p.DestinationXml, QStringLiteral("<destination dsr=\"\" dsi=\"PMI\" dsx=\"\" />"));
    EXPECT_EQ(p.CodeXml, QStringLiteral("<code htc=\"H7\" svc=\"DZ\" gid=\"\" tmt=\"T\" hki=\"RIU\"/>"));
    EXPECT_EQ(p.NavigationXml, QStringLiteral("<navigation tsc=\"1\" tmc=\"25\" thc=\"20\" />"));
    EXPECT_EQ(p.ItemTag, QStringLiteral("<trip"));

    TVembaTrip trip;
    for (const auto& [k, v] : {std::pair{"vnd", "04.06.2026"}, {"bsd", "11.06"}, {"tdc", "1"}, {"ppc", "499"}})
        Put(trip.Attributes, QString::fromLatin1(k), QString::fromLatin1(v));
    TDateCells c = TripDateCells(trip);
    EXPECT_EQ(c[1], QStringLiteral("04.06. - 11.06"));
    EXPECT_EQ(c[4], QStringLiteral("1 Tag"));
    EXPECT_EQ(c[6], QString());
    trip.Attributes.SetValue(QStringLiteral("tdc"), QStringLiteral("7"));
    trip.Verify = std::make_unique<TVembaVerifyResponse>();
    c = TripDateCells(trip);
    EXPECT_EQ(c[4], QStringLiteral("7 Tage"));
    EXPECT_EQ(c[7], QStringLiteral(" "));   // a check without answer lists
}

}  // namespace
