#include "search/result_rows.h"

#include "search/price_check.h"

#include <QDate>
#include <QHash>

#include <algorithm>

#include "platform/errors.h"
#include "xmlclient/hotel_ratings.h"
#include "xmlclient/string_routines.h"

namespace {

QChar UpperAtoZ(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c;
}

int Number(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

int HotelCap(const TNavigation& nav)
{
    return std::min(nav.Rcc, kMaxSearchResults);
}

// Position of the chosen hotel among the rows (the last match), -1 when it is not on the page.
int FindHotel(const std::vector<THotelRow>& rows, const TAuswahlHotel& hotel)
{
    int found = -1;
    for (int i = 0; i < int(rows.size()); ++i) {
        const TVembaList& item = *rows[size_t(i)].Item;
        if (item.GetValue(QStringLiteral("htc")) == hotel.Htc && item.GetValue(QStringLiteral("svc")) == hotel.Svc)
            found = i;
    }
    return found;
}

QString DateCell(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

QString CommaRule(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1Char(','));
    if (at < 0)
        return text;
    QString result = text;
    result.insert(at + 1, QLatin1Char(' '));
    return result;
}

QString TitleCase(const QString& text)
{
    QString result = text.toLower();
    for (qsizetype i = 0; i < result.size(); ++i)
        if (i == 0 || result.at(i - 1) == QLatin1Char(' '))
            result[i] = UpperAtoZ(result.at(i));
    return result;
}

int OfferKindPicture(const QString& sub)
{
    if (sub == QLatin1String("lastmin")) return 0;
    if (sub == QLatin1String("catalog")) return 4;
    if (sub == QLatin1String("earlybird")) return 1;
    if (sub == QLatin1String("roulette")) return 3;
    if (sub == QLatin1String("bestmin")) return 6;
    return -1;
}

int RatingPicture(int r)
{
    if (r <= 0) return -1;
    if (r < 20) return 15;
    if (r < 40) return 14;
    if (r < 60) return 13;
    if (r < 80) return 12;
    return 11;
}

TRegionView BuildRegionRows(const std::shared_ptr<TStringList>& regions, TAuswahlRegion& region)
{
    TRegionView view;
    if (!regions)
        return view;
    for (int i = 0; i < regions->Count(); ++i) {
        auto* item = regions->ObjectAs<TVembaList>(i);
        if (!item)
            continue;
        TRegionRow row;
        row.Item = std::shared_ptr<TVembaList>(regions, item);
        const QString rgn = item->GetValue(QStringLiteral("rgn"));
        row.Text = CommaRule(rgn);
        row.Price = item->GetValue(QStringLiteral("ppc"));
        const int index = int(view.Regions.size());
        if (rgn == region.Name) {
            view.SelectedRegion = index;
            view.SelectedArea = -1;
        }
        if (item->SubItems) {
            for (int k = 0; k < item->SubItems->Count(); ++k) {
                auto* area = item->SubItems->ItemAs<TVembaList>(k);
                if (!area)
                    continue;
                const QString zhn = area->GetValue(QStringLiteral("zhn"));
                row.Areas.push_back({CommaRule(zhn), area->GetValue(QStringLiteral("ppc")),
                                     std::shared_ptr<TVembaList>(regions, area)});
                if (zhn == region.Name) {
                    view.SelectedRegion = index;
                    view.SelectedArea = int(row.Areas.size()) - 1;
                }
            }
        }
        view.Regions.push_back(std::move(row));
    }
    if (view.SelectedRegion < 0) {
        view.SelectedRegion = view.Regions.empty() ? -1 : 0;
        view.SelectedArea = -1;
        region.Name.clear();
        region.Codes.clear();
    } else {
        view.ExpandSelected = view.SelectedArea >= 0;
    }
    return view;
}

QString RegionCodes(const TVembaList& item, bool isArea)
{
    if (isArea)
        return item.GetValue(QStringLiteral("zhc"));
    QStringList codes;
    if (item.SubItems)
        for (int k = 0; k < item.SubItems->Count(); ++k)
            if (auto* area = item.SubItems->ItemAs<TVembaList>(k))
                codes << area->GetValue(QStringLiteral("zhc"));
    return codes.join(QLatin1Char(','));
}

THotelPageView BuildHotelPage(const std::shared_ptr<TStringList>& hotels, const TNavigation& nav,
                              const TAuswahlHotel& hotel)
{
    THotelPageView page;
    if (!hotels)
        return page;
    const int wanted = std::min(nav.Tmc, HotelCap(nav) - nav.Tsc + 1);
    if (wanted < 1)
        return page;
    // The numbers of the list once, rather than a search per row.
    QHash<QString, int> byNumber;
    byNumber.reserve(hotels->Count());
    for (int i = hotels->Count() - 1; i >= 0; --i)
        byNumber.insert(hotels->Strings(i), i);
    page.Rows.reserve(size_t(wanted));
    for (int i = 0; i < wanted; ++i) {
        const auto it = byNumber.constFind(QString::number(nav.Tsc + i));
        if (it == byNumber.cend())
            break;
        auto* item = hotels->ObjectAs<TVembaList>(*it);
        if (!item)
            break;
        THotelRow row;
        row.Item = std::shared_ptr<TVembaList>(hotels, item);
        row.OfferPicture = OfferKindPicture(item->GetValue(QStringLiteral("sub")));
        row.Texts[1] = TitleCase(HtmlDecode(item->GetValue(QStringLiteral("htn"))));
        row.Texts[2] = item->GetValue(QStringLiteral("zhc"));
        row.Texts[3] = TitleCase(HtmlDecode(item->GetValue(QStringLiteral("hon"))));
        row.Texts[4] = item->GetValue(QStringLiteral("stc"));
        row.Texts[5] = item->GetValue(QStringLiteral("toc"));
        row.Texts[6] = item->GetValue(QStringLiteral("zac"));
        row.Texts[7] = item->GetValue(QStringLiteral("vpc"));
        row.Texts[8] = item->GetValue(QStringLiteral("svc"));
        const int gid = Number(item->GetValue(QStringLiteral("gid")));
        row.RatingPicture = RatingPicture(GetGesamtbewertung(gid));
        GetHotelbewertung(gid, row.Rating);
        row.Texts[10] = item->GetValue(QStringLiteral("ppc"));
        page.Rows.push_back(std::move(row));
    }
    page.Selected = FindHotel(page.Rows, hotel);
    if (page.Selected < 0 && !page.Rows.empty())
        page.Selected = 0;
    page.LimitRow = nav.Tsc + nav.Tmc - 1 == kMaxSearchResults;
    return page;
}

void SortHotelPageByPrice(THotelPageView& page, bool ascending, const TAuswahlHotel& hotel)
{
    auto price = [](const THotelRow& r) {
        bool ok = false;
        const double v = r.Texts[10].toDouble(&ok);
        return ok ? v : 0.0;
    };
    std::stable_sort(page.Rows.begin(), page.Rows.end(), [&](const THotelRow& a, const THotelRow& b) {
        return ascending ? price(a) < price(b) : price(b) < price(a);
    });
    page.Selected = FindHotel(page.Rows, hotel);
    if (page.Selected < 0 && !page.Rows.empty())
        page.Selected = 0;
}

void BuildCharterEntries(const TStringList* items, TVembaCharterList& target, bool sortByPrice)
{
    if (!items)
        throw PlatformError(QStringLiteral("Fehler: Kein Charterdatenobjekt übergeben."));
    std::vector<std::unique_ptr<TVembaCharterEntry>> offers;
    for (int i = 0; i < items->Count(); ++i) {
        auto* charter = items->ObjectAs<TVembaList>(i);
        if (!charter || !charter->SubItems)
            continue;
        for (int k = 0; k < charter->SubItems->Count(); ++k) {
            auto* trip = charter->SubItems->ItemAs<TVembaList>(k);
            if (!trip)
                continue;
            auto e = std::make_unique<TVembaCharterEntry>();
            e->Toc = charter->GetValue(QStringLiteral("toc"));
            e->Zhc = charter->GetValue(QStringLiteral("zhc"));
            e->Zhn = charter->GetValue(QStringLiteral("zhn"));
            e->Ahc = trip->GetValue(QStringLiteral("ahc"));
            e->Ahn = trip->GetValue(QStringLiteral("ahn"));
            e->Vnd = trip->GetValue(QStringLiteral("vnd"));
            e->Tdc = trip->GetValue(QStringLiteral("tdc"));
            e->Ppc = Number(trip->GetValue(QStringLiteral("ppc")));
            e->Ccd = trip->GetValue(QStringLiteral("ccd"));
            e->Ccr = trip->GetValue(QStringLiteral("ccr"));
            e->Hsc = trip->GetValue(QStringLiteral("hsc"));
            offers.push_back(std::move(e));
        }
    }
    if (sortByPrice)
        std::stable_sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) { return a->Ppc < b->Ppc; });
    for (auto& e : offers)
        target.Add(std::move(e));
}

QString DurationText(const QString& tdc)
{
    if (tdc.isEmpty())
        return {};
    return tdc + (Number(tdc) == 1 ? QStringLiteral(" Tag") : QStringLiteral(" Tage"));
}

TCharterRow CharterRow(const std::shared_ptr<TVembaCharterList>& charters, int index)
{
    TVembaCharterEntry* e = charters->GetItem(index);
    TCharterRow row;
    row.Entry = std::shared_ptr<TVembaCharterEntry>(charters, e);
    row.Texts[0] = e->Toc;
    row.Texts[1] = e->Ahc;
    row.Texts[2] = HtmlDecode(e->Ahn);
    row.Texts[3] = e->Zhc;
    row.Texts[4] = HtmlDecode(e->Zhn);
    // A start date that is no date is shown as it came; its return date stays empty.
    const QDate start = QDate::fromString(e->Vnd.trimmed(), QStringLiteral("dd.MM.yyyy"));
    row.Texts[5] = start.isValid() ? DateCell(start) : e->Vnd;
    if (!e->Tdc.isEmpty()) {
        if (start.isValid())
            row.Texts[6] = DateCell(start.addDays(Number(e->Tdc)));
        row.Texts[7] = DurationText(e->Tdc);
    }
    row.Texts[8] = QString::number(e->Ppc);
    // A checked offer shows its answer again.
    if (e->Verify) {
        const TCheckRowResult check = CheckRowResult(*e->Verify, QString());
        row.Texts[9] = check.Status;
        row.Texts[10] = check.Total;
    }
    return row;
}

TCharterPageView BuildCharterPage(const std::shared_ptr<TVembaCharterList>& charters, TNavigation& nav)
{
    TCharterPageView page;
    const int count = charters ? charters->Count() : 0;
    const int cap = std::min({nav.Rcc, kMaxSearchResults, count});
    const int last = std::min(nav.Tsc + nav.Tmc - 1, cap);
    if (nav.Tsc + nav.Tmc > kMaxSearchResults)
        nav.Tmc = kMaxSearchResults + 1 - nav.Tsc;
    for (int n = std::max(1, nav.Tsc); n <= last; ++n)
        page.Rows.push_back(CharterRow(charters, n - 1));
    page.LimitRow = !page.Rows.empty() && last == kMaxSearchResults;
    nav.Tmc = std::max(1, PageSize());
    return page;
}
