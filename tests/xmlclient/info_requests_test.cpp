#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "standin/standin_server.h"
#include "tests/xmlclient/support/xmlclient_support.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/info_requests.h"
#include "xmlclient/transport.h"

namespace {

// Reads a recorded answer from the info folder of the fixtures as raw bytes, so that the client
// does the character decoding itself.
QByteArray Fixture(const char* name)
{
    return FixtureBytes(QStringLiteral("info/") + QString::fromLatin1(name));
}

// A password with a double quote and no hardware address; the routines always send "info".
THalvexHeader InfoHeader()
{
    // The type starts as "search" on purpose: the bodies expected below say "info", which shows
    // that the routines overwrite it.
    THalvexHeader h = SampleHeader(QStringLiteral("search"));
    h.Pwd = QStringLiteral("ge\"heim");
    h.MacAddress = QString();
    return h;
}

// Spells the whole request out by hand instead of calling the envelope functions, so a change in
// those shows up here too. The quote in the password stays raw, and sid is empty because the
// header has no hardware address.
QByteArray ExpectedBody(const char* typ, const char* sub, const char* opt, const char* toc)
{
    return QByteArray("VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                      "<VembaXmlRequest ver=\"1.0\" usr=\"anna\" pwd=\"ge\"heim\" typ=\"info\" rip=\"10.0.0.5\" "
                      "sid=\"\" lng=\"de\" enc=\"text\"><info typ=\"") +
           typ + "\" sub=\"" + sub + "\" opt=\"" + opt + "\" toc=\"" + toc + "\">\r\n</info>\r\n</VembaXmlRequest>";
}

// The server object and the two user globals outlive a single test, so they are put back before
// each one. Otherwise a test could pass on values left by the one before it.
class InfoRequests : public StandinService {
protected:
    void SetUp() override
    {
        StandinService::SetUp();
        // With compression off the header says enc="text", which is what ExpectedBody contains.
        HalvexServer()->SetZipped(false);
        UserCfg.clear();
        UserID.clear();
    }
};

TEST_F(InfoRequests, BuildInfoXMLWritesTheHeaderAsGiven)
{
    THalvexInfoParams params;
    params.Header = InfoHeader();
    // BuildInfoXML writes the header unchanged, so the type has to be set here; the request
    // routines do that for their callers.
    params.Header.Typ = QStringLiteral("info");
    params.Typ = QStringLiteral("description");
    params.Sub = QStringLiteral("toa");
    params.Opt = QStringLiteral("o");
    params.Toc = QStringLiteral("ALD");
    EXPECT_EQ(ToWire(BuildInfoXML(params)), ExpectedBody("description", "toa", "o", "ALD"));
}

TEST_F(InfoRequests, EachRoutineSendsItsRequest)
{
    const THalvexHeader header = InfoHeader();
    // The calls capture the header by reference and fill lists of their own that are thrown away,
    // because only the request counts here. The key attribute, such as "cde" or "id", is used for
    // reading the answer and does not appear in the body.
    const struct {
        const char* what;
        std::function<void()> call;
        QByteArray body;
    } rows[] = {
        {"airports", [&] { TStringList l; GetInfoList(header, "description", "ahc", "cde", &l); },
         ExpectedBody("description", "ahc", "", "")},
        {"accommodations", [&] { TStringList l; GetInfoList(header, "description", "zac", "cde", &l); },
         ExpectedBody("description", "zac", "", "")},
        {"hotel chains", [&] { TStringList l; GetInfoList(header, "description", "hki", "cde", &l); },
         ExpectedBody("description", "hki", "", "")},
        {"operators", [&] { TStringList l; GetInfoList(header, "description", "toc", "cde", &l); },
         ExpectedBody("description", "toc", "", "")},
        {"booking status", [&] { TStringList l; GetInfoList(header, "description", "bkt", "cde", &l); },
         ExpectedBody("description", "bkt", "", "")},
        {"status list", [&] { TStringList l; GetInfoList(header, "status", "", "id", &l); },
         ExpectedBody("status", "", "", "")},
        {"operator address",
         [&] { TVembaList l("toa", "<address"); GetInfoDescription(header, "description", "toa", "", "BRT", &l); },
         ExpectedBody("description", "toa", "", "BRT")},
        {"user", [&] { TVembaList l("usr"); GetUserInfo(header, &l); }, ExpectedBody("user", "", "", "")},
    };
    for (const auto& row : rows) {
        // Clearing the record first makes sure that LastRequest belongs to this row and not to an
        // earlier one.
        server.ClearRequests();
        // The same answer serves all rows, even where it does not match the request, since the
        // results are not looked at.
        server.Queue(standin::Reply::Plain(Fixture("status_list.xml")));
        row.call();
        const standin::RecordedRequest sent = server.LastRequest();
        EXPECT_EQ(sent.method, QByteArray("POST")) << row.what;
        EXPECT_EQ(sent.path, QByteArray("/vembaxml.php")) << row.what;
        EXPECT_EQ(sent.body, row.body) << row.what;
    }
}

TEST_F(InfoRequests, CodeListKeysAndTexts)
{
    server.Queue(standin::Reply::Plain(Fixture("description_list.xml")));
    TStringList airports;
    airports.Add(QString());   // the masks' lists start with an empty entry
    // The return value counts the lines of the answer, not the entries of the list: five, although
    // the line without a key adds nothing and the list began with an empty entry.
    EXPECT_EQ(GetInfoList(InfoHeader(), "description", "ahc", "cde", &airports), 5);
    const QStringList names = airports.ToStringList();
    EXPECT_EQ(names, (QStringList{"", "FRA", "MUC", "XXX", "HAM"}));   // the line without cde adds nothing
    EXPECT_EQ(airports.ValueAt(1), QStringLiteral("Frankfurt"));
    EXPECT_EQ(airports.ValueAt(2), QStringLiteral("München &amp; Umland"));   // not entity-decoded
    // A code with an empty text still gets a string object. Without this check the empty ValueAt
    // below could also come from an entry that has no object at all.
    ASSERT_NE(airports.ObjectAs<TStringObject>(3), nullptr);
    EXPECT_EQ(airports.ValueAt(3), QString());                                  // empty element text
    EXPECT_EQ(airports.ValueAt(4), QStringLiteral("Hamburg, Fuhlsbüttel"));

    // Without a key attribute description lines add nothing.
    server.Queue(standin::Reply::Plain(Fixture("description_list.xml")));
    // The count is 0 here, unlike the five above for the same answer with a key.
    TStringList none;
    EXPECT_EQ(GetInfoList(InfoHeader(), "description", "ahc", "", &none), 0);
}

TEST_F(InfoRequests, StatusListGivesOneListPerLineUnderAnEmptyName)
{
    server.Queue(standin::Reply::Plain(Fixture("status_list.xml")));
    TStringList status;
    // Status lines are kept whole, as attribute lists, so a value has to be looked up by attribute
    // within the entry. The entries' own names are empty and cannot be searched.
    ASSERT_EQ(GetInfoList(InfoHeader(), "status", "", "id", &status), 3);
    QStringList ids;
    for (int i = 0; i < status.Count(); ++i) {
        EXPECT_EQ(status.Strings(i), QString());
        const auto* entry = status.ObjectAs<TVembaList>(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Name, QStringLiteral("status"));
        ids << entry->GetValue(QStringLiteral("id"));
    }
    EXPECT_EQ(ids, (QStringList{"server", "version", "motd"}));
    EXPECT_EQ(status.ObjectAs<TVembaList>(1)->GetValue(QStringLiteral("val")), QStringLiteral("V4.3.2"));
    EXPECT_EQ(status.ObjectAs<TVembaList>(2)->GetValue(QStringLiteral("val")), QStringLiteral("Guten Morgen, Team"));
}

TEST_F(InfoRequests, DescriptionWithAddresses)
{
    server.Queue(standin::Reply::Plain(Fixture("operator_address.xml")));
    // The second argument names the lines that become sub-items. It is the start of the tag, with
    // its angle bracket, and each sub-item carries it as its name.
    TVembaList result(QStringLiteral("toa"), QStringLiteral("<address"));
    EXPECT_EQ(GetInfoDescription(InfoHeader(), "description", "toa", "", "ALD", &result), 3);
    EXPECT_EQ(result.GetValue(QStringLiteral("nme")), QStringLiteral("Aldara Reisen GmbH"));
    EXPECT_EQ(result.GetValue(QStringLiteral("tel")), QStringLiteral("040 123"));
    ASSERT_EQ(result.SubItems->Count(), 2);
    EXPECT_EQ(result.SubItems->ItemAs<TVembaList>(0)->GetValue(QStringLiteral("str")), QStringLiteral("Hafenstraße 12"));
    EXPECT_EQ(result.SubItems->ItemAs<TVembaList>(1)->GetValue(QStringLiteral("str")), QStringLiteral("Postfach 9"));

    // Every description line takes in all address lines of the answer once more.
    server.Queue(standin::Reply::Plain("<r>\r\n<description cde=\"A\" >\r\n<address str=\"X\" />\r\n"
                                       "<description cde=\"B\" >\r\n<address str=\"Y\" ort=\"Z\" />\r\n</r>\r\n"));
    TVembaList twice(QStringLiteral("toa"), QStringLiteral("<address"));
    EXPECT_EQ(GetInfoDescription(InfoHeader(), "description", "toa", "", "A", &twice), 2);
    // Two description lines times two address lines give four sub-items. An answer with a single
    // description line holds each address once.
    ASSERT_EQ(twice.SubItems->Count(), 4);
    QStringList seen;
    for (int i = 0; i < twice.SubItems->Count(); ++i) {
        const auto* address = twice.SubItems->ItemAs<TVembaList>(i);
        EXPECT_EQ(address->Name, QStringLiteral("<address"));
        // The first address has no ort attribute, so its missing value reads as empty and leaves
        // "X"; the second joins "Y" and "Z".
        seen << address->GetValue(QStringLiteral("str")) + address->GetValue(QStringLiteral("ort"));
    }
    EXPECT_EQ(seen, (QStringList{"X", "YZ", "X", "YZ"}));

    // A list made without sub-item name cannot take the addresses.
    server.Queue(standin::Reply::Plain(Fixture("operator_address.xml")));
    // The request itself succeeds here; the exception comes from reading address lines into a list
    // that has no place for them.
    TVembaList flat(QStringLiteral("toa"));
    EXPECT_THROW(GetInfoDescription(InfoHeader(), "description", "toa", "", "ALD", &flat), PlatformError);
}

TEST_F(InfoRequests, UserDataAndTheUserIdFallback)
{
    server.Queue(standin::Reply::Plain(Fixture("userdata.xml")));
    TVembaList user(QStringLiteral("usr"));
    GetUserInfo(InfoHeader(), &user);
    EXPECT_EQ(user.GetValue(QStringLiteral("usr")), QStringLiteral("anna"));
    EXPECT_EQ(user.GetValue(QStringLiteral("tml")), QStringLiteral("T1"));
    // Besides filling the list, the call stores cfg and uid in globals that last beyond it.
    EXPECT_EQ(UserCfg, QStringLiteral("std,print"));
    EXPECT_EQ(UserID, QStringLiteral("4711"));

    // The rows run in sequence on the same globals. The first replaces the 4711 set above with the
    // fallback because uid is missing, and the second does so because uid is empty. The second row
    // also clears the "x" left in UserCfg by the first, as its line has no cfg.
    const struct {
        QByteArray line;
        QString cfg;
        QString uid;
    } rows[] = {
        {"<userdata usr=\"bo\" tml=\"T2\" cfg=\"x\" />", "x", "815"},
        {"<userdata usr=\"bo\" tml=\"T2\" uid=\"\" />", "", "815"},
        {"<userdata usr=\"bo\" uid=\"12\" cfg=\"\" />", "", "12"},
    };
    for (const auto& row : rows) {
        server.Queue(standin::Reply::Plain("<r>\r\n" + row.line + "\r\n</r>\r\n"));
        TVembaList list(QStringLiteral("usr"));
        GetUserInfo(InfoHeader(), &list);
        EXPECT_EQ(UserCfg, row.cfg) << row.line.constData();
        EXPECT_EQ(UserID, row.uid) << row.line.constData();
        EXPECT_EQ(list.GetValue(QStringLiteral("usr")), QStringLiteral("bo"));
    }
    // The fallback constant itself must not have been altered by the calls.
    EXPECT_EQ(UserIDFallback, QStringLiteral("815"));
}

TEST_F(InfoRequests, NoResultListRaisesBeforeSending)
{
    // A null list has to be noticed before anything is sent. The request count below proves it,
    // since no reply is queued either.
    const std::function<void()> calls[] = {
        [] { GetInfoList(InfoHeader(), "status", "", "id", nullptr); },
        [] { GetInfoDescription(InfoHeader(), "description", "toa", "", "ALD", nullptr); },
        [] { GetUserInfo(InfoHeader(), nullptr); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.message(), kNoResultListText);
        }
    }
    EXPECT_TRUE(server.Requests().empty());
    // Only the beginning and the end of the message are compared, including the blank before the
    // first line break.
    EXPECT_TRUE(kNoResultListText.startsWith(QStringLiteral("Fehler: Ergebnisliste nicht erzeugt! \r\nDieser Fall")));
    EXPECT_TRUE(kNoResultListText.endsWith(QStringLiteral(", \r\nwenden Sie sich bitte an den Softwarehersteller.")));
}

TEST_F(InfoRequests, UnreachableServiceGivesEmptyLists)
{
    // A lost connection is not an error for these routines: nothing is raised, and the caller sees
    // the same result as for an answer without entries.
    server.Stop();
    TStringList list;
    EXPECT_EQ(GetInfoList(InfoHeader(), "description", "toc", "cde", &list), 0);
    TVembaList user(QStringLiteral("usr"));
    GetUserInfo(InfoHeader(), &user);
    EXPECT_EQ(user.Count(), 0);
}

TEST_F(InfoRequests, ErrorAnswerPassesAndTheListKeepsWhatItHeld)
{
    server.Queue(standin::Reply::ServiceError("205", "Benutzer unbekannt"));
    TVembaList user(QStringLiteral("usr"));
    // The old entry shows that the list is neither emptied nor partly filled when the service
    // answers with an error.
    user.AddObject(QStringLiteral("old"), std::make_unique<TStringObject>(QStringLiteral("1")));
    EXPECT_THROW(GetUserInfo(InfoHeader(), &user), EHalvexXml);
    EXPECT_EQ(user.Count(), 1);
    EXPECT_EQ(user.GetValue(QStringLiteral("old")), QStringLiteral("1"));
}

TEST_F(InfoRequests, StandInSignOnAnswersFitTheParsers)
{
    // The demo catalogue, compressed as a zipped client asks for it.
    server.SetDefaultAnswers(true);
    // The client setting and the header's enc value are switched together. SetUp turns compression
    // off again for the next test.
    HalvexServer()->SetZipped(true);
    THalvexHeader header = InfoHeader();
    // The demo answers are used here, so the header gets an ordinary password without a quote.
    header.Pwd = QStringLiteral("geheim");
    header.Enc = QStringLiteral("gzip");

    TVembaList user(QStringLiteral("usr"));
    GetUserInfo(header, &user);
    EXPECT_EQ(user.GetValue(QStringLiteral("usr")), QStringLiteral("anna"));
    EXPECT_FALSE(user.GetValue(QStringLiteral("tml")).isEmpty());
    EXPECT_FALSE(UserID.isEmpty());

    TStringList status;
    GetInfoList(header, "status", "", "id", &status);
    bool sawVersion = false;
    for (int i = 0; i < status.Count(); ++i) {
        const auto* entry = status.ObjectAs<TVembaList>(i);
        ASSERT_NE(entry, nullptr);
        // Versions are compared as text, character by character. That orders "V4.3.2" before
        // "V4.4.0", but it would put "V4.3.10" before "V4.3.2", because "1" sorts before "2".
        if (entry->GetValue(QStringLiteral("id")) == QLatin1String("version"))
            sawVersion = entry->GetValue(QStringLiteral("val")) >= QLatin1String("V4.3.2");
    }
    EXPECT_TRUE(sawVersion);

    for (const char* sub : {"ahc", "zac", "hki", "toc", "bkt"}) {
        TStringList codes;
        // Each code list must hold more than one entry, and each entry needs both a code and a
        // text, so the loop below cannot pass on an empty list.
        EXPECT_GT(GetInfoList(header, "description", sub, "cde", &codes), 1) << sub;
        for (int i = 0; i < codes.Count(); ++i) {
            EXPECT_FALSE(codes.Strings(i).isEmpty()) << sub;
            EXPECT_FALSE(codes.ValueAt(i).isEmpty()) << sub;
        }
    }
    TVembaList address(QStringLiteral("toa"), QStringLiteral("<address"));
    GetInfoDescription(header, "description", "toa", "", "ALD", &address);
    EXPECT_EQ(address.GetValue(QStringLiteral("cde")), QStringLiteral("ALD"));
    ASSERT_GE(address.SubItems->Count(), 1);
    EXPECT_FALSE(address.SubItems->ItemAs<TVembaList>(0)->GetValue(QStringLiteral("cty")).isEmpty());

    // A user without password is refused by the stand-in.
    header.Pwd.clear();
    // A fresh list is used, though the exception is all that is checked; the refusal arrives as a
    // service error, not as a failed connection.
    TVembaList refused(QStringLiteral("usr"));
    EXPECT_THROW(GetUserInfo(header, &refused), EHalvexXml);
}

}  // namespace
