/*
 * Checks how XML requests and answers become log lines in which passwords and account data are
 * starred out. A request text is built by one of the envelope functions, then formatted into a
 * framed list of lines, and the result is compared as a whole or line by line. Below that, the
 * masking is tested alone, on raw text with or without a known password. The last test uses a
 * formatter object, which carries the password of a request over to the answer logged after it.
 */
#include "xmlclient/request_log.h"

#include "xmlclient/envelope.h"

#include <gtest/gtest.h>

namespace {

// Only the password varies between tests. The session field is left unset, which is why the
// expected lines show sid="".
THalvexHeader Header(const QString& pwd)
{
    THalvexHeader h;
    h.Ver = "1.0";
    h.Usr = "agentur1";
    h.Pwd = pwd;
    h.Typ = "desktop";
    h.Rip = "10.0.0.7";
    h.Lng = "de";
    h.Enc = "text";
    return h;
}

TEST(LogFormat, PlainRequestIsFramedDecodedAndMasked)
{
    // The value is sent as a%26b and logged as a&b, and the six letters of the password become six
    // stars.
    const QString request = SearchEnvelope(Header("geheim"), "<search hnm=\"a%26b\"/>");
    const QStringList lines = FormatRequestLog(request);
    const QStringList expected = {
        "",
        "+++++++++++ Request Start ++++++++++++++++",
        "VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>",
        "<VembaXmlRequest ver=\"1.0\" usr=\"agentur1\" pwd=\"******\" typ=\"desktop\" rip=\"10.0.0.7\" sid=\"\" "
        "lng=\"de\" enc=\"text\"><search hnm=\"a&b\"/></VembaXmlRequest>",
        "*********** Request End ******************",
    };
    EXPECT_EQ(lines, expected);
}

TEST(LogFormat, FormEncodedAdminRequestIsShownDecoded)
{
    // Stars are counted on the decoded text: the password has five characters, quote and blank
    // included, so five stars appear although its encoded form is longer.
    const QString request = QvdEnvelopeFormEncoded(Header("p\"w d"), "<admin act=\"BA\"><pay cnb=\"4111\"/></admin>");
    const QStringList lines = FormatRequestLog(request);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], "VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>");
    EXPECT_EQ(lines[3], "<QvdXmlRequest ver=\"1.0\" usr=\"agentur1\" pwd=\"*****\" typ=\"desktop\" rip=\"10.0.0.7\" "
                        "sid=\"\" lng=\"de\" enc=\"text\"><admin act=\"BA\"><pay cnb=\"****\"/></admin></QvdXmlRequest>");
}

TEST(LogFormat, MalformedEscapesAreShownAsTheyCame)
{
    // The percent sign is not followed by two hex digits, so the text stays as it is, including
    // the plus sign, which is not turned into a blank. Masking still applies.
    const QString request = "VembaXmlRequest=<search hnm=\"100%ig 1+1\" pwd=\"x\"/>";
    const QStringList lines = FormatRequestLog(request);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], "VembaXmlRequest=<search hnm=\"100%ig 1+1\" pwd=\"*\"/>");
}

TEST(LogFormat, AnswerLineBreaksAreMadeUniform)
{
    // A CR LF pair counts as one break, while the two LF at the end count as two, so the empty
    // line survives.
    EXPECT_EQ(UniformLineBreaks("a\nb\rc\r\nd\n\n"), "a\r\nb\r\nc\r\nd\r\n\r\n");
    const QStringList lines = FormatAnswerLog("<a>\n<konto ano=\"DE89370400440532013000\" num=\"12\"/>\n</a>");
    const QStringList expected = {
        "",
        "+++++++++++ Response Start ++++++++++++++++",
        "<a>",
        "<konto ano=\"**********************\" num=\"**\"/>",
        "</a>",
        "*********** Response End ******************",
    };
    EXPECT_EQ(lines, expected);
}

TEST(MaskSecrets, Table)
{
    struct Case { QString text; QString password; QString out; };
    // An empty password column leaves just the attribute rule at work. Names must match whole, so
    // xpwd and hnum keep their values, and a value without a closing quote is starred to the end
    // of the text. In encoded text a star stands for each encoded character: a%22b gives five.
    const Case cases[] = {
        {"<x pwd=\"abc\" cnb=\"1234\" ano=\"55\" num=\"7\">", "", "<x pwd=\"***\" cnb=\"****\" ano=\"**\" num=\"*\">"},
        {"<x xpwd=\"abc\" hnum=\"12\" pwd=\"\">", "", "<x xpwd=\"abc\" hnum=\"12\" pwd=\"\">"},
        {"<x\r\npwd=\"abc\"\tcnb=\"9\">", "", "<x\r\npwd=\"***\"\tcnb=\"*\">"},
        {"<x pwd=\"unclosed", "", "<x pwd=\"********"},
        // the header's password wherever it stands, also form-encoded
        {"<r pwd=\"a\"b\" typ=\"u\"><k t=\"a\"b!\"/>", "a\"b", "<r pwd=\"***\" typ=\"u\"><k t=\"***!\"/>"},
        {"%3Cr+pwd%3D%22a%22b%22+typ%3D%22u%22%3E", "a\"b", "%3Cr+pwd%3D%22*****%22+typ%3D%22u%22%3E"},
        {"%3Cr+cnb%3D%224111%22%0Anum%3D%2212%22", "", "%3Cr+cnb%3D%22****%22%0Anum%3D%22**%22"},
        // a short password inside an attribute name does not hide that attribute's value
        {"<r pwd=\"n\" typ=\"u\"><p cnb=\"4111\" ano=\"DE12\"/>", "n",
         "<r pwd=\"*\" typ=\"u\"><p c*b=\"****\" a*o=\"****\"/>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskSecrets(c.text, c.password), c.out) << c.text.toStdString();
}

TEST(MaskSecrets, FindsTheHeaderPasswordWholeEvenWithQuotes)
{
    const QString pwd = "x\"y z";
    // Reading up to the next quote would return just x. The whole password must come back from
    // each of the three envelopes.
    EXPECT_EQ(HeaderPassword(SearchEnvelope(Header(pwd), "<search/>")), pwd);
    EXPECT_EQ(HeaderPassword(QvdEnvelope(Header(pwd), "<admin/>")), pwd);
    EXPECT_EQ(HeaderPassword(QvdEnvelopeFormEncoded(Header(pwd), "<admin/>")), pwd);
    // A pwd attribute outside a request header is not taken for the header's password.
    EXPECT_EQ(HeaderPassword("<search pwd=\"abc\"/>"), "");

    const QString request = QvdEnvelopeFormEncoded(Header(pwd), "<admin kom=\"" + pwd + "!\"/>");
    const QString masked = MaskSecrets(request);
    EXPECT_FALSE(masked.contains(FormEncode(pwd)));
    EXPECT_FALSE(masked.contains("y+z"));
    // The encoded password x%22y+z has seven characters, hence seven stars; the exclamation mark
    // after it stays.
    EXPECT_TRUE(masked.contains("kom%3D%22*******!%22"));
    EXPECT_TRUE(masked.contains("usr%3D%22agentur1%22"));
}

TEST(RequestLogFormatter, MasksTheRequestsPasswordInTheAnswerAfterIt)
{
    // One formatter must see the request before its answer. The answer's pwd value holds a quote,
    // so it can be starred in full, four characters, because the password is already known.
    TRequestLogFormatter format;
    const QStringList request = format.Request(SearchEnvelope(Header("a\"bc"), "<search/>"));
    EXPECT_EQ(request.first(), QString());
    EXPECT_EQ(request.at(1), kRequestStartLine);
    EXPECT_EQ(format.Answer("<echo pwd=\"a\"bc\" x=\"1\"/>"),
              (QStringList{"", kResponseStartLine, "<echo pwd=\"****\" x=\"1\"/>", kResponseEndLine}));
    // A text ending in a line break keeps the empty last line it makes.
    EXPECT_EQ(format.Answer("x\r\n"), (QStringList{"", kResponseStartLine, "x", "", kResponseEndLine}));
}

}  // namespace
