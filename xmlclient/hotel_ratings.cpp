#include "xmlclient/hotel_ratings.h"

#include "xmlclient/search_requests.h"
#include "xmlclient/vemba_list.h"

#include <QStringView>

#include <algorithm>
#include <iterator>
#include <vector>

THotelbewertungsArr& Hotelbewertungen()
{
    static THotelbewertungsArr list;
    return list;
}

void ResetHotelbewertungen()
{
    Hotelbewertungen().clear();
}

namespace {

// True when text (ASCII) stands in line at pos. Inline: it runs for every '<' and '="' of the
// answer, where a library call per comparison would cost more than the comparison.
inline bool HasAt(QStringView line, qsizetype pos, QLatin1String text)
{
    if (pos < 0 || pos + text.size() > line.size())
        return false;
    const QChar* s = line.data() + pos;
    const char* t = text.data();
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (s[k].unicode() != static_cast<unsigned char>(t[k]))
            return false;
    }
    return true;
}

// Which of the block's three tags a line holds. All three begin with '<', so one walk over the
// line's '<' positions answers the three substring tests at once.
enum : quint8 { kStartTag = 1, kEndTag = 2, kVoteTag = 4 };

quint8 BlockTagsOf(QStringView line)
{
    quint8 tags = 0;
    for (qsizetype p = FindChar(line, u'<'); p >= 0; p = FindChar(line, u'<', p + 1)) {
        if (HasAt(line, p, QLatin1String("<evaluation")))
            tags |= kStartTag;
        else if (HasAt(line, p, QLatin1String("</evaluation>")))
            tags |= kEndTag;
        else if (HasAt(line, p, QLatin1String("<vote>")))
            tags |= kVoteTag;
    }
    return tags;
}

// The integer that GetAttrInt reads from the text just after name=": at most 12 characters, cut at
// the first double quote; 0 without a quote among them or when the rest is not a 32-bit decimal
// (leading blanks and a sign allowed).
int AttrIntAt(QStringView line, qsizetype start)
{
    // Short enough that a plain loop beats a library search.
    const qsizetype end = std::min(line.size(), start + 12);
    qsizetype quote = start;
    while (quote < end && line[quote] != u'"')
        ++quote;
    if (quote >= end)
        return 0;
    const QStringView text = line.mid(start, quote - start);
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size())
        return 0;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return 0;
    return static_cast<int>(value);
}

// Reads the values of names as GetAttrInt would, one name at a time (the first name=" of each on
// the line), but in a single walk: every occurrence of name=" is an '="' preceded by the name, so
// the first such '="' for a name is the place GetAttrInt finds.
template <int N>
void ReadAttrInts(QStringView line, const QLatin1String (&names)[N], int (&values)[N])
{
    qsizetype starts[N];
    for (qsizetype& s : starts)
        s = -1;
    int missing = N;
    // A plain walk: a record line holds an '=' every few characters.
    const qsizetype size = line.size();
    for (qsizetype q = 0; q + 1 < size && missing > 0; ++q) {
        if (line[q] != u'=' || line[q + 1] != u'"')
            continue;
        for (int k = 0; k < N; ++k) {
            if (starts[k] < 0 && HasAt(line, q - names[k].size(), names[k])) {
                starts[k] = q + 2;
                --missing;
                break;
            }
        }
    }
    for (int k = 0; k < N; ++k)
        values[k] = starts[k] < 0 ? 0 : AttrIntAt(line, starts[k]);
}

// The rating attributes of a record line, in record order.
const QLatin1String kRatingNames[] = {
    QLatin1String("ovr"), QLatin1String("cnt"), QLatin1String("emf"), QLatin1String("htl"),
    QLatin1String("svc"), QLatin1String("loc"), QLatin1String("fod"),
};
const QLatin1String kGidName[] = {QLatin1String("gid")};

}  // namespace

namespace {

// Lines is a QStringList or the views of TLineViews; both are read the same way.
template <class Lines>
void ParseEvaluationsOf(const Lines& lines, int Tsc, int Kind)
{
    const qsizetype count = lines.size();
    // Each line is looked at once for the three tags; the block walk below reads the table.
    std::vector<quint8> tags(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        tags[size_t(i)] = BlockTagsOf(QStringView(lines[i]));

    for (qsizetype i = 0; i < count; ++i) {
        if (!(tags[size_t(i)] & kStartTag))
            continue;
        int gid[1];
        ReadAttrInts(QStringView(lines[i]), kGidName, gid);
        for (qsizetype j = i + 1; j < count; ++j) {
            if (tags[size_t(j)] & kEndTag)
                break;
            if (tags[size_t(j)] & kVoteTag)
                continue;
            int v[std::size(kRatingNames)];
            ReadAttrInts(QStringView(lines[j]), kRatingNames, v);
            THotelbewertungsRec rec;
            rec.Tsc = Tsc;
            rec.Kind = Kind;
            rec.Gid = gid[0];
            rec.Ovr = v[0];
            rec.Cnt = v[1];
            rec.Emf = v[2];
            rec.Htl = v[3];
            rec.Svc = v[4];
            rec.Loc = v[5];
            rec.Fod = v[6];
            Hotelbewertungen().push_back(rec);
        }
    }
}

}  // namespace

void ParseEvaluations(const QString& Answer, int Tsc, int Kind)
{
    ParseEvaluationsOf(SplitLineViews(Answer), Tsc, Kind);
}

void ParseEvaluations(const QStringList& Lines, int Tsc, int Kind)
{
    ParseEvaluationsOf(Lines, Tsc, Kind);
}

void ParseEvaluations(const TLineViews& Lines, int Tsc, int Kind)
{
    ParseEvaluationsOf(Lines, Tsc, Kind);
}

void GetHotelbewertung(int Gid, THotelbewertungsRec& Rating)
{
    Rating = THotelbewertungsRec{};
    Rating.Gid = -1;
    for (const THotelbewertungsRec& rec : Hotelbewertungen()) {
        if (rec.Gid != Gid)
            continue;
        if (rec.Cnt > 0) {
            Rating = rec;
            Rating.Tsc = 0;
            Rating.Kind = 0;
        }
        return;
    }
}

bool HasHotelbewertung(int Gid)
{
    THotelbewertungsRec rating;
    GetHotelbewertung(Gid, rating);
    return rating.Gid != -1;
}

int GetGesamtbewertung(int Gid)
{
    // 64-bit sums: Ovr × Cnt of many records may leave the 32-bit range.
    qint64 sum = 0;
    qint64 cnt = 0;
    for (const THotelbewertungsRec& rec : Hotelbewertungen()) {
        if (rec.Gid != Gid)
            continue;
        sum += qint64(rec.Ovr) * rec.Cnt;
        cnt += rec.Cnt;
    }
    if (cnt == 0)
        return 0;
    // Rounded up, never down.
    qint64 q = sum / cnt;
    if (q * cnt != sum && ((sum > 0) == (cnt > 0)))
        ++q;
    if (q > INT32_MAX || q < INT32_MIN)
        return 0;
    return static_cast<int>(q);
}
