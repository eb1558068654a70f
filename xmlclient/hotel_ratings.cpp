#include "xmlclient/hotel_ratings.h"

#include "xmlclient/search_requests.h"
#include "xmlclient/vemba_list.h"

THotelbewertungsArr Hotelbewertungen;

void ParseEvaluations(const QString& Answer, int Tsc, int Kind)
{
    ParseEvaluations(SplitLines(Answer), Tsc, Kind);
}

void ParseEvaluations(const QStringList& Lines, int Tsc, int Kind)
{
    const qsizetype count = Lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (!LineContains(Lines.at(i), u"<evaluation"))
            continue;
        const int gid = GetAttrInt(Lines.at(i), QStringLiteral("gid"));
        for (qsizetype j = i + 1; j < count; ++j) {
            const QString& line = Lines.at(j);
            if (LineContains(line, u"</evaluation>"))
                break;
            if (LineContains(line, u"<vote>"))
                continue;
            THotelbewertungsRec rec;
            rec.Tsc = Tsc;
            rec.Kind = Kind;
            rec.Gid = gid;
            rec.Ovr = GetAttrInt(line, QStringLiteral("ovr"));
            rec.Cnt = GetAttrInt(line, QStringLiteral("cnt"));
            rec.Emf = GetAttrInt(line, QStringLiteral("emf"));
            rec.Htl = GetAttrInt(line, QStringLiteral("htl"));
            rec.Svc = GetAttrInt(line, QStringLiteral("svc"));
            rec.Loc = GetAttrInt(line, QStringLiteral("loc"));
            rec.Fod = GetAttrInt(line, QStringLiteral("fod"));
            Hotelbewertungen.push_back(rec);
        }
    }
}

void GetHotelbewertung(int Gid, THotelbewertungsRec& Rating)
{
    Rating = THotelbewertungsRec{};
    Rating.Gid = -1;
    for (const THotelbewertungsRec& rec : Hotelbewertungen) {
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
    for (const THotelbewertungsRec& rec : Hotelbewertungen) {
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
