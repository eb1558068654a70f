// Feeds arbitrary answers to the search readers: a whole page request through the transport, the
// item, trip and rating readers on the answer text, and the price-check answer.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "xmlclient/hotel_ratings.h"
#include "xmlclient/search_requests.h"
#include "xmlclient/vemba_list.h"
#include "xmlclient/verify_request.h"

namespace {

// Counts lines, not occurrences: a line with two "<hotel" adds 1. The item counts of the readers
// are compared with this figure.
int LinesWith(const QStringList& lines, const QString& tag)
{
    int n = 0;
    for (const QString& line : lines)
        n += int(line.contains(tag));
    return n;
}

// The fields the reader looks at: the item tag and its end, the rating kind.
THalvexSearchParams PageParams()
{
    THalvexSearchParams p;
    p.Header = fuzz::Header(false);
    p.ItemTag = QStringLiteral("<hotel");
    p.ItemEnd = QStringLiteral(">");
    p.Thc = 1;
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString answer = FromWire(body);
    const QStringList lines = SplitLines(answer);
    // Has to come before the page request, which gets body as its answer through the hook
    // installed here.
    fuzz::ServeAnswer(body);

    try {
        // The ratings are global and outlast a run, so they are emptied first; otherwise entries
        // from an earlier input could influence this one.
        Hotelbewertungen().clear();
        TNavigation nav{1, 250, 0};
        TStringList result;
        GetSearchResult(PageParams(), nav, &result);
        // Reached only when the request raises nothing. Then each line with the item tag must have
        // given exactly one result entry.
        fuzz::Check(result.Count() == LinesWith(lines, QStringLiteral("<hotel")));
    } catch (const PlatformError&) {
    }

    const QString itemTags[][2] = {{QStringLiteral("<hotel"), QStringLiteral("<trip")},
                                   {QStringLiteral("<charter"), QString()},
                                   {QStringLiteral("<region"), QStringLiteral("<hotel")}};
    for (const auto& tags : itemTags) {
        TStringList items;
        // The try stands inside the loop so that an exception for one pair of tags still lets the
        // next pair run.
        try {
            const int count = ParseSearchItems(answer, tags[0], QStringLiteral(">"), tags[1], QStringLiteral("/>"),
                                               QStringLiteral("charter"), 7, items);
            fuzz::Check(count == items.Count() && count == LinesWith(lines, tags[0]));
            // Numbering starts at the 7 passed in and follows the list order: three items must
            // read "7", "8" and "9".
            for (int i = 0; i < items.Count(); ++i)
                fuzz::Check(items.Strings(i) == QString::number(7 + i));
        } catch (const PlatformError&) {
            // A sub-item line before any item line.
        }
    }

    // The calls from here on stand outside any try, so even a PlatformError from one of them ends
    // the fuzzer as a failure.
    TObjectList trips;
    fuzz::Check(ParseTrips(answer, QStringLiteral("<trip"), QStringLiteral("/>"), &trips) ==
                LinesWith(lines, QStringLiteral("<trip")));

    Hotelbewertungen().clear();
    ParseEvaluations(answer, 1, kKindPauschal);
    ParseEvaluations(lines, 3, kKindNurHotel);
    for (const auto& rating : Hotelbewertungen())
        (void)rating;

    TVembaVerifyResponse verify;
    ParseVerifyResponse(answer, verify);
    (void)TVembaVerifyResponse::ValueOf(verify.Price.get(), QStringLiteral("ttp"));
    Hotelbewertungen().clear();
    return 0;
}
