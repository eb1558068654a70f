/*
 * Checks how request envelopes are built and how text is escaped on its way into them. A header
 * record becomes the attributes of a root element, and the envelope functions put the field name,
 * the XML declaration and that root start in front of the body and the matching end tag behind it.
 * The form-encoded variant is taken apart again with FormDecode, so encoder and decoder are tested
 * against each other. UrlEscape is a separate, much narrower escape for single values.
 */
#include "xmlclient/envelope.h"

#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace {

THalvexHeader SampleHeader()
{
    THalvexHeader h;
    h.Ver = "1.0";
    h.Usr = "agentur1";
    // The quote inside the password is deliberate: it shows which functions write it raw and which
    // encode it as %22.
    h.Pwd = "ge\"heim";
    h.Typ = "search";
    h.Rip = "10.0.0.7";
    h.MacAddress = "";
    h.Lng = "de";
    h.Enc = "gzip";
    return h;
}

TEST(Envelope, RootStartWritesTheEightAttributesInOrderUnescaped)
{
    const THalvexHeader h = SampleHeader();
    EXPECT_EQ(SearchRootStart(h),
              "<VembaXmlRequest ver=\"1.0\" usr=\"agentur1\" pwd=\"ge\"heim\" typ=\"search\" rip=\"10.0.0.7\" "
              "sid=\"\" lng=\"de\" enc=\"gzip\">");
    THalvexHeader h2 = h;
    h2.MacAddress = "00-1A-2B-3C-4D-5E";
    // Markup characters in a header value reach the root element as they are, with no entity such
    // as &amp; put in their place.
    h2.Usr = "a&b<c>";
    EXPECT_EQ(QvdRootStart(h2),
              "<QvdXmlRequest ver=\"1.0\" usr=\"a&b<c>\" pwd=\"ge\"heim\" typ=\"search\" rip=\"10.0.0.7\" "
              "sid=\"00-1A-2B-3C-4D-5E\" lng=\"de\" enc=\"gzip\">");
}

TEST(Envelope, PlainEnvelopesJoinTheirPartsWithoutExtraBreaks)
{
    const THalvexHeader h = SampleHeader();
    const QString decl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>";
    EXPECT_EQ(SearchEnvelope(h, "<search x=\"1\"></search>"),
              "VembaXmlRequest=" + decl + "\r\n" + SearchRootStart(h) + "<search x=\"1\"></search></VembaXmlRequest>");
    // The body brings its own line breaks. The only break the envelope adds is the one after the
    // declaration.
    EXPECT_EQ(QvdEnvelope(h, "\r\n<admin>\r\n</admin>\r\n"),
              "VembaXmlRequest=" + decl + "\r\n" + QvdRootStart(h) + "\r\n<admin>\r\n</admin>\r\n</QvdXmlRequest>");
}

TEST(Envelope, AdminEnvelopeIsFormEncodedAfterTheFieldName)
{
    const THalvexHeader h = SampleHeader();
    const QString body = QvdEnvelopeFormEncoded(h, "<admin a=\"x y\"></admin>");
    ASSERT_TRUE(body.startsWith("VembaXmlRequest=%3C%3Fxml+version%3D%221.0%22+encoding%3D%22ISO-8859-1%22+%3F%3E%0D%0A"
                                "%3CQvdXmlRequest+ver%3D%221.0%22"));
    // The password's own double quote is encoded like every other one.
    EXPECT_TRUE(body.contains("+pwd%3D%22ge%22heim%22+typ%3D%22search%22"));
    EXPECT_TRUE(body.endsWith("%3Cadmin+a%3D%22x+y%22%3E%3C%2Fadmin%3E%3C%2FQvdXmlRequest%3E"));

    QString decoded;
    // The field name and its equals sign are sent unencoded, so they are cut off before decoding.
    ASSERT_TRUE(FormDecode(body.mid(kFormFieldName.size()), decoded));
    EXPECT_EQ(decoded, kXmlDeclaration + kCRLF + QvdRootStart(h) + "<admin a=\"x y\"></admin>" + kQvdRootEnd);
}

TEST(Envelope, FormEncodeTable)
{
    struct Case { QString in; QString out; };
    // Bytes are escaped in the single-byte wire character set, not in UTF-8: the euro sign becomes
    // %80 and ä becomes %E4. A blank becomes a plus, so a real plus has to become %2B.
    const Case cases[] = {
        {"AZaz09!$'()*-.@_", "AZaz09!$'()*-.@_"},
        {"a b", "a+b"},
        {"=\"<>/?&+%#~", "%3D%22%3C%3E%2F%3F%26%2B%25%23%7E"},
        {"\r\n\t", "%0D%0A%09"},
        {QString::fromUtf8("äÖß€"), "%E4%D6%DF%80"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormEncode(c.in), c.out) << c.in.toStdString();
}

TEST(Envelope, FormDecodeInvertsTheEncoderAndRejectsBrokenEscapes)
{
    for (const QString& text : {QString("a b+c=\"d\"\r\n"), QString::fromUtf8("Müller & Söhne €"), QString()}) {
        QString back;
        ASSERT_TRUE(FormDecode(FormEncode(text), back));
        EXPECT_EQ(back, text);
    }
    QString lower;
    ASSERT_TRUE(FormDecode("%3c%e4", lower));
    EXPECT_EQ(lower, QString::fromUtf8("<ä"));

    // In turn: nothing after the percent sign, one digit only, a digit that is not hexadecimal,
    // and a percent sign where a digit belongs. The output argument must keep its old value in
    // each case.
    for (const char* broken : {"100%", "%4", "a%G1b", "%%41"}) {
        QString result = "unchanged";
        EXPECT_FALSE(FormDecode(broken, result)) << broken;
        EXPECT_EQ(result, "unchanged");
    }
}

TEST(Envelope, UrlEscapeAppendsWithTheFiveEscapes)
{
    struct Case { QString dest; QString text; QString out; };
    // Blanks, angle brackets, line breaks and the percent sign itself pass unchanged, so an
    // existing %20 is not escaped twice.
    const Case cases[] = {
        {"", "a&b \"c\"", "a%26b %22c%22"},
        {"hnm=", "a&b \"c\"", "hnm=a%26b %22c%22"},
        {"x", "", "x"},
        {"", "1+1='2'\\", "1%2B1=%272%27%5C"},
        {"", "<b>\r\n%20", "<b>\r\n%20"},
    };
    for (const Case& c : cases) {
        QString dest = c.dest;
        UrlEscape(c.text, dest);
        EXPECT_EQ(dest, c.out) << c.text.toStdString();
        EXPECT_EQ(c.dest + UrlEscaped(c.text), c.out);
    }
}

}  // namespace
