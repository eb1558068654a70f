/*
 * Runs GetVerify against a test server and checks both directions: the exact bytes of the request,
 * and the TVembaVerifyResponse built from the answer. A test queues its reply first, then calls
 * GetVerify, then looks at the recorded requests, the result and the message id returned in mid.
 * Bad arguments have to raise before anything is sent, an error answer raises afterwards, and an
 * unreachable service raises nothing. The VerifyAnswer tests need no server: they hand answer
 * texts straight to ParseVerifyResponse.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/errors.h"
#include "standin/standin_server.h"
#include "tests/xmlclient/support/xmlclient_support.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/transport.h"
#include "xmlclient/verify_request.h"

namespace {

// Begins each expected body. It has to match what GetVerify writes for SampleHeader(), because the
// bodies are compared byte for byte.
const QByteArray kHead = SampleRequestHead("verify");

// The arguments appear in the request as id, typ, sur, pre and age, in that order. An empty age is
// still sent, as age="".
void FillFamily(TVembaPersonen& persons)
{
    persons.Add(1, QStringLiteral("H"), QStringLiteral("VEMBA"), QStringLiteral("A"), QString());
    persons.Add(2, QStringLiteral("H"), QStringLiteral("VEMBA"), QStringLiteral("B"), QString());
    persons.Add(3, QStringLiteral("K"), QStringLiteral("KIND"), QStringLiteral("K"), QStringLiteral("8"));
}

using VerifyRequest = StandinService;

TEST_F(VerifyRequest, PriceCheckSendsTravellersInListOrder)
{
    TVembaPersonen persons;
    FillFamily(persons);
    server.Queue(standin::Reply::Plain(SearchFixture("verify_answer.xml")));
    TVembaVerifyResponse result;
    QString mid;
    GetVerify(SampleHeader(), 0, QStringLiteral("price"), QStringLiteral("H501-2-20250608"), QStringLiteral("T1"),
              &persons, &result, mid);

    const QByteArray expected = kHead +
        "\r\n<verify typ=\"price\" hsc=\"H501-2-20250608\" tml=\"T1\">"
        "\r\n<travellers itc=\"3\">"
        "\r\n<traveller id=\"1\" typ=\"H\" sur=\"VEMBA\" pre=\"A\" age=\"\" />"
        "\r\n<traveller id=\"2\" typ=\"H\" sur=\"VEMBA\" pre=\"B\" age=\"\" />"
        "\r\n<traveller id=\"3\" typ=\"K\" sur=\"KIND\" pre=\"K\" age=\"8\" />"
        "\r\n</travellers>"
        "\r\n</verify>\r\n</VembaXmlRequest>";
    // Exactly one request must have gone out; the assertion also makes sure there is one before
    // LastRequest() is read.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.LastRequest().body, expected);
    EXPECT_EQ(mid, QStringLiteral("M17"));
}

TEST_F(VerifyRequest, OtherKindsSendNoTravellers)
{
    // Compared exactly: only "price" carries the travellers, whatever the caller passes.
    TVembaPersonen persons;
    FillFamily(persons);
    // A capital letter or a trailing blank is enough to make it another kind. The typ is sent on
    // unchanged, and a null person list is accepted here, unlike for "price".
    for (const char* typ : {"avail", "Price", "price "}) {
        SCOPED_TRACE(typ);
        for (const TVembaPersonen* given : {static_cast<const TVembaPersonen*>(&persons),
                                            static_cast<const TVembaPersonen*>(nullptr)}) {
            server.Queue(standin::Reply::Plain("<verify rtc=\"1\" >\r\n"));
            TVembaVerifyResponse result;
            // Filled beforehand to show that GetVerify clears it when the answer carries no id.
            QString mid = QStringLiteral("old");
            GetVerify(SampleHeader(), 0, QString::fromLatin1(typ), QStringLiteral("X1"), QStringLiteral("T1"), given,
                      &result, mid);
            const QByteArray expected = kHead + "\r\n<verify typ=\"" + typ +
                                        "\" hsc=\"X1\" tml=\"T1\">\r\n</verify>\r\n</VembaXmlRequest>";
            EXPECT_EQ(server.LastRequest().body, expected);
            EXPECT_TRUE(mid.isEmpty());   // no operator message in the answer
        }
    }
}

TEST_F(VerifyRequest, PriceCheckWithoutTravellersIsRefusedBeforeSending)
{
    TVembaPersonen empty;
    for (const TVembaPersonen* persons : {static_cast<const TVembaPersonen*>(nullptr),
                                          static_cast<const TVembaPersonen*>(&empty)}) {
        TVembaVerifyResponse result;
        QString mid;
        try {
            GetVerify(SampleHeader(), 0, QStringLiteral("price"), QStringLiteral("X1"), QStringLiteral("T1"), persons,
                      &result, mid);
            // Doesn't leave the function as FAIL() would, so the empty list is still tried when
            // the null pointer raises nothing. Both count as missing travellers.
            ADD_FAILURE() << "no exception";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Fehler: Für VERIFY-PRICE müssen Personendaten übergeben werden!"));
        }
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(VerifyRequest, MissingResultIsRefusedBeforeSending)
{
    TVembaPersonen persons;
    // The travellers are complete, so the null result is the only reason left for a refusal.
    FillFamily(persons);
    QString mid;
    try {
        GetVerify(SampleHeader(), 0, QStringLiteral("price"), QStringLiteral("X1"), QStringLiteral("T1"), &persons,
                  nullptr, mid);
        ADD_FAILURE() << "no exception";
    } catch (const PlatformError& e) {
        // Only the start and the end of the message are fixed; the text between them may change
        // without breaking the test.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Fehler: Ergebnisliste nicht erzeugt! \r\n")));
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("an den Softwarehersteller.")));
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(VerifyRequest, ErrorAnswerRaisesAndLeavesNoLists)
{
    TVembaPersonen persons;
    FillFamily(persons);
    server.Queue(standin::Reply::ServiceError("205", "Angebot nicht mehr vorhanden"));
    TVembaVerifyResponse result;
    QString mid;
    // The exception leaves GetVerify before any list is handed over, so a caller that catches it
    // finds the pointers in result still null.
    EXPECT_THROW(GetVerify(SampleHeader(), 0, QStringLiteral("price"), QStringLiteral("X1"), QStringLiteral("T1"),
                           &persons, &result, mid),
                 EHalvexXml);
    EXPECT_FALSE(result.Verify);
    EXPECT_FALSE(result.Price);
}

TEST_F(VerifyRequest, UnreachableServiceGivesAnAnswerWithoutLists)
{
    TVembaPersonen persons;
    FillFamily(persons);
    server.Stop();
    TVembaVerifyResponse result;
    QString mid;
    // No exception here, in contrast to an error answer: the caller notices the failure only by
    // the null lists. ValueOf takes such a null list and returns an empty text, so single values
    // can be read without a check.
    GetVerify(SampleHeader(), 0, QStringLiteral("price"), QStringLiteral("X1"), QStringLiteral("T1"), &persons,
              &result, mid);
    EXPECT_FALSE(result.Verify);
    EXPECT_FALSE(result.Price);
    EXPECT_FALSE(result.InfoLines);
    EXPECT_EQ(TVembaVerifyResponse::ValueOf(result.Price.get(), QStringLiteral("ppc")), QString());
}

TEST_F(VerifyRequest, AnswerPartsAreParsed)
{
    TVembaPersonen persons;
    FillFamily(persons);
    server.Queue(standin::Reply::Plain(SearchFixture("verify_answer.xml")));
    TVembaVerifyResponse r;
    QString mid;
    GetVerify(SampleHeader(), 0, QStringLiteral("price"), QStringLiteral("H501-2-20250608"), QStringLiteral("T1"),
              &persons, &r, mid);

    ASSERT_TRUE(r.Verify);
    EXPECT_EQ(r.Verify->GetValue(QStringLiteral("rtc")), QStringLiteral("1"));
    EXPECT_EQ(r.Verify->GetValue(QStringLiteral("hsc")), QStringLiteral("H501-2-20250608"));

    EXPECT_EQ(r.OperatorMsg.Mid, QStringLiteral("M17"));
    EXPECT_EQ(r.OperatorMsg.Text, QStringLiteral("Preis hat sich ge&auml;ndert"));   // decoded by the reader

    ASSERT_TRUE(r.Times);
    EXPECT_EQ(r.Times->GetValue(QStringLiteral("itc")), QStringLiteral("2"));
    ASSERT_EQ(r.Times->SubItems->Count(), 2);
    EXPECT_EQ(r.Times->SubItems->ItemAs<TVembaList>(1)->GetValue(QStringLiteral("dat")), QStringLiteral("15.06.2025"));

    ASSERT_TRUE(r.Price);
    EXPECT_EQ(r.Price->GetValue(QStringLiteral("ppc")), QStringLiteral("549"));
    EXPECT_EQ(r.Price->GetValue(QStringLiteral("ttp")), QStringLiteral("1098"));
    EXPECT_EQ(r.Price->GetValue(QStringLiteral("cur")), QStringLiteral("EUR"));

    // The travellers are read from the whole answer for the start and the end line alike.
    ASSERT_TRUE(r.Travellers);
    EXPECT_EQ(r.Travellers->GetValue(QStringLiteral("itc")), QStringLiteral("2"));
    // The answer announces 2 travellers, yet 4 items arrive: the start line and the end line each
    // add both. Positions 0 and 1 come from the first pass, 2 and 3 repeat them, so code walking
    // this list meets each traveller twice.
    ASSERT_EQ(r.Travellers->SubItems->Count(), 4);
    EXPECT_EQ(r.Travellers->SubItems->ItemAs<TVembaList>(1)->GetValue(QStringLiteral("pre")), QStringLiteral("B"));

    ASSERT_TRUE(r.Hotel);
    EXPECT_EQ(r.Hotel->GetValue(QStringLiteral("htn")), QStringLiteral("HOTEL SOL Y MAR"));   // the first hotel

    ASSERT_TRUE(r.Charter);
    EXPECT_EQ(r.Charter->GetValue(QStringLiteral("toc")), QStringLiteral("SUN"));
    ASSERT_EQ(r.Charter->SubItems->Count(), 1);
    EXPECT_EQ(r.Charter->SubItems->ItemAs<TVembaList>(0)->GetValue(QStringLiteral("ccr")), QStringLiteral("Pelora Air"));

    ASSERT_TRUE(r.InfoLines);
    EXPECT_EQ(r.InfoLines->ToStringList(),
              QStringList({QStringLiteral("Alle Angaben ohne Gewähr."), QStringLiteral("Transfer inklusive")}));
}

TEST(VerifyAnswer, InfoBlockStopsAtItsEndAndNeverTakesTheLastLine)
{
    // A line's text runs from its first '>' to </line>, so <line id="1">eins</line> gives eins.
    // </info> ends the block and keeps danach out. Without that tag the last line is left out even
    // though it is complete, hence no drei in the second row.
    struct Case {
        const char* answer;
        QStringList lines;
    } cases[] = {
        {"<info>\r\n<line id=\"1\">eins</line>\r\n</info>\r\n<line>danach</line>\r\n", {"eins"}},
        // No end tag: up to, not including, the answer's last line.
        {"<info>\r\n<line>eins</line>\r\n<line>zwei</line>\r\n<line>drei</line>", {"eins", "zwei"}},
        {"<info>", {}},
        // A line without "</line>" gives the rest after its first '>'.
        {"<info>\r\n<line>offen\r\n</info>\r\n", {"offen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TVembaVerifyResponse r;
        ParseVerifyResponse(QString::fromLatin1(c.answer), r);
        // The list exists as soon as <info> occurs, even if it stays empty as in the third row.
        ASSERT_TRUE(r.InfoLines);
        EXPECT_EQ(r.InfoLines->ToStringList(), c.lines);
    }
}

TEST(VerifyAnswer, OperatorMessageAndListsOnlyWhereTheirElementsOccur)
{
    TVembaVerifyResponse r;
    ParseVerifyResponse(QStringLiteral("<verify typ=\"avail\" rtc=\"8\" >\r\n"
                                       "<operatormsg mid=\"X9\">ausgebucht</operatormsg>\r\n</verify>\r\n"),
                        r);
    ASSERT_TRUE(r.Verify);
    EXPECT_EQ(r.Verify->GetValue(QStringLiteral("rtc")), QStringLiteral("8"));
    EXPECT_EQ(r.OperatorMsg.Mid, QStringLiteral("X9"));
    EXPECT_EQ(r.OperatorMsg.Text, QStringLiteral("ausgebucht"));
    // A null pointer means that the element did not occur in the answer, which differs from a list
    // that exists but is empty.
    EXPECT_FALSE(r.Price);
    EXPECT_FALSE(r.Times);
    EXPECT_FALSE(r.Travellers);
    EXPECT_FALSE(r.Hotel);
    EXPECT_FALSE(r.Charter);
    EXPECT_FALSE(r.InfoLines);

    TVembaVerifyResponse wrongOrder;
    // The '<' inside alt stands before the '>' that closes the start tag. The message text then
    // comes out empty, while mid is still read.
    ParseVerifyResponse(QStringLiteral("<operatormsg mid=\"X1\" alt=\"a<b\">Text</operatormsg>"), wrongOrder);
    EXPECT_EQ(wrongOrder.OperatorMsg.Mid, QStringLiteral("X1"));
    EXPECT_EQ(wrongOrder.OperatorMsg.Text, QString());
}

}  // namespace
