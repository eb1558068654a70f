/*
 * Turns the answer that describes a sub-mask into rows of controls, and replaces single attribute
 * values in request fragments. ReadSubMaskDescription splits the answer into lines and recognises
 * elements by substring tests, not by an XML parser, so an element's attributes are found only on
 * the line of its tag. A row's opening line creates the row, and the lines up to its end tag are
 * passed to ReadRowLine, which appends controls in the order they arrive. A navigation row gets
 * its paging buttons first, then the buttons the answer lists.
 */
#include "xmlclient/sub_mask_description.h"

#include "xmlclient/vemba_list.h"

namespace {

constexpr int kMaxIdLength = 255;

bool Has(const QString& line, const char* sub)
{
    return line.contains(QLatin1String(sub));
}

// Lower-cased, so the callers must compare with lower-case literals.
QString Typ(const QString& line)
{
    return GetAttrText(line, QStringLiteral("typ")).toLower();
}

// Only the part after the first colon counts, or the whole value without one: "font:bold" and
// "Bold" are bold, "a:b:bold" is not.
bool IsBold(const QString& line)
{
    const QString style = GetAttrText(line, QStringLiteral("dstyle")).toLower();
    const qsizetype colon = style.indexOf(QLatin1Char(':'));
    return (colon < 0 ? style : style.mid(colon + 1)) == QLatin1String("bold");
}

TSubControl Element(TSubControlKind kind, const QString& line)
{
    TSubControl c;
    c.Kind = kind;
    c.Id = GetAttrText(line, QStringLiteral("id")).left(kMaxIdLength);
    c.Col = GetAttrInt(line, QStringLiteral("col"));
    c.Len = GetAttrInt(line, QStringLiteral("len"));
    // A missing or non-numeric ena reads as 0, which leaves the control disabled.
    c.Enabled = GetAttrInt(line, QStringLiteral("ena")) == 1;
    c.Text = GetAttrText(line, QStringLiteral("txt"));
    // Without a closing quote the two differ: Text stays empty, while RawText takes the rest of
    // the line.
    c.RawText = GetAttrValue(line, QStringLiteral("txt"));
    c.Bold = IsBold(line);
    return c;
}

TSubRow NewRow(const QString& line, bool navigation)
{
    TSubRow row;
    row.Id = GetAttrText(line, QStringLiteral("id")).left(kMaxIdLength);
    row.Navigation = navigation;
    return row;
}

// The elements of a row's line m (several tests may match one line).
void ReadRowLine(const QStringList& lines, qsizetype m, TSubRow& row)
{
    const QString& line = lines.at(m);
    if (Has(line, "<subtext"))
        row.Controls.push_back(Element(TSubControlKind::Text, line));
    if (Has(line, "<subinput")) {
        const QString typ = Typ(line);
        if (typ == QLatin1String("sfsubinput"))
            row.Controls.push_back(Element(TSubControlKind::Input, line));
        else if (typ == QLatin1String("sfsubradiobutton"))
            row.Controls.push_back(Element(TSubControlKind::Radio, line));
        else if (typ == QLatin1String("sfsublink"))
            row.Controls.push_back(Element(TSubControlKind::Link, line));
    }
    if (Has(line, "<subselect")) {
        const QString typ = Typ(line);
        if (typ == QLatin1String("sfsubselectsingle") || typ == QLatin1String("sfsubselectmultiple")) {
            TSubControl select = Element(TSubControlKind::Select, line);
            // The options must follow the select line directly; the first other line ends the
            // list.
            for (qsizetype k = m + 1; k < lines.size() && Has(lines.at(k), "<suboption"); ++k) {
                select.Options << GetAttrText(lines.at(k), QStringLiteral("txt"));
                // The size after the append is already the item index, because item 0 is the empty
                // one: an enabled third option gives 3. With several enabled options the last one
                // wins.
                if (GetAttrInt(lines.at(k), QStringLiteral("ena")) == 1)
                    select.Selected = int(select.Options.size());
            }
            row.Controls.push_back(select);
        }
    }
    if (Has(line, "<subdraw") && Typ(line) == QLatin1String("sfsubdrawline"))
        row.Controls.push_back(Element(TSubControlKind::Line, line));
}

TSubControl NavButton(const QString& caption, const QString& value)
{
    TSubControl c;
    c.Kind = TSubControlKind::NavButton;
    c.Id = value;
    c.Col = 1;
    c.Enabled = true;
    c.Text = caption;
    return c;
}

}  // namespace

const TSubControl* TSubRow::Nth(TSubControlKind kind, int n) const
{
    for (const TSubControl& c : Controls)
        if (c.Kind == kind && n-- == 0)
            return &c;
    return nullptr;
}

int TSubRow::CountOf(TSubControlKind kind) const
{
    int count = 0;
    for (const TSubControl& c : Controls)
        count += c.Kind == kind ? 1 : 0;
    return count;
}

TSubMaskDescription ReadSubMaskDescription(const QString& answer)
{
    TSubMaskDescription d;
    const QStringList lines = SplitLines(answer);
    // The inner loops look ahead without moving i, so lines inside a row pass through these tests
    // again; an end tag such as "</subrow" does not match "<subrow".
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (Has(line, "<result"))
            d.ResultText = GetAttrText(line, QStringLiteral("txt"));
        if (Has(line, "<mask")) {
            // Takes the first title on a later line, however far down; without one the default
            // caption stays.
            for (qsizetype k = i + 1; k < lines.size(); ++k)
                if (Has(lines.at(k), "<title")) {
                    d.Caption = GetAttrText(lines.at(k), QStringLiteral("txt"));
                    break;
                }
        }
        if (Has(line, "<subrow")) {
            d.Rows.push_back(NewRow(line, false));
            if (Has(line, "itc=\"0\""))
                continue;   // an empty row
            // A row without an end tag runs to the end of the answer.
            for (qsizetype m = i + 1; m < lines.size() && !Has(lines.at(m), "/subrow"); ++m)
                ReadRowLine(lines, m, d.Rows.back());
        }
        if (Has(line, "<subnavigation")) {
            d.Rows.push_back(NewRow(line, true));
            // The reference holds only while nothing is appended to d.Rows, which could move the
            // rows.
            TSubRow& row = d.Rows.back();
            const QString pgc = GetAttrText(line, QStringLiteral("pgc"));
            // A 1 in pgc gives both buttons, a 2 only the forward one, a 3 only the one back.
            if (pgc.contains(QLatin1Char('2')) || pgc.contains(QLatin1Char('1')))
                row.Controls.push_back(NavButton(QStringLiteral("&Vor"), QStringLiteral("+")));
            if (pgc.contains(QLatin1Char('3')) || pgc.contains(QLatin1Char('1')))
                row.Controls.push_back(NavButton(QStringLiteral("&Zurück"), QStringLiteral("-")));
            for (qsizetype m = i + 1; m < lines.size() && !Has(lines.at(m), "/subnavigation"); ++m)
                if (Has(lines.at(m), "<subinput") && Typ(lines.at(m)) == QLatin1String("sfsubbutton"))
                    row.Controls.push_back(Element(TSubControlKind::Button, lines.at(m)));
        }
    }
    return d;
}

QString PatchOperatorAttr(const QString& fragment, const QString& name, const QString& value)
{
    const qsizetype at = fragment.indexOf(name + QLatin1String("=\""));
    if (at < 0)
        return fragment;
    const qsizetype open = fragment.indexOf(QLatin1Char('"'), at);
    const qsizetype close = fragment.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return fragment;
    // Both quotes are kept: for code in <op code="A" />, open is 9 and close is 11, so just the A
    // is exchanged.
    return fragment.left(open + 1) + value + fragment.mid(close);
}
