#pragma once
// The figures of the rating pop-up: a value text and a colour per row.
#include <QColor>
#include <QString>

#include <array>

#include "xmlclient/hotel_ratings.h"

// 60 and more green, 40 to 59 navy, 0 black, everything else (1 to 39, negative) red.
QColor BewertungColor(int Value);

struct TRatingFigure {
    QString Text;
    QColor Colour;   // invalid: the default colour (the count)
};
// The nine rows in the pop-up's order: count, overall, recommendation, hotel, service, location,
// food, rooms, sport and entertainment.
std::array<TRatingFigure, 9> RatingFigures(const THotelbewertungsRec& rating);
