#include "booking/sub_mask_rules.h"

#include <gtest/gtest.h>

#include "tests/booking/support/booking_support.h"

namespace {

QString Answer(const QString& maskLines)
{
    return QStringLiteral("<QvdXmlResponse>\r\n<operator act=\"TM\" mst=\"S1\" bst=\"B1\" />\r\n") + maskLines +
           QStringLiteral("</QvdXmlResponse>\r\n");
}

}  // namespace

TEST(SubMaskLayout, PlacesControlsByTheirColumns)
{
    const TSubMaskDescription d = ReadSubMaskDescription(BookingFixture(QStringLiteral("submask_all_kinds.xml")));
    const TSubMaskLayout l = LayoutSubMask(d);
    ASSERT_EQ(l.Rows.size(), 5u);
    EXPECT_EQ(l.ClientWidth, 1000);
    EXPECT_EQ(l.ClientHeight, 30 * 5 + 35 + 33);
    for (size_t r = 0; r < l.Rows.size(); ++r) {
        EXPECT_EQ(l.Rows[r].Panel.Top, 26 * int(r + 1));
        EXPECT_EQ(l.Rows[r].Panel.Height, 26);
        EXPECT_EQ(l.Rows[r].Panel.Width, 1000);
    }
    const struct {
        size_t row, control;
        TSubGeometry g;
    } cases[] = {
        {0, 0, {10, 3, -1, -1}},     // text at col 1, sized to its text
        {0, 1, {200, 1, 30, 24}},    // len 3
        {0, 2, {300, 1, 16, 24}},    // len 1
        {1, 0, {200, 3, 15, 20}},    // radio button
        {1, 2, {400, 3, -1, -1}},    // link
        {1, 3, {600, 1, 150, 24}},   // drop-down list
        {2, 0, {20, 10, 500, 3}},    // separator line
        {4, 0, {86, 1, 140, 24}},    // "&Vor"
        {4, 1, {226, 1, 140, 24}},   // "&Zurück"
        {4, 2, {365, 1, 140, 24}},   // server button col 0 after both
        {4, 3, {505, 1, 140, 24}},
    };
    for (const auto& c : cases) {
        const TSubGeometry& g = l.Rows[c.row].Controls[c.control];
        EXPECT_EQ(std::tie(g.Left, g.Top, g.Width, g.Height), std::tie(c.g.Left, c.g.Top, c.g.Width, c.g.Height))
            << "row " << c.row << " control " << c.control;
    }
}

TEST(SubMaskLayout, NoRowsGivesTheBarePanels)
{
    const TSubMaskDescription d = ReadSubMaskDescription(
        Answer(QStringLiteral("<result txt=\"Nur Text\" />\r\n<mask typ=\"x\">\r\n<title txt=\"Titel\" />\r\n</mask>\r\n")));
    EXPECT_EQ(d.Caption, QStringLiteral("Titel"));
    EXPECT_EQ(d.ResultText, QStringLiteral("Nur Text"));
    EXPECT_EQ(LayoutSubMask(d).ClientHeight, 68);
}

TEST(SubMaskReply, RangeRunsFromMaskTypToTheClosingLine)
{
    const struct {
        const char* answer;
        QStringList range;
    } cases[] = {
        {"<before />\r\n<MASK TYP=\"x\">\r\n<subrow id=\"1\" />\r\n</mask>\r\n<after />\r\n",
         {"<MASK TYP=\"x\">", "<subrow id=\"1\" />", "</mask>"}},
        {"<mask id=\"x\" typ=\"y\">\r\n<subrow />\r\n</mask>\r\n", {}},   // typ is not the first attribute
        {"<mask typ=\"x\"></mask>\r\n<more />\r\n", {"<mask typ=\"x\"></mask>"}},
        {"<mask typ=\"x\">\r\n<subrow />\r\n", {"<mask typ=\"x\">", "<subrow />"}},   // never closed
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubMaskReplyRange(QLatin1String(c.answer)), c.range) << c.answer;
}

TEST(SubMaskReply, ControlStatesBecomeExactLines)
{
    const QString answer = BookingFixture(QStringLiteral("submask_all_kinds.xml"));
    const TSubMaskDescription d = ReadSubMaskDescription(answer);
    const QString head = QStringLiteral("\r\n<mask typ=\"submask\" id=\"ZUSATZ\" >\r\n"
                                        "<title txt=\"Zusatzangaben &amp; W&uuml;nsche\" />\r\n"
                                        "<result txt=\"Bitte <b>erg&auml;nzen</b>\" />\r\n");
    struct Case {
        const char* name;
        std::vector<TSubRowState> states;
        QStringList changed;   // the lines of rows 1, 2 and the navigation row as sent
    };
    const Case cases[] = {
        {"typed text upper-cased, untouched server text kept, radio and choice, Absenden",
         {{{"ab", "x"}, {}, {}, {}}, {{}, {true, false}, {"b"}, {}}, {}, {}, {{}, {}, {}, {false, false, false, false}}},
         {"<subinput typ=\"sfSubInput\" id=\"A1\" col=\"20\" len=\"3\" ena=\"1\" txt=\"AB\" />",
          "<subinput typ=\"sfSubInput\" id=\"A12\" col=\"30\" len=\"1\" ena=\"0\" txt=\"x\" />",
          "<subinput typ=\"SFSUBRADIOBUTTON\" id=\"R1\" col=\"20\" ena=\"1\" txt=\"X\" />",
          "<subinput typ=\"sfSubRadioButton\" id=\"R2\" col=\"28\" ena=\"0\" txt=\"\" />",
          "<suboption txt=\"B\" ena=\"1\" />", "<subnavigation id=\"nav\" pgc=\"1\" >",
          "<subinput typ=\"sfSubButton\" id=\"OK\" col=\"0\" ena=\"1\" txt=\"\" />",
          "<subinput typ=\"sfSubButton\" id=\"NO\" col=\"0\" ena=\"0\" txt=\"\" />"}},
        {"server button pressed, empty choice",
         {{{"", "x"}, {}, {}, {}}, {{}, {false, false}, {""}, {}}, {}, {}, {{}, {}, {}, {false, false, true, false}}},
         {"<subinput typ=\"sfSubInput\" id=\"A1\" col=\"20\" len=\"3\" ena=\"1\" txt=\"\" />",
          "<subinput typ=\"sfSubInput\" id=\"A12\" col=\"30\" len=\"1\" ena=\"0\" txt=\"x\" />",
          "<subinput typ=\"SFSUBRADIOBUTTON\" id=\"R1\" col=\"20\" ena=\"1\" txt=\"\" />",
          "<subinput typ=\"sfSubRadioButton\" id=\"R2\" col=\"28\" ena=\"0\" txt=\"\" />",
          "<subnavigation id=\"nav\" pgc=\"1\" >",
          "<subinput typ=\"sfSubButton\" id=\"OK\" col=\"0\" ena=\"1\" txt=\"X\" />",
          "<subinput typ=\"sfSubButton\" id=\"NO\" col=\"0\" ena=\"0\" txt=\"\" />"}},
        {"Zurück pressed, a typed quote written as an entity",
         {{{"a\"b", "Y"}, {}, {}, {}}, {{}, {false, true}, {"c"}, {}}, {}, {}, {{}, {}, {}, {false, true, false, false}}},
         {"<subinput typ=\"sfSubInput\" id=\"A1\" col=\"20\" len=\"3\" ena=\"1\" txt=\"A&quot;B\" />",
          "<subinput typ=\"sfSubInput\" id=\"A12\" col=\"30\" len=\"1\" ena=\"0\" txt=\"Y\" />",
          "<subinput typ=\"SFSUBRADIOBUTTON\" id=\"R1\" col=\"20\" ena=\"1\" txt=\"\" />",
          "<subinput typ=\"sfSubRadioButton\" id=\"R2\" col=\"28\" ena=\"0\" txt=\"X\" />",
          "<suboption txt=\"C\" ena=\"1\" />", "<subnavigation id=\"nav\" pgc=\"-\" >",
          "<subinput typ=\"sfSubButton\" id=\"OK\" col=\"0\" ena=\"1\" txt=\"\" />",
          "<subinput typ=\"sfSubButton\" id=\"NO\" col=\"0\" ena=\"0\" txt=\"\" />"}},
    };
    for (const Case& c : cases) {
        const QString reply = BuildSubMaskReply(answer, d, c.states);
        const QStringList& x = c.changed;
        const bool withOption = x.size() == 8;
        QString expected = head + QStringLiteral("<subrow id=\"1\" itc=\"3\" >\r\n"
                                                 "<subtext col=\"1\" txt=\"Sitzplatz:\" dstyle=\"font:bold\" />\r\n") +
                           x[0] + "\r\n" + x[1] + "\r\n" + QStringLiteral("</subrow>\r\n<subrow id=\"2\" itc=\"4\" >\r\n") +
                           x[2] + "\r\n" + x[3] + "\r\n" +
                           QStringLiteral("<subinput typ=\"sfSubLink\" id=\"https://www.example.org/agb\" col=\"40\" "
                                          "txt=\"AGB\" />\r\n"
                                          "<subselect typ=\"sfSubSelectMultiple\" id=\"1\" col=\"60\" len=\"15\" ena=\"1\" >\r\n");
        int i = 4;
        if (withOption)
            expected += x[i++] + "\r\n";
        expected += QStringLiteral("</subselect>\r\n</subrow>\r\n<subrow id=\"3\" itc=\"1\" >\r\n"
                                   "<subdraw typ=\"sfSubDrawLine\" col=\"2\" len=\"50\" />\r\n</subrow>\r\n"
                                   "<subrow id=\"4\" itc=\"0\" >\r\n"
                                   "<subinput typ=\"sfSubInput\" id=\"GONE\" col=\"1\" len=\"5\" ena=\"1\" txt=\"\" />\r\n"
                                   "</subrow>\r\n") +
                    x[i] + "\r\n" + x[i + 1] + "\r\n" + x[i + 2] + "\r\n" +
                    QStringLiteral("</subnavigation>\r\n</mask>\r\n");
        EXPECT_EQ(reply, expected) << c.name;
    }
}

TEST(SubMaskReply, LineWritersMatchTheWholeId)
{
    QStringList lines = {"<subinput typ=\"sfsubinput\" id=\"A12\" txt=\"old\" />",
                         "<subinput typ=\"sfsubinput\" id=\"A1\" txt=\"old\" />", "<subtext txt=\"hint\" />",
                         "<subselect typ=\"x\" col=\"1\" id=\"S\" >", "<suboption txt=\"One\" />",
                         "<subselect typ=\"x\" id=\"1\" >", "<suboption txt=\"a\" />", "<suboption txt=\"B\" />",
                         "<suboption txt=\"b\" />", "<end />"};
    EXPECT_TRUE(SetInputTxt(lines, QStringLiteral("a1"), QStringLiteral("NEW"), QStringLiteral("subinput")));
    EXPECT_EQ(lines[0], QStringLiteral("<subinput typ=\"sfsubinput\" id=\"A12\" txt=\"old\" />"));
    EXPECT_EQ(lines[1], QStringLiteral("<subinput typ=\"sfsubinput\" id=\"A1\" txt=\"NEW\" />"));
    EXPECT_EQ(lines[2], QStringLiteral("<subselect typ=\"x\" col=\"1\" id=\"S\" >"));   // the hint went with it
    EXPECT_FALSE(SetInputTxt(lines, QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("subinput")));

    // An id "1" never takes the select whose col is 1.
    EXPECT_TRUE(KeepSelectedOption(lines, QStringLiteral("1"), QStringLiteral("b")));
    EXPECT_EQ(lines.mid(2), (QStringList{"<subselect typ=\"x\" col=\"1\" id=\"S\" >", "<suboption txt=\"One\" />",
                                         "<subselect typ=\"x\" id=\"1\" >", "<suboption txt=\"B\" />",
                                         "<suboption txt=\"b\" />", "<end />"}));
    EXPECT_FALSE(KeepSelectedOption(lines, QStringLiteral("9"), QString()));
    EXPECT_FALSE(SetButtonTxt(lines, QStringLiteral("+"), QStringLiteral("X")));
    EXPECT_FALSE(SetNavigationPgc(lines, QStringLiteral("+")));
}
