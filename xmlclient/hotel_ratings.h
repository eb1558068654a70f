#pragma once
// Guest ratings of the hotels, read from the search answers into one program-wide list; the hotel
// grid shows the overall rating, the rating pop-up the single values.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

#include "xmlclient/vemba_list.h"

struct THotelbewertungsRec {
    qint32 Tsc = 0;   // first result index of the page that delivered the rating
    qint32 Kind = 0;  // 0 package holiday, 1 hotel only, 2 car holiday
    qint32 Gid = 0;   // hotel id
    qint32 Ovr = 0;   // overall
    qint32 Cnt = 0;   // number of ratings
    qint32 Emf = 0;   // recommendation percentage
    qint32 Htl = 0;   // hotel
    qint32 Svc = 0;   // service
    qint32 Loc = 0;   // location
    qint32 Fod = 0;   // food
    qint32 Rom = 0;   // rooms (never delivered)
    qint32 Lsr = 0;   // sport and entertainment (never delivered)
};
using THotelbewertungsArr = std::vector<THotelbewertungsRec>;

// Kind values passed to ParseEvaluations by search type.
enum : qint32 { kBewertungPauschal = 0, kBewertungNurHotel = 1, kBewertungAutoreise = 2 };

// The program-wide list; the search frame empties it before each new search.
THotelbewertungsArr& Hotelbewertungen();
// Empties the list (tests, and a new search).
void ResetHotelbewertungen();

// Appends the ratings of one search answer (or of its lines, already split).
void ParseEvaluations(const QString& Answer, int Tsc, int Kind);
void ParseEvaluations(const QStringList& Lines, int Tsc, int Kind);
void ParseEvaluations(const TLineViews& Lines, int Tsc, int Kind);

// The first record of the hotel; Gid -1 when there is none or it counts no ratings.
void GetHotelbewertung(int Gid, THotelbewertungsRec& Rating);
bool HasHotelbewertung(int Gid);
// Count-weighted average of Ovr over all records of the hotel, rounded up; 0 without ratings.
int GetGesamtbewertung(int Gid);
