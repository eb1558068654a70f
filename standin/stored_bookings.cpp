#include "standin/stored_bookings.h"

#include <QStringList>

namespace standin {

namespace {

QString Day(const QDate& d)
{
    return d.toString(QStringLiteral("ddMMyy"));
}

// The services of a booking: the hotel, and the flight there and back for a package holiday.
std::vector<Attributes> ServicesOf(const StoredBooking& b, const QString& hotel, const QString& room)
{
    const QString party = QStringLiteral("1-%1").arg(b.persons);
    std::vector<Attributes> services;
    services.push_back({{"id", "1"}, {"mrk", ""}, {"typ", "H"}, {"cod", hotel}, {"opt", room}, {"op2", "HP"},
                        {"alc", party}, {"cnt", "1"}, {"vnd", Day(b.start)}, {"bsd", Day(b.start.addDays(7))},
                        {"agn", party}});
    if (b.typ == QLatin1String("PAUSCHAL"))
        services.push_back({{"id", "2"}, {"mrk", ""}, {"typ", "F"}, {"cod", QStringLiteral("HAM") + b.zhc},
                            {"opt", ""}, {"op2", ""}, {"alc", party}, {"cnt", QString::number(b.persons)},
                            {"vnd", Day(b.start)}, {"bsd", Day(b.start.addDays(7))}, {"agn", party}});
    return services;
}

// The lead traveller with the salutation and first name given, the others of the same surname.
std::vector<Attributes> TravellersOf(const StoredBooking& b, const QString& salutation, const QString& first)
{
    std::vector<Attributes> travellers;
    const QString sur = ValueOf(b.customer, QStringLiteral("sur"));
    for (int i = 1; i <= b.persons; ++i)
        travellers.push_back({{"id", QString::number(i)}, {"typ", i == 1 ? salutation : QStringLiteral("H")},
                              {"sur", sur}, {"pre", i == 1 ? first : QString()}, {"age", ""}});
    return travellers;
}

Attributes Customer(const QString& sur, const QString& pre, const QString& str, const QString& zip, const QString& cty,
                    const QString& csn)
{
    return {{"sur", sur}, {"pre", pre}, {"str", str}, {"zip", zip}, {"cty", cty}, {"add", ""},
            {"tel", ""},  {"tlf", ""},  {"rmk", ""},  {"csn", csn}};
}

// The two bookings of the mask catalogue, with all their details.
struct Detailed {
    const char *bkc, *sts, *toc, *rem, *ind, *chd, *typ;
    int startInDays, persons, price;
    const char *sur, *pre, *str, *zip, *cty, *csn, *eml, *ast, *arm, *anm, *hotel, *room, *salutation;
};

const Detailed kDetailed[] = {
    {"20417", "B", "SUN", "QVDD", "20240312101500", "20240313084500", "PAUSCHAL", 45, 2, 1298, "Müller", "Anna",
     "Hafenstraße 12", "20457", "Hamburg", "K1001", "anna@example.org", "1", "Rückruf erbeten", "MAYER", "PMI10001", "DZM",
     "F"},
    {"20388", "A", "MAR", "REF-88", "20240301093000", "", "NURHOTEL", 20, 1, 489, "Schmidt", "Otto", "Ringstraße 3",
     "50667", "Köln", "K2002", "otto@example.org", "255", "Zahlung offen", "", "PMI10002", "DZ", "H"},
};

std::list<StoredBooking> Catalogue()
{
    const QDate today = QDate::currentDate();
    std::list<StoredBooking> list;
    for (const Detailed& d : kDetailed) {
        const auto t = [](const char* text) { return QString::fromUtf8(text); };
        StoredBooking b;
        b.bkc = t(d.bkc);
        b.sts = t(d.sts);
        b.toc = t(d.toc);
        b.rem = t(d.rem);
        b.ind = t(d.ind);
        b.chd = t(d.chd);
        b.typ = t(d.typ);
        b.zhc = QStringLiteral("PMI");
        b.start = today.addDays(d.startInDays);
        b.persons = d.persons;
        b.price = d.price;
        b.customer = Customer(t(d.sur), t(d.pre), t(d.str), t(d.zip), t(d.cty), t(d.csn));
        b.eml = t(d.eml);
        b.ast = t(d.ast);
        b.arm = t(d.arm);
        b.anm = t(d.anm);
        b.note = b.arm;
        b.payment = true;   // the booking's bank account, the registration's card
        b.services = ServicesOf(b, t(d.hotel), t(d.room));
        b.travellers = TravellersOf(b, t(d.salutation), t(d.pre));
        list.push_back(b);
    }

    // The agency's older bookings.
    const QStringList names = {"Becker", "Wagner", "Hoffmann", "Koch", "Richter", "Klein", "Wolf", "Neumann"};
    const QStringList states = {"B", "A", "S", "O"};
    const QStringList tocs = {"SUN", "MAR", "ITS", "TJR"};
    const QStringList goals = {"PMI", "AYT", "HRG", "LPA", "FUE"};
    for (int i = 0; i < 58; ++i) {
        StoredBooking o;
        o.bkc = QString::number(30001 + i);
        o.sts = states.at(i % states.size());
        o.toc = tocs.at(i % tocs.size());
        o.rem = QStringLiteral("QVDD");
        o.typ = i % 3 ? QStringLiteral("PAUSCHAL") : QStringLiteral("NURHOTEL");
        o.zhc = goals.at(i % goals.size());
        o.ast = QString::number(i % 7 == 6 ? 255 : i % 6);
        o.ind = QDate(2024, 1, 1).addDays(i * 3).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("091500");
        o.chd = i % 4 ? QString() : QStringLiteral("2024061");   // a stamp that is none shows empty
        o.persons = 1 + i % 4;
        o.price = 400 + 37 * i;
        o.payment = o.sts != QLatin1String("A");
        o.start = today.addDays(10 + i);
        o.customer = Customer(names.at(i % names.size()), {}, {}, {}, {}, {});
        o.services = ServicesOf(o, o.zhc + o.bkc, QStringLiteral("DZ"));
        o.travellers = TravellersOf(o, QStringLiteral("H"), QString());
        list.push_back(o);
    }
    return list;
}

// The services as the mask holds them, without the numbering.
QString QuoteKey(const std::vector<Attributes>& services)
{
    QStringList parts;
    for (const Attributes& s : services)
        for (const char* name : {"typ", "cod", "opt", "op2", "vnd", "bsd"})
            parts << ValueOf(s, QLatin1String(name));
    return parts.join(QLatin1Char('|'));
}

}  // namespace

QString ValueOf(const Attributes& attributes, const QString& name)
{
    for (const auto& [n, v] : attributes)
        if (n == name)
            return v;
    return {};
}

StoredBookings::StoredBookings() : m_bookings(Catalogue()) {}

StoredBooking* StoredBookings::Find(const QString& bkc)
{
    if (bkc.isEmpty())
        return nullptr;
    for (StoredBooking& b : m_bookings)
        if (b.bkc == bkc)
            return &b;
    return nullptr;
}

StoredBooking& StoredBookings::Add(StoredBooking booking)
{
    m_bookings.push_front(std::move(booking));
    return m_bookings.front();
}

void StoredBookings::RememberQuote(const std::vector<Attributes>& services, int perPerson)
{
    m_quotes[QuoteKey(services)] = perPerson;
}

int StoredBookings::QuoteFor(const std::vector<Attributes>& services) const
{
    const auto it = m_quotes.find(QuoteKey(services));
    return it == m_quotes.end() ? 0 : it->second;
}

}  // namespace standin
