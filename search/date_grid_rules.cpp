#include "search/date_grid_rules.h"

#include "xmlclient/vocabulary.h"

QString StatusText(const QString& rtc)
{
    return rtc.isEmpty() ? QString() : VerfuegbarkeitsText(rtc);
}

TDateRowTexts DateRowTexts(const TVembaTrip& trip, bool pauschal)
{
    const TVembaList& a = trip.Attributes;
    TDateRowTexts t;
    t[1] = QStringLiteral("%1 - %2").arg(a.GetValue(QStringLiteral("vnd")).left(6),
                                         a.GetValue(QStringLiteral("bsd")).left(6));
    const QString tdc = a.GetValue(QStringLiteral("tdc"));
    if (pauschal) {
        t[2] = a.GetValue(QStringLiteral("ahc"));
        t[3] = a.GetValue(QStringLiteral("ahn"));
        t[4] = tdc;
    } else {
        t[4] = tdc + (tdc == u"1" ? QStringLiteral(" Tag") : QStringLiteral(" Tage"));
    }
    t[5] = a.GetValue(QStringLiteral("ppc"));
    if (const TVembaVerifyResponse* v = trip.Verify.get()) {
        t[6] = StatusText(TVembaVerifyResponse::ValueOf(v->Verify.get(), QStringLiteral("rtc")));
        t[7] = QStringLiteral("%1 %2").arg(TVembaVerifyResponse::ValueOf(v->Price.get(), QStringLiteral("ttp")),
                                           TVembaVerifyResponse::ValueOf(v->Price.get(), QStringLiteral("cur")));
    }
    return t;
}

int RestoreRow(const TObjectList& trips, const TAuswahlTermin& termin, bool restores)
{
    if (!restores)
        return -1;
    int row = -1;
    for (int i = 0; i < trips.Count(); ++i) {
        const auto* trip = trips.ItemAs<TVembaTrip>(i);
        if (!trip)
            continue;
        const TVembaList& a = trip->Attributes;
        if (a.GetValue(QStringLiteral("ahc")) == termin.Ahc && a.GetValue(QStringLiteral("vnd")) == termin.Vnd &&
            a.GetValue(QStringLiteral("tdc")) == termin.Tdc)
            row = i + 1;
    }
    return row;
}

int SelectedDateRow(int restoreRow, int rowCount)
{
    if (restoreRow > 0)
        return restoreRow;
    return rowCount - 1 > 0 ? 1 : 0;
}

std::optional<QString> OfferKindHint(const QString& sub)
{
    static const std::array<std::pair<const char*, QString>, 6> kHints = {{
        {"lastmin", QStringLiteral("LastMinute")},
        {"catalog", QStringLiteral("Katalog")},
        {"netfares", QStringLiteral("Netto")},
        {"roulette", QStringLiteral("Glückshotel")},
        {"bestmin", QStringLiteral("BestMinute")},
        {"earlybird", QStringLiteral("Frühbucher")},
    }};
    for (const auto& [key, hint] : kHints)
        if (sub == QLatin1String(key))
            return hint;
    return std::nullopt;
}

int RatingGid(const QString& gid)
{
    bool ok = false;
    const int value = gid.toInt(&ok);
    return ok && value > 0 ? value : 0;
}
