/*
 * Keeps the state of a flight-hotel combination as plain texts and derives everything else from
 * them. Reset functions put "-" into the labels a new search or choice makes stale, and the
 * Checked functions copy the cells of a checked grid row into them. ComputeTotals then reads the
 * same texts back as amounts and statuses, so it has to run after each such change or the totals
 * and HandOverVisible stay old. KombiHandOvers does not look at the summary; it works on the
 * chosen offers and their check answers. The functions hold no state between calls, so the caller
 * keeps the last group id.
 */
#include "search/flexduo_rules.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "platform/ini_file.h"
#include "search/print_list.h"
#include "search/search_mask.h"
#include "xmlclient/string_routines.h"
#include "xmlclient/vocabulary.h"

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// "Amount Currency": the amount before the first blank (0 when no number) and the currency from
// that blank on; a "-" or a text without a blank has neither.
struct TAmount {
    int Value = 0;
    // Unset means the label names no currency, which lets ComputeTotals keep the one it already
    // found.
    std::optional<QString> Currency;
};
TAmount ReadAmount(const QString& label)
{
    TAmount a;
    const qsizetype blank = label.indexOf(QLatin1Char(' '));
    if (label == kNone || blank < 0)
        return a;
    bool ok = false;
    const int v = label.left(blank).toInt(&ok);
    a.Value = ok ? v : 0;
    // The blank stays part of the currency text: "1250 EUR" gives 1250 and " EUR".
    a.Currency = label.mid(blank);
    return a;
}

QString Airport(const QString& code, const QString& name)
{
    return code + QLatin1Char('(') + name + QLatin1Char(')');
}

QString FirstSix(const QString& text)
{
    return text.left(6);
}

}  // namespace

QString MappingFilePath(const QString& programFile)
{
    // Only the last extension is dropped, so "a.b.exe" leads to "a.bMapping.ini" in the same
    // directory. A relative program path is resolved against the current directory.
    const QFileInfo program(programFile);
    return program.absoluteDir().filePath(program.completeBaseName() + QStringLiteral("Mapping.ini"));
}

QString MapDestination(const QString& code, const QString& mappingFile)
{
    if (code.isEmpty())
        return code;
    const IniFile ini(mappingFile);
    if (!ini.SectionExists(code))
        return code;
    // The keys count, their names do not: "1" to "n" are read whatever the section calls them.
    const int n = int(ini.ReadSection(code).size());
    // Key "1" is read outside the loop so that the list starts without a comma; a section with
    // three keys gives the values of "1", "2" and "3".
    QString codes = ini.ReadString(code, QStringLiteral("1"));
    for (int i = 2; i <= n; ++i)
        codes += QLatin1Char(',') + ini.ReadString(code, QString::number(i));
    return codes;
}

const std::array<std::pair<const char*, TSummaryField>, 20>& SummaryLabels()
{
    using S = TFlexduoSummary;
    // The size is fixed at 20: a further entry needs a new size here and in the header, and a
    // removed one without that would leave a null name and a null member pointer at the end.
    static const std::array<std::pair<const char*, TSummaryField>, 20> labels = {{
        {"lbFlexduoAbflug", &S::Abflug},
        {"lbFlexduoZiel", &S::Ziel},
        {"lbFlexduoDauer", &S::Dauer},
        {"lbFlexduoCharterStatus", &S::CharterStatus},
        {"lbFlexduoPreis", &S::Preis},
        {"lbFlexduoPreisEinzel", &S::PreisEinzel},
        {"lbFlexduoAbflugRueck", &S::AbflugRueck},
        {"lbFlexduoZielRueck", &S::ZielRueck},
        {"lbFlexduoDauerRueck", &S::DauerRueck},
        {"lbFlexduoCharterStatusRueck", &S::CharterStatusRueck},
        {"lbFlexduoPreisRueck", &S::PreisRueck},
        {"lbFlexduoPreisRueckEinzel", &S::PreisRueckEinzel},
        {"lbFlexduoHotel", &S::Hotel},
        {"lbFlexduoHotelOrt", &S::HotelOrt},
        {"lbFlexduoHotelDauer", &S::HotelDauer},
        {"lbFlexduoHotelStatus", &S::HotelStatus},
        {"lbFlexduoHotelPreis", &S::HotelPreis},
        {"lbFlexduoHotelPreisEinzel", &S::HotelPreisEinzel},
        {"PreisGesamtLabel", &S::PreisGesamt},
        {"PreisGesamtLabelEinzel", &S::PreisGesamtEinzel},
    }};
    return labels;
}

// The totals and HandOverVisible are not touched, so they still describe the old choice until
// ComputeTotals runs.
void ResetOutboundAndHotel(TFlexduoSummary& s)
{
    for (QString* t : {&s.CharterStatus, &s.Preis, &s.PreisEinzel, &s.Dauer, &s.Abflug, &s.Ziel, &s.Hotel, &s.HotelOrt,
                       &s.HotelStatus, &s.HotelDauer, &s.HotelPreis, &s.HotelPreisEinzel})
        *t = kNone;
}

void ResetReturn(TFlexduoSummary& s)
{
    for (QString* t : {&s.CharterStatusRueck, &s.PreisRueck, &s.PreisRueckEinzel, &s.AbflugRueck, &s.ZielRueck})
        *t = kNone;
}

void ResetFlights(TFlexduoSummary& s)
{
    for (QString* t : {&s.Abflug, &s.Ziel, &s.Dauer, &s.CharterStatus, &s.Preis, &s.PreisEinzel, &s.AbflugRueck,
                       &s.ZielRueck, &s.DauerRueck, &s.CharterStatusRueck, &s.PreisRueck, &s.PreisRueckEinzel})
        *t = kNone;
}

void HotelChosen(TFlexduoSummary& s, const QString& name, const QString& place)
{
    s.Hotel = name;
    s.HotelOrt = place;
    // Status and prices belong to a date of the hotel chosen before. Kept, they would count in the
    // totals and could leave the hand-over offered for a hotel without a checked date.
    for (QString* t : {&s.HotelStatus, &s.HotelDauer, &s.HotelPreis, &s.HotelPreisEinzel})
        *t = kNone;
}

namespace {

// The labels of one flight leg, written from a checked flight row.
void FillLeg(QString& status, QString& preis, QString& preisEinzel, QString& abflug, QString& ziel, QString& dauer,
             const TFlightCells& cells, const QString& cur)
{
    // Cell 10 is taken as the finished total text, while cell 8 is a bare amount that needs cur
    // behind a blank, because ReadAmount splits at that blank.
    status = cells[9];
    preis = cells[10];
    preisEinzel = cells[8] + QLatin1Char(' ') + cur;
    abflug = Airport(cells[1], cells[2]);
    ziel = Airport(cells[3], cells[4]);
    dauer = cells[5];
}

}  // namespace

void OutboundChecked(TFlexduoSummary& s, const TFlightCells& cells, const QString& cur, bool oneway)
{
    // Has to come first: the way back below is built by swapping the airports just written.
    FillLeg(s.CharterStatus, s.Preis, s.PreisEinzel, s.Abflug, s.Ziel, s.Dauer, cells, cur);
    if (oneway)
        return;
    // A two-way flight is both legs: its way back is the return part of the summary.
    s.AbflugRueck = s.Ziel;
    s.ZielRueck = s.Abflug;
    s.DauerRueck = cells[6];
    // ComputeTotals wants all three statuses "Buchbar", so a two-way flight has to supply the
    // return status too. The return prices are not written, since the fare already stands in the
    // outbound labels and would be added twice.
    s.CharterStatusRueck = cells[9];
}

void ReturnChecked(TFlexduoSummary& s, const TFlightCells& cells, const QString& cur)
{
    FillLeg(s.CharterStatusRueck, s.PreisRueck, s.PreisRueckEinzel, s.AbflugRueck, s.ZielRueck, s.DauerRueck, cells, cur);
}

void HotelDateChecked(TFlexduoSummary& s, const TDateCells& cells, const QString& cur)
{
    s.HotelStatus = cells[6];
    s.HotelDauer = cells[1];
    s.HotelPreis = cells[7];
    s.HotelPreisEinzel = cells[5] + QLatin1Char(' ') + cur;
}

void ComputeTotals(TFlexduoSummary& s)
{
    // The order matters: the first three entries are summed into the total, the last three into
    // the per-person price. With Preis 800, PreisRueck "-" and HotelPreis 450 the total is 1250.
    const std::array<const QString*, 6> labels = {&s.Preis, &s.PreisRueck, &s.HotelPreis,
                                                  &s.PreisEinzel, &s.PreisRueckEinzel, &s.HotelPreisEinzel};
    int total = 0;
    int perPerson = 0;
    QString currency;
    for (size_t i = 0; i < labels.size(); ++i) {
        const TAmount a = ReadAmount(*labels[i]);
        (i < 3 ? total : perPerson) += a.Value;
        // When several labels carry a currency, the last one in array order stands for both
        // totals.
        if (a.Currency)
            currency = *a.Currency;
    }
    s.PreisGesamt = QString::number(total) + QLatin1Char(' ') + currency;
    s.PreisGesamtEinzel = QString::number(perPerson) + QLatin1Char(' ') + currency;
    s.HandOverVisible = s.CharterStatus == kBuchbar && s.CharterStatusRueck == kBuchbar && s.HotelStatus == kBuchbar;
}

TMaskDates FlightDates(const TFlightCells& cells, bool outbound, bool oneway)
{
    // A one-way outbound flight sets only Von and a one-way return flight only Bis, both from cell
    // 5. A two-way outbound flight sets both, with Bis from cell 6; a return click with two-way
    // flights changes neither.
    TMaskDates d;
    if (outbound) {
        d.Von = cells[5];
        if (!oneway)
            d.Bis = cells[6];
    } else if (oneway) {
        d.Bis = cells[5];
    }
    return d;
}

QString WholeDays(const QString& von, const QString& bis)
{
    const QDate from = QDate::fromString(von, kDateFormat);
    const QDate to = QDate::fromString(bis, kDateFormat);
    if (!from.isValid() || !to.isValid())
        return {};
    // The difference of the dates, not the days touched: 01.07. to 08.07. of one year gives "7",
    // the same day "0", and a bis before von a negative number.
    return QString::number(from.daysTo(to));
}

int GroupIdFromTime(const QTime& time)
{
    // The parts are joined without leading zeros, so 9:05:07.045 becomes 95745. The largest value,
    // 235959999, still fits a 32-bit int.
    const QString joined = QString::number(time.hour()) + QString::number(time.minute()) +
                           QString::number(time.second()) + QString::number(time.msec());
    return joined.toInt();
}

int NextGroupId(int last, const QTime& time)
{
    const int id = GroupIdFromTime(time);
    // Without padding a later time can give a smaller id: 9:59:59.999 is 95959999, but
    // 10:00:00.000 is 10000. After the former the next id is therefore 95960000. At midnight the
    // time gives 0, and with last 0 the result is 1.
    return id > last ? id : last + 1;
}

std::vector<TKombiHandOver> KombiHandOvers(const TKombiChoice& choice)
{
    std::vector<TKombiHandOver> parts;
    auto flight = [](const QString& prefix, const TVembaCharterEntry& e) {
        return prefix + HtmlDecode(e.Ahn) + QLatin1Char(' ') + HtmlDecode(e.Zhn);
    };
    // The caption says "Hinflug" only when a return grid has offers; otherwise the flight stands
    // alone as "Flug".
    if (choice.Hin && Bookable(choice.Hin->Verify.get()))
        parts.push_back({choice.Hin->Hsc, flight(choice.ReturnOffered ? QStringLiteral("Kombi Hinflug: ")
                                                                      : QStringLiteral("Kombi Flug: "),
                                                 *choice.Hin)});
    if (choice.Rueck && Bookable(choice.Rueck->Verify.get()))
        parts.push_back({choice.Rueck->Hsc, flight(QStringLiteral("Kombi Rückflug: "), *choice.Rueck)});
    // Bookable has to be asked first, because the next line dereferences Verify.
    if (choice.Hotel && Bookable(choice.Hotel->Verify.get())) {
        const QString zhn = TVembaVerifyResponse::ValueOf(choice.Hotel->Verify->Hotel.get(), QStringLiteral("zhn"));
        parts.push_back({choice.Hotel->Attributes.GetValue(QStringLiteral("hsc")),
                         QStringLiteral("Kombi Hotel: ") + HtmlDecode(zhn)});
    }
    return parts;
}

QString TripDaysText(const QString& tdc)
{
    return tdc + (tdc == QLatin1String("1") ? QStringLiteral(" Tag") : QStringLiteral(" Tage"));
}

TDateCells TripDateCells(const TVembaTrip& trip)
{
    const TVembaList& a = trip.Attributes;
    // Uses the column layout HotelDateChecked reads: 1 dates, 5 per-person price, 6 status, 7
    // total. Column 0 stays empty as well.
    TDateCells c;
    // Both texts go into one arg call, so a percent sign in the first cannot be taken for a
    // placeholder.
    c[1] = QStringLiteral("%1 - %2").arg(FirstSix(a.GetValue(QStringLiteral("vnd"))),
                                         FirstSix(a.GetValue(QStringLiteral("bsd"))));
    c[4] = TripDaysText(a.GetValue(QStringLiteral("tdc")));
    c[5] = a.GetValue(QStringLiteral("ppc"));
    // A trip without a check answer keeps status and total empty.
    if (trip.Verify) {
        const QString rtc = TVembaVerifyResponse::ValueOf(trip.Verify->Verify.get(), QStringLiteral("rtc"));
        // An answer without "rtc" leaves the status empty instead of asking for the text of an
        // empty code.
        c[6] = rtc.isEmpty() ? QString() : VerfuegbarkeitsText(rtc);
        c[7] = QStringLiteral("%1 %2").arg(TVembaVerifyResponse::ValueOf(trip.Verify->Price.get(), QStringLiteral("ttp")),
                                           TVembaVerifyResponse::ValueOf(trip.Verify->Price.get(), QStringLiteral("cur")));
    }
    return c;
}
