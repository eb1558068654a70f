// One page request of a package-holiday search whose answer holds 250 hotels with their ratings,
// parsed into its result list, against splitting the same answer text into lines. The exchange is
// answered in-process (the HTTP client's test hook), so the network is not measured.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "bench/bench_support.h"
#include "platform/http_client.h"
#include "platform/text_codec.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/hotel_ratings.h"
#include "xmlclient/search_requests.h"
#include "xmlclient/vemba_list.h"

namespace {

QByteArray HotelAnswer(int hotels)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<VembaXmlResponse ver=\"1.0\">\r\n"
                      "<search typ=\"pauschal\" out=\"detail\" rcc=\"1843\" itc=\"" +
                      QByteArray::number(hotels) + "\">\r\n";
    QByteArray ratings;
    for (int i = 1; i <= hotels; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray gid = QByteArray::number(100000 + i);
        text += "<hotel gid=\"" + gid + "\" htn=\"HOTEL STRANDPERLE " + n + "\" hon=\"PLAYA DE PALMA\" htc=\"H" + gid +
                "\" svc=\"DZM\" stc=\"4\" zac=\"H\" vpc=\"HP\" toc=\"SUN\" sub=\"lastmin\" zhc=\"PMI\" "
                "zhn=\"Palma de Mallorca\" rgn=\"Mallorca\" ppc=\"" +
                QByteArray::number(399 + i * 7 % 900) + "\" tmt=\"\" />\r\n";
        ratings += "<evaluation gid=\"" + gid + "\">\r\n<rating ovr=\"" + QByteArray::number(50 + i % 50) +
                   "\" cnt=\"" + QByteArray::number(i * 3 % 97) +
                   "\" emf=\"90\" htl=\"85\" svc=\"80\" loc=\"88\" fod=\"76\" />\r\n"
                   "<vote>Sch\xf6ner Strand, freundliches Personal</vote>\r\n</evaluation>\r\n";
    }
    text += ratings + "</search>\r\n</VembaXmlResponse>\r\n";
    return text;
}

const QByteArray& TheAnswer()
{
    static const QByteArray answer = HotelAnswer(250);
    return answer;
}

THalvexSearchParams PageParams()
{
    THalvexSearchParams p;
    p.Header.Ver = QStringLiteral("1.0");
    p.Header.Usr = QStringLiteral("anna");
    p.Header.Pwd = QStringLiteral("geheim");
    p.Header.Typ = QStringLiteral("search");
    p.Header.Lng = QStringLiteral("de");
    p.Header.Enc = QStringLiteral("text");
    p.Typ = QStringLiteral("pauschal");
    p.Sub = QStringLiteral("all");
    p.Out = QStringLiteral("detail");
    p.Opt = QStringLiteral("media:cache,evaluation");
    p.Epc = QStringLiteral("2");
    p.DateXml = QStringLiteral("<date vnd=\"01.06.2025\" bsd=\"30.06.2025\" tdc=\"\" tdm=\"7\" tdx=\"14\" fmt=\"\" />");
    p.ItemTag = QStringLiteral("<hotel");
    p.ItemEnd = QStringLiteral(">");
    p.Thc = 1;
    return p;
}

void BM_GetSearchResult(benchmark::State& state)
{
    AnswerEveryRequestWith(TheAnswer());
    const THalvexSearchParams params = PageParams();
    for (auto _ : state) {
        Hotelbewertungen().clear();
        TNavigation nav{1, 250, 0};
        TStringList result;
        GetSearchResult(params, nav, &result);
        benchmark::DoNotOptimize(result.Count());
        if (result.Count() != 250 || Hotelbewertungen().size() != 250)
            state.SkipWithError("unexpected result");
    }
    HttpClient::SetInterceptorForTests({});
    Hotelbewertungen().clear();
    state.SetBytesProcessed(state.iterations() * TheAnswer().size());
}
BENCHMARK(BM_GetSearchResult);

void BM_GetSearchResult_Floor(benchmark::State& state)
{
    const QString text = FromWire(TheAnswer());
    for (auto _ : state) {
        const QStringList lines = SplitLines(text);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * TheAnswer().size());
}
BENCHMARK(BM_GetSearchResult_Floor);

}  // namespace
