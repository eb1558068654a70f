#include "search/paging.h"

#include <QSet>

#include <algorithm>
#include <array>

#include "xmlclient/vemba_list.h"

TNavigationView NavigationView(const TNavigation& nav)
{
    const int cap = std::min(nav.Rcc, kMaxSearchResults);
    const int last = std::min(nav.Tsc + nav.Tmc - 1, cap);
    TNavigationView view;
    view.Caption = QStringLiteral("%1 bis %2 von %3 (von insgesamt %4)").arg(nav.Tsc).arg(last).arg(cap).arg(nav.Rcc);
    view.FirstBack = nav.Tsc - nav.Tmc >= 1;
    view.ForwardLast = cap >= nav.Tsc + nav.Tmc;
    return view;
}

int LastPageStart(int cap, int tmc)
{
    tmc = std::max(1, tmc);
    if (cap < 1)
        return 1;
    return ((cap - 1) / tmc) * tmc + 1;
}

TNavigation HotelPageWindow(const TNavigation& nav, TPageMode mode)
{
    TNavigation next = nav;
    const int cap = std::min(nav.Rcc, kMaxSearchResults);
    switch (mode) {
    case TPageMode::First: next.Tsc = 1; break;
    case TPageMode::Back: next.Tsc = std::max(1, nav.Tsc - nav.Tmc); break;
    case TPageMode::Forward: next.Tsc = nav.Tsc + nav.Tmc; break;
    case TPageMode::Last: next.Tsc = LastPageStart(cap, nav.Tmc); break;
    }
    if ((mode == TPageMode::Forward || mode == TPageMode::Last) && next.Tsc + next.Tmc > kMaxSearchResults)
        next.Tmc = kMaxSearchResults + 1 - next.Tsc;
    return next;
}

int CharterPageStart(const TNavigation& nav, TPageMode mode, int cap)
{
    switch (mode) {
    case TPageMode::First: return 1;
    case TPageMode::Back: return std::max(1, nav.Tsc - nav.Tmc);
    case TPageMode::Forward: return nav.Tsc + nav.Tmc;
    case TPageMode::Last: return LastPageStart(cap, nav.Tmc);
    }
    return 1;
}

bool HotelPageCached(const TStringList& hotels, const TNavigation& nav)
{
    const int cap = std::min(nav.Rcc, kMaxSearchResults);
    const int rows = std::min(nav.Tmc, cap - nav.Tsc + 1);
    if (rows < 1)
        return false;
    QSet<QString> names;
    names.reserve(hotels.Count());
    for (int i = 0; i < hotels.Count(); ++i)
        names.insert(hotels.Strings(i));
    for (int n = nav.Tsc; n < nav.Tsc + rows; ++n)
        if (!names.contains(QString::number(n)))
            return false;
    return true;
}

QString HotelSortKey(int column)
{
    static const std::array<const char*, 11> keys = {"", "htn", "zhc", "hon", "stc", "toc",
                                                     "zac", "vpc", "svc", "", "pmn"};
    if (column < 0 || column >= int(keys.size()))
        return {};
    return QString::fromLatin1(keys[size_t(column)]);
}

QString RegionSortKey(int column)
{
    if (column == 1)
        return QStringLiteral("rgn");
    if (column == 2)
        return QStringLiteral("pmn");
    return {};
}

TRegionSortParams ToggleSort(const TRegionSortParams& old, const QString& newKey)
{
    if (newKey != old.Qst || old.Qdr != QLatin1String("up"))
        return {newKey, QStringLiteral("up")};
    return {newKey, QStringLiteral("down")};
}
