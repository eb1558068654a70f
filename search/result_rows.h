#pragma once
// What the result grids show, as values: the region rows with their areas, one page of hotels, one
// page of flight offers, and the text rules of their cells. The grids only draw these. Every row
// holds its result item with shared ownership of the list it came from, so a row never outlives it.
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "xmlclient/hotel_ratings.h"
#include "xmlclient/search_objects.h"

// Text of a region or area row: a blank after the first comma only.
QString CommaRule(const QString& text);
// All lower case, then the first character and each one after a blank upper-cased when it is a to z.
QString TitleCase(const QString& text);

// Picture indexes of the grids' picture list; -1 is none.
int OfferKindPicture(const QString& sub);
int RatingPicture(int overallRating);

// The red row that closes a page ending at result 250.
inline const QString kLimitRowText = QStringLiteral("Für weitere Angebote verfeinern Sie bitte die Suchparameter!");

// ---- Region grids ----
struct TAreaRow {
    QString Text;
    QString Price;
    std::shared_ptr<TVembaList> Item;
};
struct TRegionRow {
    QString Text;
    QString Price;
    std::shared_ptr<TVembaList> Item;
    std::vector<TAreaRow> Areas;
};
struct TRegionView {
    std::vector<TRegionRow> Regions;
    int SelectedRegion = -1;   // region of the selected row; -1 when the grid is empty
    int SelectedArea = -1;     // area within it; -1 when the region row itself is selected
    bool ExpandSelected = false;   // an area was found again: only its region is expanded
};
// Builds the rows and finds Region.Name again (the last match counts); when it is gone, row 1 is
// selected and Region is emptied.
TRegionView BuildRegionRows(const std::shared_ptr<TStringList>& regions, TAuswahlRegion& region);
// The destination codes a region row stands for (the "zhc" of its areas joined by ",") or an area row.
QString RegionCodes(const TVembaList& item, bool isArea);

// ---- Hotel grids ----
inline constexpr int kHotelColumns = 11;
struct THotelRow {
    std::array<QString, kHotelColumns> Texts;
    int OfferPicture = -1;    // column 0
    int RatingPicture = -1;   // column 9
    // The figures of the rating pop-up, taken with the picture: the program-wide list is emptied by
    // the next search of any tab, while this row still shows its picture. Gid -1: none.
    THotelbewertungsRec Rating{.Gid = -1};
    std::shared_ptr<TVembaList> Item;
};
struct THotelPageView {
    std::vector<THotelRow> Rows;
    int Selected = -1;        // index into Rows; -1 when there are no rows
    bool LimitRow = false;
};
// The page of Nav (from result Tsc on) out of the page cache; row i is the entry numbered Tsc + i,
// and the page stops at the first number the list lacks.
THotelPageView BuildHotelPage(const std::shared_ptr<TStringList>& hotels, const TNavigation& nav,
                              const TAuswahlHotel& hotel);
// Orders the rows by price (column 10, numbers by value) and finds the chosen hotel again.
void SortHotelPageByPrice(THotelPageView& page, bool ascending, const TAuswahlHotel& hotel);

// ---- Flight grids ----
inline constexpr int kCharterColumns = 11;
// One offer per trip of every charter item; sorted by price when no sort key was asked for.
void BuildCharterEntries(const TStringList* items, TVembaCharterList& target, bool sortByPrice);
// "7 Tage", "1 Tag"; empty when tdc is empty.
QString DurationText(const QString& tdc);

struct TCharterRow {
    std::array<QString, kCharterColumns> Texts;
    std::shared_ptr<TVembaCharterEntry> Entry;
};
struct TCharterPageView {
    std::vector<TCharterRow> Rows;
    bool LimitRow = false;
};
// The page of Nav out of the offer list; afterwards Nav.Tmc is PageSize (cut so that no page passes
// result 250 before that).
TCharterPageView BuildCharterPage(const std::shared_ptr<TVembaCharterList>& charters, TNavigation& nav);
TCharterRow CharterRow(const std::shared_ptr<TVembaCharterList>& charters, int index);
