#include "search/trip_request.h"

#include <cassert>

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "search/search_mask.h"
#include "xmlclient/transport.h"

THalvexSearchParams TripParams(const THalvexSearchParams& page, const TVembaList& hotel, bool sendGid,
                               const QString& chainCode, int pageSize)
{
    THalvexSearchParams p;
    p.Header = page.Header;
    p.Typ = page.Typ;
    p.Out = page.Out;
    p.Opt = page.Opt;
    p.Epc = page.Epc;
    p.Ka = page.Ka;
    p.Qst = page.Qst;
    p.Qdr = page.Qdr;
    p.Sub = hotel.GetValue(QStringLiteral("sub"));
    p.DateXml = page.DateXml;
    p.HomeXml = page.HomeXml;
    p.HotelXml = page.HotelXml;
    p.PriceXml = page.PriceXml;
    p.DeviationXml = page.DeviationXml;
    p.OperatorXml = OperatorFragment(hotel.GetValue(QStringLiteral("toc")));
    p.DestinationXml = DestinationFragment(hotel.GetValue(QStringLiteral("zhc")));
    p.CodeXml = CodeFragment(hotel.GetValue(QStringLiteral("htc")), hotel.GetValue(QStringLiteral("svc")),
                             sendGid ? hotel.GetValue(QStringLiteral("gid")) : QString(),
                             hotel.GetValue(QStringLiteral("tmt")), chainCode);
    p.NavigationXml = QStringLiteral("<navigation tsc=\"%1\" tmc=\"%2\" thc=\"%3\" />").arg(1).arg(pageSize).arg(20);
    p.ItemTag = QStringLiteral("<trip");
    p.ItemEnd = QStringLiteral(">");
    p.Thc = 20;
    p.Tmc = 0;
    p.ServerType = 0;
    return p;
}

void FetchHotelTrips(TVembaList& Hotel, const THalvexSearchParams& Params, const TTripTransport& transport)
{
    const QByteArray request = ToWire(BuildSearchXML(Params));
    QString answer;
    if (transport)
        answer = transport(request);
    else
        GetHalvexXML(request, 0, answer);
    if (!Hotel.SubItems)
        Hotel.SubItems = std::make_unique<TObjectList>();
    ParseTrips(answer, Params.ItemTag, Params.ItemEnd, Hotel.SubItems.get());
}

void FetchTripsPauschal(TVembaList* Hotel, const TVembaSearchBase& SuchePauschal, const QString& chainCode,
                        const TTripTransport& transport)
{
    if (!Hotel)
        throw PlatformError(kNoPauschalHotelText);
    FetchHotelTrips(*Hotel, TripParams(SuchePauschal.Params, *Hotel, true, chainCode, PageSize()), transport);
}

void FetchTrips(TVembaList* Hotel, const TVembaSearchBase& Search, const QString& chainCode,
                const TTripTransport& transport)
{
    // The callers check the row's hotel first.
    assert(Hotel);
    FetchHotelTrips(*Hotel, TripParams(Search.Params, *Hotel, false, chainCode, PageSize()), transport);
}

void FetchTripsAutoreisen(TVembaList* Hotel, const TVembaSearchBase& SucheAutoreisen, const QString& chainCode,
                          const TTripTransport& transport)
{
    FetchTrips(Hotel, SucheAutoreisen, chainCode, transport);
}
