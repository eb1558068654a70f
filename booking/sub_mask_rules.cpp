/*
 * Turns a parsed sub-mask description into pixel positions and, once the controls are filled in,
 * edits the answer's own text into the reply. The reply path cuts the mask lines out of the
 * answer, finds a control's line by kind and id, and rewrites its txt or pgc value, so markup that
 * no control touches goes back as it came. Some writers remove lines, which is why lines are
 * searched for anew and no index is kept between calls. Control states are matched to the
 * description by row and by their order within a kind.
 */
#include "booking/sub_mask_rules.h"

#include "xmlclient/vemba_list.h"

namespace {

constexpr int kButtonWidth = 140;
constexpr int kInitialButtonWidth = 75;   // a new button counts with this width while it is placed

// Col counts in steps of 10 pixels, except for buttons, where it is added as plain pixels.
// buttonsBefore is the number of buttons already placed in the same row.
TSubGeometry Place(const TSubControl& c, int buttonsBefore)
{
    const int left = c.Col * 10;
    switch (c.Kind) {
    case TSubControlKind::Text:
    case TSubControlKind::Link:
        return {left, 3, -1, -1};
    case TSubControlKind::Input:
        // Len 4 gives 40 pixels, but a field of Len 1 gets 16 instead of 10.
        return {left, 1, c.Len == 1 ? 16 : c.Len * 10, 24};
    case TSubControlKind::Radio:
        return {left, 3, 15, 20};
    case TSubControlKind::Select:
        return {left, 1, c.Len * 10, 24};
    case TSubControlKind::Line:
        return {left, 10, c.Len * 10, 3};
    case TSubControlKind::Button:
    // With Col 5 the first button of a row starts at 5 + 10 + 0 + 75 = 90, the second at 5 + 10 +
    // 140 + 75 = 230.
    case TSubControlKind::NavButton:
        // Col plus 10 plus the widths of the buttons already placed and of the new one.
        return {c.Col + 10 + buttonsBefore * kButtonWidth + kInitialButtonWidth, 1, kButtonWidth, 24};
    }
    return {};
}

// The text between the first double quote at or after key and the next double quote becomes value.
bool ReplaceQuoted(QString& line, const QString& key, const QString& value)
{
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return false;
    // The keys in use end with the opening quote themselves. Searching from the start of the key
    // finds that quote, so txt="AB" with the value X becomes txt="X".
    const qsizetype open = line.indexOf(QLatin1Char('"'), at);
    const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return false;
    line = line.left(open + 1) + value + line.mid(close);
    return true;
}

// The exact id attribute, so that an id A1 never finds A12's line.
QString IdKey(const QString& id)
{
    return QStringLiteral("id=\"") + id.toLower() + QLatin1Char('"');
}

// Kind and id must stand on the same line. Both are compared in lower case, the first match wins,
// and -1 means that no line matches.
int FindLine(const QStringList& lines, const QString& kind, const QString& id)
{
    const QString k = kind.toLower();
    const QString key = IdKey(id);
    for (int i = 0; i < lines.size(); ++i) {
        const QString low = lines.at(i).toLower();
        if (low.contains(k) && low.contains(key))
            return i;
    }
    return -1;
}

// Characters that would reshape the reply are written as entities; they can only come from an answer.
QString Quoted(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    v.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return v;
}

}  // namespace

// Rows and controls are pushed in the description's order, so the result can be read in parallel
// with it by index.
TSubMaskLayout LayoutSubMask(const TSubMaskDescription& description)
{
    TSubMaskLayout layout;
    int rowNumber = 0;
    for (const TSubRow& row : description.Rows) {
        ++rowNumber;
        TSubRowLayout r;
        // The row number is already 1 for the first row, so the panels start at 26, 52, 78 and so
        // on.
        r.Panel = {0, kSubRowHeight * rowNumber, layout.ClientWidth, kSubRowHeight};
        // Counted per row and raised after placing, so the first button of a row is placed with 0
        // buttons before it.
        int buttons = 0;
        for (const TSubControl& c : row.Controls) {
            r.Controls.push_back(Place(c, buttons));
            if (c.Kind == TSubControlKind::Button || c.Kind == TSubControlKind::NavButton)
                ++buttons;
        }
        layout.Rows.push_back(std::move(r));
    }
    // The height allows 30 pixels per row although the panels are 26 apart: three rows give 90 +
    // 35 + 33 = 158.
    layout.ClientHeight =
        30 * int(description.Rows.size()) + kSubTopPanelHeight + kSubNavigationPanelHeight;
    return layout;
}

QStringList SubMaskReplyRange(const QString& answer)
{
    const QStringList lines = SplitLines(answer);
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).toLower().contains(QLatin1String("<mask typ"))) {
            first = i;
            break;
        }
    if (first < 0)
        return {};
    qsizetype last = lines.size() - 1;
    // The search starts at the opening line itself, so a mask that opens and closes on one line
    // gives a range of one line.
    for (qsizetype i = first; i < lines.size(); ++i)
        if (lines.at(i).toLower().contains(QLatin1String("/mask>"))) {
            last = i;
            break;
        }
    return lines.mid(first, last - first + 1);
}

// Also serves radio buttons, which are written as subinput lines with X or an empty value. The
// value is inserted as given, so the caller must have replaced quotes beforehand.
bool SetInputTxt(QStringList& lines, const QString& id, const QString& value, const QString& kind)
{
    const int i = FindLine(lines, kind, id);
    if (i < 0)
        return false;
    ReplaceQuoted(lines[i], QStringLiteral("txt=\""), value);
    // A subtext line directly after the field is dropped, so the reply carries the value in txt
    // alone. This shifts the lines that follow.
    if (i + 1 < lines.size() && lines.at(i + 1).contains(QLatin1String("subtext")))
        lines.removeAt(i + 1);
    return true;
}

bool SetButtonTxt(QStringList& lines, const QString& id, const QString& value)
{
    const int i = FindLine(lines, QStringLiteral("sfsubbutton"), id);
    if (i < 0)
        return false;
    ReplaceQuoted(lines[i], QStringLiteral("txt=\""), value);
    return true;
}

bool SetNavigationPgc(QStringList& lines, const QString& value)
{
    for (QString& line : lines)
        if (line.toLower().contains(QLatin1String("subnavigation"))) {
            ReplaceQuoted(line, QStringLiteral("pgc=\""), value);
            return true;
        }
    return false;
}

// Looks at the unbroken run of option lines after the select line and removes those whose txt
// differs from text, ignoring case. Options with the same text all stay; if none matches, the
// whole run goes.
bool KeepSelectedOption(QStringList& lines, const QString& id, const QString& text)
{
    const int i = FindLine(lines, QStringLiteral("<subselect"), id);
    if (i < 0)
        return false;
    const QString chosen = text.toLower();
    int k = i + 1;
    while (k < lines.size() && lines.at(k).toLower().contains(QLatin1String("<suboption"))) {
        // After a removal the next option has moved to k, so k advances only past a kept line.
        // With A, B, C and B chosen, k stays for A, passes B and stays for C.
        if (GetAttrText(lines.at(k), QStringLiteral("txt")).toLower() != chosen)
            lines.removeAt(k);
        else
            ++k;
    }
    return true;
}

QString BuildSubMaskReply(const QString& answer, const TSubMaskDescription& description,
                          const std::vector<TSubRowState>& states)
{
    const QStringList range = SubMaskReplyRange(answer);
    if (range.isEmpty())
        return {};
    QStringList lines = range;
    const QString kind = QStringLiteral("subinput");
    // Rows beyond the shorter of the two lists are skipped, and their lines keep the answer's
    // values.
    for (size_t r = 0; r < description.Rows.size() && r < states.size(); ++r) {
        const TSubRow& row = description.Rows[r];
        const TSubRowState& state = states[r];
        for (size_t n = 0; n < state.Inputs.size(); ++n)
            if (const TSubControl* c = row.Nth(TSubControlKind::Input, int(n))) {
                // A value the answer set and the user left alone goes back as it came.
                const bool untouched = state.Inputs[n] == c->Text;
                // Upper-casing comes before quoting, so the entities stay in lower case: a"b is
                // sent as A&quot;B.
                SetInputTxt(lines, c->Id, untouched ? c->RawText : Quoted(state.Inputs[n].toUpper()), kind);
            }
        for (size_t n = 0; n < state.Radios.size(); ++n)
            if (const TSubControl* c = row.Nth(TSubControlKind::Radio, int(n)))
                SetInputTxt(lines, c->Id, state.Radios[n] ? QStringLiteral("X") : QString(), kind);
        for (size_t n = 0; n < state.Selects.size(); ++n)
            if (const TSubControl* c = row.Nth(TSubControlKind::Select, int(n)))
                KeepSelectedOption(lines, c->Id, state.Selects[n]);
        // Counts both button kinds together, as the pressed marks do. A button without a mark
        // counts as not pressed.
        int b = 0;
        for (const TSubControl& c : row.Controls) {
            if (c.Kind != TSubControlKind::Button && c.Kind != TSubControlKind::NavButton)
                continue;
            const bool pressed = size_t(b) < state.Buttons.size() && state.Buttons[size_t(b)];
            ++b;
            // A pressed + or - is reported through the navigation line's pgc. When not pressed, it
            // has its txt emptied like other buttons.
            if ((c.Id == QLatin1String("+") || c.Id == QLatin1String("-")) && pressed)
                SetNavigationPgc(lines, c.Id);
            else
                SetButtonTxt(lines, c.Id, pressed ? QStringLiteral("X") : QString());
        }
    }
    QString reply = QStringLiteral("\r\n");
    for (const QString& line : lines)
        reply += line + QLatin1String("\r\n");
    return reply;
}
