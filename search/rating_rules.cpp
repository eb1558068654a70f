/*
 * Turns a rating record into pop-up rows: the count stays uncoloured, the other eight values
 * become percent texts coloured by threshold.
 */
#include "search/rating_rules.h"

QColor BewertungColor(int Value)
{
    if (Value >= 60)
        return QColor(0, 128, 0);
    if (Value >= 40)
        return QColor(0, 0, 128);
    if (Value == 0)
        return QColor(0, 0, 0);
    return QColor(255, 0, 0);
}

std::array<TRatingFigure, 9> RatingFigures(const THotelbewertungsRec& r)
{
    std::array<TRatingFigure, 9> figures;
    figures[0] = {QString::number(r.Cnt), QColor()};
    const int values[] = {r.Ovr, r.Emf, r.Htl, r.Svc, r.Loc, r.Fod, r.Rom, r.Lsr};
    // Row 0 is the count, so values[0] (Ovr) lands in row 1.
    for (size_t i = 0; i < 8; ++i)
        figures[i + 1] = {QString::number(values[i]) + QStringLiteral(" %"), BewertungColor(values[i])};
    return figures;
}
