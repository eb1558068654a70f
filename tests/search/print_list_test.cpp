// The print list: what "In Druckliste" copies from the result objects, and the print document made
// from the list with its form encoding.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "search/print_list.h"

namespace {

// Turns the text into UTF-8, so that gtest prints a mismatch as readable text.
std::string S(const QString& text) { return text.toStdString(); }

void Set(TStringList& list, const QString& name, const QString& value)
{
    list.AddObject(name, std::make_unique<TStringObject>(value));
}

// Only htn, kind and toc can vary. Two hotels built with the same values therefore stand for the
// same hotel to the print list, and a different toc is enough to make another one. SubItems is not
// set here; AddTrips does that.
std::unique_ptr<TVembaList> Hotel(const QString& htn, quint8 kind = kKindPauschal, const QString& toc = "XYZ")
{
    // The source name has a leading angle bracket, while the entry in the print list is expected
    // to be called plain "hotel".
    auto hotel = std::make_unique<TVembaList>(QStringLiteral("<hotel"), QString(), kind);
    Set(*hotel, "htn", htn);
    Set(*hotel, "zhc", "PMI");
    Set(*hotel, "toc", toc);
    Set(*hotel, "svc", "PA");
    Set(*hotel, "hon", "Playa de Palma");
    return hotel;
}

// A verify answer with its rtc and, when given, the total of its price list.
std::unique_ptr<TVembaVerifyResponse> Verify(const QString& rtc, const QString& ttp = {})
{
    auto verify = std::make_unique<TVembaVerifyResponse>();
    verify->Verify = std::make_unique<TVembaList>(QStringLiteral("verify"));
    Set(*verify->Verify, "rtc", rtc);
    // Without a total, Price stays null, as in an answer that has no price element.
    if (!ttp.isEmpty()) {
        verify->Price = std::make_unique<TVembaList>(QStringLiteral("price"));
        Set(*verify->Price, "ttp", ttp);
    }
    verify->OperatorMsg = {QStringLiteral("M1"), QStringLiteral("Hinweis")};
    return verify;
}

// Gives hotel n trips "H<htn>-<i>"; trips listed in verified get a verify answer with that rtc.
void AddTrips(TVembaList& hotel, int n, const std::map<int, QString>& verified = {})
{
    // Any earlier trips of the hotel are freed here, so rows made by DateRows before this call
    // would dangle.
    hotel.SubItems = std::make_unique<TObjectList>();
    for (int i = 1; i <= n; ++i) {
        auto trip = std::make_unique<TVembaTrip>();
        Set(trip->Attributes, "hsc", QStringLiteral("H%1-%2").arg(hotel.GetValue("htn")).arg(i));
        Set(trip->Attributes, "vnd", QStringLiteral("12062024"));
        // Trip i gets the total 1000 + i, so trip 1 has "1001,00". A trip that is not in the map
        // keeps a null Verify, which stands for a date that was never checked.
        if (auto it = verified.find(i); it != verified.end())
            trip->Verify = Verify(it->second, QStringLiteral("%1,00").arg(1000 + i));
        hotel.SubItems->Add(std::move(trip));
    }
}

// Builds the rows of the date grid. They hold plain pointers into hotel.SubItems, so the hotel
// must have its trips already and must outlive the rows. The numbers in selected count from 1,
// like those in the hsc values: {2} selects the row at index 1.
std::vector<TDruckTripRow> DateRows(TVembaList& hotel, const std::set<int>& selected = {})
{
    std::vector<TDruckTripRow> rows;
    for (int i = 0; i < hotel.SubItems->Count(); ++i)
        rows.push_back({hotel.SubItems->ItemAs<TVembaTrip>(i), selected.count(i + 1) > 0});
    return rows;
}

// The index in Ka is the number in the printed attribute: Ka[1] = "8" comes out as ka1="8" in the
// print document.
THalvexSearchParams Params(const QString& epc)
{
    THalvexSearchParams params;
    params.Typ = QStringLiteral("pauschal");
    params.Epc = epc;
    params.Ka[1] = QStringLiteral("8");
    return params;
}

// The hsc values of the trips of the list's hotel entry i.
QStringList TripCodes(const TDruckliste& list, int i)
{
    QStringList codes;
    const TVembaList* entry = list.ItemAs<TVembaList>(i);
    // An entry without SubItems gives an empty list here, so a hotel whose dates are missing shows
    // up as a failed comparison and not as a crash.
    for (int j = 0; entry && entry->SubItems && j < entry->SubItems->Count(); ++j)
        codes << entry->SubItems->ItemAs<TVembaTrip>(j)->Attributes.GetValue("hsc");
    return codes;
}

// Stands in for the choice dialog: it writes the choice through the reference and returns true,
// which means confirmed. When asked is given, each call adds 1 to it, so a test can tell whether
// the user was asked at all. The pointer is captured, so the counter must outlive the returned
// function.
TDruckChoiceDialog Chooses(quint8 choice, int* asked = nullptr)
{
    return [choice, asked](quint8& c) {
        if (asked)
            ++*asked;
        c = choice;
        return true;
    };
}

TEST(PrintList, ChoiceTakesTheDatesOfTheMarkedHotel)
{
    struct Case {
        quint8 choice;
        QStringList codes;
    };
    // Trip 2 is selected in the date grid; trips 1, 2, 3 checked with rtc 1, 8, 2; trip 4 never checked.
    const QList<Case> cases = {
        {kDruckAlle, {"HSol-1", "HSol-2", "HSol-3", "HSol-4"}},
        {kDruckMarkiert, {"HSol-2"}},
        {kDruckBuchbar, {"HSol-1", "HSol-3"}},
    };
    // Trips 1 and 3 count as bookable because their rtc is 1 or 2. Trip 2 with rtc 8 does not, and
    // neither does trip 4, which has no answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        auto other = Hotel("Mar");
        auto sol = Hotel("Sol");
        AddTrips(*sol, 4, {{1, "1"}, {2, "8"}, {3, "2"}});
        std::unique_ptr<TDruckliste> list;
        int asked = 0;
        // The marked row without a hotel must not count as a second marked hotel. With just one
        // left, the dialog is asked once and its choice is applied to the date rows. The list
        // pointer starts out null and is filled by the call.
        AddHotelsToDruckliste(list, {{other.get(), false}, {nullptr, true}, {sol.get(), true}}, sol.get(),
                              DateRows(*sol, {2}), Params("2"), Chooses(c.choice, &asked), nullptr);
        EXPECT_EQ(asked, 1);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->Count(), 1);
        const TVembaList* entry = list->ItemAs<TVembaList>(0);
        EXPECT_EQ(entry->Name, QStringLiteral("hotel"));
        EXPECT_EQ(entry->Kind, kKindPauschal);
        EXPECT_TRUE(entry->Selected);
        EXPECT_EQ(S(entry->GetValue("hon")), "Playa de Palma");
        EXPECT_EQ(TripCodes(*list, 0), c.codes);
    }
}

TEST(PrintList, TripCopiesStandOnTheirOwn)
{
    auto hotel = Hotel("Sol", kKindNurHotel);
    AddTrips(*hotel, 2, {{1, "1"}});
    hotel->SubItems->ItemAs<TVembaTrip>(0)->Verify->InfoLines = std::make_unique<TStringList>();
    hotel->SubItems->ItemAs<TVembaTrip>(0)->Verify->InfoLines->Add(QStringLiteral("Info"));
    std::unique_ptr<TDruckliste> list;
    AddHotelsToDruckliste(list, {{hotel.get(), true}}, hotel.get(), DateRows(*hotel), Params("3"),
                          Chooses(kDruckAlle), nullptr);
    hotel.reset();   // a new search frees the results
    const TVembaList* entry = list->ItemAs<TVembaList>(0);
    ASSERT_EQ(entry->SubItems->Count(), 2);
    const TVembaTrip* checked = entry->SubItems->ItemAs<TVembaTrip>(0);
    const TVembaTrip* unchecked = entry->SubItems->ItemAs<TVembaTrip>(1);
    // No date row was selected, yet the copy is: Selected in the print list means ticked for
    // printing and starts as true, whatever the grid selection was.
    EXPECT_TRUE(checked->Selected);
    // AddTrips sets no kind on the trips; the copy carries the kind of its hotel.
    EXPECT_EQ(checked->Attributes.Kind, kKindNurHotel);
    EXPECT_EQ(S(checked->Attributes.GetValue("hsc")), "HSol-1");
    EXPECT_EQ(S(checked->Verify->Verify->GetValue("rtc")), "1");
    EXPECT_EQ(S(checked->Verify->Price->GetValue("ttp")), "1001,00");
    EXPECT_EQ(S(checked->Verify->OperatorMsg.Text), "Hinweis");
    EXPECT_EQ(checked->Verify->InfoLines->ToStringList(), QStringList{"Info"});
    // The search values travel with each trip, so a print made after another search still shows
    // the party this date was found for.
    EXPECT_EQ(S(checked->SearchParams->Epc), "3");
    EXPECT_EQ(S(checked->SearchParams->Ka[1]), "8");
    // The outer Verify object exists even for a date never checked, but its inner Verify list is
    // null. Code that reads rtc from a copy has to test the inner pointer.
    ASSERT_TRUE(unchecked->Verify);   // an empty answer
    EXPECT_FALSE(unchecked->Verify->Verify);
}

TEST(PrintList, AddingAHotelAgainReplacesItsDatesInItsPlace)
{
    auto sol = Hotel("Sol");
    auto mar = Hotel("Mar");
    AddTrips(*sol, 3);
    AddTrips(*mar, 1);
    std::unique_ptr<TDruckliste> list;
    AddHotelsToDruckliste(list, {{sol.get(), true}}, sol.get(), DateRows(*sol, {1}), Params("2"), Chooses(kDruckMarkiert), nullptr);
    AddHotelsToDruckliste(list, {{mar.get(), true}}, mar.get(), DateRows(*mar), Params("2"), Chooses(kDruckAlle), nullptr);
    list->ItemAs<TVembaList>(0)->Selected = false;   // unticked in the print centre
    // The second call for Sol takes all three dates where the first took only HSol-1. The entry
    // stays at index 0, its dates are replaced rather than appended, and the tick removed above
    // stays removed.
    AddHotelsToDruckliste(list, {{sol.get(), true}}, sol.get(), DateRows(*sol), Params("2"), Chooses(kDruckAlle), nullptr);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(TripCodes(*list, 0), QStringList({"HSol-1", "HSol-2", "HSol-3"}));
    EXPECT_FALSE(list->ItemAs<TVembaList>(0)->Selected);
    EXPECT_EQ(TripCodes(*list, 1), QStringList({"HMar-1"}));
    // Another operator is another hotel.
    auto solOther = Hotel("Sol", kKindPauschal, "ABC");
    // The htn is the same and only the toc differs, which is enough for a third entry.
    AddTrips(*solOther, 1);
    AddHotelsToDruckliste(list, {{solOther.get(), true}}, solOther.get(), DateRows(*solOther), Params("2"),
                          Chooses(kDruckAlle), nullptr);
    EXPECT_EQ(list->Count(), 3);
}

TEST(PrintList, NothingMarkedOrNoChoiceAddsNothing)
{
    auto sol = Hotel("Sol");
    AddTrips(*sol, 2);
    std::unique_ptr<TDruckliste> list;
    try {
        // One row has a hotel but is not marked, the other is marked but has no hotel, so nothing
        // is left to add. The exception comes before the list is created, which is why the pointer
        // is still null afterwards.
        AddHotelsToDruckliste(list, {{sol.get(), false}, {nullptr, true}}, sol.get(), DateRows(*sol), Params("2"),
                              Chooses(kDruckAlle), nullptr);
        FAIL() << "nothing raised";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.message(), kNothingMarkedText);
    }
    EXPECT_FALSE(list);
    EXPECT_THROW(AddChartersToDruckliste(list, {{nullptr, true}}, Params("2"), Chooses(kDruckAlle)), PlatformError);
    // Returning false means the dialog was closed without a choice. That is no error: the call
    // returns normally and adds no entry.
    const TDruckChoiceDialog closed = [](quint8&) { return false; };
    AddHotelsToDruckliste(list, {{sol.get(), true}}, sol.get(), DateRows(*sol), Params("2"), closed, nullptr);
    ASSERT_TRUE(list);   // the list exists from the first "In Druckliste" on
    EXPECT_EQ(list->Count(), 0);
}

TEST(PrintList, SeveralMarkedHotelsTakeAllTheirDates)
{
    auto sol = Hotel("Sol");
    auto mar = Hotel("Mar");
    auto cala = Hotel("Cala");
    AddTrips(*sol, 2);
    int asked = 0;
    QStringList fetched;
    // Plays the loading of dates for hotels that have none yet. It fills the hotel passed in, and
    // for Cala it throws in place of an answer.
    const TFetchTrips fetch = [&](TVembaList& hotel) {
        fetched << hotel.GetValue("htn");
        if (hotel.GetValue("htn") == "Cala")
            throw PlatformError(QStringLiteral("keine Verbindung"));
        AddTrips(hotel, 1);
    };
    std::unique_ptr<TDruckliste> list;
    // With several hotels marked there is no question and the date rows are not needed: all dates
    // are taken, although the dialog would have answered kDruckMarkiert. Sol already has its
    // trips, so only Mar and Cala are fetched. The exception from Cala reaches the caller, but
    // what was added up to then stays in the list, including the entry of Cala itself.
    EXPECT_THROW(AddHotelsToDruckliste(list, {{sol.get(), true}, {mar.get(), true}, {cala.get(), true}}, sol.get(), {},
                                       Params("2"), Chooses(kDruckMarkiert, &asked), fetch),
                 PlatformError);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(fetched, QStringList({"Mar", "Cala"}));
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(TripCodes(*list, 0), QStringList({"HSol-1", "HSol-2"}));
    EXPECT_EQ(TripCodes(*list, 1), QStringList({"HMar-1"}));
    EXPECT_FALSE(list->ItemAs<TVembaList>(2)->SubItems);   // the failed one has no dates
}

TEST(PrintList, FlightsAreCopiedWithThePartyOfTheSearch)
{
    std::vector<std::unique_ptr<TVembaCharterEntry>> flights;
    for (int i = 1; i <= 3; ++i) {
        auto f = std::make_unique<TVembaCharterEntry>();
        f->Hsc = QStringLiteral("C%1").arg(i);
        f->Zhn = QStringLiteral("Palma");
        f->Ppc = 100 * i;
        flights.push_back(std::move(f));
    }
    flights[2]->Verify = Verify("2");
    // The rows cover one case each: C1 is neither selected nor checked, C2 is selected, C3 is
    // checked with rtc 2 and so bookable. The row without a flight is skipped for every choice.
    const std::vector<TDruckCharterRow> rows = {
        {flights[0].get(), false}, {flights[1].get(), true}, {flights[2].get(), false}, {nullptr, false}};
    struct Case {
        quint8 choice;
        QStringList codes;
    };
    for (const Case& c : QList<Case>{{kDruckAlle, {"C1", "C2", "C3"}}, {kDruckMarkiert, {"C2"}}, {kDruckBuchbar, {"C3"}}}) {
        std::unique_ptr<TDruckliste> list;
        AddChartersToDruckliste(list, rows, Params("3"), Chooses(c.choice));
        QStringList codes;
        for (int i = 0; i < list->Count(); ++i) {
            const TVembaCharterEntry* copy = list->ItemAs<TVembaCharterEntry>(i);
            codes << copy->Hsc;
            EXPECT_TRUE(copy->Selected);
            // The source flights have no party set; Epc and Ka of the copy come from the search
            // parameters.
            EXPECT_EQ(S(copy->Epc), "3");
            EXPECT_EQ(S(copy->Ka[1]), "8");
            EXPECT_EQ(S(copy->Zhn), "Palma");
            // Unlike the trips of a hotel, a flight is copied without its answer. This holds for
            // C3 too, whose answer was what made it bookable.
            EXPECT_FALSE(copy->Verify);
        }
        EXPECT_EQ(codes, c.codes);
    }
    // The same flight added twice stands twice.
    std::unique_ptr<TDruckliste> list;
    AddChartersToDruckliste(list, rows, Params("3"), Chooses(kDruckMarkiert));
    AddChartersToDruckliste(list, rows, Params("3"), Chooses(kDruckMarkiert));
    EXPECT_EQ(list->Count(), 2);
}

// Typ and Enc are set to values the print document must not take over, so the comparison with
// kRoot shows that they are replaced.
THalvexHeader Header()
{
    THalvexHeader h;
    h.Ver = QStringLiteral("1.0");
    h.Usr = QStringLiteral("anna");
    h.Pwd = QStringLiteral("gä heim&");
    h.Typ = QStringLiteral("search");
    h.Rip = QStringLiteral("10.0.0.5");
    h.Lng = QStringLiteral("de");
    h.Enc = QStringLiteral("gzip");
    return h;
}

// The root takes ver, usr, rip and lng from the header, while typ "search" becomes "desktop" and
// enc "gzip" becomes "text". The svr is "desktop" and len stays empty.
const QString kRoot = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"
                                     "<VembaXmlResponse ver=\"1.0\" usr=\"anna\" pwd=\"gä heim&\" typ=\"desktop\" "
                                     "enc=\"text\" len=\"\" rip=\"10.0.0.5\" svr=\"desktop\" lng=\"de\" >");

TEST(PrintDocument, HoldsTheTickedEntriesByTravelType)
{
    TDruckliste list;
    // Sends each hotel through AddHotelsToDruckliste, so the entries have the form the real path
    // gives them. A fresh list per hotel makes sure that Extract(0) returns the entry just made.
    // The ticks are changed before the entry moves into the shared list, and the source hotel is
    // freed on return. The numbers in unticked count from 1.
    auto add = [&](std::unique_ptr<TVembaList> hotel, int trips, const std::set<int>& unticked, bool ticked = true) {
        AddTrips(*hotel, trips, {{1, "1"}});
        std::unique_ptr<TDruckliste> added;
        AddHotelsToDruckliste(added, {{hotel.get(), true}}, hotel.get(), DateRows(*hotel), Params("2"),
                              Chooses(kDruckAlle), nullptr);
        auto entry = added->Extract(0);
        auto* e = static_cast<TVembaList*>(entry.get());
        e->Selected = ticked;
        for (int i : unticked)
            e->SubItems->ItemAs<TVembaTrip>(i - 1)->Selected = false;
        list.Add(std::unique_ptr<TObjectBase>(entry.release()));
    };
    add(Hotel("Sol"), 3, {2});                      // trip 2 unticked: ids run 1, 2
    add(Hotel("Mar"), 2, {1, 2});                   // no ticked dates: itc 0
    add(Hotel("Cala"), 1, {}, false);               // unticked hotel, ticked date: left out
    add(Hotel("Auto", kKindAutoreise), 1, {});
    auto flight = std::make_unique<TVembaCharterEntry>();
    flight->Hsc = QStringLiteral("C1");
    flight->Epc = QStringLiteral("2");
    flight->Ka[2] = QStringLiteral("5");
    // A flight has no price list to take a total from here; its Ppc of 249 is what appears as ttp.
    flight->Ppc = 249;
    flight->Selected = true;
    list.Add(std::move(flight));
    auto unticked = std::make_unique<TVembaCharterEntry>();
    unticked->Hsc = QStringLiteral("C2");
    list.Add(std::move(unticked));

    // Entries are grouped by travel type, not by their place in the list: the flight was added
    // after the car tour but is printed before it. Counts and ids cover ticked items only, so Sol
    // with three dates, one unticked, gives itc 2. HSol-3 was never checked and has an empty ttp,
    // while HSol-1 shows the total of its answer.
    EXPECT_EQ(S(BuildPrintDocument(list, Header())),
              S(kRoot +
                "<search typ=\"pauschal\" itc=\"2\" >"
                "<pauschal id=\"1\" itc=\"2\" >"
                "<trip id=\"1\" hsc=\"HSol-1\" epc=\"2\" ka1=\"8\" ka2=\"\" ka3=\"\" ka4=\"\" ka5=\"\" ttp=\"1001,00\" />"
                "<trip id=\"2\" hsc=\"HSol-3\" epc=\"2\" ka1=\"8\" ka2=\"\" ka3=\"\" ka4=\"\" ka5=\"\" ttp=\"\" />"
                "</pauschal>"
                "<pauschal id=\"2\" itc=\"0\" ></pauschal>"
                "</search>"
                "<search typ=\"charter\" itc=\"1\" >"
                "<charter id=\"1\" itc=\"1\" >"
                "<trip id=\"1\" hsc=\"C1\" epc=\"2\" ka1=\"\" ka2=\"5\" ka3=\"\" ka4=\"\" ka5=\"\" ttp=\"249\" />"
                "</charter>"
                "</search>"
                "<search typ=\"cartravel\" itc=\"1\" >"
                "<cartravel id=\"1\" itc=\"1\" >"
                "<trip id=\"1\" hsc=\"HAuto-1\" epc=\"2\" ka1=\"8\" ka2=\"\" ka3=\"\" ka4=\"\" ka5=\"\" ttp=\"1001,00\" />"
                "</cartravel>"
                "</search>"
                "</VembaXmlResponse>"));
    // A kind without entries gives an empty text, so the document has no empty search element for
    // it. An empty list leaves just the root element.
    EXPECT_TRUE(BuildPrintSearch(list, kKindNurHotel).isEmpty());
    EXPECT_EQ(S(BuildPrintDocument(TDruckliste(), Header())), S(kRoot + "</VembaXmlResponse>"));
}

TEST(PrintDocument, PostedAsTheFormFieldQuery)
{
    // Text is encoded as Latin-1 bytes, matching the encoding named in the document: ä is the
    // single byte %E4, where UTF-8 would give two. A blank becomes a plus sign, so a real plus has
    // to become %2B. The last case lists the characters that stay as they are; the tilde is not
    // among them.
    const QList<std::pair<QString, QByteArray>> cases = {
        {"a b", "a+b"},
        {"ä", "%E4"},
        {"&<=>\"/", "%26%3C%3D%3E%22%2F"},
        {"~+%", "%7E%2B%25"},
        {"AZaz09!$'()*-.@_", "AZaz09!$'()*-.@_"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(PrintPostData(text), "query=" + encoded) << S(text);
    // Runs a whole document through the encoding. The ampersand in pwd must come out as %26, since
    // a bare one would end the query field in the form data.
    EXPECT_EQ(PrintPostData(BuildPrintDocument(TDruckliste(), Header())),
              "query=%3C%3Fxml+version%3D%221.0%22+encoding%3D%22ISO-8859-1%22+%3F%3E%3CVembaXmlResponse+ver%3D%221.0%22"
              "+usr%3D%22anna%22+pwd%3D%22g%E4+heim%26%22+typ%3D%22desktop%22+enc%3D%22text%22+len%3D%22%22+rip%3D%22"
              "10.0.0.5%22+svr%3D%22desktop%22+lng%3D%22de%22+%3E%3C%2FVembaXmlResponse%3E");
}

}  // namespace
