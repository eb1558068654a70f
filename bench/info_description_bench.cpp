// The description of one code from an answer of 4,000 lines, most of them description lines, against
// splitting the same answer into lines. Each description line takes in all address lines; they are
// read once, not once for every description line.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "bench/bench_support.h"
#include "platform/http_client.h"
#include "platform/text_codec.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/info_requests.h"
#include "xmlclient/vemba_list.h"

namespace {

const QByteArray& TheAnswer()
{
    static const QByteArray answer = [] {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<VembaXmlResponse ver=\"1.0\">\r\n";
        for (int i = 0; i < 3996; ++i)
            text += "<description cde=\"T" + QByteArray::number(i) + "\" nme=\"Veranstalter " + QByteArray::number(i) +
                    " GmbH\" tel=\"040 123\" >\r\n";
        text += "<address str=\"Hafenstra\xdf" "e 12\" plz=\"20457\" ort=\"Hamburg\" />\r\n"
                "<address str=\"Postfach 9\" plz=\"20001\" ort=\"Hamburg\" />\r\n"
                "</VembaXmlResponse>\r\n";
        return text;
    }();
    return answer;
}

void BM_GetInfoDescription(benchmark::State& state)
{
    AnswerEveryRequestWith(TheAnswer());
    THalvexHeader header;
    header.Enc = QStringLiteral("text");
    for (auto _ : state) {
        TVembaList result(QStringLiteral("toa"), QStringLiteral("<address"));
        GetInfoDescription(header, QStringLiteral("description"), QStringLiteral("toa"), QString(),
                           QStringLiteral("T1"), &result);
        benchmark::DoNotOptimize(result.Count());
        if (result.SubItems->Count() != 2 * 3996)
            state.SkipWithError("unexpected result");
    }
    HttpClient::SetInterceptorForTests({});
    state.SetBytesProcessed(state.iterations() * TheAnswer().size());
}
BENCHMARK(BM_GetInfoDescription)->Unit(benchmark::kMillisecond);

void BM_GetInfoDescription_Floor(benchmark::State& state)
{
    const QString text = FromWire(TheAnswer());
    for (auto _ : state) {
        const QStringList lines = SplitLines(text);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * TheAnswer().size());
}
BENCHMARK(BM_GetInfoDescription_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
