/*
 * Compares the line splitter that hands out views with the one that copies, and checks attribute
 * parsing on such views. The copying function serves as the reference, so the expected lines are
 * not written out by hand. A last test checks the conversion from wire bytes to text, character by
 * character, at every position of a short run.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "platform/text_codec.h"
#include "xmlclient/vemba_list.h"

namespace {

// The views must cut exactly where the copying splitter does.
TEST(LineViews, CutLikeSplitLines)
{
    // The samples mix CRLF, lone LF and lone CR, with breaks at the start, at the end and in a
    // row.
    const QString texts[] = {
        QString(),
        QStringLiteral("eins"),
        QStringLiteral("eins\r\nzwei\r\n"),
        QStringLiteral("eins\nzwei\rdrei\r\nvier"),
        QStringLiteral("\n\n"),
        QStringLiteral("\r\r\n\r"),
        QStringLiteral("a\n\rb"),
        QStringLiteral("ohne CR\nnur LF\n\nEnde"),
        QStringLiteral("\r"),
        QStringLiteral("<hotel gid=\"1\" />\r\n<evaluation gid=\"1\">\r\n</evaluation>"),
    };
    for (const QString& text : texts) {
        const QStringList expected = SplitLines(text);
        const TLineViews views = SplitLineViews(text);
        // The sizes must agree before the loop runs, as it indexes both results with the same
        // counter.
        ASSERT_EQ(views.size(), size_t(expected.size())) << text.toStdString();
        for (size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ(views[i].toString(), expected.at(qsizetype(i))) << text.toStdString() << " line " << i;
    }
}

TEST(LineViews, AttributesOfAViewMatchThoseOfTheLine)
{
    // The tag stands on the middle line, so its view starts and ends inside the text. The values
    // hold an equals sign and doubled quotes, where a parser could cut wrongly.
    const QString text = QStringLiteral("x\r\n<hotel gid=\"7\" htn=\"A=B\" svc=\"\"\"DZ\"\"\" />\r\ny");
    const TLineViews views = SplitLineViews(text);
    ASSERT_EQ(views.size(), 3u);
    TStringList fromView;
    TStringList fromLine;
    ParseAttributes(views[1], QStringLiteral("<hotel"), QStringLiteral(">"), fromView);
    ParseAttributes(views[1].toString(), QStringLiteral("<hotel"), QStringLiteral(">"), fromLine);
    ASSERT_EQ(fromView.Count(), fromLine.Count());
    // Two empty lists would also be equal, so at least one attribute is required.
    ASSERT_GT(fromView.Count(), 0);
    for (int i = 0; i < fromView.Count(); ++i) {
        EXPECT_EQ(fromView.Strings(i), fromLine.Strings(i));
        EXPECT_EQ(fromView.ValueAt(i), fromLine.ValueAt(i));
    }
}

// The high row must be mapped wherever it stands, also next to runs of plain ASCII that are
// converted eight bytes at a time.
TEST(LineViews, FromWireMapsTheHighRowAtEveryOffset)
{
    const struct {
        unsigned char byte;
        char16_t unit;
    } cases[] = {{0x80, 0x20AC}, {0x8A, 0x0160}, {0x81, 0x0081}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xF6, 0x00F6},
                 {0x7F, 0x007F}};
    for (const auto& c : cases) {
        for (int at = 0; at < 20; ++at) {
            // Nineteen letters plus the inserted byte make 20, so the byte falls into the first
            // eight, the second eight or the remaining four, depending on its offset.
            QByteArray bytes(19, 'a');
            bytes.insert(at, char(c.byte));
            const QString text = FromWire(bytes);
            ASSERT_EQ(text.size(), bytes.size());
            for (int i = 0; i < text.size(); ++i)
                EXPECT_EQ(text.at(i).unicode(), i == at ? c.unit : u'a') << int(c.byte) << " at " << at;
        }
    }
    EXPECT_TRUE(FromWire(QByteArray()).isEmpty());
}

}  // namespace
