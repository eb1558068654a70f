/*
 * Checks the back-office request text and the parsing of its answers. On the way out,
 * BuildBackofficeXML wraps the sections chosen by a kind number in the root and backoffice
 * elements. On the way back, ParseBackofficeResponse fills a list in which a transaction, status
 * or callcenter line starts a new item, and the lines after it belong to that item. Sections an
 * answer does not contain may be null or empty lists, and the tests pin down which. Answers come
 * from fixture files or are written inline with one element per line.
 */
#include "xmlclient/backoffice_requests.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "tests/xmlclient/support/xmlclient_support.h"

namespace {

// Fixture bytes are in the wire encoding, so they are decoded first. Without that the umlauts in
// the expected texts would not match.
QString Fixture(const char* name)
{
    return FromWire(FixtureBytes(QStringLiteral("booking/") + QString::fromLatin1(name)));
}

QString V(const TVembaList* list, const char* name)
{
    return TQVDBackofficeResponse::ValueOf(list, QString::fromLatin1(name));
}

// Fills in every section that the kinds can choose from, each with its own text, so a section that
// is missing, extra or out of place changes the result. The backoffice element is left open
// because the builder appends its end tag.
TQVDBackofficeRequest Request()
{
    TQVDBackofficeRequest r;
    r.Header = SampleHeader(QStringLiteral("backoffice"));
    r.Header.Rip = QStringLiteral("10.0.0.7");
    r.SetBackoffice(QStringLiteral("<backoffice typ=\"list\" bkc=\"\" subtyp=\"\" che=\"0\">"));
    r.SetSelection(QStringLiteral("<selection bkc=\"\" typ=\"\" sub=\"\" bst=\"\" toc=\"SUN\" prc=\"\" psn=\"\" ahc=\"\" "
                                  "zhc=\"\" sts=\"\" rem=\"\" sal=\"\" vnd=\"01.03.2024\" bsd=\"31.03.2024\" qst=\"\" qdr=\"\"/>"));
    r.SetTimestamp(QStringLiteral("<timestamp vni=\"\" bsi=\"\" vnc=\"\" bsc=\"\" />"));
    r.SetCustomer(QStringLiteral("<customer anr=\"\" sur=\"Müller\" pre=\"\" str=\"\" zip=\"\" cty=\"\" tel=\"\" add=\"\" "
                                 "tlf=\"\" rmk=\"\" />"));
    r.SetNavigation(QStringLiteral("<navigation tsc=\"1\" tmc=\"20\" />"));
    r.SetCallcenter(QStringLiteral("<callcenter ast=\"1\" arm=\"angerufen\" anm=\"MW\" />"));
    return r;
}

TEST(BuildBackofficeXML, ContentByKind)
{
    const TQVDBackofficeRequest r = Request();
    const QString start = QStringLiteral(
        "VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
        "<QvdXmlRequest ver=\"1.0\" usr=\"anna\" pwd=\"geheim\" typ=\"backoffice\" rip=\"10.0.0.7\" "
        "sid=\"00-1A-2B-3C-4D-5E\" lng=\"de\" enc=\"text\">");
    const QString end = QStringLiteral("</backoffice></QvdXmlRequest>");
    // The expected content is put together from the stored fields, so this checks which sections
    // are chosen and in what order, not what the setters do with their text. Kind 0 sends the full
    // search, kinds 1, 2 and 5 add the call-centre section and kind 3 the navigation. The others
    // send the backoffice element alone, up to 255, the largest value the type holds.
    const struct {
        quint8 kind;
        QString content;
    } cases[] = {
        {0, r.Backoffice + r.Selection + r.Timestamp + r.Customer + r.Navigation},
        {1, r.Backoffice + r.Callcenter},
        {2, r.Backoffice + r.Callcenter},
        {3, r.Backoffice + r.Navigation},
        {4, r.Backoffice},
        {5, r.Backoffice + r.Callcenter},
        {6, r.Backoffice},
        {255, r.Backoffice},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildBackofficeXML(r, c.kind), start + c.content + end) << int(c.kind);
}

TEST(ParseBackofficeResponse, NoResultObjectRaises)
{
    // FAIL leaves the test when nothing is thrown. The null result object must be reported by
    // exactly this message, which is why EXPECT_THROW would not be enough.
    try {
        ParseBackofficeResponse(QStringLiteral("<backoffice rcc=\"0\" >"), nullptr);
        FAIL() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Kein QVD-BO-Responselist-Objekt übergeben!"));
    }
}

TEST(ParseBackofficeResponse, BookingsList)
{
    TQVDBackofficeResponseList list;
    ParseBackofficeResponse(Fixture("backoffice_list.xml"), &list);
    EXPECT_EQ(V(list.Attrs.get(), "rcc"), QStringLiteral("2"));
    ASSERT_EQ(list.Count(), 2);

    const TQVDBackofficeResponse* first = list.GetItem(0);
    EXPECT_EQ(V(first->Transaction.get(), "bkc"), QStringLiteral("20417"));
    EXPECT_EQ(V(first->Transaction.get(), "chd"), QStringLiteral("20240313084500"));
    EXPECT_EQ(V(first->Marketing.get(), "src"), QStringLiteral("web"));
    EXPECT_EQ(V(first->Payment.get(), "num"), QStringLiteral("1234567"));
    EXPECT_EQ(V(first->Payment.get(), "nme"), QStringLiteral("Anna Müller"));
    EXPECT_EQ(V(first->Operator.get(), "act"), QStringLiteral("B"));
    EXPECT_EQ(V(first->Customer.get(), "cty"), QStringLiteral("Hamburg"));
    // Both travellers' attributes, in order, in one list.
    ASSERT_TRUE(first->Travellers);
    // Ten entries for two travellers make five each, so index 5 is the second traveller's id, and
    // 7 and 8 are its third and fourth attributes.
    ASSERT_EQ(first->Travellers->Count(), 10);
    EXPECT_EQ(first->Travellers->Strings(5), QStringLiteral("id"));
    EXPECT_EQ(first->Travellers->ValueAt(5), QStringLiteral("2"));
    EXPECT_EQ(first->Travellers->ValueAt(7), QStringLiteral("Müller"));
    EXPECT_EQ(first->Travellers->ValueAt(8), QStringLiteral("Jan"));
    EXPECT_EQ(V(first->Attachment.get(), "eml"), QStringLiteral("anna@example.org"));
    ASSERT_EQ(first->Attachment->SubItems->Count(), 1);
    // The attachment keeps its info block with an empty entry before and after the text, while
    // InfoLines holds the text alone.
    EXPECT_EQ(first->Attachment->SubItems->ItemAs<TStringList>(0)->ToStringList(),
              (QStringList{QString(), QStringLiteral("Rückruf erbeten"), QString()}));
    EXPECT_EQ(first->InfoLines->ToStringList(), QStringList{QStringLiteral("Rückruf erbeten")});
    // A section can be present but empty, like Services here, or absent, like Callcenter and
    // Status. Callers have to test the pointer before they ask for a count.
    ASSERT_TRUE(first->Services);
    EXPECT_EQ(first->Services->Count(), 0);
    EXPECT_FALSE(first->Callcenter);
    EXPECT_FALSE(first->Status);

    const TQVDBackofficeResponse* second = list.GetItem(1);
    EXPECT_EQ(V(second->Transaction.get(), "sts"), QStringLiteral("A"));
    EXPECT_EQ(V(second->Transaction.get(), "chd"), QString());
    EXPECT_FALSE(second->Payment);
    EXPECT_FALSE(second->Marketing);
    // This attachment has no attributes, yet its info line is still collected in InfoLines.
    EXPECT_EQ(second->Attachment->Count(), 0);
    EXPECT_EQ(second->InfoLines->ToStringList(), QStringList{QStringLiteral("Zahlung offen")});
    EXPECT_EQ(V(second->Travellers.get(), "age"), QStringLiteral("61"));
    // An index past the end or below zero gives null and does not raise.
    EXPECT_EQ(list.GetItem(2), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
}

TEST(ParseBackofficeResponse, CallcenterHistoryAndStatus)
{
    TQVDBackofficeResponseList list;
    ParseBackofficeResponse(Fixture("backoffice_callcenter.xml"), &list);
    EXPECT_EQ(V(list.Attrs.get(), "rcc"), QStringLiteral("3"));
    // Two call-centre entries and one status line make three items, the same number that the
    // answer gives as rcc.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(V(list.GetItem(0)->Callcenter.get(), "arm"), QStringLiteral("Kundin angerufen"));
    EXPECT_EQ(V(list.GetItem(0)->Callcenter.get(), "crd"), QStringLiteral("2024-03-12"));
    ASSERT_EQ(list.GetItem(0)->Callcenter->SubItems->Count(), 1);
    EXPECT_EQ(list.GetItem(0)->Callcenter->SubItems->ItemAs<TStringList>(0)->ToStringList(),
              QStringList{QStringLiteral("Rückruf zugesagt")});
    EXPECT_EQ(V(list.GetItem(1)->Callcenter.get(), "anm"), QStringLiteral("KL"));
    EXPECT_EQ(list.GetItem(1)->Callcenter->SubItems->Count(), 0);
    EXPECT_EQ(V(list.GetItem(2)->Status.get(), "val"), QStringLiteral("20417"));
    EXPECT_FALSE(list.GetItem(2)->Callcenter);
    // Transaction is an empty list even in an item that a status line started, whereas Callcenter
    // is null there.
    EXPECT_EQ(list.GetItem(2)->Transaction->Count(), 0);
}

TEST(ParseBackofficeResponse, ItemRules)
{
    const struct {
        const char* name;
        QString answer;
        // A customer or info line alone starts no item, so the second case expects an empty list.
        QStringList items;   // per item: its first transaction bkc, status id or callcenter anm
    } cases[] = {
        {"two transactions and a status give three items in answer order",
         QStringLiteral("<r>\r\n<transaction bkc=\"1\">\r\n<status id=\"s\" />\r\n<transaction bkc=\"2\">\r\n</r>"),
         {QStringLiteral("1"), QStringLiteral("s"), QStringLiteral("2")}},
        {"no item line, no item", QStringLiteral("<r>\r\n<customer sur=\"A\" />\r\n<info>\r\n<line>x</line>\r\n</info>\r\n</r>"),
         {}},
        {"a call-centre line starts an item",
         QStringLiteral("<r>\r\n<callcenter anm=\"MW\">\r\n</callcenter>\r\n<transaction bkc=\"3\">\r\n</r>"),
         {QStringLiteral("MW"), QStringLiteral("3")}},
    };
    for (const auto& c : cases) {
        TQVDBackofficeResponseList list;
        ParseBackofficeResponse(c.answer, &list);
        QStringList items;
        for (int i = 0; i < list.Count(); ++i) {
            const TQVDBackofficeResponse* item = list.GetItem(i);
            // The key comes from whichever line started the item. For the status item of the first
            // case bkc is empty, so the id "s" is used; for the call-centre item both are empty
            // and anm gives "MW".
            QString key = V(item->Transaction.get(), "bkc");
            if (key.isEmpty())
                key = V(item->Status.get(), "id");
            if (key.isEmpty())
                key = V(item->Callcenter.get(), "anm");
            items << key;
        }
        EXPECT_EQ(items, c.items) << c.name;
        // These answers open with an r element and contain no backoffice line, so the list's own
        // attributes are never created.
        EXPECT_FALSE(list.Attrs) << c.name;
    }
}

TEST(ParseBackofficeResponse, LinesBeforeTheFirstItemAreIgnored)
{
    TQVDBackofficeResponseList list;
    ParseBackofficeResponse(
        QStringLiteral("<backoffice rcc=\"1\" >\r\n<customer sur=\"vorher\" />\r\n<payment num=\"0\" />\r\n"
                       "<transaction bkc=\"9\">\r\n<customer sur=\"Schmidt\" />\r\n<travellers itc=\"1\">\r\n"
                       "<traveller id=\"1\" sur=\"Schmidt\" />\r\n</backoffice>"),
        &list);
    ASSERT_EQ(list.Count(), 1);
    const TQVDBackofficeResponse* item = list.GetItem(0);
    // A single attribute shows that nothing of the customer line before the transaction was
    // carried into the item.
    ASSERT_EQ(item->Customer->Count(), 1);
    EXPECT_EQ(V(item->Customer.get(), "sur"), QStringLiteral("Schmidt"));
    // The only payment line came before the first transaction, so the item has none.
    EXPECT_FALSE(item->Payment);
    // A travellers line adds nothing: the tag needs a blank after it.
    EXPECT_EQ(item->Travellers->Count(), 2);
}

}  // namespace
