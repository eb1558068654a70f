/*
 * Builds the search request for one page of results, sends it and turns the answer into numbered
 * result items. GetSearchResult drives this: it puts the paging window into a copy of the
 * parameters, sends the text from BuildSearchXML, reads the totals back into the caller's
 * TNavigation, then fills the result list and the ratings from the same split lines. The search
 * element text is shared with saved queries, which differ only in how ka values are written. The
 * page length for new search objects is global state here, changed by SetPageSize and
 * ResetPageSize.
 */
#include "xmlclient/search_requests.h"

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "xmlclient/hotel_ratings.h"
#include "xmlclient/search_objects.h"
#include "xmlclient/transport.h"

#include <algorithm>

namespace {
constexpr int kDefaultPageSize = 25;
int g_pageSize = kDefaultPageSize;
} // namespace

int PageSize()
{
    return g_pageSize;
}

void SetPageSize(int value)
{
    // Not range-checked. TVembaSearchBase copies the value when it is constructed, so search
    // objects that already exist keep their old page length.
    g_pageSize = value;
}

void ResetPageSize()
{
    g_pageSize = kDefaultPageSize;
}

namespace {

const QString kNoResultObjectMessage = QStringLiteral(
    "Fataler Fehler: Es liegt kein Ergebnisobjekt vor, die \r\n"
    "Abfrage kann nicht ausgeführt werden. Das ist nicht Ihr Fehler. Bitte beenden Sie das Programm und "
    "versuchen es noch \r\n"
    "noch einmal. Sollte der Fehler wieder auftreten, wenden Sie sich bitte an den \r\n"
    "Softwarehersteller.");

const QString kNoParentMessage = QStringLiteral("Fehler: Kein übergeordnetes Objekt gefunden!");
const QString kNoSubItemListMessage = QStringLiteral("Fehler: Kein Subitem-Objekt übergeben!");

// ' ka1="3" ka2="5"': every value for a request, every value but "0" for a saved query.
QString KaText(const TKaValues& ka, bool forSavedQuery)
{
    QString text;
    for (int i = 1; i <= 5; ++i) {
        const QString& v = ka[i];
        // For the values "3", "0" and an empty one, a request gets ka1="3" ka2="0" and nothing for
        // the third, while a saved query skips ka2 and writes ka3="".
        const bool written = forSavedQuery ? v != QLatin1String("0") : !v.isEmpty();
        if (written)
            text += QStringLiteral(" ka%1=\"%2\"").arg(i).arg(v);
    }
    return text;
}

// The number of results the answer's search element reports; a missing or non-integer rcc is an
// answer the paging cannot work with.
int ReadRcc(const TVembaList& search)
{
    // The index is looked up first so that a missing rcc and an unreadable one raise different
    // messages.
    const int index = search.IndexOf(QStringLiteral("rcc"));
    if (index < 0)
        throw EConvertError(QStringLiteral(
            "Fehler: Der Suchantwort des Servers fehlt die Anzahl der Ergebnisse (rcc)."));
    const QString text = search.ValueAt(index);
    bool ok = false;
    const int rcc = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral(
            "Fehler: Die Suchantwort des Servers enthält keine gültige Anzahl der Ergebnisse (rcc=\"%1\").")
                                .arg(text));
    return rcc;
}

}  // namespace

int CappedPageLength(int Tsc, int Tmc)
{
    // Shortens the last page so that it ends at the result limit: with a limit of 250, Tsc 241 and
    // Tmc 25 give min(25, 10) = 10. A Tsc beyond the limit would give zero or less;
    // GetSearchResult returns before that can happen.
    return std::min(Tmc, kMaxSearchResults - Tsc + 1);
}

QString NavigationXml(int Tsc, int Tmc, int Thc)
{
    return QStringLiteral("<navigation tsc=\"%1\" tmc=\"%2\" thc=\"%3\" />")
        .arg(Tsc)
        .arg(CappedPageLength(Tsc, Tmc))
        .arg(Thc);
}

quint8 SearchKind(const QString& SearchTyp)
{
    // The comparison is exact and case-sensitive; any other spelling ends as kKindNone.
    if (SearchTyp == QLatin1String("pauschal"))
        return kKindPauschal;
    if (SearchTyp == QLatin1String("charter"))
        return kKindCharter;
    if (SearchTyp == QLatin1String("hotelonly"))
        return kKindNurHotel;
    if (SearchTyp == QLatin1String("cartravel"))
        return kKindAutoreise;
    return kKindNone;
}

QString SearchElementXml(const THalvexSearchParams& p, bool forSavedQuery)
{
    QString s;
    s.reserve(512);
    // epc stands before opt, and the ka text follows one more blank.
    s += QStringLiteral("<search typ=\"%1\" sub=\"%2\" out=\"%3\" epc=\"%4\" opt=\"%5\" qst=\"%6\" qdr=\"%7\" %8>")
             .arg(p.Typ, p.Sub, p.Out, p.Epc, p.Opt, p.Qst, p.Qdr, KaText(p.Ka, forSavedQuery));
    s += p.DateXml;
    s += p.OperatorXml;
    s += p.HomeXml;
    s += p.DestinationXml;
    s += p.HotelXml;
    s += p.CodeXml;
    s += p.PriceXml;
    s += p.DeviationXml;
    s += p.NavigationXml;
    // The search element is still open here: BuildSearchXML appends the closing tag for a request,
    // and GetSearchXml returns the text without it.
    return s;
}

QString BuildSearchXML(const THalvexSearchParams& Params)
{
    return SearchEnvelope(Params.Header, SearchElementXml(Params, false) + QStringLiteral("</search>"));
}

namespace {

// Lines is a QStringList or the views of TLineViews; both are read the same way.
template <class Lines>
int ParseSearchItemsOf(const Lines& lines, const QString& ItemTag, const QString& ItemEnd,
                       const QString& SubItemTag, const QString& SubItemEnd, const QString& SearchTyp,
                       int StartIndex, TStringList& Result)
{
    // Sub-items belong to the last item line before them, so the order of the lines matters. With
    // StartIndex 26, the lines item, sub, sub, item give entry "26" with two sub-items and entry
    // "27" with none.
    const quint8 kind = SearchKind(SearchTyp);
    TVembaList* current = nullptr;
    int number = StartIndex;
    int lastCount = 0;
    for (const auto& line : lines) {
        if (ContainsStr(line, ItemTag)) {
            auto item = std::make_unique<TVembaList>(ItemTag, SubItemTag, kind);
            // Items of one answer carry the same attributes: room for as many as the one before.
            item->Reserve(lastCount);
            ParseAttributes(QStringView(line), ItemTag, ItemEnd, *item);
            lastCount = item->Count();
            // Taken before the move below empties the unique_ptr; the item itself stays where it
            // is, so sub-item lines can still reach it.
            current = item.get();
            Result.AddObject(QString::number(number), std::move(item));
            ++number;
        }
        // Not an else branch: a line may hold an item and its first sub-item together. An empty
        // SubItemTag turns sub-items off.
        if (!SubItemTag.isEmpty() && ContainsStr(line, SubItemTag)) {
            if (!current)
                throw PlatformError(kNoParentMessage);
            auto sub = std::make_unique<TVembaList>(SubItemTag);
            ParseAttributes(QStringView(line), SubItemTag, SubItemEnd, *sub);
            current->SubItems->Add(std::move(sub));
        }
    }
    // Counts the whole list, including entries that were in Result before this call.
    return Result.Count();
}

}  // namespace

int ParseSearchItems(const QString& Answer, const QString& ItemTag, const QString& ItemEnd,
                     const QString& SubItemTag, const QString& SubItemEnd, const QString& SearchTyp,
                     int StartIndex, TStringList& Result)
{
    return ParseSearchItemsOf(SplitLineViews(Answer), ItemTag, ItemEnd, SubItemTag, SubItemEnd, SearchTyp,
                              StartIndex, Result);
}

int ParseSearchItems(const QStringList& Lines, const QString& ItemTag, const QString& ItemEnd,
                     const QString& SubItemTag, const QString& SubItemEnd, const QString& SearchTyp,
                     int StartIndex, TStringList& Result)
{
    return ParseSearchItemsOf(Lines, ItemTag, ItemEnd, SubItemTag, SubItemEnd, SearchTyp, StartIndex, Result);
}

int ParseSearchItems(const TLineViews& Lines, const QString& ItemTag, const QString& ItemEnd,
                     const QString& SubItemTag, const QString& SubItemEnd, const QString& SearchTyp,
                     int StartIndex, TStringList& Result)
{
    return ParseSearchItemsOf(Lines, ItemTag, ItemEnd, SubItemTag, SubItemEnd, SearchTyp, StartIndex, Result);
}

int ParseTrips(const QString& Text, const QString& Tag, const QString& EndMarker, TObjectList* Target)
{
    // Target is checked before any line is read. Each line containing Tag adds one trip, and the
    // returned count includes whatever Target already held.
    if (!Target)
        throw PlatformError(kNoSubItemListMessage);
    for (const QString& line : SplitLines(Text)) {
        if (!ContainsStr(line, Tag))
            continue;
        auto trip = std::make_unique<TVembaTrip>();
        ParseAttributes(line, Tag, EndMarker, trip->Attributes);
        Target->Add(std::move(trip));
    }
    return Target->Count();
}

void GetSearchResult(const THalvexSearchParams& Params, TNavigation& Nav, TStringList* Result)
{
    // A missing result list is refused before anything is sent; the return below leaves Nav and
    // Result as they were.
    if (!Result)
        throw PlatformError(kNoResultObjectMessage);
    // Nothing lies beyond result 250 for the service to deliver.
    if (Nav.Tsc > kMaxSearchResults)
        return;

    // Params is const, so the navigation fragment for this page goes into a copy and the caller's
    // own fragment stays unchanged.
    THalvexSearchParams params = Params;
    params.NavigationXml = NavigationXml(Nav.Tsc, Nav.Tmc, Params.Thc);
    QString answer;
    GetHalvexXML(ToWire(BuildSearchXML(params)), Params.ServerType, answer);

    // The answer is split once (views into answer, no copies); the three readers below walk the
    // same lines.
    const TLineViews lines = SplitLineViews(answer);

    // The first search element tells the totals (it stands near the top; later ones are not read).
    const QString searchTag = QStringLiteral("<search");
    const auto searchLine = std::find_if(lines.cbegin(), lines.cend(),
                                         [&](QStringView line) { return ContainsStr(line, searchTag); });
    if (searchLine != lines.cend()) {
        TVembaList search(searchTag, QString(), SearchKind(Params.Typ));
        ParseAttributes(*searchLine, searchTag, QStringLiteral(">"), search);
        // ReadRcc may throw. Nothing has been stored by then, so Nav and Result still hold their
        // state from before the call.
        Nav.Rcc = ReadRcc(search);
        bool ok = false;
        const int itc = search.GetValue(QStringLiteral("itc")).trimmed().toInt(&ok);
        // Tmc carries the wanted page length in and the answer's itc out, or 1 when itc is missing
        // or no integer. A caller that reuses Nav for another page asks for that number unless it
        // sets Tmc again.
        Nav.Tmc = ok ? itc : 1;
    } else {
        // No search element (an unreachable service gives an empty answer): no results; the page
        // length stays as asked.
        Nav.Rcc = 0;
    }

    // Items are numbered from Tsc and added without clearing Result, so pages can gather in one
    // list: a page starting at 26 with 25 items adds "26" to "50".
    ParseSearchItems(lines, Params.ItemTag, Params.ItemEnd, Params.SubItemTag, Params.SubItemEnd, Params.Typ,
                     Nav.Tsc, *Result);

    // Unlike SearchKind, this ignores case and accepts the word anywhere in the type. Ratings get
    // the same start number as the items; a type matching none of the three, such as "charter",
    // reads no ratings.
    const QString typ = Params.Typ.toLower();
    if (typ.contains(QLatin1String("pauschal")))
        ParseEvaluations(lines, Nav.Tsc, kBewertungPauschal);
    else if (typ.contains(QLatin1String("hotelonly")))
        ParseEvaluations(lines, Nav.Tsc, kBewertungNurHotel);
    else if (typ.contains(QLatin1String("cartravel")))
        ParseEvaluations(lines, Nav.Tsc, kBewertungAutoreise);
}
