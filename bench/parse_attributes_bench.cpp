// The line parser over a whole search answer of 250 hotels, against merely cutting it into lines.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include "xmlclient/vemba_list.h"

namespace {

// A hotel answer as the service writes it: one hotel line with its attributes, a rating block and a
// few trips per hotel.
QString HotelAnswer(int hotels)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                                  "<VembaXmlResponse ver=\"1.0\" typ=\"search\">\r\n"
                                  "<search typ=\"pauschal\" sub=\"all\" out=\"detail\" rcc=\"250\" itc=\"250\">\r\n");
    for (int i = 1; i <= hotels; ++i) {
        const QString n = QString::number(i);
        text += QStringLiteral("<hotel id=\"") + n + QStringLiteral("\" gid=\"G") + n +
                QStringLiteral("\" nme=\"Hotel Strandperle ") + n +
                QStringLiteral("\" cty=\"Playa de Palma\" rgn=\"Mallorca\" zhc=\"PMI\" toc=\"ALD\" stc=\"4\" "
                               "zac=\"H\" vpc=\"HP\" vnd=\"01.06.2024\" bsd=\"08.06.2024\" tdc=\"7\" prc=\"") +
                QString::number(500 + i) +
                QStringLiteral("\" ttp=\"1998\" cur=\"EUR\" hsc=\"ALD-PMI-") + n +
                QStringLiteral("\" htc=\"PMI") + n +
                QStringLiteral("\" pic=\"http://img.example/h/") + n +
                QStringLiteral(".jpg\" txt=\"Direkt am Strand, mit Pool, Spa &amp; Kinderclub\" avl=\"1\">\r\n");
        text += QStringLiteral("<evaluation gid=\"G") + n +
                QStringLiteral("\" ovr=\"5\" cnt=\"12\" emf=\"90\" htl=\"5\" svc=\"5\" loc=\"6\" fod=\"4\" />\r\n");
        for (int t = 0; t < 3; ++t)
            text += QStringLiteral("<trip vnd=\"0") + QString::number(t + 1) +
                    QStringLiteral(".06.2024\" tdc=\"7\" prc=\"") + QString::number(600 + t) +
                    QStringLiteral("\" ahc=\"FRA\" />\r\n");
        text += QStringLiteral("</hotel>\r\n");
    }
    text += QStringLiteral("</search>\r\n</VembaXmlResponse>\r\n");
    return text;
}

const QString& Answer()
{
    static const QString answer = HotelAnswer(250);
    return answer;
}

void BM_ParseAttributes(benchmark::State& state)
{
    const QString& answer = Answer();
    const QString tag = QStringLiteral("<hotel");
    const QString endMarker = QStringLiteral(">");
    for (auto _ : state) {
        const QStringList lines = SplitLines(answer);
        int entries = 0;
        TStringList list;
        for (const QString& line : lines) {
            list.Clear();
            entries += ParseAttributes(line, tag, endMarker, list, false);
        }
        benchmark::DoNotOptimize(entries);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * answer.size() * 2);
}
BENCHMARK(BM_ParseAttributes);

void BM_ParseAttributes_Floor(benchmark::State& state)
{
    const QString& answer = Answer();
    for (auto _ : state) {
        const QStringList lines = SplitLines(answer);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * answer.size() * 2);
}
BENCHMARK(BM_ParseAttributes_Floor);

}  // namespace
