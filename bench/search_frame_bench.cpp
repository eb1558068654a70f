// The hotel grid filled with one page of 250 hotels, shown at a desktop size, against setting the
// same texts into a plain table of the same shape and size; and "Suchen" on a package-holiday frame
// against the in-process stand-in, against posting the same two request bodies with the bare HTTP
// client.
#include <benchmark/benchmark.h>

#include <QTableWidget>

#include <memory>

#include "platform/http_client.h"
#include "search/result_grids.h"
#include "search/search_frame.h"
#include "standin/standin_server.h"
#include "xmlclient/halvex_server.h"
#include "xmlclient/hotel_ratings.h"

namespace {

std::shared_ptr<TStringList> Hotels(int count)
{
    // The places of a region's hotels, which repeat down a page.
    static const char* const places[] = {"PLAYA DE PALMA", "CALA MILLOR", "ALCUDIA", "CALA D'OR", "PORT DE POLLENCA",
                                         "SANTA PONSA", "CAN PASTILLA", "S'ILLOT"};
    auto hotels = std::make_shared<TStringList>();
    Hotelbewertungen().clear();
    for (int i = 1; i <= count; ++i) {
        auto item = std::make_unique<TVembaList>(QStringLiteral("<hotel"));
        const QString gid = QString::number(100000 + i);
        const std::pair<const char*, QString> values[] = {
            {"gid", gid}, {"htn", QStringLiteral("HOTEL STRANDPERLE %1").arg(i)}, {"hon", QString::fromLatin1(places[i % 8])},
            {"htc", QStringLiteral("H") + gid}, {"svc", QStringLiteral("DZM")}, {"stc", QStringLiteral("4")},
            {"zac", QStringLiteral("H")}, {"vpc", QStringLiteral("HP")}, {"toc", QStringLiteral("SUN")},
            {"sub", i % 2 ? QStringLiteral("lastmin") : QStringLiteral("catalog")}, {"zhc", QStringLiteral("PMI")},
            {"ppc", QString::number(399 + i * 7 % 900)}};
        for (const auto& [name, value] : values)
            item->AddObject(QString::fromLatin1(name), std::make_unique<TStringObject>(value));
        hotels->AddObject(QString::number(i), std::move(item));
        THotelbewertungsRec rec;
        rec.Gid = 100000 + i;
        rec.Ovr = 50 + i % 50;
        rec.Cnt = 1 + i % 97;
        Hotelbewertungen().push_back(rec);
    }
    return hotels;
}

// The hotel grid as the clerk sees it on a maximised window of a 1920 x 1080 screen: shown, about
// 36 of the page's rows in sight.
const QSize kShownGrid(1500, 640);

void BM_FillHotelGrid(benchmark::State& state)
{
    const auto hotels = Hotels(250);
    THotelGrid grid(QStringLiteral("grdMain"));
    grid.resize(kShownGrid);
    grid.show();
    const TNavigation nav{1, 250, 250};
    for (auto _ : state) {
        grid.Show(BuildHotelPage(hotels, nav, {}));
        benchmark::DoNotOptimize(grid.RowCount());
    }
    Hotelbewertungen().clear();
}
BENCHMARK(BM_FillHotelGrid)->Unit(benchmark::kMillisecond);

void BM_FillHotelGrid_Floor(benchmark::State& state)
{
    const auto hotels = Hotels(250);
    const THotelPageView page = BuildHotelPage(hotels, {1, 250, 250}, {});
    QTableWidget table(1, kHotelColumns);
    table.resize(kShownGrid);
    table.show();
    for (auto _ : state) {
        table.setRowCount(0);
        table.setRowCount(int(page.Rows.size()));
        for (int r = 0; r < int(page.Rows.size()); ++r)
            for (int c = 0; c < kHotelColumns; ++c)
                table.setItem(r, c, new QTableWidgetItem(page.Rows[size_t(r)].Texts[size_t(c)]));
        benchmark::DoNotOptimize(table.rowCount());
    }
    Hotelbewertungen().clear();
}
BENCHMARK(BM_FillHotelGrid_Floor)->Unit(benchmark::kMillisecond);

class BenchHost : public THalvexHost {
public:
    BenchHost()
    {
        session.FHeader = {QStringLiteral("1.0"), QStringLiteral("anna"), QStringLiteral("geheim"), {}, {}, {},
                           QStringLiteral("de"), QStringLiteral("text")};
        for (const char* code : {"", "ALD", "BRT", "CVT"})
            session.FVeranstalter.Add(QString::fromLatin1(code));
    }
    THalvexSession& Session() override { return session; }
    QWidget* HostWindow() override { return nullptr; }
    void OpenBuchung(const THalvexFillQVDParams&) override {}
    void OpenAngebot(const THalvexFillQVDParams&, bool, const QString&, int) override {}
    void SyncKombiTabs(QWidget*, QWidget*, const QString&, const QString&) override {}
    void ShowKVXD() override {}
    THalvexSession session;
};

// A package-holiday frame on a desktop-sized window, ready to search.
std::unique_ptr<TframKVX> ShownFrame(THalvexHost& host)
{
    auto frame = std::make_unique<TframKVX>(nullptr, host);
    frame->resize(1024, 720);
    frame->show();
    frame->Init();
    frame->Autostart_Suche->stop();
    return frame;
}

struct StandIn {
    StandIn()
    {
        server.Start(0);
        server.SetDefaultAnswers(true);
        SetHalvexServer(std::make_unique<THalvexServer>());
        HalvexServer()->SetServer(server.HostPort());
        HalvexServer()->SetScript(QStringLiteral("vembaxml.php"));
        HalvexServer()->SetZipped(false);
    }
    ~StandIn() { ResetHalvexServer(); }
    standin::Server server;
};

void BM_SearchRoundTrip(benchmark::State& state)
{
    StandIn standIn;
    BenchHost host;
    const auto frame = ShownFrame(host);
    for (auto _ : state) {
        frame->pbSuchenClick();
        standIn.server.ClearRequests();
    }
}
BENCHMARK(BM_SearchRoundTrip)->Unit(benchmark::kMillisecond);

void BM_SearchRoundTrip_Floor(benchmark::State& state)
{
    StandIn standIn;
    // The two bodies one "Suchen" sends, as the frame sends them.
    std::vector<QByteArray> bodies;
    {
        BenchHost host;
        ShownFrame(host)->pbSuchenClick();
        for (const standin::RecordedRequest& r : standIn.server.Requests())
            bodies.push_back(r.body);
        standIn.server.ClearRequests();
    }
    HttpRequest request;
    request.method = "POST";
    request.url = HttpUrl(standIn.server.HostPort(), QStringLiteral("vembaxml.php"));
    request.headerLines = {"Content-Type: application/x-www-form-urlencoded"};
    for (auto _ : state) {
        for (const QByteArray& body : bodies) {
            request.body = body;
            const HttpResponse response = HttpClient::Perform(request);
            benchmark::DoNotOptimize(response.body.size());
        }
        standIn.server.ClearRequests();
    }
}
BENCHMARK(BM_SearchRoundTrip_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
