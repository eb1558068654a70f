#pragma once
// Search requests of the XML service: the parameter record a search frame fills from its mask, the
// paging window, the request body, one page request and the parsers of its answer.
#include <QString>
#include <QStringList>

#include <array>

#include "xmlclient/envelope.h"
#include "xmlclient/vemba_list.h"

// The children's ages ka1 to ka5, indexed 1 to 5 as the attributes are numbered.
class TKaValues {
public:
    QString& operator[](int i) { return m_values.at(static_cast<size_t>(i - 1)); }
    const QString& operator[](int i) const { return m_values.at(static_cast<size_t>(i - 1)); }
    bool operator==(const TKaValues&) const = default;

private:
    std::array<QString, 5> m_values;
};

struct THalvexSearchParams {
    THalvexHeader Header;   // the search frame sets its Typ to "search"
    QString Typ;            // "pauschal", "hotelonly", "cartravel", "charter", "oneway"
    QString Sub;            // "all", "lastmin", "catalog", "earlybird", "roulette", "bestmin"
    QString Out;            // "region", "detail"
    QString Opt;            // "media:cache,evaluation"
    QString Epc;            // persons
    TKaValues Ka;
    QString Qst;            // sort field
    QString Qdr;            // sort direction
    // The mask fragments, complete elements built by the search frame.
    QString DateXml;
    QString OperatorXml;
    QString HomeXml;
    QString DestinationXml;
    QString HotelXml;
    QString CodeXml;
    QString PriceXml;
    QString DeviationXml;
    QString NavigationXml;  // replaced by GetSearchResult before sending
    QString ItemTag;        // tag and end marker of a result item line, e.g. "<hotel" and ">"
    QString ItemEnd;
    QString SubItemTag;     // of the sub-item lines of an item; empty when items have none
    QString SubItemEnd;
    int Tmc = 0;            // page size as chosen by the search frame
    int Thc = 0;            // value of the navigation attribute thc
    quint8 ServerType = 0;
};

// The paging window of a search.
struct TNavigation {
    int Tsc = 1;   // first wanted result, 1-based
    int Tmc = 0;   // results per page; after a request the number of items the answer carries
    int Rcc = 0;   // total reported by the service
};

// Rows per page, recomputed by the search frame from its visible grid rows; 25 until then.
int PageSize();
void SetPageSize(int value);
// Back to 25 (tests).
void ResetPageSize();

// The service delivers at most this many results of a search; no request asks beyond it.
inline constexpr int kMaxSearchResults = 250;

// Page length a request may ask for from Tsc on without passing result 250.
int CappedPageLength(int Tsc, int Tmc);
// <navigation tsc="%d" tmc="%d" thc="%d" />, the page length capped at result 250.
QString NavigationXml(int Tsc, int Tmc, int Thc);

// Result kind of the items of a search typ: "pauschal" 1, "charter" 2, "hotelonly" 3,
// "cartravel" 4, anything else 0.
quint8 SearchKind(const QString& SearchTyp);

// The search request body, byte for byte as the service expects it.
QString BuildSearchXML(const THalvexSearchParams& Params);

// The search element with its nine fragments and no end tag (the text of a saved query); ka values
// "0" are left out, empty ones written.
QString SearchElementXml(const THalvexSearchParams& Params, bool forSavedQuery);

// Runs one page request: the navigation element from Nav, the items of the answer appended to
// Result under their running numbers from Nav.Tsc on, Nav.Rcc and Nav.Tmc from the answer's search
// element, the ratings into Hotelbewertungen(). An answer whose search element has no integer rcc
// raises EConvertError. A window starting beyond result 250 sends nothing.
void GetSearchResult(const THalvexSearchParams& Params, TNavigation& Nav, TStringList* Result);

// Each line containing ItemTag becomes a TVembaList item named by its running number; lines
// containing SubItemTag add a sub-item to the item before them. Returns Result's count.
int ParseSearchItems(const QString& Answer, const QString& ItemTag, const QString& ItemEnd,
                     const QString& SubItemTag, const QString& SubItemEnd, const QString& SearchTyp,
                     int StartIndex, TStringList& Result);
int ParseSearchItems(const QStringList& Lines, const QString& ItemTag, const QString& ItemEnd,
                     const QString& SubItemTag, const QString& SubItemEnd, const QString& SearchTyp,
                     int StartIndex, TStringList& Result);
int ParseSearchItems(const TLineViews& Lines, const QString& ItemTag, const QString& ItemEnd,
                     const QString& SubItemTag, const QString& SubItemEnd, const QString& SearchTyp,
                     int StartIndex, TStringList& Result);

// One TVembaTrip per line containing Tag, added to Target; returns Target's count.
int ParseTrips(const QString& Text, const QString& Tag, const QString& EndMarker, TObjectList* Target);
