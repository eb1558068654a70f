/*
 * Checks how the attributes of an XML start tag become name/value entries of a string list, and
 * who frees the objects such a list holds. ParseAttributes is tested twice: against a table of
 * hand-written lines, and against ByTheRule, a slower model of the same rule that reads the same
 * odd and pseudo-random lines. EntriesOf turns a list into plain pairs so that results compare
 * with one ==. The other tests cover line splitting, readers of a single attribute, lookups,
 * sub-items and writing attributes back; the ownership tests count live Tracked objects.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include <QPair>
#include <QRandomGenerator>
#include <QString>

#include "platform/errors.h"
#include "xmlclient/vemba_list.h"

namespace {

using Pairs = QList<QPair<QString, QString>>;

// A text with zero characters in it: the whole literal but its terminator.
template <size_t N>
QString WithZeros(const char16_t (&text)[N])
{
    // N counts the literal's terminator too, hence N - 1. Without a length fromUtf16 would stop at
    // the first zero, and the zeros under test would never reach the parser.
    return QString::fromUtf16(text, N - 1);
}

// Keeps order and duplicates. An entry without a value object, or with a nested list as its
// object, shows up with an empty value.
Pairs EntriesOf(const TStringList& list)
{
    Pairs pairs;
    for (int i = 0; i < list.Count(); ++i)
        pairs.append({list.Strings(i), list.ValueAt(i)});
    return pairs;
}

// Counts how many of its kind are alive, to see who frees what.
class Tracked : public TObjectBase {
public:
    // Holds a reference, so the counter has to be declared before the objects and lists that use
    // it: the destructor still writes to it.
    explicit Tracked(int& alive) : m_alive(alive) { ++m_alive; }
    ~Tracked() override { --m_alive; }

private:
    int& m_alive;
};

struct AttrCase {
    const char* what;
    QString line;
    QString tag;
    QString endMarker;
    bool exactStart;
    Pairs expected;
};

void PrintTo(const AttrCase& c, std::ostream* os)
{
    *os << c.what;
}

class ParseAttributesTable : public ::testing::TestWithParam<AttrCase> {};

TEST_P(ParseAttributesTable, GivesTheEntries)
{
    const AttrCase& c = GetParam();
    TStringList list;
    const int count = ParseAttributes(c.line, c.tag, c.endMarker, list, c.exactStart);
    EXPECT_EQ(count, c.expected.size());
    EXPECT_EQ(EntriesOf(list), c.expected);
}

const QString kStatus = QStringLiteral(R"(<status id="a=b" val="V4.3.2" />)");

// Items are paired in order and an odd last one is dropped, which explains the stranger rows.
// nme=Hans Meier typ=H reads as nme, Hans, Meier, typ, H: two pairs, and H is lost. In x=a"b
// y="p=q" z=1 the stray quote switches quoting on, so the '=' after y stays, the one between p and
// q turns into a blank and the one after z stays again; the fifth item, z=1, finds no partner.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseAttributesTable,
    ::testing::Values(
        AttrCase{"equals inside a quoted value stays", kStatus, "<status", "/>", false,
                 {{"id", "a=b"}, {"val", "V4.3.2"}}},
        AttrCase{"end marker > drops the unpaired slash", kStatus, "<status", ">", false,
                 {{"id", "a=b"}, {"val", "V4.3.2"}}},
        AttrCase{"tag given with its blank", kStatus, "<status ", "/>", false,
                 {{"id", "a=b"}, {"val", "V4.3.2"}}},
        AttrCase{"exact start at the first position", kStatus, "<status", "/>", true,
                 {{"id", "a=b"}, {"val", "V4.3.2"}}},
        AttrCase{"exact start with a leading blank", " " + kStatus, "<status", "/>", true, {}},
        AttrCase{"leading blank without exact start", "  " + kStatus, "<status", "/>", false,
                 {{"id", "a=b"}, {"val", "V4.3.2"}}},
        AttrCase{"quoted comma and blanks survive", R"(<customer typ="H" sur="Meier, Hans Peter" />)",
                 "<customer", "/>", false, {{"typ", "H"}, {"sur", "Meier, Hans Peter"}}},
        AttrCase{"unquoted value is split at the blank", R"(<x nme=Hans Meier typ=H />)", "<x", "/>", false,
                 {{"nme", "Hans"}, {"Meier", "typ"}}},
        AttrCase{"longer tag name does not match", R"(<statusinfo id="1" />)", "<status", "/>", false, {}},
        AttrCase{"start tag without attributes does not match", "<status>", "<status", ">", false, {}},
        AttrCase{"missing end marker adds nothing", R"(<status id="1" val="2")", "<status", "/>", false, {}},
        AttrCase{"end marker inside a quoted value cuts there", R"(<a t="x/>y" u="z" />)", "<a", "/>", false,
                 {{"t", "x"}}},
        AttrCase{"doubled quote stands for one", R"(<a t="say ""hi"" now" u="2" />)", "<a", "/>", false,
                 {{"t", "say \"hi\" now"}, {"u", "2"}}},
        AttrCase{"element text after the tag is an unpaired item",
                 R"(<description cde="FRA">Frankfurt</description>)", "description", "</description>", false,
                 {{"cde", "FRA"}}},
        AttrCase{"later occurrence with a blank is found", R"(<hotels><hotel gid="7" />)", "<hotel", "/>", false,
                 {{"gid", "7"}}},
        AttrCase{"empty values and commas between attributes", R"(<a x="",y="2" z="" />)", "<a", "/>", false,
                 {{"x", ""}, {"y", "2"}, {"z", ""}}},
        AttrCase{"entities are not decoded", R"(<a n="A &amp; B" />)", "<a", "/>", false, {{"n", "A &amp; B"}}},
        AttrCase{"text right after a closing quote starts an item", R"(<a t="1"u="2" />)", "<a", "/>", false,
                 {{"t", "1"}, {"u", "2"}}},
        AttrCase{"tabs count as blanks between items", "<a x=\"1\"\t\ty=\"2\" />", "<a", "/>", false,
                 {{"x", "1"}, {"y", "2"}}},
        AttrCase{"empty end marker adds nothing", kStatus, "<status", "", false, {}},
        // The text is trimmed before the comma-text reading, which stops at a zero character.
        AttrCase{"zero character before the first attribute is trimmed away",
                 WithZeros(u"<a \0x=\"1\" />"), "<a", "/>", false, {{"x", "1"}}},
        AttrCase{"zero character ends the items", WithZeros(u"<a x=\"1\" \0y=\"2\" />"), "<a", "/>",
                 false, {{"x", "1"}}},
        // The quote switch of the '=' rule flips at every quote, also at one inside an unquoted item.
        AttrCase{"equals after a stray quote stays", R"(<a x=a"b y="p=q" z=1 />)", "<a", "/>", false,
                 {{"x", "a\"b"}, {"y=\"p", "q\""}}},
        AttrCase{"quoted item opened after a stray quote loses its equals", R"(<a a"b "c=d" e=f />)", "<a", "/>",
                 false, {{"a\"b", "c d"}}}),
    [](const ::testing::TestParamInfo<AttrCase>& info) {
        // GoogleTest accepts only ASCII letters, digits and underscores here and wants each name
        // once. "tag given with its blank" becomes tag_given_with_its_blank; descriptions that
        // differ in punctuation alone would clash.
        QString name = QString::fromLatin1(info.param.what);
        for (QChar& ch : name)
            if (!ch.isLetterOrNumber())
                ch = u'_';
        return name.toStdString();
    });

TEST(ParseAttributes, AddsToWhatTheListHeld)
{
    TVembaList list(QStringLiteral("status"));
    list.AddObject(QStringLiteral("first"), std::make_unique<TStringObject>(QStringLiteral("1")));
    // The result is the list's total, not the number added: one entry held before plus two parsed
    // gives 3.
    EXPECT_EQ(ParseAttributes(kStatus, QStringLiteral("<status"), QStringLiteral("/>"), list), 3);
    EXPECT_EQ(list.Strings(0), QStringLiteral("first"));
    EXPECT_EQ(list.GetValue(QStringLiteral("val")), QStringLiteral("V4.3.2"));
}

// The rule in its plain two steps: '=' outside quotes becomes a blank in a copy of the text between
// tag and end marker, then the copy is read as comma text. The parser does both in one pass.
Pairs ByTheRule(const QString& line, QString tag, const QString& endMarker, bool exactStart)
{
    // The blank belongs to the search text, so <status finds neither <statusinfo nor <status>, and
    // a tag passed with its blank behaves like one without.
    if (!tag.endsWith(u' '))
        tag += u' ';
    const qsizetype p = line.indexOf(tag);
    if (p < 0 || (exactStart && p != 0) || endMarker.isEmpty())
        return {};
    // The end marker is searched from the tag on, without regard to quotes. In <a t="x/>y" u="z"
    // /> the text ends after x, and the quote left open runs to that end, giving t and x.
    const QString rest = line.mid(p);
    const qsizetype q = rest.indexOf(endMarker);
    if (q < 0)
        return {};
    // Index of the tag's own blank, 2 for "<a ", so the trim below takes that blank off. A marker
    // at or before this position leaves nothing to read.
    const qsizetype from = tag.size() - 1;
    QString inner = q > from ? rest.mid(from, q - from) : QString();
    // Zero characters count as blanks here, so trimming has to come before the search for a zero.
    // A zero in front of x="1" is removed and the pair survives; cutting at it first would leave
    // nothing.
    while (!inner.isEmpty() && inner.front().unicode() <= u' ')
        inner.remove(0, 1);
    while (!inner.isEmpty() && inner.back().unicode() <= u' ')
        inner.chop(1);
    // A doubled quote flips the switch twice and so leaves it as it was: in "a""b=c" the '=' still
    // counts as quoted.
    bool inQuotes = false;
    for (QChar& c : inner) {
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u'=' && !inQuotes)
            c = u' ';
    }
    const qsizetype zero = inner.indexOf(QChar(0));
    const qsizetype n = zero < 0 ? inner.size() : zero;
    auto blank = [&](qsizetype i) { return i < n && inner[i].unicode() <= u' '; };
    QStringList items;
    qsizetype i = 0;
    while (blank(i))
        ++i;
    // Each round reads one item and the separator after it. An unquoted item can be empty only in
    // front of a comma, which is then stepped over, so the loop moves on. Three commas alone give
    // four empty items, thus two pairs.
    while (i < n) {
        QString item;
        if (inner[i] == u'"') {
            for (++i; i < n; ++i) {
                if (inner[i] != u'"') {
                    item += inner[i];
                } else if (i + 1 < n && inner[i + 1] == u'"') {
                    // Both quotes are consumed: the step here passes the first, the loop's own ++i
                    // the second. An item whose closing quote is missing runs to the end of the
                    // text and is kept.
                    item += u'"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            while (i < n && inner[i].unicode() > u' ' && inner[i] != u',')
                item += inner[i++];
        }
        items << item;
        while (blank(i))
            ++i;
        if (i < n && inner[i] == u',') {
            // A comma at the very end stands for one more, empty item. A lone comma thus reads as
            // two empty items and gives one pair; without this it would give none.
            if (i + 1 == n)
                items << QString();
            ++i;
            while (blank(i))
                ++i;
        }
    }
    Pairs pairs;
    for (qsizetype k = 0; k + 1 < items.size(); k += 2)
        pairs.append({items[k], items[k + 1]});
    return pairs;
}

TEST(ParseAttributes, AgreesWithTheRuleOnOddAndRandomLines)
{
    // Texts that end inside a quote, a zero right after a name, runs of commas or '='. In <a/> <a
    // x=1/> the first tag lacks the blank, so the match is at position 5 and exact start gives
    // nothing.
    QList<QString> lines = {
        QStringLiteral("<a "), QStringLiteral("<a \"/>"), QStringLiteral("<a \"\"\"/>"),
        QStringLiteral("<a x=\"1"), WithZeros(u"<a x\0=\"1\" />"), QStringLiteral("<a ,,,/>"),
        QStringLiteral("<a ,/>"), QStringLiteral("<a ==\"=\"= />"), QStringLiteral("<a x=\"a\"\"b=c\" y=\"\"\"\" />"),
        QStringLiteral("<a/> <a x=1/>"), QStringLiteral("<a x=\"/>\" />"),
    };
    // Short lines over the characters that matter to the rule, most of them holding the tag.
    const char16_t alphabet[] = u"a= \",\t/>\"=x\0";
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    QRandomGenerator random(4711);
    for (int k = 0; k < 20000; ++k) {
        // Three lines in four start with the tag. The rest can't hold it, as '<' is not in the
        // alphabet, and exercise the path without a match.
        QString line = random.bounded(4) ? QStringLiteral("<a ") : QString();
        const int length = random.bounded(24);
        // The array has 13 elements: 12 characters, the last being the written zero, then the
        // terminator. Drawing from 12 keeps the zero and leaves out the terminator. '=' and the
        // quote are listed twice and so come up twice as often.
        for (int c = 0; c < length; ++c)
            line += QChar(alphabet[random.bounded(int(std::size(alphabet)) - 1)]);
        if (random.bounded(2))
            line += QStringLiteral("/>");
        lines << line;
    }
    for (const QString& line : lines) {
        for (const QString& endMarker : {QStringLiteral("/>"), QStringLiteral(">"), QStringLiteral("\"")}) {
            for (bool exact : {false, true}) {
                TStringList list;
                const int count = ParseAttributes(line, QStringLiteral("<a"), endMarker, list, exact);
                const Pairs expected = ByTheRule(line, QStringLiteral("<a"), endMarker, exact);
                ASSERT_EQ(EntriesOf(list), expected) << line.toStdString() << " | " << endMarker.toStdString();
                ASSERT_EQ(count, expected.size());
            }
        }
    }
}

TEST(SplitLines, BreaksAsTheStringListDoes)
{
    // \r\n counts as one break but \n\r as two, which is why the last row ends in an empty line. A
    // break at the end of the text opens no further line.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("a"), {"a"}},
        {QStringLiteral("a\r\nb\nc\rd"), {"a", "b", "c", "d"}},
        {QStringLiteral("a\r\n"), {"a"}},
        {QStringLiteral("a\r\n\r\nb"), {"a", "", "b"}},
        {QStringLiteral("\n"), {""}},
        {QStringLiteral("a\n\r"), {"a", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(AttributeReaders, ValueIntAndText)
{
    // The order of the attributes matters: names are searched as plain substrings, so n has to
    // stand before ten, whose end would match n=" as well.
    const QString hotel = QStringLiteral(R"(<hotel gid="G1" id="H2" n="42" neg="-7" big="123456789012" )"
                                         R"(ten="1234567890" over="99999999999" bad="4x" none="" nm="A &amp; B" />)");
    // number is 0 for a value that is empty, absent, not numeric, too long or out of range, so a 0
    // alone doesn't tell a caller whether the attribute was there.
    const struct {
        const char* name;
        const char* value;
        int number;
    } cases[] = {
        {"id", "G1", 0},   // the key is a plain substring: gid=" stands first
        {"gid", "G1", 0},
        {"n", "42", 42},
        {"neg", "-7", -7},
        {"big", "123456789012", 0},   // no closing quote within 12 characters
        {"ten", "1234567890", 1234567890},
        {"over", "99999999999", 0},   // beyond the integer range
        {"bad", "4x", 0},
        {"none", "", 0},
        {"absent", "", 0},
        {"nm", "A &amp; B", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetAttrValue(hotel, QString::fromLatin1(c.name)), QString::fromLatin1(c.value)) << c.name;
        EXPECT_EQ(GetAttrInt(hotel, QString::fromLatin1(c.name)), c.number) << c.name;
    }
    QString out = QStringLiteral("old");
    GetAttrValue(hotel, QStringLiteral("absent"), out);
    EXPECT_TRUE(out.isEmpty());

    // Without a closing quote: the value reader runs to the line's end, the text reader gives nothing.
    const QString open = QStringLiteral(R"(<a id="abc def)");
    EXPECT_EQ(GetAttrValue(open, QStringLiteral("id")), QStringLiteral("abc def"));
    EXPECT_EQ(GetAttrText(open, QStringLiteral("id")), QString());
    EXPECT_EQ(GetAttrText(hotel, QStringLiteral("nm")), QStringLiteral("A & B"));
    EXPECT_EQ(GetAttrText(hotel, QStringLiteral("absent")), QString());
}

TEST(TVembaList, CreationAndLookups)
{
    TVembaList plain(QStringLiteral("usr"));
    EXPECT_EQ(plain.Name, QStringLiteral("usr"));
    EXPECT_FALSE(plain.Selected);
    EXPECT_EQ(plain.Kind, kKindNone);
    EXPECT_EQ(plain.SubItems, nullptr);

    // The sub-item list exists only when a sub-item name is passed; the plain list above has a
    // null SubItems.
    TVembaList withSubs(QStringLiteral("description"), QStringLiteral("<address"), kKindNurHotel);
    ASSERT_NE(withSubs.SubItems, nullptr);
    EXPECT_EQ(withSubs.SubName, QStringLiteral("<address"));
    EXPECT_EQ(withSubs.Kind, kKindNurHotel);

    plain.AddObject(QStringLiteral("tml"), std::make_unique<TStringObject>(QStringLiteral("T1")));
    plain.AddObject(QStringLiteral("TML"), std::make_unique<TStringObject>(QStringLiteral("T2")));
    plain.Add(QStringLiteral("bare"));
    plain.AddObject(QStringLiteral("nested"), std::make_unique<TVembaList>(QStringLiteral("status")));
    EXPECT_EQ(plain.GetValue(QStringLiteral("TmL")), QStringLiteral("T1"));   // first match, any case
    EXPECT_EQ(plain.GetValue(QStringLiteral("bare")), QString());             // entry without value object
    EXPECT_EQ(plain.GetValue(QStringLiteral("nested")), QString());
    EXPECT_EQ(plain.GetValue(QStringLiteral("missing")), QString());

    // SetValue picks its entry as GetValue does: asking for TML changes tml, the first match in
    // any case, and leaves the second at T2. An unknown name adds no entry.
    plain.SetValue(QStringLiteral("TML"), QStringLiteral("T9"));
    plain.SetValue(QStringLiteral("missing"), QStringLiteral("x"));
    EXPECT_EQ(EntriesOf(plain), (Pairs{{"tml", "T9"}, {"TML", "T2"}, {"bare", ""}, {"nested", ""}}));
    plain.SetSelected(true);
    EXPECT_TRUE(plain.Selected);
}

TEST(TVembaList, OwnsWhatItHoldsAndNothingElse)
{
    int owned = 0;
    int borrowed = 0;
    // Brings borrowed to 1, where it must stay once the list is gone. A list that freed this
    // object would delete something living on the stack.
    Tracked outside(borrowed);
    {
        TVembaList list(QStringLiteral("hotel"), QStringLiteral("trip"));
        list.AddObject(QStringLiteral("a"), std::make_unique<Tracked>(owned));
        list.AddObject(QStringLiteral("small"), TObjectSlot::Integer(17));
        list.AddObject(QStringLiteral("ref"), TObjectSlot::Borrowed(&outside));
        list.SubItems->Add(std::make_unique<Tracked>(owned));
        auto nested = std::make_unique<TVembaList>(QStringLiteral("status"));
        nested->AddObject(QStringLiteral("deep"), std::make_unique<Tracked>(owned));
        list.AddObject(QStringLiteral("nested"), std::move(nested));
        // One object sits in an entry, one among the sub-items and one inside the nested list, so
        // the check after the block covers all three ways of holding.
        EXPECT_EQ(owned, 3);
        EXPECT_EQ(list.Slot(1).IntegerValue(), 17);
        EXPECT_EQ(list.Objects(2), &outside);
    }
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(borrowed, 1);
}

TEST(ClearObjects, FreesOwnedLeavesIntegersAndBorrowed)
{
    int owned = 0;
    int borrowed = 0;
    Tracked outside(borrowed);
    TStringList list;
    list.AddObject(QStringLiteral("v"), std::make_unique<TStringObject>(QStringLiteral("1")));
    list.AddObject(QStringLiteral("t"), std::make_unique<Tracked>(owned));
    list.AddObject(QStringLiteral("i"), TObjectSlot::Integer(255));
    list.AddObject(QStringLiteral("r"), TObjectSlot::Borrowed(&outside));

    // An object taken out belongs to the caller from then on.
    std::unique_ptr<TObjectBase> taken = list.TakeObject(1);
    // The slot no longer gives out the object, so ClearObjects can't free what the caller now
    // holds.
    EXPECT_EQ(list.Objects(1), nullptr);
    ClearObjects(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(owned, 1);
    taken.reset();
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(borrowed, 1);
}

TEST(ParseSubItems, OneListPerLineHoldingTheTag)
{
    // Three of the four lines contain the tag and target already holds one object, hence the 4
    // returned below. Lines end at \r\n and at a bare \n alike.
    const QString text = QStringLiteral(
        "<description cde=\"TUI\" nme=\"Reisen\">\r\n"
        "<address str=\"Hauptstr. 1\" zip=\"30159\" cty=\"Hannover\" />\r\n"
        "<addresses>\n"
        "<address str=\"Nebenweg 2\" zip=\"10115\" cty=\"Berlin\" />");
    TObjectList target;
    target.Add(std::make_unique<TStringObject>());   // what was there stays
    EXPECT_EQ(ParseSubItems(text, QStringLiteral("<address"), QStringLiteral(" />"), &target), 4);
    const auto* first = target.ItemAs<TVembaList>(1);
    const auto* wrapper = target.ItemAs<TVembaList>(2);
    const auto* second = target.ItemAs<TVembaList>(3);
    ASSERT_TRUE(first && wrapper && second);
    EXPECT_EQ(first->Name, QStringLiteral("<address"));
    EXPECT_EQ(first->SubItems, nullptr);
    EXPECT_EQ(EntriesOf(*first), (Pairs{{"str", "Hauptstr. 1"}, {"zip", "30159"}, {"cty", "Hannover"}}));
    EXPECT_EQ(wrapper->Count(), 0);   // the line merely contains the tag
    EXPECT_EQ(second->GetValue(QStringLiteral("CTY")), QStringLiteral("Berlin"));
}

TEST(ParseSubItems, NullTargetRaises)
{
    // Written out instead of using EXPECT_THROW so that the message can be compared; FAIL() covers
    // the case that nothing is thrown.
    try {
        ParseSubItems(QStringLiteral("<a x=\"1\" />"), QStringLiteral("<a"), QStringLiteral("/>"), nullptr);
        FAIL() << "no exception";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Kein Subitem-Objekt übergeben!"));
    }
}

TEST(AttributesToXML, RepeatsTheFirstValueOfADuplicatedName)
{
    TVembaList list;
    ParseAttributes(QStringLiteral(R"(<a x="1" y="b c" X="3" />)"), QStringLiteral("<a"), QStringLiteral("/>"), list);
    QString dest = QStringLiteral("<a");
    // Appends to what dest holds, with a blank before each name and no end marker. Names come out
    // as stored, but X gets the value of x, the first entry matching in any case, so 3 is lost.
    AttributesToXML(list, dest);
    EXPECT_EQ(dest, QStringLiteral(R"(<a x="1" y="b c" X="1")"));
}

}  // namespace
