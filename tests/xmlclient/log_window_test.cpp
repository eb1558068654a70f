/*
 * Tests the request log from the formatting functions up to the window that shows and saves it. A
 * request or answer is decoded where possible, masked, split into lines and framed by a start and
 * an end line. MaskSecrets replaces the values of certain attributes and, wherever it occurs, the
 * password from the request's header. The window remembers that password from LogRequest for the
 * answer that follows, so the order of the two calls matters. Saving goes through a file dialog
 * whose result the tests set beforehand.
 */
#include "xmlclient/log_window.h"

#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "xmlclient/envelope.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Only the password varies between the tests. The hardware address is left unset, which gives the
// empty sid in the expected lines.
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
    // The value a%26b must appear as a&b in the log, while the password is replaced by one star
    // per character, six for "geheim".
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
    // The password has five characters but is longer once encoded. Five stars in the result show
    // that decoding comes before masking.
    const QString request = QvdEnvelopeFormEncoded(Header("p\"w d"), "<admin act=\"BA\"><pay cnb=\"4111\"/></admin>");
    const QStringList lines = FormatRequestLog(request);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], "VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>");
    EXPECT_EQ(lines[3], "<QvdXmlRequest ver=\"1.0\" usr=\"agentur1\" pwd=\"*****\" typ=\"desktop\" rip=\"10.0.0.7\" "
                        "sid=\"\" lng=\"de\" enc=\"text\"><admin act=\"BA\"><pay cnb=\"****\"/></admin></QvdXmlRequest>");
}

TEST(LogFormat, MalformedEscapesAreShownAsTheyCame)
{
    // "%ig" is not a valid escape, so decoding is given up for the whole text: the plus in "1+1"
    // stays and does not turn into a blank. Masking still takes place.
    const QString request = "VembaXmlRequest=<search hnm=\"100%ig 1+1\" pwd=\"x\"/>";
    const QStringList lines = FormatRequestLog(request);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], "VembaXmlRequest=<search hnm=\"100%ig 1+1\" pwd=\"*\"/>");
}

TEST(LogFormat, AnswerLineBreaksAreMadeUniform)
{
    // CRLF counts as one break and is not doubled, while two line feeds in a row give two breaks.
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
    // An attribute name only counts when it stands alone, so xpwd and hnum keep their values. A
    // value without a closing quote is masked to the end of the text. In the encoded row the
    // password is a%22b, which makes five stars instead of three.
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
    // A reader that stopped at the first quote would return only "x"; the password has to be found
    // whole in all three envelope forms.
    const QString pwd = "x\"y z";
    EXPECT_EQ(HeaderPassword(SearchEnvelope(Header(pwd), "<search/>")), pwd);
    EXPECT_EQ(HeaderPassword(QvdEnvelope(Header(pwd), "<admin/>")), pwd);
    EXPECT_EQ(HeaderPassword(QvdEnvelopeFormEncoded(Header(pwd), "<admin/>")), pwd);
    // The password is taken only from an envelope's root element, so a pwd attribute on another
    // element gives nothing.
    EXPECT_EQ(HeaderPassword("<search pwd=\"abc\"/>"), "");

    const QString request = QvdEnvelopeFormEncoded(Header(pwd), "<admin kom=\"" + pwd + "!\"/>");
    // No password is passed in, yet the one in kom is masked as well, so it must have been taken
    // from the text's own header. Encoded it reads x%22y+z, hence seven stars before the
    // exclamation mark.
    const QString masked = MaskSecrets(request);
    EXPECT_FALSE(masked.contains(FormEncode(pwd)));
    EXPECT_FALSE(masked.contains("y+z"));
    EXPECT_TRUE(masked.contains("kom%3D%22*******!%22"));
    EXPECT_TRUE(masked.contains("usr%3D%22agentur1%22"));
}

// The window is built anew for each test, but the shown messages are recorded globally and must be
// cleared.
class LogWindow : public ::testing::Test {
protected:
    void SetUp() override { MessageBox::ClearShown(); }
    TfrmLog form;
};

TEST_F(LogWindow, ControlsCarryTheirNamesAndCaptions)
{
    EXPECT_EQ(form.windowTitle(), "Log");
    // The controls are looked up by object name, so renaming one makes findChild return null.
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Request");
    EXPECT_EQ(form.findChild<QPushButton*>("pbClear")->text(), "Leeren");
    EXPECT_EQ(form.findChild<QPushButton*>("pbSave")->text(), "Speichern");
    ASSERT_NE(form.findChild<QPlainTextEdit*>("memLog"), nullptr);
    EXPECT_TRUE(form.Lines().isEmpty());
}

TEST_F(LogWindow, AppendsBlocksAndClears)
{
    form.LogRequest("VembaXmlRequest=<a pwd=\"geheim\"/>");
    form.LogAnswer("<b>\n</b>");
    const QStringList expected = {
        "", kRequestStartLine, "VembaXmlRequest=<a pwd=\"******\"/>", kRequestEndLine,
        "", kResponseStartLine, "<b>", "</b>", kResponseEndLine,
    };
    // Each block opens with an empty line, which separates it from the one before.
    EXPECT_EQ(form.Lines(), expected);
    EXPECT_FALSE(form.memLog->toPlainText().contains("geheim"));

    QTest::mouseClick(form.pbClear, Qt::LeftButton);
    EXPECT_TRUE(form.Lines().isEmpty());
    form.LogAnswer("x");
    EXPECT_EQ(form.Lines(), (QStringList{"", kResponseStartLine, "x", kResponseEndLine}));
}

TEST_F(LogWindow, AnAnswerEchoingTheRequestsPasswordIsMaskedWhole)
{
    // The answer's pwd value contains a quote. Without the password remembered from this request,
    // masking would end at that quote and leave "bc" readable.
    form.LogRequest(SearchEnvelope(Header("a\"bc"), "<search/>"));
    form.LogAnswer("<echo pwd=\"a\"bc\" x=\"1\"/>");
    const QStringList lines = form.Lines();
    // Takes the single line after the response start, which holds the whole one-line answer.
    EXPECT_EQ(lines.mid(lines.indexOf(kResponseStartLine) + 1, 1), QStringList{"<echo pwd=\"****\" x=\"1\"/>"});
    EXPECT_FALSE(form.memLog->toPlainText().contains("bc"));
}

TEST_F(LogWindow, SaveWritesTheLinesAndAddsTheExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    form.LogAnswer(QString::fromUtf8("Müller"));

    // The next dialog returns this name without being shown. It has no extension, so .txt is added
    // on saving.
    FileDialog::SetNextFileName(dir.filePath("protokoll"));
    QTest::mouseClick(form.pbSave, Qt::LeftButton);
    QFile saved(dir.filePath("protokoll.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is written in a single-byte encoding, where ü is the byte FC, with CRLF after every
    // line. The leading break is the block's empty first line.
    EXPECT_EQ(saved.readAll(), QByteArray("\r\n" + kResponseStartLine.toLatin1() + "\r\nM\xfcller\r\n" +
                                          kResponseEndLine.toLatin1() + "\r\n"));

    // A name that already has an extension is kept, even when it is not .txt.
    FileDialog::SetNextFileName(dir.filePath("log.dat"));
    form.pbSaveClick();
    EXPECT_TRUE(QFile::exists(dir.filePath("log.dat")));
    EXPECT_FALSE(QFile::exists(dir.filePath("log.dat.txt")));

    FileDialog::SetNextFileName(QString());   // cancelled
    form.pbSaveClick();
    // Still the two files from the saves above: cancelling writes nothing and shows no message.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_F(LogWindow, ShowsAtTheTopLeftWithTheScreensHeight)
{
    // Moved away first, so that the position checked below can only come from showing the window.
    form.move(200, 150);
    form.show();
    ASSERT_NE(form.screen(), nullptr);
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_EQ(form.height(), form.screen()->geometry().height());
}

}  // namespace
