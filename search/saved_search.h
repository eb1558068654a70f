#pragma once
// A saved search text read back as the mask values it puts into the search frame. No widget in
// here: the frame writes these values into its fields and searches.
#include <QString>

#include <array>
#include <optional>

#include "search/search_mask.h"

struct TSavedSearch {
    // The travel-type page the text asks for; none keeps the current one.
    std::optional<TSearchPage> Page;
    // For the flight searches: the trip kind to select (true: one-way).
    std::optional<bool> Oneway;

    // Always set.
    QString VA;
    QString Personen;
    std::array<QString, 4> Kind;

    // The one-way flight fields; set for a one-way search only.
    bool CharterFields = false;
    QString CharterVon, CharterAbflug, CharterZielflug, CharterToleranz;

    // Dates, duration and airports; set for every search but a one-way one.
    bool StdFields = false;
    QString Von, Bis, Min, Max, Abflughafen, Zielflughafen;

    // Accommodation, board, search term and prices; set for the hotel searches only.
    bool HotelFields = false;
    QString Unterkunft;            // the accommodation code, as the box's item text
    int Verpflegung = 0;           // item of the board box: the board type whose codes the text holds
    std::optional<int> SuchArt;    // item of the search-kind box; none: the text holds no term
    QString SuchBegriff;
    QString PPab, PPbis;
};

// Reads the mask values out of a saved search element; missing attributes give empty values.
TSavedSearch ParseSavedSearch(const QString& text);

// The board-type item whose code list is vpc; 0 ("alle") when vpc is empty or no item has it.
int VerpflegungIndex(const QString& vpc);
