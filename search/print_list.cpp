#include "search/print_list.h"

#include "platform/errors.h"

namespace {

const QString kHotelEntryName = QStringLiteral("hotel");

bool SameHotel(const TVembaList& a, const TVembaList& b)
{
    for (const char* key : {"htn", "zhc", "toc", "svc"}) {
        if (a.GetValue(QLatin1String(key)) != b.GetValue(QLatin1String(key)))
            return false;
    }
    return true;
}

std::unique_ptr<TVembaList> CopyList(const TVembaList* source)
{
    if (!source)
        return nullptr;
    auto copy = std::make_unique<TVembaList>(source->Name, QString(), source->Kind);
    CopyPairs(*source, *copy);
    return copy;
}

// The hotel entry's trip list, emptied (created when it has none).
TObjectList& FreshTrips(TVembaList& entry)
{
    if (!entry.SubItems)
        entry.SubItems = std::make_unique<TObjectList>();
    entry.SubItems->Clear();
    return *entry.SubItems;
}

TVembaList& HotelEntry(TDruckliste& list, const TVembaList& hotel)
{
    return *list.ItemAs<TVembaList>(FindDruckHotel(list, hotel));
}

bool Takes(quint8 choice, bool selected, const TVembaVerifyResponse* verify)
{
    switch (choice) {
    case kDruckAlle:
        return true;
    case kDruckMarkiert:
        return selected;
    case kDruckBuchbar:
        return Bookable(verify);
    default:
        return false;
    }
}

void RaiseWhenNothingMarked(bool marked)
{
    if (!marked)
        throw PlatformError(kNothingMarkedText);
}

const char* const kTypeWords[] = {"", "pauschal", "charter", "hotelonly", "cartravel"};

QString TripLine(int id, const QString& hsc, const QString& epc, const TKaValues& ka, const QString& ttp)
{
    QString line = QStringLiteral("<trip id=\"%1\" hsc=\"%2\" epc=\"%3\"").arg(id).arg(hsc, epc);
    for (int i = 1; i <= 5; ++i)
        line += QStringLiteral(" ka%1=\"%2\"").arg(i).arg(ka[i]);
    return line + QStringLiteral(" ttp=\"%1\" />").arg(ttp);
}

}  // namespace

bool Bookable(const TVembaVerifyResponse* verify)
{
    if (!verify)
        return false;
    const QString rtc = TVembaVerifyResponse::ValueOf(verify->Verify.get(), QStringLiteral("rtc"));
    return rtc == u"1" || rtc == u"2";
}

void CopyPairs(const TStringList& source, TStringList& target)
{
    for (int i = 0; i < source.Count(); ++i)
        target.AddObject(source.Strings(i), std::make_unique<TStringObject>(source.ValueAt(i)));
}

void CopyVerify(const TVembaVerifyResponse& Source, TVembaVerifyResponse& Target)
{
    Target.Verify = CopyList(Source.Verify.get());
    Target.Times = CopyList(Source.Times.get());
    Target.Price = CopyList(Source.Price.get());
    Target.Travellers = CopyList(Source.Travellers.get());
    Target.Hotel = CopyList(Source.Hotel.get());
    Target.Charter = CopyList(Source.Charter.get());
    Target.OperatorMsg = Source.OperatorMsg;
    Target.InfoLines.reset();
    if (Source.InfoLines) {
        Target.InfoLines = std::make_unique<TStringList>();
        for (const QString& line : Source.InfoLines->ToStringList())
            Target.InfoLines->Add(line);
    }
}

std::unique_ptr<TVembaTrip> CopyTrip(const TVembaTrip& trip, quint8 kind, const THalvexSearchParams& params)
{
    auto copy = std::make_unique<TVembaTrip>();
    copy->Selected = true;
    copy->Attributes.Kind = kind;
    CopyPairs(trip.Attributes, copy->Attributes);
    copy->Verify = std::make_unique<TVembaVerifyResponse>();
    if (trip.Verify)
        CopyVerify(*trip.Verify, *copy->Verify);
    copy->SearchParams = std::make_unique<THalvexSearchParams>(params);
    return copy;
}

void AddCharterCopy(TDruckliste& list, const TVembaCharterEntry& e)
{
    auto copy = std::make_unique<TVembaCharterEntry>();
    copy->Toc = e.Toc;
    copy->Zhc = e.Zhc;
    copy->Zhn = e.Zhn;
    copy->Ahc = e.Ahc;
    copy->Ahn = e.Ahn;
    copy->Vnd = e.Vnd;
    copy->Tdc = e.Tdc;
    copy->Ppc = e.Ppc;
    copy->Ccd = e.Ccd;
    copy->Ccr = e.Ccr;
    copy->Hsc = e.Hsc;
    copy->Epc = e.Epc;
    copy->Ka = e.Ka;
    copy->Selected = true;
    list.Add(std::move(copy));
}

int FindDruckHotel(TDruckliste& list, const TVembaList& hotel)
{
    for (int i = 0; i < list.Count(); ++i) {
        const TVembaList* entry = list.ItemAs<TVembaList>(i);
        if (entry && SameHotel(*entry, hotel))
            return i;
    }
    auto entry = std::make_unique<TVembaList>(kHotelEntryName, QString(), hotel.Kind);
    entry->Selected = true;
    CopyPairs(hotel, *entry);
    return list.Add(std::move(entry));
}

void AddHotelTrips(TDruckliste& list, const TVembaList& hotel, const std::vector<TDruckTripRow>& dates,
                   const THalvexSearchParams& params, quint8 choice)
{
    TVembaList& entry = HotelEntry(list, hotel);
    TObjectList& trips = FreshTrips(entry);
    for (const TDruckTripRow& row : dates) {
        if (row.Trip && Takes(choice, row.Selected, row.Trip->Verify.get()))
            trips.Add(CopyTrip(*row.Trip, entry.Kind, params));
    }
}

void AddAllHotelTrips(TDruckliste& list, TVembaList& hotel, const THalvexSearchParams& params,
                      const TFetchTrips& fetchTrips)
{
    TVembaList& entry = HotelEntry(list, hotel);
    if (!hotel.SubItems && fetchTrips)
        fetchTrips(hotel);
    if (!hotel.SubItems)
        return;
    TObjectList& trips = FreshTrips(entry);
    for (int i = 0; i < hotel.SubItems->Count(); ++i) {
        if (const TVembaTrip* trip = hotel.SubItems->ItemAs<TVembaTrip>(i))
            trips.Add(CopyTrip(*trip, entry.Kind, params));
    }
}

void AddHotelsToDruckliste(std::unique_ptr<TDruckliste>& list, const std::vector<TDruckHotelRow>& hotels,
                           TVembaList* currentHotel, const std::vector<TDruckTripRow>& dates,
                           const THalvexSearchParams& params, const TDruckChoiceDialog& choose,
                           const TFetchTrips& fetchTrips)
{
    std::vector<TVembaList*> marked;
    for (const TDruckHotelRow& row : hotels) {
        if (row.Selected && row.Hotel)
            marked.push_back(row.Hotel);
    }
    RaiseWhenNothingMarked(!marked.empty());
    if (!list)
        list = std::make_unique<TDruckliste>();
    if (marked.size() == 1) {
        quint8 choice = kDruckAlle;
        if (choose(choice) && currentHotel)
            AddHotelTrips(*list, *currentHotel, dates, params, choice);
        return;
    }
    for (TVembaList* hotel : marked)
        AddAllHotelTrips(*list, *hotel, params, fetchTrips);
}

void AddChartersToDruckliste(std::unique_ptr<TDruckliste>& list, const std::vector<TDruckCharterRow>& rows,
                             const THalvexSearchParams& params, const TDruckChoiceDialog& choose)
{
    bool marked = false;
    for (const TDruckCharterRow& row : rows)
        marked |= row.Selected && row.Entry;
    RaiseWhenNothingMarked(marked);
    if (!list)
        list = std::make_unique<TDruckliste>();
    quint8 choice = kDruckAlle;
    if (!choose(choice))
        return;
    for (const TDruckCharterRow& row : rows) {
        if (!row.Entry)
            continue;
        row.Entry->Epc = params.Epc;
        row.Entry->Ka = params.Ka;
        if (Takes(choice, row.Selected, row.Entry->Verify.get()))
            AddCharterCopy(*list, *row.Entry);
    }
}

QString BuildPrintSearch(const TDruckliste& list, int T)
{
    if (T < 1 || T > 4)
        return {};
    const QString word = QString::fromLatin1(kTypeWords[T]);
    QString items;
    int count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        if (T == kKindCharter) {
            const TVembaCharterEntry* flight = list.ItemAs<TVembaCharterEntry>(i);
            if (!flight || !flight->Selected)
                continue;
            ++count;
            items += QStringLiteral("<charter id=\"%1\" itc=\"1\" >").arg(count) +
                     TripLine(1, flight->Hsc, flight->Epc, flight->Ka, QString::number(flight->Ppc)) +
                     QStringLiteral("</charter>");
            continue;
        }
        const TVembaList* hotel = list.ItemAs<TVembaList>(i);
        if (!hotel || !hotel->Selected || hotel->Kind != T)
            continue;
        ++count;
        QString trips;
        int tripCount = 0;
        if (hotel->SubItems) {
            for (int j = 0; j < hotel->SubItems->Count(); ++j) {
                const TVembaTrip* trip = hotel->SubItems->ItemAs<TVembaTrip>(j);
                if (!trip || !trip->Selected)
                    continue;
                ++tripCount;
                const THalvexSearchParams none;
                const THalvexSearchParams& params = trip->SearchParams ? *trip->SearchParams : none;
                const QString ttp = trip->Verify ? TVembaVerifyResponse::ValueOf(trip->Verify->Price.get(),
                                                                                QStringLiteral("ttp"))
                                                 : QString();
                trips += TripLine(tripCount, trip->Attributes.GetValue(QStringLiteral("hsc")), params.Epc, params.Ka, ttp);
            }
        }
        items += QStringLiteral("<%1 id=\"%2\" itc=\"%3\" >").arg(word).arg(count).arg(tripCount) + trips +
                 QStringLiteral("</%1>").arg(word);
    }
    if (count == 0)
        return {};
    return QStringLiteral("<search typ=\"%1\" itc=\"%2\" >").arg(word).arg(count) + items + QStringLiteral("</search>");
}

QString BuildPrintDocument(const TDruckliste& list, const THalvexHeader& header)
{
    QString document = kXmlDeclaration;
    document += QStringLiteral("<VembaXmlResponse ver=\"") + header.Ver + QStringLiteral("\" usr=\"") + header.Usr +
                QStringLiteral("\" pwd=\"") + header.Pwd +
                QStringLiteral("\" typ=\"desktop\" enc=\"text\" len=\"\" rip=\"") + header.Rip +
                QStringLiteral("\" svr=\"desktop\" lng=\"") + header.Lng + QStringLiteral("\" >");
    for (int T = 1; T <= 4; ++T)
        document += BuildPrintSearch(list, T);
    return document + QStringLiteral("</VembaXmlResponse>");
}

QByteArray PrintPostData(const QString& document)
{
    return QByteArray("query=") + FormEncode(document).toLatin1();
}
