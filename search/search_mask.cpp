/*
 * Turns the state of the search mask into the XML fragments of a search request and supplies the
 * rules for its input fields. BuildFragments takes a TMaskState and a context and fills a
 * THalvexSearchParams, going one way for hotel pages and another for flights. FillSearchParams
 * then copies that result into the parameters of one concrete request and adds paging and server
 * type. The functions share no changing state and work from their arguments and fixed tables. Mask
 * text enters the fragments mostly as typed, so quotes and angle brackets have to be refused
 * beforehand with HasRefusedMaskChar.
 */
#include "search/search_mask.h"

#include <algorithm>

#include "xmlclient/vocabulary.h"

namespace {

// All values go into a single arg call, which replaces the places in one pass. With chained calls
// a text containing "%2" would itself be taken for a place and filled.
QString DeviationFragment(const QString& vnt, const QString& tdt, const QString& bst)
{
    return QStringLiteral("<deviation vnt=\"%1\" tdt=\"%2\" bst=\"%3\" />").arg(vnt, tdt, bst);
}

QString HotelFragment(const QString& stc, const QString& zac, const QString& vpc, const QString& htn,
                      const QString& hon)
{
    return QStringLiteral("<hotel stc=\"%1\" zac=\"%2\" vpc=\"%3\" htn=\"%4\" hon=\"%5\" />").arg(stc, zac, vpc, htn, hon);
}

QString PriceFragment(const QString& pmn, const QString& pmx)
{
    return QStringLiteral("<price pmn=\"%1\" pmx=\"%2\" />").arg(pmn, pmx);
}

// The flight branch serves the charter page and the flight step of the flight-hotel page.
bool IsFlightBranch(const TMaskState& m)
{
    return m.Page == TSearchPage::Charter ||
           (m.Page == TSearchPage::Flexduo && m.FlexduoStep != TFlexduoStep::Hotel);
}

// Exactly "0" means no price limit and is sent as an empty attribute; any other text passes
// unchanged.
QString PriceValue(const QString& text)
{
    return text == QLatin1String("0") ? QString() : text;
}

}  // namespace

// An index of -1, as a button group gives when nothing is checked, or one past the table falls
// back to the first kind.
QString OfferKindSub(int checkedIndex)
{
    if (checkedIndex < 0 || checkedIndex >= int(kOfferKinds.size()))
        return kOfferKinds[0];
    return kOfferKinds[size_t(checkedIndex)];
}

QString OperatorFragment(const QString& opi)
{
    return QStringLiteral("<operator opi=\"%1\" opx=\"%2\" />").arg(opi, QString());
}

QString CodeFragment(const QString& htc, const QString& svc, const QString& gid, const QString& tmt,
                     const QString& hki)
{
    return QStringLiteral("<code htc=\"%1\" svc=\"%2\" gid=\"%3\" tmt=\"%4\" hki=\"%5\"/>").arg(htc, svc, gid, tmt, hki);
}

// Entry 0 of the list stands for no chain, so the codes are shifted by one. With three codes,
// index 1 gives the first, 3 the last, and 0 or 4 an empty text.
QString ChainCode(int index, const QStringList& chainCodes)
{
    return index > 0 && index <= chainCodes.size() ? chainCodes.at(index - 1) : QString();
}

QString HomeFragment(const QString& hmi)
{
    return QStringLiteral("<home hmr=\"%1\" hmi=\"%2\" hmx=\"%3\" />").arg(QString(), hmi, QString());
}

QString DestinationFragment(const QString& dsi)
{
    return QStringLiteral("<destination dsr=\"%1\" dsi=\"%2\" dsx=\"%3\" />").arg(QString(), dsi, QString());
}

// The one-way searches pass just the two dates and leave tdm and tdx to their defaults. Unused
// attributes stay in the element with empty values.
QString DateFragment(const QString& vnd, const QString& bsd, const QString& tdm, const QString& tdx)
{
    return QStringLiteral("<date vnd=\"%1\" bsd=\"%2\" tdc=\"%3\" tdm=\"%4\" tdx=\"%5\" fmt=\"%6\" />")
        .arg(vnd, bsd, QString(), tdm, tdx, QString());
}

// Header, operators and party are common to all pages; after them the hotel pages return early and
// the flight pages continue below.
THalvexSearchParams BuildFragments(const TMaskState& m, const TFragmentContext& context)
{
    THalvexSearchParams p;
    p.Header = context.Header;
    p.Header.Typ = QStringLiteral("search");
    p.Header.Enc = context.Zipped ? QStringLiteral("gzip") : QStringLiteral("text");
    p.Opt = QStringLiteral("media:cache,evaluation");

    // Without a chosen operator every operator of the context is sent, joined by commas: A, B and
    // C become "A,B,C".
    QString opi = m.VA;
    if (opi.isEmpty()) {
        for (const QString& code : context.Operators) {
            if (!opi.isEmpty())
                opi += QLatin1Char(',');
            opi += code;
        }
    }
    p.OperatorXml = OperatorFragment(opi);

    p.Epc = m.Personen;
    // Ka counts the children from 1 and Kind from 0, so Kind[0] lands in Ka[1] and Kind[3] in
    // Ka[4].
    for (int i = 0; i < 4; ++i)
        p.Ka[i + 1] = m.Kind[size_t(i)];

    if (!IsFlightBranch(m)) {
        p.DateXml = DateFragment(m.Von, m.Bis, m.Min, m.Max);
        // A departure still standing in the mask is not sent for the other hotel pages.
        p.HomeXml = HomeFragment(m.Page == TSearchPage::Pauschal ? m.Abflughafen : QString());
        p.DestinationXml = DestinationFragment(m.Zielflughafen);

        // In these three lists index 0 means no restriction, so its text must not reach the
        // request. The board type is also checked against the end of its table.
        const QString zac = m.Unterkunft > 0 ? m.UnterkunftText : QString();
        const QString vpc = m.Verpflegung > 0 && m.Verpflegung < int(VerpflegungsArten.size())
                                ? VerpflegungsArten[size_t(m.Verpflegung)].Codes
                                : QString();
        const QString stc = m.Kategorie > 0 ? m.KategorieText : QString();

        QString htn, hon, htc, svc, gid;
        // Exactly one of the five attributes receives the term, chosen by SuchArt. The hotel name
        // is the only one that is URL-escaped. An unlisted SuchArt leaves all five empty, as an
        // empty term does.
        if (!m.SuchBegriff.isEmpty()) {
            switch (m.SuchArt) {
            case 1: htn = UrlEscaped(m.SuchBegriff); break;
            case 2: hon = m.SuchBegriff; break;
            case 3: htc = m.SuchBegriff; break;
            case 4: svc = m.SuchBegriff; break;
            case 5: gid = m.SuchBegriff; break;
            default: break;
            }
        }
        const QString hki = ChainCode(m.HotelChain, context.ChainCodes);
        p.HotelXml = HotelFragment(stc, zac, vpc, htn, hon);
        p.CodeXml = CodeFragment(htc, svc, gid, QString(), hki);
        p.PriceXml = PriceFragment(PriceValue(m.PPab), PriceValue(m.PPbis));
        p.DeviationXml = DeviationFragment({}, {}, {});
        return p;
    }

    // A one-way flight has one date, sent as both start and end. In the flight step of the
    // flight-hotel page the standard fields are used and Min serves as the deviation in vnt and
    // bst; otherwise the charter fields are used and the tolerance goes into bst alone.
    if (m.Oneway) {
        if (m.Page == TSearchPage::Flexduo && m.FlexduoStep == TFlexduoStep::Flug) {
            p.DateXml = DateFragment(m.Von, m.Von);
            p.HomeXml = HomeFragment(m.Abflughafen);
            p.DestinationXml = DestinationFragment(m.Zielflughafen);
            p.DeviationXml = DeviationFragment(m.Min, {}, m.Min);
        } else {
            p.DateXml = DateFragment(m.CharterVon, m.CharterVon);
            p.HomeXml = HomeFragment(m.CharterAbflug);
            p.DestinationXml = DestinationFragment(m.CharterZielflug);
            p.DeviationXml = DeviationFragment({}, {}, m.CharterToleranz);
        }
    } else {
        p.DateXml = DateFragment(m.Von, m.Bis, m.Min, m.Max);
        p.HomeXml = HomeFragment(m.Abflughafen);
        p.DestinationXml = DestinationFragment(m.Zielflughafen);
        p.DeviationXml = DeviationFragment({}, {}, {});
    }
    // Flights carry no hotel criteria, yet the elements are still written, with empty attributes.
    p.HotelXml = HotelFragment({}, {}, {}, {}, {});
    p.CodeXml = CodeFragment({}, {}, {}, {}, {});
    p.PriceXml = PriceFragment({}, {});
    return p;
}

// Copies field by field, so a field added to THalvexSearchParams reaches the request only if it is
// added here too. Target fields not named keep their old value. Tmc and Thc are stored as numbers
// besides the navigation element, Tsc appears in the element only.
void FillSearchParams(THalvexSearchParams& Target, const THalvexSearchParams& Source, const QString& Typ,
                      const QString& Sub, const QString& Out, int Tsc, int Tmc, int Thc, quint8 ServerType)
{
    Target.Header = Source.Header;
    Target.Typ = Typ;
    Target.Sub = Sub;
    Target.Out = Out;
    Target.Opt = Source.Opt;
    Target.Epc = Source.Epc;
    Target.Ka = Source.Ka;
    Target.DateXml = Source.DateXml;
    Target.OperatorXml = Source.OperatorXml;
    Target.HomeXml = Source.HomeXml;
    Target.DestinationXml = Source.DestinationXml;
    Target.HotelXml = Source.HotelXml;
    Target.CodeXml = Source.CodeXml;
    Target.PriceXml = Source.PriceXml;
    Target.DeviationXml = Source.DeviationXml;
    Target.NavigationXml = QStringLiteral("<navigation tsc=\"%1\" tmc=\"%2\" thc=\"%3\" />").arg(Tsc).arg(Tmc).arg(Thc);
    Target.Tmc = Tmc;
    Target.Thc = Thc;
    Target.ServerType = ServerType;
}

// Departure is preset three days ahead and return eight days after it; the charter date starts at
// today.
TMaskDefaults MaskDefaults(const QDate& today)
{
    TMaskDefaults d;
    const QString format = QStringLiteral("dd.MM.yyyy");
    d.Von = today.addDays(3).toString(format);
    d.Bis = today.addDays(11).toString(format);
    d.CharterVon = today.toString(format);
    return d;
}

// Number and order matter: DepartureItems puts these words first, and cmbAbflughafenExit reads the
// first nine items of the list as the region words.
const std::array<QString, 9> kDepartureRegionWords = {
    QStringLiteral("Nord"),   QStringLiteral("Ost"),        QStringLiteral("Süd"),
    QStringLiteral("West"),   QStringLiteral("Mitte"),      QStringLiteral("Berlin"),
    QStringLiteral("Österreich"), QStringLiteral("Schweiz"), QStringLiteral("Basel/Mühlhausen")};

QStringList DepartureItems(const QStringList& airportCodes)
{
    QStringList codes = airportCodes;
    // Only the airport codes are sorted, ignoring case; codes that compare equal keep their order
    // and duplicates stay. The region words keep their fixed places in front.
    std::stable_sort(codes.begin(), codes.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList items(kDepartureRegionWords.begin(), kDepartureRegionWords.end());
    items += codes;
    return items;
}

// An empty field becomes "2". A number above kMaxPersonen is cut to that limit, and only then is
// the flag true. Other text is returned exactly as typed; trimming serves the comparison alone.
TPersonenCheck CheckPersonen(const QString& text)
{
    if (text.isEmpty())
        return {QStringLiteral("2"), false};
    bool ok = false;
    int value = text.trimmed().toInt(&ok);
    if (!ok)
        value = 2;
    if (value > kMaxPersonen)
        return {QString::number(kMaxPersonen), true};
    return {text, false};
}

// These characters would end an attribute value or open a tag inside the fragments built above.
bool IsRefusedMaskChar(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>');
}

bool HasRefusedMaskChar(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsRefusedMaskChar);
}

// One row less than fits the height: 400 at 20 per row gives 19. The result is at least 1, so 30
// at 20 gives 1 rather than 0, and a row height of zero or less never reaches the division.
int ComputePageSize(int clientHeight, int rowHeight)
{
    if (rowHeight <= 0)
        return 1;
    return std::max(1, clientHeight / rowHeight - 1);
}
