// The demo catalogue of the search: regions with their areas, hotels with ratings and trips, charter
// flights with their trips, and the price check. Every element stands on one line with all of its
// attributes, as the client's line parser needs; no wrapper element begins with a parser's tag.
#include "standin/default_answers.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace standin {

namespace {

// One destination. Rows with the same region text form one region in RegionLines, which compares
// that text by value, so its spelling must be identical. zhc is the key that hotels and flights
// refer to and has to be unique, because FindArea returns the first match.
struct Area {
    const char* region;
    const char* zhn;
    const char* zhc;
};

// Destinations of the hotel travel types and of the flights.
const Area kAreas[] = {
    {"Mallorca", "Mallorca", "PMI"},
    {"Kanaren", "Gran Canaria", "LPA"},
    {"Kanaren", "Teneriffa", "TFS"},
    {"Kanaren", "Fuerteventura", "FUE"},
    {"Türkei", "Antalya", "AYT"},
    {"Türkei", "Dalaman", "DLM"},
    {"Kreta", "Heraklion", "HER"},
    {"Österreich", "Tirol", "TIR"},
    {"Österreich", "Kärnten", "KTN"},
};

// Bits, so that one hotel can belong to several travel types; a search tests its own bit against
// Hotel::types.
enum TypeMask { kPauschal = 1, kNurHotel = 2, kAuto = 4 };

// The pointers own nothing. For the fixed hotels they point to literals, for the made-up ones to
// strings kept by MakeCatalogue. The texts go into XML attributes without escaping, so they must
// not contain a double quote, '&' or '<'.
struct Hotel {
    // Has to be unique: it is the hotel part of htc and of the offer codes. The fixed hotels use
    // 10001 to 10011, the made-up ones 20000 to 20359.
    int gid;
    const char* htn;
    const char* hon;
    // Must be a code from kAreas, since HotelLine and VerifyAnswer use the area found for it
    // without a null check.
    const char* zhc;
    const char* toc;
    const char* stc;
    const char* zac;
    const char* vpc;
    const char* svc;
    const char* sub;
    int ppc;
    int types;
    // ovr cnt emf htl svc loc fod; cnt 0 = no rating delivered
    int rating[7];
};

const Hotel kHotels[] = {
    {10001, "HOTEL SOL Y MAR", "CALA MILLOR", "PMI", "ALD", "4", "H", "HP", "DZM", "lastmin", 499, kPauschal | kNurHotel,
     {84, 212, 91, 86, 82, 88, 79}},
    {10002, "PLAYA DORADA RESORT", "ALCUDIA", "PMI", "BRT", "3", "H", "AI", "DZ", "catalog", 429, kPauschal | kNurHotel,
     {71, 95, 78, 70, 74, 80, 66}},
    {10003, "CASA BLANCA", "PUERTO DE LA CRUZ", "TFS", "ALD", "3", "A", "OV", "AP1", "catalog", 389, kPauschal | kNurHotel,
     {64, 40, 70, 60, 68, 75, 0}},
    {10004, "DUNAS ALTAS", "CORRALEJO", "FUE", "CVT", "4", "H", "AI", "DZMB", "earlybird", 699, kPauschal,
     {88, 133, 94, 90, 87, 86, 85}},
    {10005, "PARQUE LUZ", "MASPALOMAS", "LPA", "BRT", "5", "H", "HP", "SU", "catalog", 899, kPauschal | kNurHotel,
     {92, 301, 96, 93, 94, 90, 91}},
    {10006, "KORAL BEACH", "SIDE", "AYT", "ALD", "5", "H", "AI", "DZL", "bestmin", 649, kPauschal,
     {81, 540, 88, 82, 80, 84, 83}},
    {10007, "LIMAN PALACE", "KEMER", "AYT", "CVT", "4", "H", "AI", "DZ", "lastmin", 549, kPauschal,
     {58, 77, 61, 55, 60, 62, 54}},
    {10008, "MARMARIS KOY", "DALYAN", "DLM", "BRT", "3", "P", "HP", "DZ", "catalog", 459, kPauschal | kNurHotel,
     {0, 0, 0, 0, 0, 0, 0}},
    {10009, "MINOA GARDENS", "HERSONISSOS", "HER", "ALD", "4", "H", "HP", "DZG", "roulette", 579, kPauschal,
     {76, 64, 83, 78, 72, 80, 74}},
    {10010, "ALPENHOF", "SÖLDEN", "TIR", "CVT", "4", "H", "HP", "DZ", "catalog", 389, kAuto | kNurHotel,
     {87, 58, 93, 88, 91, 89, 86}},
    {10011, "SEEBLICK", "VELDEN", "KTN", "ALD", "3", "G", "FR", "EZ", "catalog", 299, kAuto,
     {69, 22, 73, 66, 71, 77, 62}},
};

// Further hotels made up from name parts, so that the hotel lists page: 300 package holidays (the
// service's 250 limit shows), 45 hotel-only offers and some car holidays.
std::vector<Hotel> MakeCatalogue()
{
    // The fixed hotels come first, then 360 made up from the running number i. Remainders of i
    // pick the parts, so the catalogue is the same in each run and an offer code remains valid
    // after a restart.
    std::vector<Hotel> all(std::begin(kHotels), std::end(kHotels));
    static const char* first[] = {"AZUR", "BELLA", "COSTA", "DELFIN", "ESTRELLA", "FLORA", "GOLDEN", "HELIOS",
                                  "IBERIA", "JARDIN", "KOLIBRI", "LAGUNA", "MARINA", "NEPTUN", "OASIS"};
    static const char* second[] = {"BEACH", "PARK", "PALACE", "GARDEN", "BAY", "SUITES", "VILLAGE", "RESORT",
                                   "MAR", "SOL"};
    static const char* places[] = {"PLAYA DE PALMA", "CALA D'OR", "PUERTO RICO", "PLAYA DEL INGLES", "COSTA ADEJE",
                                   "LARA", "BELEK", "AGIA PELAGIA", "MAYRHOFEN", "VILLACH"};
    // Runs parallel to places: both are indexed with i % 10, so each place keeps the airport or
    // area code at the same position.
    static const char* zhcs[] = {"PMI", "PMI", "LPA", "LPA", "TFS", "AYT", "AYT", "HER", "TIR", "KTN"};
    static const char* tocs[] = {"ALD", "BRT", "CVT"};
    static const char* subs[] = {"catalog", "lastmin", "earlybird", "bestmin", "roulette", "catalog", "catalog"};
    static const char* vpcs[] = {"UF", "HP", "AI", "VP", "OV"};
    static const char* svcs[] = {"DZ", "DZM", "EZ", "SU", "FZ"};
    // These outlive the call because each Hotel keeps only a c_str pointer. The pointers are taken
    // in the second loop, after the last push_back, so no growth of the vectors can move a text
    // afterwards. A second run would append to the same vectors and could do just that; Catalogue
    // therefore runs the function once.
    static std::vector<std::string> names;
    static std::vector<std::string> homes;
    const int extra = 360;
    names.reserve(extra);
    homes.reserve(extra);
    for (int i = 0; i < extra; ++i) {
        // The 15 first and 10 second parts give 150 different names; from i = 150 on a number
        // keeps them apart. i = 7 gives "HOTEL HELIOS BEACH", i = 157 "HOTEL HELIOS BEACH 2", and
        // from 300 on the number is 3.
        names.push_back(std::string("HOTEL ") + first[i % 15] + " " + second[(i / 15) % 10] +
                        (i >= 150 ? " " + std::to_string(i / 150 + 1) : std::string()));
        homes.push_back(places[i % 10]);
    }
    for (int i = 0; i < extra; ++i) {
        Hotel h{};
        h.gid = 20000 + i;
        h.htn = names[size_t(i)].c_str();
        h.hon = homes[size_t(i)].c_str();
        h.zhc = zhcs[i % 10];
        h.toc = tocs[i % 3];
        h.stc = i % 4 == 0 ? "5" : i % 3 == 0 ? "3" : "4";
        h.zac = i % 6 == 0 ? "A" : "H";
        h.vpc = vpcs[i % 5];
        h.svc = svcs[i % 5];
        h.sub = subs[i % 7];
        // Prices run from 299 to 1198. Since 37 and 900 share no factor, no two made-up hotels
        // have the same price. i = 25 gives 925 % 900 = 25, so 324.
        h.ppc = 299 + (i * 37) % 900;
        // Package holidays everywhere but the Alps; the first hotel-only and car-holiday offers besides.
        const bool alps = QLatin1String(h.zhc) == QLatin1String("TIR") || QLatin1String(h.zhc) == QLatin1String("KTN");
        // i = 8 lies in TIR and is below both limits, so it is a hotel-only and a car offer but no
        // package. Of the 360, 288 become packages; with the nine fixed ones that makes 297.
        h.types = (alps ? 0 : kPauschal) | (i < 39 ? kNurHotel : 0) | (alps && i < 60 ? kAuto : 0);
        const int ovr = 1 + (i * 13) % 100;
        h.rating[0] = ovr;
        // A count of 0 suppresses the evaluation, here for i = 4, 13, 22 and so on; otherwise it
        // is 5 to 54. The single marks lie 2 to 6 points above the overall one, capped at 100.
        h.rating[1] = i % 9 == 4 ? 0 : 5 + i % 50;
        for (int k = 2; k < 7; ++k)
            h.rating[k] = std::min(100, ovr + k);
        all.push_back(h);
    }
    return all;
}

// Built on first use and constant from then on, so pointers to its elements, as MatchingHotels
// returns them, stay valid until the program ends.
const std::vector<Hotel>& Catalogue()
{
    static const std::vector<Hotel> all = MakeCatalogue();
    return all;
}

struct Flight {
    const char* toc;
    const char* zhc;
    const char* ccr;
    const char* ccd;
    int ppc;
};

// The position, counted from 1, is the first part of a flight's offer code. Inserting or
// reordering rows changes which flight an existing code means; operator and destination cannot
// serve as a key, as ALD flies to PMI twice.
const Flight kFlights[] = {
    {"ALD", "PMI", "Pelora Air", "PL", 189},
    {"BRT", "PMI", "Halvex Jet", "HJ", 159},
    {"ALD", "AYT", "Pelora Air", "PL", 259},
    {"CVT", "LPA", "Sundrel Wings", "SW", 319},
    {"BRT", "HER", "Halvex Jet", "HJ", 229},
    {"CVT", "PMI", "Sundrel Wings", "SW", 209},
    {"ALD", "PMI", "Halvex Jet", "HJ", 239},
};

struct Airport {
    const char* ahc;
    const char* ahn;
};
// FlightsOf and TripLine rely on there being three entries, by a loop limit and a remainder of 3.
const Airport kDepartures[] = {{"FRA", "Frankfurt"}, {"DUS", "Düsseldorf"}, {"MUC", "München"}};

const char* kOperators[] = {"ALD", "BRT", "CVT"};

// ---------------------------------------------------------------------------------------------
// Reading the request document leniently.

// Value of attribute name in the first element <element ...> of xml; empty when absent.
QString Attr(const QByteArray& xml, const char* element, const char* name)
{
    // The trailing blank keeps "traveller" from matching "<travellers". Only the first such
    // element is looked at, and one without attributes is not found.
    const QByteArray open = QByteArray("<") + element + ' ';
    const qsizetype start = xml.indexOf(open);
    if (start < 0)
        return {};
    qsizetype end = xml.indexOf('>', start);
    if (end < 0)
        end = xml.size();
    const QByteArray tag = xml.mid(start, end - start);
    const QByteArray key = QByteArray(" ") + name + "=\"";
    const qsizetype at = tag.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype close = tag.indexOf('"', from);
    // Without a closing quote the rest of the tag is the value. Entities are not decoded, and an
    // empty result may mean an absent or an empty attribute.
    return QString::fromLatin1(tag.mid(from, close < 0 ? -1 : close - from));
}

// The fallback covers an absent or empty attribute, text that is no number and a number too large
// for int.
int AttrInt(const QByteArray& xml, const char* element, const char* name, int fallback)
{
    bool ok = false;
    const int v = Attr(xml, element, name).toInt(&ok);
    return ok ? v : fallback;
}

// "PMI, LPA," gives PMI and LPA. An empty text gives an empty list, which the callers read as no
// restriction.
QStringList CodeList(const QString& text)
{
    QStringList codes;
    for (const QString& c : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        codes << c.trimmed();
    return codes;
}

// Operators asked for: the request's list, or all when it names none of the catalogue's operators
// (the sign-on's operator list may use other codes).
bool OperatorWanted(const QStringList& asked, const char* toc)
{
    // One known code is enough to make the list count: "ALD,XYZ" admits ALD only, while "XYZ"
    // alone admits all operators, as does an empty list. A new operator in the tables must
    // therefore be added to kOperators as well.
    const bool knowsAny = std::any_of(std::begin(kOperators), std::end(kOperators),
                                      [&](const char* op) { return asked.contains(QLatin1String(op)); });
    return !knowsAny || asked.contains(QLatin1String(toc));
}

int TypeOf(const QString& typ)
{
    if (typ == QLatin1String("pauschal")) return kPauschal;
    if (typ == QLatin1String("hotelonly")) return kNurHotel;
    if (typ == QLatin1String("cartravel")) return kAuto;
    return 0;
}

// Returns null for an unknown code. Callers pass codes from the catalogue tables and use the
// result unchecked, so those codes have to exist in kAreas.
const Area* FindArea(const QString& zhc)
{
    for (const Area& a : kAreas)
        if (zhc == QLatin1String(a.zhc))
            return &a;
    return nullptr;
}

// A missing or malformed date falls back to two weeks from today, so such an answer, with the
// dates in its hotel offer codes, differs from day to day.
QDate StartDate(const QByteArray& xml)
{
    const QDate asked = QDate::fromString(Attr(xml, "date", "vnd"), QStringLiteral("dd.MM.yyyy"));
    return asked.isValid() ? asked : QDate::currentDate().addDays(14);
}

QString Day(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// The prolog declares ISO-8859-1 and the conversion has to match it. Catalogue texts may therefore
// use only characters of Latin-1; others would be lost without an error.
QByteArray Document(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<VembaXmlResponse ver=\"1.0\">\r\n")
               .toLatin1() +
           body.toLatin1() + "</VembaXmlResponse>\r\n";
}

QString SearchStart(const QString& typ, const QString& out, int rcc, int itc)
{
    return QStringLiteral("<search typ=\"%1\" out=\"%2\" rcc=\"%3\" itc=\"%4\">\r\n").arg(typ, out).arg(rcc).arg(itc);
}

// Region lines with their areas; each entry of prices is an area code with its lowest price.
QString RegionLines(const std::map<QString, int>& prices, const QByteArray& xml)
{
    QString out;
    QStringList regions;
    for (const Area& a : kAreas)
        if (prices.count(QLatin1String(a.zhc)) && !regions.contains(QString::fromUtf8(a.region)))
            regions << QString::fromUtf8(a.region);
    // Zero stands for "no price yet", which works because no price in the tables is zero.
    auto lowest = [&prices](const QString& region) {
        int low = 0;
        for (const Area& a : kAreas)
            if (QString::fromUtf8(a.region) == region && prices.count(QLatin1String(a.zhc)))
                low = low == 0 ? prices.at(QLatin1String(a.zhc)) : std::min(low, prices.at(QLatin1String(a.zhc)));
        return low;
    };
    // Regions in the order the search asks for (qst rgn or pmn, qdr up or down).
    const QString qst = Attr(xml, "search", "qst");
    const bool down = Attr(xml, "search", "qdr") == QLatin1String("down");
    // Any other qst leaves the regions in the order of kAreas, and equal ones keep that order too.
    // Names are compared by character code, so "Österreich" comes after "Türkei".
    if (qst == QLatin1String("rgn") || qst == QLatin1String("pmn"))
        std::stable_sort(regions.begin(), regions.end(), [&](const QString& a, const QString& b) {
            const bool less = qst == QLatin1String("rgn") ? a.compare(b) < 0 : lowest(a) < lowest(b);
            // Descending order needs its own strict comparison. Negating less would report equal
            // regions as ordered both ways, which std::stable_sort does not allow.
            const bool greater = qst == QLatin1String("rgn") ? a.compare(b) > 0 : lowest(a) > lowest(b);
            return down ? greater : less;
        });
    // The area lines are collected first, because the region line before them needs the lowest
    // price. Areas LPA at 899 and TFS at 389 give Kanaren the price 389. Within a region the areas
    // keep the order of kAreas, whatever the sort.
    for (const QString& region : regions) {
        int low = 0;
        QString areas;
        for (const Area& a : kAreas) {
            if (QString::fromUtf8(a.region) != region || !prices.count(QLatin1String(a.zhc)))
                continue;
            const int p = prices.at(QLatin1String(a.zhc));
            low = low == 0 ? p : std::min(low, p);
            areas += QStringLiteral("<area zhn=\"%1\" zhc=\"%2\" ppc=\"%3\" />\r\n")
                         .arg(QString::fromUtf8(a.zhn), QLatin1String(a.zhc))
                         .arg(p);
        }
        out += QStringLiteral("<region rgn=\"%1\" ppc=\"%2\">\r\n").arg(region).arg(low);
        out += areas;
        out += QStringLiteral("</region>\r\n");
    }
    return out;
}

// The order the search asks for (qst, qdr "up" or "down"); by price without one.
void SortHotels(std::vector<const Hotel*>& hotels, const QString& qst, const QString& qdr)
{
    // An unknown qst yields an empty text for each hotel, so all compare equal and the stable sort
    // leaves the catalogue order as it is.
    auto text = [&qst](const Hotel* h) -> QString {
        if (qst == QLatin1String("htn")) return QString::fromUtf8(h->htn);
        if (qst == QLatin1String("zhc")) return QLatin1String(h->zhc);
        if (qst == QLatin1String("hon")) return QString::fromUtf8(h->hon);
        if (qst == QLatin1String("stc")) return QLatin1String(h->stc);
        if (qst == QLatin1String("toc")) return QLatin1String(h->toc);
        if (qst == QLatin1String("zac")) return QLatin1String(h->zac);
        if (qst == QLatin1String("vpc")) return QLatin1String(h->vpc);
        if (qst == QLatin1String("svc")) return QLatin1String(h->svc);
        return {};
    };
    const bool down = qdr == QLatin1String("down");
    const bool byPrice = qst.isEmpty() || qst == QLatin1String("pmn");
    std::stable_sort(hotels.begin(), hotels.end(), [&](const Hotel* a, const Hotel* b) {
        if (byPrice)
            return down ? b->ppc < a->ppc : a->ppc < b->ppc;
        const int c = text(a).compare(text(b));
        return down ? c > 0 : c < 0;
    });
}

// Hotels of the request's travel type, destinations and operators.
std::vector<const Hotel*> MatchingHotels(const QByteArray& xml, int type)
{
    // The filters are combined: a hotel must have the type and pass the operators, destinations
    // and hotel code. An empty destination list or code does not restrict. The result points into
    // Catalogue and is sorted before paging, so pages of the same search fit together.
    const QStringList dest = CodeList(Attr(xml, "destination", "dsi"));
    const QStringList ops = CodeList(Attr(xml, "operator", "opi"));
    const QString htc = Attr(xml, "code", "htc");
    std::vector<const Hotel*> hotels;
    for (const Hotel& h : Catalogue()) {
        if (!(h.types & type) || !OperatorWanted(ops, h.toc))
            continue;
        if (!dest.isEmpty() && !dest.contains(QLatin1String(h.zhc)))
            continue;
        if (!htc.isEmpty() && htc != QStringLiteral("H%1").arg(h.gid))
            continue;
        hotels.push_back(&h);
    }
    SortHotels(hotels, Attr(xml, "search", "qst"), Attr(xml, "search", "qdr"));
    return hotels;
}

// The first arg call fills %1 to %9, with %1 serving both gid and htc, and the second fills %10 to
// %13. The htc form "H" plus gid must stay as MatchingHotels compares it.
QString HotelLine(const Hotel& h)
{
    const Area* a = FindArea(QLatin1String(h.zhc));
    return QStringLiteral("<hotel gid=\"%1\" htn=\"%2\" hon=\"%3\" htc=\"H%1\" svc=\"%4\" stc=\"%5\" zac=\"%6\" "
                          "vpc=\"%7\" toc=\"%8\" sub=\"%9\" zhc=\"%10\" zhn=\"%11\" rgn=\"%12\" ppc=\"%13\" tmt=\"\" />\r\n")
        .arg(QString::number(h.gid), QString::fromUtf8(h.htn), QString::fromUtf8(h.hon), QLatin1String(h.svc),
             QLatin1String(h.stc), QLatin1String(h.zac), QLatin1String(h.vpc), QLatin1String(h.toc),
             QLatin1String(h.sub))
        .arg(QLatin1String(h.zhc), QString::fromUtf8(a->zhn), QString::fromUtf8(a->region), QString::number(h.ppc));
}

QString EvaluationBlock(const Hotel& h)
{
    const int* r = h.rating;
    // Without votes there is no block at all, as for hotel 10008; the client gets the hotel line
    // alone.
    if (r[1] == 0)
        return {};
    return QStringLiteral("<evaluation gid=\"%1\">\r\n"
                          "<rating ovr=\"%2\" cnt=\"%3\" emf=\"%4\" htl=\"%5\" svc=\"%6\" loc=\"%7\" fod=\"%8\" />\r\n"
                          "<vote>Gerne wieder!</vote>\r\n"
                          "</evaluation>\r\n")
        .arg(h.gid)
        .arg(r[0])
        .arg(r[1])
        .arg(r[2])
        .arg(r[3])
        .arg(r[4])
        .arg(r[5])
        .arg(r[6]);
}

// The offers of one hotel: four start dates a week apart, one and two weeks long. Their keys are
// "H<gid>-<n>-<yyyyMMdd>" for a package holiday and the same with "-N" (hotel only) or "-A" (car
// holiday) after it, so that an offer booked says what it was.
struct TripOffer {
    QString hsc;
    QDate vnd;
    int tdc;
    int ppc;
    // Differs from ppc for some offers, so the price the check returns need not be the one in the
    // list.
    int checkedPpc;   // what the price check answers
    int rtc;
};

QString KindMark(int type)
{
    return type == kNurHotel ? QStringLiteral("-N") : type == kAuto ? QStringLiteral("-A") : QString();
}

std::vector<TripOffer> TripsOf(const Hotel& h, const QDate& start, int type)
{
    std::vector<TripOffer> trips;
    for (int k = 0; k < 4; ++k) {
        for (int weeks = 1; weeks <= 2; ++weeks) {
            TripOffer t;
            const int n = int(trips.size());
            t.hsc = QStringLiteral("H%1-%2-%3").arg(h.gid).arg(n).arg(start.addDays(7 * k).toString(QStringLiteral("yyyyMMdd"))) +
                    KindMark(type);
            t.vnd = start.addDays(7 * k);
            t.tdc = 7 * weeks;
            t.ppc = h.ppc + 30 * k + (weeks == 2 ? h.ppc * 3 / 4 : 0);
            // Every third offer has become dearer, every fifth cheaper; the answer codes by position:
            // on request (3), bookable without operator message (5), a note to heed (6), booked out (7).
            t.checkedPpc = n % 3 == 2 ? t.ppc + 20 : n % 5 == 4 ? t.ppc - 15 : t.ppc;
            t.rtc = n == 3 ? 9 : n == 5 ? 2 : n == 6 ? 11 : n == 7 ? 8 : 1;
            trips.push_back(t);
        }
    }
    return trips;
}

// The airport a package holiday's trip n flies from.
const Airport& DepartureOf(int n)
{
    return kDepartures[n % 3];
}

// Only a package holiday comes with a flight.
QString TripLine(const Hotel& h, const TripOffer& t, int n, int type)
{
    const Airport& dep = DepartureOf(n);
    const bool flies = type == kPauschal;
    return QStringLiteral("<trip hsc=\"%1\" vnd=\"%2\" bsd=\"%3\" tdc=\"%4\" ahc=\"%5\" ahn=\"%6\" ppc=\"%7\" "
                          "cur=\"EUR\" zac=\"%8\" vpc=\"%9\" sub=\"%10\" />\r\n")
        .arg(t.hsc, Day(t.vnd), Day(t.vnd.addDays(t.tdc)), QString::number(t.tdc),
             flies ? QLatin1String(dep.ahc) : QLatin1String(""), flies ? QString::fromUtf8(dep.ahn) : QString(),
             QString::number(t.ppc), QLatin1String(h.zac), QLatin1String(h.vpc))
        .arg(QLatin1String(h.sub));
}

// A hotel offer read back from its key.
struct HotelKey {
    const Hotel* hotel = nullptr;
    TripOffer trip;
    int n = 0;
    int type = kPauschal;
};

std::optional<HotelKey> ReadHotelKey(const QString& hsc)
{
    if (!hsc.startsWith(QLatin1Char('H')))
        return std::nullopt;
    const QStringList parts = hsc.mid(1).split(QLatin1Char('-'));
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    HotelKey key;
    if (parts.size() == 4)
        key.type = parts.at(3) == QLatin1String("N") ? kNurHotel : parts.at(3) == QLatin1String("A") ? kAuto : 0;
    for (const Hotel& h : Catalogue())
        if (parts.at(0) == QString::number(h.gid))
            key.hotel = &h;
    const QDate start = QDate::fromString(parts.at(2), QStringLiteral("yyyyMMdd"));
    bool numbered = false;
    key.n = parts.at(1).toInt(&numbered);
    if (!key.hotel || !key.type || !start.isValid() || !numbered || key.n < 0 || key.n >= 8)
        return std::nullopt;
    // The offer list started n / 2 weeks before this offer's date.
    key.trip = TripsOf(*key.hotel, start.addDays(-7 * (key.n / 2)), key.type)[size_t(key.n)];
    return key;
}

struct FlightOffer {
    const Flight* flight;
    QString hsc;
    const Airport* dep;
    QDate vnd;
    int tdc;
    int ppc;
};

// Keys "F<index>-<airport>-<week>-<legs>-<yyyyMMdd>", with "-R" after them for a flight home to the
// airport, so that an offer booked says when and which way it flies.
std::vector<FlightOffer> FlightsOf(const Flight& f, int index, const QDate& start, bool oneway, bool home)
{
    std::vector<FlightOffer> offers;
    for (int d = 0; d < 3; ++d) {
        for (int k = 0; k < 4; ++k) {
            FlightOffer o;
            o.flight = &f;
            o.dep = &kDepartures[d];
            o.vnd = start.addDays(7 * k + d);
            o.tdc = oneway ? 0 : 7;
            o.ppc = f.ppc + 20 * d + 15 * k;
            o.hsc = QStringLiteral("F%1-%2-%3-%4-%5")
                        .arg(index)
                        .arg(QLatin1String(o.dep->ahc))
                        .arg(k)
                        .arg(oneway ? 1 : 2)
                        .arg(o.vnd.toString(QStringLiteral("yyyyMMdd"))) +
                    (home ? QStringLiteral("-R") : QString());
            offers.push_back(o);
        }
    }
    return offers;
}

// A flight read back from its key; a key without its date still names flight, airport and week.
struct FlightKey {
    const Flight* flight = nullptr;
    QString airport;
    int week = 0;
    bool oneway = false;
    QDate vnd;
    bool home = false;
    int ppc = 0;
    int rtc = 0;
};

std::optional<FlightKey> ReadFlightKey(const QString& hsc)
{
    if (!hsc.startsWith(QLatin1Char('F')))
        return std::nullopt;
    const QStringList parts = hsc.mid(1).split(QLatin1Char('-'));
    const int index = parts.isEmpty() ? 0 : parts.at(0).toInt();
    if (parts.size() < 4 || parts.size() > 6 || index < 1 || index > int(std::size(kFlights)))
        return std::nullopt;
    FlightKey key;
    key.flight = &kFlights[index - 1];
    key.airport = parts.at(1);
    key.week = parts.at(2).toInt();
    key.oneway = parts.at(3) == QLatin1String("1");
    key.vnd = QDate::fromString(parts.value(4), QStringLiteral("yyyyMMdd"));
    key.home = parts.value(5) == QLatin1String("R");
    key.ppc = key.flight->ppc + 15 * key.week;
    // The third week's flights are on request, the fourth's booked out.
    key.rtc = key.week == 2 ? 9 : key.week == 3 ? 5 : 1;
    return key;
}

QString OperatorMessage(int rtc, bool flight)
{
    if (flight)
        return rtc == 1   ? QStringLiteral("Der Flug ist buchbar.")
               : rtc == 9 ? QStringLiteral("Der Flug ist nur auf Anfrage buchbar.")
                          : QStringLiteral("Der Flug ist leider ausgebucht.");
    switch (rtc) {
    case 1: return QStringLiteral("Das Angebot ist buchbar.");
    case 2: return {};
    case 9: return QStringLiteral("Das Angebot ist nur auf Anfrage beim Veranstalter buchbar.");
    case 11: return QStringLiteral("Bitte beachten Sie: Zimmer mit Meerblick nur auf Anfrage.");
    default: return QStringLiteral("Das Angebot ist leider ausgebucht.");
    }
}

QString MessageId(int rtc)
{
    return rtc == 1 ? QStringLiteral("OK") : rtc == 9 ? QStringLiteral("RQ") : rtc == 11 ? QStringLiteral("HW")
                                                                                         : QStringLiteral("XX");
}

// ---------------------------------------------------------------------------------------------
// The answers.

QByteArray HotelRegionAnswer(const QByteArray& xml, const QString& typ)
{
    std::map<QString, int> prices;
    for (const Hotel* h : MatchingHotels(xml, TypeOf(typ))) {
        auto it = prices.find(QLatin1String(h->zhc));
        if (it == prices.end() || h->ppc < it->second)
            prices[QLatin1String(h->zhc)] = h->ppc;
    }
    const QString regions = RegionLines(prices, xml);
    const int count = int(regions.count(QLatin1String("<region ")));
    return Document(SearchStart(typ, QStringLiteral("region"), count, count) + regions + QStringLiteral("</search>\r\n"));
}

// tsc is the first hotel wanted, counted from 1, and tmc the largest number of hotels. With 297
// matches, tsc = 291 and tmc = 25 give hotels 291 to 297: rcc is 297 and itc 7. A start beyond the
// end gives no hotels, but rcc still tells the total.
QByteArray HotelDetailAnswer(const QByteArray& xml, const QString& typ)
{
    const std::vector<const Hotel*> hotels = MatchingHotels(xml, TypeOf(typ));
    const int tsc = std::max(1, AttrInt(xml, "navigation", "tsc", 1));
    const int tmc = std::max(0, AttrInt(xml, "navigation", "tmc", 25));
    const int rcc = int(hotels.size());
    QString items;
    QString ratings;
    int itc = 0;
    for (int i = tsc - 1; i < rcc && itc < tmc; ++i, ++itc) {
        items += HotelLine(*hotels[size_t(i)]);
        ratings += EvaluationBlock(*hotels[size_t(i)]);
    }
    return Document(SearchStart(typ, QStringLiteral("detail"), rcc, itc) + items + ratings + QStringLiteral("</search>\r\n"));
}

QByteArray TripAnswer(const QByteArray& xml, const QString& typ)
{
    const std::vector<const Hotel*> hotels = MatchingHotels(xml, TypeOf(typ));
    QString lines;
    int count = 0;
    if (!hotels.empty()) {
        const Hotel& h = *hotels.front();
        int n = 0;
        for (const TripOffer& t : TripsOf(h, StartDate(xml), TypeOf(typ))) {
            lines += TripLine(h, t, n++, TypeOf(typ));
            ++count;
        }
    }
    return Document(SearchStart(typ, QStringLiteral("detail"), count, count) + lines + QStringLiteral("</search>\r\n"));
}

QByteArray FlightRegionAnswer(const QByteArray& xml, const QString& typ)
{
    const QStringList ops = CodeList(Attr(xml, "operator", "opi"));
    const QStringList dest = CodeList(Attr(xml, "destination", "dsi"));
    std::map<QString, int> prices;
    for (const Flight& f : kFlights) {
        if (!OperatorWanted(ops, f.toc) || (!dest.isEmpty() && !dest.contains(QLatin1String(f.zhc))))
            continue;
        auto it = prices.find(QLatin1String(f.zhc));
        if (it == prices.end() || f.ppc < it->second)
            prices[QLatin1String(f.zhc)] = f.ppc;
    }
    const QString regions = RegionLines(prices, xml);
    const int count = int(regions.count(QLatin1String("<region ")));
    return Document(SearchStart(typ, QStringLiteral("region"), count, count) + regions + QStringLiteral("</search>\r\n"));
}

const Airport* FindDeparture(const QString& ahc)
{
    for (const Airport& a : kDepartures)
        if (ahc == QLatin1String(a.ahc))
            return &a;
    return nullptr;
}

QByteArray FlightDetailAnswer(const QByteArray& xml, const QString& typ)
{
    const QStringList dest = CodeList(Attr(xml, "destination", "dsi"));
    const QStringList home = CodeList(Attr(xml, "home", "hmi"));
    const QStringList ops = CodeList(Attr(xml, "operator", "opi"));
    const bool oneway = typ == QLatin1String("oneway");
    // A flight home: from a holiday airport to one of the departure airports.
    const Airport* homeAirport = dest.size() == 1 ? FindDeparture(dest.first()) : nullptr;
    const QDate start = StartDate(xml);
    QString lines;
    int rcc = 0;
    int index = 0;
    for (const Flight& f : kFlights) {
        ++index;
        if (!OperatorWanted(ops, f.toc))
            continue;
        const QStringList& where = homeAirport ? home : dest;
        if (!where.isEmpty() && !where.contains(QLatin1String(f.zhc)))
            continue;
        const Area* a = FindArea(QLatin1String(f.zhc));
        lines += QStringLiteral("<charter toc=\"%1\" zhc=\"%2\" zhn=\"%3\" >\r\n")
                     .arg(QLatin1String(f.toc), homeAirport ? QLatin1String(homeAirport->ahc) : QLatin1String(f.zhc),
                          homeAirport ? QString::fromUtf8(homeAirport->ahn) : QString::fromUtf8(a->zhn));
        for (const FlightOffer& o : FlightsOf(f, index, start, oneway, homeAirport != nullptr)) {
            if (homeAirport && o.dep != homeAirport)
                continue;
            lines += QStringLiteral("<trip hsc=\"%1\" ahc=\"%2\" ahn=\"%3\" vnd=\"%4\" tdc=\"%5\" ppc=\"%6\" "
                                    "ccr=\"%7\" ccd=\"%8\" cur=\"EUR\" />\r\n")
                         .arg(o.hsc, homeAirport ? QLatin1String(f.zhc) : QLatin1String(o.dep->ahc),
                              homeAirport ? QString::fromUtf8(a->zhn) : QString::fromUtf8(o.dep->ahn), Day(o.vnd),
                              oneway ? QString() : QString::number(o.tdc), QString::number(o.ppc),
                              QLatin1String(f.ccr), QLatin1String(f.ccd));
            ++rcc;
        }
        lines += QStringLiteral("</charter>\r\n");
    }
    return Document(SearchStart(typ, QStringLiteral("detail"), rcc, rcc) + lines + QStringLiteral("</search>\r\n"));
}

QString TravellerLines(const QByteArray& xml, int& count)
{
    QString out;
    count = 0;
    qsizetype pos = 0;
    // The tag is copied with its closing '>'. Going on from there moves the search forward each
    // time; without a '>' it jumps to the end of the document, which ends the loop.
    while ((pos = xml.indexOf("<traveller ", pos)) >= 0) {
        const qsizetype end = xml.indexOf('>', pos);
        out += QString::fromLatin1(xml.mid(pos, end < 0 ? -1 : end - pos + 1)) + QStringLiteral("\r\n");
        ++count;
        pos = end < 0 ? xml.size() : end;
    }
    return out;
}

std::optional<Reply> VerifyAnswer(const QByteArray& xml)
{
    const QString hsc = Attr(xml, "verify", "hsc");
    const QString typ = Attr(xml, "verify", "typ");
    int persons = 0;
    const QString travellers = TravellerLines(xml, persons);
    persons = std::max(persons, 1);

    QString body;
    if (const std::optional<HotelKey> key = ReadHotelKey(hsc)) {
        const Hotel* hotel = key->hotel;
        const TripOffer& t = key->trip;
        const Area* a = FindArea(QLatin1String(hotel->zhc));
        body += QStringLiteral("<verify typ=\"%1\" hsc=\"%2\" rtc=\"%3\" toc=\"%4\" vnd=\"%5\" bsd=\"%6\" >\r\n")
                    .arg(typ, hsc, QString::number(t.rtc), QLatin1String(hotel->toc), Day(t.vnd),
                         Day(t.vnd.addDays(t.tdc)));
        const QString message = OperatorMessage(t.rtc, false);
        if (!message.isEmpty())
            body += QStringLiteral("<operatormsg mid=\"%1\">%2</operatormsg>\r\n").arg(MessageId(t.rtc), message);
        if (key->type == kPauschal) {
            const QLatin1String from(DepartureOf(key->n).ahc);
            body += QStringLiteral("<times itc=\"2\">\r\n");
            body += QStringLiteral("<flight dir=\"out\" ahc=\"%1\" zhc=\"%2\" dat=\"%3\" dep=\"06:10\" arr=\"09:05\" />\r\n")
                        .arg(from, QLatin1String(hotel->zhc), Day(t.vnd));
            body += QStringLiteral("<flight dir=\"ret\" ahc=\"%1\" zhc=\"%2\" dat=\"%3\" dep=\"10:00\" arr=\"12:55\" />\r\n")
                        .arg(QLatin1String(hotel->zhc), from, Day(t.vnd.addDays(t.tdc)));
            body += QStringLiteral("</times>\r\n");
        }
        body += QStringLiteral("<price ppc=\"%1\" ttp=\"%2\" cur=\"EUR\" />\r\n").arg(t.checkedPpc).arg(t.checkedPpc * persons);
        body += QStringLiteral("<travellers itc=\"%1\">\r\n").arg(persons) + travellers + QStringLiteral("</travellers>\r\n");
        body += QStringLiteral("<hotel htn=\"%1\" hon=\"%2\" zhn=\"%3\" zac=\"%4\" vpc=\"%5\" />\r\n")
                    .arg(QString::fromUtf8(hotel->htn), QString::fromUtf8(hotel->hon), QString::fromUtf8(a->zhn),
                         QLatin1String(hotel->zac), QLatin1String(hotel->vpc));
        // The offers on request and with a note carry their operator message only, no info block.
        if (t.rtc != 9 && t.rtc != 11)
            body += QStringLiteral("<info>\r\n<line id=\"1\">Alle Angaben ohne Gewähr.</line>\r\n"
                                   "<line id=\"2\">Reisepreis pro Person inkl. Flughafengebühren.</line>\r\n</info>\r\n");
    } else if (const std::optional<FlightKey> key = ReadFlightKey(hsc)) {
        const Flight& f = *key->flight;
        const QString from = key->home ? QLatin1String(f.zhc) : key->airport;
        const QString to = key->home ? key->airport : QLatin1String(f.zhc);
        body += QStringLiteral("<verify typ=\"%1\" hsc=\"%2\" rtc=\"%3\" toc=\"%4\" >\r\n")
                    .arg(typ, hsc, QString::number(key->rtc), QLatin1String(f.toc));
        body += QStringLiteral("<operatormsg mid=\"%1\">%2</operatormsg>\r\n").arg(MessageId(key->rtc), OperatorMessage(key->rtc, true));
        body += QStringLiteral("<price ppc=\"%1\" ttp=\"%2\" cur=\"EUR\" />\r\n").arg(key->ppc).arg(key->ppc * persons);
        body += QStringLiteral("<travellers itc=\"%1\">\r\n").arg(persons) + travellers + QStringLiteral("</travellers>\r\n");
        body += QStringLiteral("<charter toc=\"%1\" zhc=\"%2\" >\r\n").arg(QLatin1String(f.toc), to);
        body += QStringLiteral("<trip id=\"1\" ahc=\"%1\" zhc=\"%2\" ccr=\"%3\" ccd=\"%4\" />\r\n")
                    .arg(from, to, QLatin1String(f.ccr), QLatin1String(f.ccd));
        body += QStringLiteral("</charter>\r\n");
        if (key->rtc == 1)
            body += QStringLiteral("<info>\r\n<line id=\"1\">Freigepäck 20 kg pro Person.</line>\r\n</info>\r\n");
    } else {
        return AnswerAsAsked(xml, Reply::ServiceErrorDocument("205", "Das Angebot ist nicht mehr vorhanden."));
    }
    body += QStringLiteral("</verify>\r\n");
    return AnswerAsAsked(xml, Document(body));
}

// The root's typ separates the price check from the searches. Within a search the travel type is
// checked first, then region lists go before details, and flights before the hotel answers. An out
// value other than "region" is treated as a detail search.
std::optional<Reply> SearchAnswer(const RecordedRequest& request)
{
    const QByteArray xml = request.XmlDocument();
    const QByteArray root = RootAttribute(xml, "typ");
    if (root == "verify")
        return VerifyAnswer(xml);
    if (root != "search" || !HasElement(xml, "search"))
        return std::nullopt;
    const QString typ = Attr(xml, "search", "typ");
    const QString out = Attr(xml, "search", "out");
    const bool flights = typ == QLatin1String("charter") || typ == QLatin1String("oneway");
    // Stops unknown travel types here, since a type of 0 would match no hotel and give an empty
    // list in place of no answer.
    if (!flights && TypeOf(typ) == 0)
        return std::nullopt;
    if (out == QLatin1String("region"))
        return AnswerAsAsked(xml, flights ? FlightRegionAnswer(xml, typ) : HotelRegionAnswer(xml, typ));
    if (flights)
        return AnswerAsAsked(xml, FlightDetailAnswer(xml, typ));
    // The trips of one hotel are asked with thc 20, the hotel pages with thc 1.
    if (AttrInt(xml, "navigation", "thc", 0) == 20)
        return AnswerAsAsked(xml, TripAnswer(xml, typ));
    return AnswerAsAsked(xml, HotelDetailAnswer(xml, typ));
}

}  // namespace

std::optional<HandedOutOffer> HandedOutOfferOf(const QString& hsc)
{
    HandedOutOffer offer;
    if (const std::optional<HotelKey> key = ReadHotelKey(hsc)) {
        const Hotel& h = *key->hotel;
        offer.kind = key->type == kPauschal ? QStringLiteral("P") : key->type == kNurHotel ? QStringLiteral("H")
                                                                                           : QStringLiteral("A");
        offer.toc = QLatin1String(h.toc);
        offer.hotel = QLatin1String(h.zhc) + QString::number(h.gid);
        offer.room = QLatin1String(h.svc);
        offer.board = QLatin1String(h.vpc);
        if (key->type == kPauschal) {
            offer.from = QLatin1String(DepartureOf(key->n).ahc);
            offer.to = QLatin1String(h.zhc);
        }
        offer.vnd = key->trip.vnd;
        offer.tdc = key->trip.tdc;
        offer.ppc = key->trip.checkedPpc;
        offer.rtc = key->trip.rtc;
        offer.description = QString::fromUtf8(h.htn) + QStringLiteral(", ") + QString::fromUtf8(h.hon);
        offer.message = OperatorMessage(offer.rtc, false);
        return offer;
    }
    const std::optional<FlightKey> key = ReadFlightKey(hsc);
    if (!key || !key->vnd.isValid())
        return std::nullopt;
    const Flight& f = *key->flight;
    offer.kind = QStringLiteral("F");
    offer.toc = QLatin1String(f.toc);
    offer.from = key->home ? QLatin1String(f.zhc) : key->airport;
    offer.to = key->home ? key->airport : QLatin1String(f.zhc);
    offer.vnd = key->vnd;
    offer.tdc = key->oneway ? 0 : 7;
    offer.ppc = key->ppc;
    offer.rtc = key->rtc;
    offer.description = QString::fromUtf8(f.ccr);
    offer.message = OperatorMessage(offer.rtc, true);
    return offer;
}

void RegisterSearchAnswers(AnswerRegistry& registry)
{
    registry.Add(SearchAnswer);
}

}  // namespace standin
