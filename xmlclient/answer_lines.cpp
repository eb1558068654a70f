/*
 * Cuts a line's text out by position; with no '>' the text starts at 0.
 */
#include "xmlclient/answer_lines.h"

QString LineText(const QString& line)
{
    const qsizetype from = line.indexOf(QLatin1Char('>')) + 1;
    qsizetype to = line.indexOf(QLatin1String("</line>"));
    if (to < 0)
        to = line.size();
    return to > from ? line.mid(from, to - from) : QString();
}
