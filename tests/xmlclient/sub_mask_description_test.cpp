/*
 * Checks the reader that turns a sub mask answer into rows of typed controls, and the helper that
 * changes one attribute value in an operator fragment. The first test reads a complete fixture;
 * the later ones put small bodies into Wrap to try single rules. Rows and controls are addressed
 * by position, so their counts are asserted before anything is indexed.
 */
#include "xmlclient/sub_mask_description.h"

#include <gtest/gtest.h>

#include "platform/text_codec.h"
#include "tests/xmlclient/support/xmlclient_support.h"

namespace {

QString AllKinds()
{
    // FromWire decodes the bytes as a received answer would be, so the umlauts in the fixture
    // reach the reader as proper characters.
    return FromWire(FixtureBytes(QStringLiteral("booking/submask_all_kinds.xml")));
}

QString Wrap(const QString& body)
{
    return QStringLiteral("<QvdXmlResponse>\r\n") + body + QStringLiteral("</QvdXmlResponse>\r\n");
}

}  // namespace

TEST(SubMaskDescription, ReadsEveryKindOfControlFromItsRow)
{
    const TSubMaskDescription d = ReadSubMaskDescription(AllKinds());
    EXPECT_EQ(d.Caption, QStringLiteral("Zusatzangaben & Wünsche"));
    EXPECT_EQ(d.ResultText, QStringLiteral("Bitte <b>ergänzen</b>"));
    ASSERT_EQ(d.Rows.size(), 5u);

    const TSubRow& first = d.Rows[0];
    ASSERT_EQ(first.Controls.size(), 3u);
    EXPECT_EQ(first.Controls[0].Kind, TSubControlKind::Text);
    EXPECT_TRUE(first.Controls[0].Bold);
    EXPECT_EQ(first.Controls[1].Kind, TSubControlKind::Input);
    EXPECT_EQ(first.Controls[1].Id, QStringLiteral("A1"));
    EXPECT_TRUE(first.Controls[1].Enabled);
    EXPECT_EQ(first.Controls[2].Len, 1);
    EXPECT_FALSE(first.Controls[2].Enabled);

    const TSubRow& second = d.Rows[1];
    ASSERT_EQ(second.Controls.size(), 4u);
    EXPECT_EQ(second.Controls[0].Kind, TSubControlKind::Radio);   // upper-case typ counts
    EXPECT_EQ(second.Controls[1].Kind, TSubControlKind::Radio);
    EXPECT_EQ(second.Controls[2].Kind, TSubControlKind::Link);
    EXPECT_EQ(second.Controls[2].Id, QStringLiteral("https://www.example.org/agb"));
    const TSubControl& select = second.Controls[3];
    EXPECT_EQ(select.Kind, TSubControlKind::Select);
    EXPECT_EQ(select.Options, (QStringList{"A", "B", "C"}));
    // Item 0 is put ahead of the options, so A, B and C are items 1, 2 and 3, and 3 stands for C.
    // Options itself does not contain the empty item.
    EXPECT_EQ(select.Selected, 3);   // the last option with ena 1; item 0 is the empty one

    ASSERT_EQ(d.Rows[2].Controls.size(), 1u);
    EXPECT_EQ(d.Rows[2].Controls[0].Kind, TSubControlKind::Line);
    EXPECT_TRUE(d.Rows[3].Controls.empty());   // itc="0": the row stays empty

    const TSubRow& nav = d.Rows[4];
    EXPECT_TRUE(nav.Navigation);
    ASSERT_EQ(nav.Controls.size(), 4u);
    // The two page buttons come first in the row, told apart by the ids + and -. The other buttons
    // of the row follow them.
    EXPECT_EQ(nav.Controls[0].Text, QStringLiteral("&Vor"));
    EXPECT_EQ(nav.Controls[0].Id, QStringLiteral("+"));
    EXPECT_EQ(nav.Controls[1].Text, QStringLiteral("&Zurück"));
    EXPECT_EQ(nav.Controls[1].Id, QStringLiteral("-"));
    EXPECT_EQ(nav.Controls[2].Kind, TSubControlKind::Button);
    EXPECT_TRUE(nav.Controls[2].Enabled);
    EXPECT_FALSE(nav.Controls[3].Enabled);
}

TEST(SubMaskDescription, NavigationButtonsFollowThePageCode)
{
    // Code 1 gives both buttons, 2 only the forward one and 3 only the back one; 23 gives both
    // again. An empty or absent code still produces the navigation row, but without buttons.
    const struct {
        const char* line;
        QStringList ids;
    } cases[] = {
        {"<subnavigation pgc=\"1\" >", {"+", "-"}},
        {"<subnavigation pgc=\"2\" >", {"+"}},
        {"<subnavigation pgc=\"3\" >", {"-"}},
        {"<subnavigation pgc=\"23\" >", {"+", "-"}},
        {"<subnavigation pgc=\"\" >", {}},
        {"<subnavigation >", {}},
    };
    for (const auto& c : cases) {
        const TSubMaskDescription d =
            ReadSubMaskDescription(Wrap(QLatin1String(c.line) + QStringLiteral("\r\n</subnavigation>\r\n")));
        ASSERT_EQ(d.Rows.size(), 1u) << c.line;
        QStringList ids;
        for (const TSubControl& b : d.Rows[0].Controls)
            ids << b.Id;
        EXPECT_EQ(ids, c.ids) << c.line;
    }
}

TEST(SubMaskDescription, OnlyKnownTypesAndOptionRunsCount)
{
    // The row announces three controls through itc, yet one remains: the button, the unknown type
    // and the subSelect with the capital S are all dropped. The late option comes after its select
    // was closed, so it is not added to S.
    const TSubMaskDescription d = ReadSubMaskDescription(Wrap(QStringLiteral(
        "<subrow id=\"1\" itc=\"3\" >\r\n"
        "<subinput typ=\"sfSubButton\" id=\"B\" col=\"1\" />\r\n"        // a button outside the navigation row
        "<subinput typ=\"other\" id=\"X\" col=\"1\" />\r\n"
        "<subselect typ=\"sfSubSelectSingle\" id=\"S\" col=\"1\" len=\"5\" ena=\"1\" >\r\n"
        "<suboption txt=\"A\" ena=\"0\" />\r\n"
        "</subselect>\r\n"
        "<suboption txt=\"late\" ena=\"1\" />\r\n"
        "<subSelect typ=\"sfSubSelectSingle\" id=\"T\" />\r\n"          // element starts are case-sensitive
        "</subrow>\r\n")));
    ASSERT_EQ(d.Rows.size(), 1u);
    ASSERT_EQ(d.Rows[0].Controls.size(), 1u);
    EXPECT_EQ(d.Rows[0].Controls[0].Options, QStringList{"A"});
    // A has ena 0 and no other option counts, so nothing is selected. That is -1, not 0, which
    // would be the empty item.
    EXPECT_EQ(d.Rows[0].Controls[0].Selected, -1);
}

TEST(SubMaskDescription, PatchOperatorAttrReplacesOneValue)
{
    // Everything around the replaced value must stay as it was, including the order of the
    // attributes and the spacing. In the second case the empty mst value stays empty while bst is
    // filled.
    const struct {
        const char* fragment;
        const char* name;
        const char* value;
        const char* expected;
    } cases[] = {
        {"<operator act=\"B\" mst=\"S1\" bst=\"T7\" />", "mst", "S2", "<operator act=\"B\" mst=\"S2\" bst=\"T7\" />"},
        {"<operator mst=\"\" bst=\"\" />", "bst", "B9", "<operator mst=\"\" bst=\"B9\" />"},
        {"<operator act=\"B\" />", "mst", "S2", "<operator act=\"B\" />"},   // not there: unchanged
        {"<operator mst=\"S1", "mst", "S2", "<operator mst=\"S1"},            // no closing quote: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatchOperatorAttr(QLatin1String(c.fragment), QLatin1String(c.name), QLatin1String(c.value)),
                  QLatin1String(c.expected))
            << c.fragment;
}
