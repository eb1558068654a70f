#pragma once
// The constant tables that give the service's codes their German captions. Read-only; the frames
// fill combo boxes and grids from them by index.
#include <QColor>
#include <QString>
#include <QStringList>

#include <array>

struct TBuchungsStatusCode {
    QString Code;
    QString Caption;
    QString Colour;   // name of a colour constant: "clblack", "clred", "clgreen", "clblue"
};

struct TCallcenterStatus {
    int Code;
    QString Caption;
};

struct TBuchungsSuchfeld {
    QString Caption;
    QString Key;   // the selection attribute the filter value goes to
};

struct TBuchungsSortfeld {
    QString Caption;
    QString Key;   // empty for "Keine Sortierung"
};

struct TVerpflegungsArt {
    QString Caption;   // shown in the board-type combo box
    QString Codes;     // comma-separated board codes sent to the service
};

// A region word of the departure field and the airport codes it stands for.
struct TFlughafenGruppe {
    QString Region;
    const QStringList* Codes;
};

extern const std::array<TBuchungsStatusCode, 22> BuchungsStatusCodes;
extern const std::array<TCallcenterStatus, 10> CallcenterStatusCodes;
extern const std::array<TBuchungsSuchfeld, 19> BuchungsSuchfelder;
extern const std::array<TBuchungsSortfeld, 16> BuchungsSortfelder;
extern const std::array<QString, 12> VerfuegbarkeitsTexte;
extern const std::array<TVerpflegungsArt, 10> VerpflegungsArten;

extern const QStringList FlughafenNord;
extern const QStringList FlughafenOst;
extern const QStringList FlughafenSued;
extern const QStringList FlughafenWest;
extern const QStringList FlughafenMitte;
extern const QStringList FlughafenBerlin;
extern const QStringList FlughafenOesterreich;
extern const QStringList FlughafenSchweiz;
extern const QStringList FlughafenBasel;
// The nine groups with their region words, in the order above.
extern const std::array<TFlughafenGruppe, 9> FlughafenGruppen;

extern const std::array<QString, 12> FlugHotelMixInfo;

// The colour a colour constant's name stands for (clgreen is the dark green 0,128,0); black for an
// unknown name.
QColor ColourFromName(const QString& name);

// Caption of a numeric availability code; a text that is no number counts as 0, a code outside
// 0 to 11 gives an empty caption.
QString VerfuegbarkeitsText(int code);
QString VerfuegbarkeitsText(const QString& code);
