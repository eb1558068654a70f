// Unpacking a compressed search answer of 250 hotels (about 1 MB plain), against a bare zlib inflate
// of the same bytes into a buffer of the known size.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include <zlib.h>

#include "xmlclient/transport.h"

namespace {

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                         "<VembaXmlResponse ver=\"1.0\" typ=\"search\">";

// The part of the answer after its head: 250 hotels with their rating and trips.
QByteArray HotelBody(int hotels)
{
    QByteArray text = "\r\n<search typ=\"pauschal\" sub=\"all\" out=\"detail\" rcc=\"250\" itc=\"250\">\r\n";
    for (int i = 1; i <= hotels; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "<hotel id=\"" + n + "\" gid=\"G" + n + "\" nme=\"Hotel Strandperle " + n
            + "\" cty=\"Playa de Palma\" rgn=\"Mallorca\" zhc=\"PMI\" toc=\"ALD\" stc=\"4\" zac=\"H\" vpc=\"HP\" "
              "prc=\"" + QByteArray::number(500 + i * 7 % 900) + "\" cur=\"EUR\" hsc=\"ALD-PMI-" + n
            + "\" pic=\"http://img.example/h/" + n
            + ".jpg\" txt=\"Direkt am Strand, mit Pool, Spa &amp; Kinderclub, M\xfc" "hlenweg " + n + "\" avl=\"1\">\r\n";
        text += "<evaluation gid=\"G" + n + "\" ovr=\"" + QByteArray::number(i % 6) + "\" cnt=\""
            + QByteArray::number(i * 3 % 97) + "\" emf=\"90\" htl=\"5\" svc=\"5\" loc=\"6\" fod=\"4\" />\r\n";
        for (int t = 1; t <= 32; ++t) {
            const QByteArray day = QByteArray::number(1 + (i + t) % 28).rightJustified(2, '0');
            const QByteArray month = QByteArray::number(1 + (i * t) % 12).rightJustified(2, '0');
            text += "<trip vnd=\"" + day + "." + month + ".2025\" bsd=\"" + day + "." + month
                + ".2025\" tdc=\"" + QByteArray::number(7 + t % 3 * 7) + "\" prc=\"" + QByteArray::number(399 + (i * 31 + t * 17) % 1500)
                + "\" ahc=\"" + (t % 2 ? "FRA" : "DUS") + "\" vpc=\"" + (t % 3 ? "HP" : "AI") + "\" bkc=\"ALD|" + n + "|"
                + QByteArray::number(t) + "|" + QByteArray::number(i * 1000 + t, 16) + "\" avl=\"" + (t % 4 ? "1" : "0")
                + "\" />\r\n";
        }
        text += "</hotel>\r\n";
    }
    text += "</search>\r\n</VembaXmlResponse>\r\n";
    return text;
}

QByteArray Deflate(const QByteArray& plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.constData()),
              static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

struct Answer {
    QByteArray body;     // the plain part after the head
    QByteArray packed;   // its zlib stream
    QByteArray stream;   // as received: head, CR LF, zlib stream
};

const Answer& TheAnswer()
{
    static const Answer answer = [] {
        Answer a;
        a.body = HotelBody(250);
        a.packed = Deflate(a.body);
        a.stream = kHead + "\r\n" + a.packed;
        return a;
    }();
    return answer;
}

const QByteArray kRequest = "VembaXmlRequest=<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                            "<VembaXmlRequest ver=\"1.0\" usr=\"u\" pwd=\"p\" typ=\"search\" rip=\"\" sid=\"\" "
                            "lng=\"de\" enc=\"gzip\"><search/></VembaXmlRequest>";

void BM_UnzipAnswer(benchmark::State& state)
{
    const Answer& a = TheAnswer();
    for (auto _ : state) {
        QByteArray result;
        UnzipAnswer(a.stream, kRequest, result);
        if (result.size() != kHead.size() + 2 + a.body.size())
            state.SkipWithError("unpacked size differs");
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(state.iterations() * a.body.size());
    state.counters["plain_bytes"] = static_cast<double>(a.body.size());
    state.counters["packed_bytes"] = static_cast<double>(a.packed.size());
}
BENCHMARK(BM_UnzipAnswer);

void BM_UnzipAnswer_Floor(benchmark::State& state)
{
    const Answer& a = TheAnswer();
    for (auto _ : state) {
        QByteArray out(a.body.size(), Qt::Uninitialized);
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(a.packed.constData()),
                       static_cast<uLong>(a.packed.size())) != Z_OK)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * a.body.size());
}
BENCHMARK(BM_UnzipAnswer_Floor);

}  // namespace
