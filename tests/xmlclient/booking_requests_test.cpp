/*
 * Compares the bodies of four booking requests character by character and checks how
 * ParseBookingResponse fills a response object. A request is made of a form field name, the XML
 * declaration, a root element with the header values, and an inner element; the line breaks and
 * the root's name differ between builders. The parser reads the answer line by line and has narrow
 * rules on spelling and position, which the later tests fix with short inline answers. The helpers
 * Header and Root belong together: Root spells out the values that Header sets.
 */
#include "xmlclient/booking_requests.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "tests/xmlclient/support/xmlclient_support.h"

namespace {

QString Fixture(const char* name)
{
    return FromWire(FixtureBytes(QStringLiteral("booking/") + QString::fromLatin1(name)));
}

// The password contains a plus sign and a double quote to show that header values are written as
// they are. The values set here must match the text in Root.
THalvexHeader Header(const char* typ)
{
    THalvexHeader h = SampleHeader(QString::fromLatin1(typ));
    h.Pwd = QStringLiteral("p+w\"d");
    h.Rip = QStringLiteral("10.0.0.7");
    h.MacAddress = QString();
    h.Enc = QStringLiteral("gzip");
    return h;
}

// The first argument becomes the typ of the root element, the second the typ of the inner one, for
// example "info" and "fillqvd". Ka3 stays empty because an empty value must still be written, as
// ka3 with empty quotes.
THalvexFillQVDParams FillParams(const char* rootTyp, const char* typ)
{
    THalvexFillQVDParams p;
    p.Header = Header(rootTyp);
    p.Typ = QString::fromLatin1(typ);
    p.Hsc = QStringLiteral("P10001-HAM-0612");
    p.Bkc = QStringLiteral("20388");
    p.Tml = QStringLiteral("T1");
    p.Prd = QStringLiteral("no");
    p.Rem = QStringLiteral("Müller");
    p.Epc = QStringLiteral("3");
    p.Ka1 = QStringLiteral("7");
    p.Ka2 = QStringLiteral("12");
    p.Ka3 = QString();
    p.Ka4 = QStringLiteral("0");
    return p;
}

QString Root(const char* element, const char* typ)
{
    return QStringLiteral("<%1 ver=\"1.0\" usr=\"anna\" pwd=\"p+w\"d\" typ=\"%2\" rip=\"10.0.0.7\" sid=\"\" lng=\"de\" "
                          "enc=\"gzip\">")
        .arg(QLatin1String(element), QLatin1String(typ));
}

// The line break after the declaration is part of this text. The builders differ only in the
// breaks that follow the root element.
const QString kStart = QStringLiteral("VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n");

TEST(BookingBuilders, ExactBodies)
{
    const THalvexFillQVDParams fill = FillParams("info", "fillqvd");
    // The same parameter type serves both builders. BuildAttachmentXML leaves out hsc, epc and ka1
    // to ka4 although they are filled in.
    const THalvexFillQVDParams display = FillParams("admin", "display");

    TQVDAdminChangeRequest change;
    change.Header = Header("admin");
    // The admin element stays open because the builder adds its end tag after the comment and the
    // attachment.
    change.SetAdmin(QStringLiteral("<admin typ=\"change\" sub=\"\" opt=\"\" bkc=\"20417\" >"));
    change.SetComment(QStringLiteral("<comment>Meerblick %26 Balkon</comment>"));
    change.SetAttachment(QStringLiteral("<attachment cny=\"de\" eml=\"a@b.de\" fax=\"\" mob=\"+49 170\" ast=\"1\" "
                                        "arm=\"R%FCckruf\" anm=\"MW\" ><info itc=\"1\" ><line id=\"1\" >Zahlung</line>"
                                        "</info></attachment>"));

    THalvexBookingParams booking;
    booking.Header = Header("booking");
    booking.Booking = QStringLiteral("<booking typ=\"cancel\" bkc=\"20417\" tml=\"T1\" prd=\"no\" rem=\"QVDD\" toc=\"\" >");

    const struct {
        const char* name;
        QString body;
        QString expected;
    } cases[] = {
        {"fill: search root, line break after it and around the end tag", BuildFillQVDXML(fill),
         kStart + Root("VembaXmlRequest", "info") +
             "\r\n<info typ=\"fillqvd\" hsc=\"P10001-HAM-0612\" bkc=\"20388\" tml=\"T1\" prd=\"no\" rem=\"Müller\" "
             "epc=\"3\" ka1=\"7\" ka2=\"12\" ka3=\"\" ka4=\"0\">\r\n</info>\r\n</VembaXmlRequest>"},
        {"attachment: empty sub and bmc, opt attachment, no offer values", BuildAttachmentXML(display),
         kStart + Root("QvdXmlRequest", "admin") +
             "\r\n<admin typ=\"display\" sub=\"\" opt=\"attachment\" bkc=\"20388\" bmc=\"\" tml=\"T1\" prd=\"no\" "
             "rem=\"Müller\">\r\n</admin>\r\n</QvdXmlRequest>"},
        {"admin change: admin, comment, attachment, no line breaks", BuildAdminChangeXML(change),
         kStart + Root("QvdXmlRequest", "admin") + change.Admin + change.Comment + change.Attachment +
             "</admin></QvdXmlRequest>"},
        {"booking: search root, booking element closed", BuildBookingXML(booking),
         kStart + Root("VembaXmlRequest", "booking") + booking.Booking + "</booking></VembaXmlRequest>"},
    };
    // The cases hold finished bodies, as the four builders take different parameter types. The
    // case name tells which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.body, c.expected) << c.name;

    // Nothing is form-encoded.
    EXPECT_TRUE(BuildAdminChangeXML(change).contains(QLatin1String("mob=\"+49 170\"")));
    // In UTF-8 the letter would be two other bytes and this count would be 0.
    EXPECT_EQ(ToWire(BuildFillQVDXML(fill)).count('\xfc'), 1);   // rem "Müller" as one Windows-1252 byte
}

TEST(ParseBookingResponse, NoResponseObjectRaises)
{
    try {
        ParseBookingResponse(QStringLiteral("<booking rtc=\"25\" >"), nullptr);
        FAIL() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Kein KVX-Bookingresponse-Objekt übergeben!"));
    }
}

TEST(ParseBookingResponse, CancelAnswer)
{
    TKVXBookingResponse r;
    ParseBookingResponse(Fixture("booking_cancel.xml"), &r);
    EXPECT_EQ(r.Booking->GetValue(QStringLiteral("rtc")), QStringLiteral("25"));
    EXPECT_EQ(r.Booking->GetValue(QStringLiteral("bkc")), QStringLiteral("20417"));
    EXPECT_EQ(r.Price->GetValue(QStringLiteral("ttp")), QStringLiteral("0,00"));
    EXPECT_EQ(r.Payment->GetValue(QStringLiteral("typ")), QStringLiteral("none"));
    EXPECT_EQ(r.Person->GetValue(QStringLiteral("sur")), QStringLiteral("Müller"));
    EXPECT_EQ(r.Hotel->GetValue(QStringLiteral("htn")), QStringLiteral("HOTEL SOL Y MAR"));
    EXPECT_EQ(r.Charter->GetValue(QStringLiteral("toc")), QStringLiteral("SUN"));
    // The trips are sub-items of the charter, each a list of attributes of its own, so index 1 is
    // the second trip.
    ASSERT_EQ(r.Charter->SubItems->Count(), 2);
    EXPECT_EQ(r.Charter->SubItems->ItemAs<TVembaList>(1)->GetValue(QStringLiteral("ccd")), QStringLiteral("4712"));
    EXPECT_EQ(r.InfoLines->ToStringList(),
              (QStringList{QStringLiteral("Die Anmeldung wurde storniert."), QStringLiteral("Stornokosten: keine")}));
}

TEST(ParseBookingResponse, InfoBlockAndTripRules)
{
    // In the third case line b comes last and is dropped, so only a is kept. In the fourth, one
    // trip between two charter lines counts twice, since a charter line takes in the trips of the
    // whole answer, even those before it.
    const struct {
        const char* name;
        QString answer;
        QStringList infoLines;
        int trips;
    } cases[] = {
        {"upper-case info opens the block",
         QStringLiteral("<r>\r\n<INFO>\r\n<line>a</line>\r\n</info>\r\n</r>"), {QStringLiteral("a")}, 0},
        {"lower-case info adds nothing", QStringLiteral("<r>\r\n<info>\r\n<line>a</line>\r\n</info>\r\n</r>"), {}, 0},
        {"the answer's last line is never read", QStringLiteral("<INFO>\r\n<line>a</line>\r\n<line>b</line>"),
         {QStringLiteral("a")}, 0},
        {"trips are listed once per charter line",
         QStringLiteral("<r>\r\n<charter toc=\"A\" />\r\n<trip id=\"1\" />\r\n<charter toc=\"B\" />\r\n</r>"), {}, 2},
        {"no charter line, no trips", QStringLiteral("<r>\r\n<trip id=\"1\" />\r\n</r>"), {}, 0},
    };
    for (const auto& c : cases) {
        // A fresh object for each case keeps lines and trips of one answer out of the next. Its
        // lists exist from the start, so they can be counted even when the answer has no info or
        // charter line.
        TKVXBookingResponse r;
        ParseBookingResponse(c.answer, &r);
        EXPECT_EQ(r.InfoLines->ToStringList(), c.infoLines) << c.name;
        EXPECT_EQ(r.Charter->SubItems->Count(), c.trips) << c.name;
    }
}

TEST(ParseBookingResponse, BookingNeedsABlankBeforeTheClosingBracket)
{
    TKVXBookingResponse r;
    ParseBookingResponse(QStringLiteral("<booking rtc=\"25\">\r\n<price ttp=\"1\"/>"), &r);
    // Without the blank before the bracket the element is not recognised at all: its list stays
    // empty and nothing is raised.
    EXPECT_EQ(r.Booking->Count(), 0);
    EXPECT_EQ(r.Price->Count(), 0);
    // The same text with the blank is read, and a one-line answer is enough for the booking
    // element, although an info line in last place is skipped.
    ParseBookingResponse(QStringLiteral("<booking rtc=\"25\" >"), &r);
    EXPECT_EQ(r.Booking->GetValue(QStringLiteral("rtc")), QStringLiteral("25"));
}

}  // namespace
