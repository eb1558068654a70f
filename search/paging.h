#pragma once
// Paging windows of the result grids and the header-click sorting, as values.
#include <QString>

#include "xmlclient/search_requests.h"

class TStringList;

// The four paging buttons, by the mode number the hotel paging takes.
enum class TPageMode { First = 0, Back = 1, Forward = 2, Last = 3 };

// Caption and button states of a navigation panel.
struct TNavigationView {
    QString Caption;          // "%d bis %d von %d (von insgesamt %d)"
    bool FirstBack = false;   // "Anfang" and "Zurück"
    bool ForwardLast = false; // "Vorwärts" and "Ende"
};
TNavigationView NavigationView(const TNavigation& nav);

// Start of the last page that holds results out of cap results, for pages of tmc (taken as at least 1).
int LastPageStart(int cap, int tmc);

// The window a paging button of a hotel page asks for: the new Tsc, and for "Vorwärts" and "Ende"
// a page length cut so that no request passes result 250.
TNavigation HotelPageWindow(const TNavigation& nav, TPageMode mode);
// The new Tsc of a flight grid's paging button; cap is the number of offers that can be shown.
int CharterPageStart(const TNavigation& nav, TPageMode mode, int cap);

// True when every result of the page nav shows is in the page cache (entries named by number).
bool HotelPageCached(const TStringList& hotels, const TNavigation& nav);

// ---- Sorting by the service ----
// The qst of a column header; empty for a column that does not sort.
QString HotelSortKey(int column);
QString RegionSortKey(int column);

struct TRegionSortParams {
    QString Qst;
    QString Qdr;   // "up" or "down"; both empty: no sort chosen
};
// The next sort after a click on the column of newKey: a new key sorts up, the same key again turns
// an "up" into "down" and anything else into "up".
TRegionSortParams ToggleSort(const TRegionSortParams& old, const QString& newKey);
