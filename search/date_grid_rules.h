#pragma once
// What the date grid of a hotel page shows for the trips of the selected hotel, which date row is
// selected, and the hover hint of a hotel row.
#include <QString>

#include <array>
#include <optional>

#include "xmlclient/search_objects.h"

// The texts of columns 0 to 7 of one date row (column 0 holds the picture and stays empty).
using TDateRowTexts = std::array<QString, 8>;
// pauschal: the "Pauschal" page (airport columns, bare day count); the other pages leave the
// airport columns empty and add " Tag"/" Tage".
TDateRowTexts DateRowTexts(const TVembaTrip& trip, bool pauschal);

// The status caption of a checked offer: empty for an empty "rtc" and for a code outside the table.
QString StatusText(const QString& rtc);

// The grid row (1, 2, ...) of the last trip whose "ahc", "vnd" and "tdc" equal the remembered date;
// -1 when none matches or the page does not restore.
int RestoreRow(const TObjectList& trips, const TAuswahlTermin& termin, bool restores);
// The row to select: the restored one, else row 1 when the grid has a data row, else row 0.
int SelectedDateRow(int restoreRow, int rowCount);

// The hint over column 0 of a hotel row by its "sub"; none for a value outside the table (the
// previous hint stays).
std::optional<QString> OfferKindHint(const QString& sub);

// The hotel id a rating is looked up by; 0 (no rating) for "0", a negative value or no number,
// since rating records without an id carry 0 as well.
int RatingGid(const QString& gid);
