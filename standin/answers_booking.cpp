// The demo catalogue of the booking mask: a mask filled from an offer, the answer to a sent mask,
// an existing booking with its attachment, a stored change, a cancelled registration and the
// agency's bookings list. Every element stands on a line of its own with all of its attributes,
// end markers as the client's line parser reads them (" />" and " >" where it needs the blank),
// and the closing root last, since the client's block loops never read an answer's last line.
#include "standin/default_answers.h"

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace standin {

namespace {

// Left open on purpose: an answer begins with a head and ends with the tail of the same name, so
// the two must be used as a pair. The declared encoding has to agree with the one ToWire writes.
const QString kQvdHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<QvdXmlResponse ver=\"1.0\">\r\n");
const QString kQvdTail = QStringLiteral("</QvdXmlResponse>\r\n");
// Root for the answers built by FilledMask and CancelAnswer; the others here use the Qvd pair.
const QString kVembaHead =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<VembaXmlResponse ver=\"1.0\">\r\n");
const QString kVembaTail = QStringLiteral("</VembaXmlResponse>\r\n");

// The stand-in speaks Latin-1, which covers the umlauts of its catalogue.
QByteArray ToWire(const QString& text)
{
    return text.toLatin1();
}

// Each byte becomes exactly one character, so decoding cannot fail, and text passed through here
// and ToWire comes back byte for byte.
QString FromWire(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QString Esc(const QString& value)
{
    QString out = value;
    // The ampersand has to go first. Replaced later, it would hit the entities just written and
    // turn a quote into "&amp;quot;".
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

// The start tags of every element of that name ("<service " ... up to its '>').
QStringList Tags(const QString& xml, const QString& element)
{
    QStringList tags;
    // The trailing blank keeps "service" from matching "<services itc=...", so wrapper elements
    // are not counted as rows. It also means that an element without attributes is not found.
    const QString open = QLatin1Char('<') + element + QLatin1Char(' ');
    qsizetype pos = 0;
    while ((pos = xml.indexOf(open, pos)) >= 0) {
        const qsizetype end = xml.indexOf(QLatin1Char('>'), pos);
        // Without a closing '>' the rest of the text is taken as the tag, since mid() with -1 runs
        // to the end. The first '>' ends the tag, so values are expected to carry it escaped.
        tags << xml.mid(pos, end < 0 ? -1 : end - pos + 1);
        // Moving to the end of the text after an unclosed tag makes the next search fail, which
        // ends the loop.
        pos = end < 0 ? xml.size() : end;
    }
    return tags;
}

// One attribute of a start tag; values are read up to the next double quote.
QString TagAttr(const QString& tag, const char* name)
{
    // The leading blank stops a name from matching the tail of a longer one, as "id" would in
    // "pid". Attributes must therefore be separated by blanks, with no space around the equals
    // sign.
    const QString key = QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"");
    const qsizetype p = tag.indexOf(key);
    if (p < 0)
        return {};
    const qsizetype from = p + key.size();
    const qsizetype close = tag.indexOf(QLatin1Char('"'), from);
    // A missing attribute, an empty one and one without its closing quote look alike to callers
    // that test isEmpty().
    return close < 0 ? QString() : tag.mid(from, close - from);
}

// Reads from the first element of that name only; later ones need Tags. An absent element gives an
// empty string, the same as an absent attribute.
QString Attr(const QString& xml, const char* element, const char* name)
{
    const QStringList tags = Tags(xml, QLatin1String(element));
    return tags.isEmpty() ? QString() : TagAttr(tags.first(), name);
}

// A line of attributes: <tag a="1" b="2" /> (end " />") or <tag a="1" > (end " >").
QString Line(const char* tag, const QList<QPair<const char*, QString>>& attrs, const char* end = " />")
{
    // Values are escaped here, so callers pass them raw; escaping beforehand would do it twice.
    // Tag and attribute names go out as they are.
    QString line = QLatin1Char('<') + QLatin1String(tag);
    for (const auto& a : attrs)
        line += QLatin1Char(' ') + QLatin1String(a.first) + QLatin1String("=\"") + Esc(a.second) + QLatin1Char('"');
    return line + QLatin1String(end) + QLatin1String("\r\n");
}

// The same attributes, read from a start tag of the request.
QList<QPair<const char*, QString>> Echo(const QString& tag, std::initializer_list<const char*> names)
{
    // Keeps the order of the given names and drops attributes not listed. A name the tag lacks
    // still yields an entry with an empty value. Only the name pointers are stored, so they must
    // outlive the list, as string literals do.
    QList<QPair<const char*, QString>> attrs;
    for (const char* n : names)
        attrs.append({n, TagAttr(tag, n)});
    return attrs;
}

// The attribute text is inserted unescaped and has to be well formed already; the lines are
// escaped here. Line ids count from 1.
QString InfoBlock(const char* attrs, const QStringList& lines)
{
    QString out = QStringLiteral("<info %1>\r\n").arg(QLatin1String(attrs));
    for (int i = 0; i < lines.size(); ++i)
        out += QStringLiteral("<line id=\"%1\">%2</line>\r\n").arg(i + 1).arg(Esc(lines.at(i)));
    return out + QStringLiteral("</info>\r\n");
}

// Whole amounts only, with a decimal comma and no thousands separator: 1298 becomes "1298,00".
QString Euro(int value)
{
    return QString::number(value) + QStringLiteral(",00");
}

// Two digits each for day, month and year: 5 March 2025 becomes "050325". The bookings list needs
// a four-digit year and formats its date itself.
QString Day(const QDate& d)
{
    return d.toString(QStringLiteral("ddMMyy"));
}

QString Stamp(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyyMMddhhmmss"));
}

Reply ToReply(const QByteArray& document, const QString& answer)
{
    return AnswerAsAsked(document, ToWire(answer));
}

// The same line from attributes kept in their order.
QString ElementLine(const char* tag, const Attributes& attrs, const char* end = " />")
{
    QList<QPair<const char*, QString>> pairs;
    std::vector<QByteArray> names;
    names.reserve(attrs.size());
    for (const auto& a : attrs)
        names.push_back(a.first.toLatin1());
    for (size_t i = 0; i < attrs.size(); ++i)
        pairs.append({names[i].constData(), attrs[i].second});
    return Line(tag, pairs, end);
}

// The attributes of a request's start tag, in their order, values as sent.
Attributes TagAttributes(const QString& tag, std::initializer_list<const char*> names)
{
    Attributes attrs;
    for (const char* n : names)
        attrs.emplace_back(QLatin1String(n), TagAttr(tag, n));
    return attrs;
}

std::vector<Attributes> ElementsOf(const QString& xml, const char* element, std::initializer_list<const char*> names)
{
    std::vector<Attributes> out;
    for (const QString& tag : Tags(xml, QLatin1String(element)))
        out.push_back(TagAttributes(tag, names));
    return out;
}

// The text of the request's comment element; none when it has no comment.
std::optional<QString> CommentOf(const QString& xml)
{
    const qsizetype from = xml.indexOf(QLatin1String("<comment>"));
    const qsizetype to = xml.indexOf(QLatin1String("</comment>"), from);
    if (from < 0 || to < 0)
        return std::nullopt;
    return xml.mid(from + 9, to - from - 9);
}

QString CommentLine(const QString& text)
{
    // One line, as the client reads a comment only from one.
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("<comment>%1</comment>\r\n").arg(Esc(flat));
}

// How the price check's availability shows as the state of a service.
QString ServiceState(int rtc)
{
    switch (rtc) {
    case 0: return {};
    case 1:
    case 2:
    case 11: return QStringLiteral("OK");
    case 9: return QStringLiteral("RQ");
    default: return QStringLiteral("XX");
    }
}

// A stored booking's price per traveller.
int PerPerson(const StoredBooking& b)
{
    return b.price / qMax(1, b.persons);
}

// The service that carries the price: the hotel, or the first service when there is none.
bool CarriesPrice(const std::vector<Attributes>& services, size_t i)
{
    for (size_t k = 0; k < services.size(); ++k)
        if (ValueOf(services[k], QStringLiteral("typ")) == QLatin1String("H"))
            return k == i;
    return i == 0;
}

// The mask of a stored booking (answer to the attachment request).
QString StoredMask(const StoredBooking& b, const QString& typ)
{
    QString s = kQvdHead;
    s += Line("login", {{"agn", QStringLiteral("Reisebüro Sonnenschein")}, {"agt", QStringLiteral("4711")}});
    s += Line("admin",
              {{"typ", typ}, {"bkc", b.bkc}, {"rtc", QStringLiteral("1")}, {"sts", b.sts}, {"ind", b.ind}, {"rem", b.rem}},
              " >");
    s += Line("result", {{"txt", QStringLiteral("Vorgang %1 geladen").arg(b.bkc)}, {"ttp", Euro(b.price)}});
    const QString knd = b.typ == QLatin1String("NURHOTEL")  ? QStringLiteral("H")
                        : b.typ == QLatin1String("CHARTER") ? QStringLiteral("F")
                                                            : QStringLiteral("P");
    s += Line("operator", {{"typ", QString()}, {"act", QString()}, {"knd", knd}, {"toc", b.toc},
                           {"psn", QString::number(b.persons)}, {"pgc", QString()}, {"mfz", QString()},
                           {"agt", QStringLiteral("4711")}, {"prc", QString()}, {"pr2", QString()}, {"clt", QString()},
                           {"exp", QString()}, {"mst", QString()}, {"bst", QStringLiteral("B1")}});
    s += QStringLiteral("<services itc=\"%1\">\r\n").arg(b.services.size());
    for (size_t i = 0; i < b.services.size(); ++i) {
        Attributes attrs = b.services[i];
        attrs.emplace_back(QStringLiteral("sst"), QStringLiteral("OK"));
        attrs.emplace_back(QStringLiteral("spc"), CarriesPrice(b.services, i) ? Euro(b.price) : QString());
        s += ElementLine("service", attrs);
    }
    s += QStringLiteral("</services>\r\n");
    s += ElementLine("customer", b.customer);
    s += QStringLiteral("<travellers itc=\"%1\">\r\n").arg(b.travellers.size());
    for (Attributes attrs : b.travellers) {
        attrs.emplace_back(QStringLiteral("tvp"), Euro(PerPerson(b)));
        s += ElementLine("traveller", attrs);
    }
    s += QStringLiteral("</travellers>\r\n");
    s += CommentLine(b.comment);
    s += Line("attachment", {{"cny", QStringLiteral("de")}, {"eml", b.eml}, {"fax", b.fax}, {"mob", b.mob},
                             {"csn", QString()}, {"ast", b.ast}, {"arm", b.arm}, {"anm", b.anm},
                             {"ink", b.payment ? QStringLiteral("1") : QStringLiteral("0")}},
              " >");
    if (!b.note.isEmpty())
        s += QStringLiteral("<info itc=\"1\" >\r\n<line id=\"1\" >%1</line>\r\n</info>\r\n").arg(Esc(b.note));
    s += QStringLiteral("</attachment>\r\n");
    return s + kQvdTail;
}

// A booking number for a new registration, taken from what the mask holds so that the same mask
// gets the same number.
QString NewBookingNumber(const QString& xml)
{
    // Unsigned on purpose: a long name overflows, and unsigned overflow wraps in a defined way, so
    // the result stays repeatable.
    uint sum = 0;
    for (const QChar c : Attr(xml, "customer", "sur") + Attr(xml, "operator", "toc"))
        sum = sum * 31 + c.unicode();
    // The range is 21000 to 29999, clear of the stored numbers 20417 and 20388. Surname "Ab" with
    // no toc gives 65 * 31 + 98 = 2113 and so 23113; with both empty it is 21000. Different masks
    // may share a number.
    return QString::number(21000 + sum % 9000);
}

// A new registration: what the list shows of it comes from its services.
StoredBooking NewBooking(const StoredBookings& bookings, const QString& bkc, const QString& xml,
                         const std::vector<Attributes>& services, int persons)
{
    StoredBooking b;
    b.bkc = bkc;
    b.sts = QStringLiteral("A");
    b.rem = Attr(xml, "admin", "rem");
    b.ind = Stamp(QDateTime::currentDateTime());
    b.persons = persons;
    bool hotel = false;
    for (const Attributes& service : services) {
        const QString typ = ValueOf(service, QStringLiteral("typ"));
        const QString cod = ValueOf(service, QStringLiteral("cod"));
        if (typ == QLatin1String("H")) {
            hotel = true;
            b.zhc = cod.left(3);
        } else if (typ == QLatin1String("F") && b.zhc.isEmpty()) {
            b.zhc = cod.mid(3, 3);
        }
        if (!b.start.isValid())
            b.start = QDate::fromString(ValueOf(service, QStringLiteral("vnd")), QStringLiteral("ddMMyy")).addYears(100);
    }
    const bool flight = std::any_of(services.begin(), services.end(), [](const Attributes& service) {
        return ValueOf(service, QStringLiteral("typ")) == QLatin1String("F");
    });
    b.typ = hotel && flight ? QStringLiteral("PAUSCHAL") : hotel ? QStringLiteral("NURHOTEL") : QStringLiteral("CHARTER");
    // The price a fill quoted for these services, else the catalogue's price of a made-up mask.
    const int quoted = bookings.QuoteFor(services);
    b.price = (quoted > 0 ? quoted : 599) * persons;
    return b;
}

// The answer to a sent mask: the mask comes back with booking number, status, prices and the
// service states, plus a confirmation block when the action asks for the confirmation. What was
// sent is kept with the booking.
QString SentMask(StoredBookings& bookings, const QString& xml)
{
    const QStringList operators = Tags(xml, QStringLiteral("operator"));
    const QString op = operators.isEmpty() ? QString() : operators.first();
    const QString act = TagAttr(op, "act").toUpper();
    const QString toc = TagAttr(op, "toc");
    QString bkc = Attr(xml, "admin", "bkc");
    if (bkc.isEmpty())
        bkc = NewBookingNumber(xml);

    const std::vector<Attributes> services =
        ElementsOf(xml, "service", {"id", "mrk", "typ", "cod", "opt", "op2", "alc", "cnt", "vnd", "bsd", "agn"});
    const std::vector<Attributes> travellers = ElementsOf(xml, "traveller", {"id", "typ", "sur", "pre", "age"});
    StoredBooking* stored = bookings.Find(bkc);
    if (!stored)
        stored = &bookings.Add(NewBooking(bookings, bkc, xml, services, qMax(1, int(travellers.size()))));
    StoredBooking& b = *stored;

    // A booking ("DR", "B") is booked; a booking sent without an action (as the bookings list opens
    // it) stays as it stands; every other action leaves a registration.
    if (act == QLatin1String("DR") || act == QLatin1String("B"))
        b.sts = QStringLiteral("B");
    else if (!act.isEmpty())
        b.sts = QStringLiteral("A");
    if (b.sts == QLatin1String("B"))
        b.payment = true;
    if (!toc.isEmpty())
        b.toc = toc;
    b.services = services;
    if (!travellers.empty())
        b.travellers = travellers;
    const QStringList customers = Tags(xml, QStringLiteral("customer"));
    if (!customers.isEmpty())
        b.customer = TagAttributes(customers.first(), {"sur", "pre", "str", "zip", "cty", "add", "tel", "tlf", "rmk", "csn"});
    const QStringList attachments = Tags(xml, QStringLiteral("attachment"));
    if (!attachments.isEmpty()) {
        const QString& a = attachments.first();
        b.eml = TagAttr(a, "eml");
        b.fax = TagAttr(a, "fax");
        b.mob = TagAttr(a, "mob");
        b.ast = TagAttr(a, "ast");
        b.arm = TagAttr(a, "arm");
        b.anm = TagAttr(a, "anm");
    }
    // A mask without a wish sends no comment.
    b.comment = CommentOf(xml).value_or(QString());
    const int ppc = PerPerson(b);

    QString s = kQvdHead;
    s += Line("login", {{"agn", QStringLiteral("Reisebüro Sonnenschein")}, {"agt", TagAttr(op, "agt")}});
    s += Line("admin",
              {{"typ", Attr(xml, "admin", "typ")}, {"bkc", bkc}, {"rtc", QStringLiteral("1")}, {"sts", b.sts},
               {"ind", b.ind}, {"rem", Attr(xml, "admin", "rem")}},
              " >");
    s += Line("result", {{"txt", toc.isEmpty() ? QStringLiteral("Bitte einen Veranstalter angeben")
                                               : QStringLiteral("Vorgang %1 ausgeführt").arg(bkc)},
                         {"ttp", Euro(b.price)}});
    auto opAttrs = Echo(op, {"typ", "act", "knd", "toc", "psn", "pgc", "mfz", "agt", "prc", "pr2", "clt", "exp"});
    opAttrs.append({"mst", QStringLiteral("M") + b.sts});
    opAttrs.append({"bst", QStringLiteral("B1")});
    s += Line("operator", opAttrs);
    s += QStringLiteral("<services itc=\"%1\">\r\n").arg(services.size());
    for (size_t i = 0; i < services.size(); ++i) {
        Attributes attrs = services[i];
        attrs.emplace_back(QStringLiteral("sst"), QStringLiteral("OK"));
        attrs.emplace_back(QStringLiteral("spc"), CarriesPrice(services, i) ? Euro(b.price) : QString());
        s += ElementLine("service", attrs);
    }
    s += QStringLiteral("</services>\r\n");
    if (!customers.isEmpty())
        s += ElementLine("customer", b.customer);
    s += QStringLiteral("<travellers itc=\"%1\">\r\n").arg(travellers.size());
    for (Attributes attrs : travellers) {
        attrs.emplace_back(QStringLiteral("tvp"), Euro(ppc));
        s += ElementLine("traveller", attrs);
    }
    s += QStringLiteral("</travellers>\r\n");
    s += CommentLine(b.comment);
    if (!attachments.isEmpty()) {
        // A booked booking has its payment in the back office.
        auto attrs = Echo(attachments.first(), {"cny", "eml", "fax", "mob", "csn", "ast", "arm", "anm"});
        attrs.append({"ink", b.payment ? QStringLiteral("1") : QStringLiteral("0")});
        s += Line("attachment", attrs, " >");
        s += QStringLiteral("</attachment>\r\n");
    }
    if (act == QLatin1String("DR")) {
        const QStringList serviceTags = Tags(xml, QStringLiteral("service"));
        // The service begins with the first service of the mask (ddmmyy, as the printout reads it).
        const QString begin = serviceTags.isEmpty() || TagAttr(serviceTags.first(), "vnd").isEmpty()
                                  ? QDate::currentDate().addDays(30).toString(QStringLiteral("ddMMyy"))
                                  : TagAttr(serviceTags.first(), "vnd");
        s += QStringLiteral("<confirmation>\r\n");
        s += Line("confirmheader", {{"ctp", QStringLiteral("Buchungsbestätigung")}, {"cfm", bkc}, {"sst", begin}});
        s += QStringLiteral("<agency><line id=\"1\">Reisebüro Sonnenschein</line><line id=\"2\">Jungfernstieg 1, "
                            "20354 Hamburg</line></agency>\r\n");
        s += QStringLiteral("<confirminfo><line id=\"1\">Bitte prüfen Sie alle Angaben.</line></confirminfo>\r\n");
        s += QStringLiteral("<confirmremark><line id=\"1\"></line></confirmremark>\r\n");
        s += QStringLiteral("<confirmdetails pnr=\"1\">\r\n");
        // One line per traveller in the fixed columns of the confirmation: number (2), salutation (1),
        // name (20), age (2), service (40), price (15: seven blanks and the amount in cents).
        const QString service = serviceTags.isEmpty()
                                    ? QString()
                                    : QStringList{TagAttr(serviceTags.first(), "typ"), TagAttr(serviceTags.first(), "cod"),
                                                  TagAttr(serviceTags.first(), "opt"), TagAttr(serviceTags.first(), "op2"),
                                                  TagAttr(serviceTags.first(), "vnd") + QLatin1Char('-') +
                                                      TagAttr(serviceTags.first(), "bsd")}
                                          .join(QLatin1Char(' '))
                                          .simplified();
        const auto column = [](const QString& text, int width) { return text.left(width).leftJustified(width); };
        int n = 0;
        for (const QString& tag : Tags(xml, QStringLiteral("traveller"))) {
            const QString name = TagAttr(tag, "pre").isEmpty() ? TagAttr(tag, "sur")
                                                               : TagAttr(tag, "sur") + QLatin1Char('/') + TagAttr(tag, "pre");
            const QString line = QString::number(++n).rightJustified(2) + column(TagAttr(tag, "typ"), 1) +
                                 column(name, 20) + TagAttr(tag, "age").left(2).rightJustified(2) + column(service, 40) +
                                 QString(7, QLatin1Char(' ')) + QString::number(ppc * 100).rightJustified(8, QLatin1Char('0'));
            s += QStringLiteral("<line id=\"%1\">%2</line>\r\n").arg(n).arg(Esc(line));
        }
        s += QStringLiteral("</confirmdetails>\r\n");
        s += Line("confirmextra", {{"ttp", Euro(b.price)}});
        s += QStringLiteral("</confirmation>\r\n");
    }
    s += InfoBlock("typ=\"operator\"", {QStringLiteral("Alle Angaben ohne Gewähr.")});
    return s + kQvdTail;
}

// An offer the search never handed out, such as a back-office program's own key: a hotel (or a
// flight) read from the key's code and date, without price or availability.
HandedOutOffer GuessedOffer(const QString& hsc)
{
    // A hotel offer "H<gid>-<n>-<yyyyMMdd>", a flight "F<index>-<airport>-...".
    const QStringList parts = hsc.mid(1).split(QLatin1Char('-'));
    const bool flight = hsc.startsWith(QLatin1Char('F'));
    HandedOutOffer offer;
    offer.kind = flight ? QStringLiteral("F") : QStringLiteral("P");
    offer.toc = QStringLiteral("SUN");
    if (!flight) {
        offer.hotel = parts.value(0);
        offer.room = QStringLiteral("DZ");
        offer.board = QStringLiteral("HP");
    }
    offer.from = flight ? parts.value(1) : QStringLiteral("FRA");
    offer.vnd = parts.size() == 3 ? QDate::fromString(parts.at(2), QStringLiteral("yyyyMMdd")) : QDate();
    if (!offer.vnd.isValid())
        offer.vnd = QDate::currentDate().addDays(30);
    offer.tdc = 7;
    return offer;
}

// A mask filled from an offer of the search: the offer's hotel and flight as services, at the price
// and with the availability the price check answers, one traveller row per person of the party (the
// adults, then the children with their ages), customer and attachment empty.
QString FilledMask(StoredBookings& bookings, const QString& xml)
{
    const QString hsc = Attr(xml, "info", "hsc");
    const HandedOutOffer offer = HandedOutOfferOf(hsc).value_or(GuessedOffer(hsc));
    const int adults = qBound(1, Attr(xml, "info", "epc").toInt(), 8);
    QStringList ages;
    for (const char* ka : {"ka1", "ka2", "ka3", "ka4"})
        if (!Attr(xml, "info", ka).isEmpty())
            ages << Attr(xml, "info", ka);
    const int persons = adults + int(ages.size());
    const QString party = QStringLiteral("1-%1").arg(persons);
    const QString priced = offer.ppc > 0 ? Euro(offer.ppc * persons) : QString();
    const QString state = ServiceState(offer.rtc);
    const QString end = offer.tdc > 0 ? Day(offer.vnd.addDays(offer.tdc)) : QString();

    std::vector<Attributes> services;
    if (!offer.hotel.isEmpty())
        services.push_back({{"typ", "H"}, {"cod", offer.hotel}, {"opt", offer.room}, {"op2", offer.board},
                            {"alc", party}, {"cnt", "1"}, {"vnd", Day(offer.vnd)}, {"bsd", end}, {"agn", party}});
    if (!offer.from.isEmpty())
        services.push_back({{"typ", "F"}, {"cod", offer.from + offer.to}, {"opt", ""}, {"op2", ""}, {"alc", party},
                            {"cnt", QString::number(persons)}, {"vnd", Day(offer.vnd)}, {"bsd", end}, {"agn", party}});
    if (offer.ppc > 0)
        bookings.RememberQuote(services, offer.ppc);

    QString s = kVembaHead;
    s += Line("admin", {{"typ", QStringLiteral("fillqvd")}, {"bkc", QString()}, {"rtc", QStringLiteral("1")},
                        {"sts", QString()}, {"ind", QString()}, {"rem", Attr(xml, "info", "rem")}},
              " >");
    s += Line("result", {{"txt", QStringLiteral("Angebot übernommen, bitte Kundendaten ergänzen")}, {"ttp", priced}});
    s += Line("operator", {{"typ", QString()}, {"act", QStringLiteral("BA")}, {"knd", offer.kind}, {"toc", offer.toc},
                           {"psn", QString::number(persons)}, {"pgc", QString()}, {"mfz", QString()}, {"agt", QString()},
                           {"prc", QString()}, {"pr2", QString()}, {"clt", QString()}, {"exp", QString()},
                           {"mst", QString()}, {"bst", QString()}});
    s += QStringLiteral("<services itc=\"%1\">\r\n").arg(services.size());
    for (size_t i = 0; i < services.size(); ++i) {
        Attributes attrs = {{"id", QString::number(i + 1)}, {"mrk", ""}};
        attrs.insert(attrs.end(), services[i].begin(), services[i].end());
        attrs.emplace_back(QStringLiteral("sst"), state);
        attrs.emplace_back(QStringLiteral("spc"), CarriesPrice(services, i) ? priced : QString());
        s += ElementLine("service", attrs);
    }
    s += QStringLiteral("</services>\r\n");
    s += QStringLiteral("<travellers itc=\"%1\">\r\n").arg(persons);
    for (int i = 1; i <= persons; ++i) {
        // The party as the price check counts it: a child under two is a baby.
        const QString age = i > adults ? ages.at(i - 1 - adults) : QString();
        const QString typ = i <= adults ? QStringLiteral("H") : age.toInt() < 2 ? QStringLiteral("B") : QStringLiteral("K");
        s += Line("traveller", {{"id", QString::number(i)}, {"typ", typ}, {"sur", QString()}, {"pre", QString()},
                                {"age", age}, {"tvp", offer.ppc > 0 ? Euro(offer.ppc) : QString()}});
    }
    s += QStringLiteral("</travellers>\r\n");
    QStringList info = {QStringLiteral("Angebot %1").arg(hsc)};
    for (const QString& line : {offer.description, offer.message})
        if (!line.isEmpty())
            info << line;
    s += InfoBlock("typ=\"operator\"", info);
    return s + kVembaTail;
}

// Stores the call-centre data and the wish of a booking.
QString ChangeAnswer(StoredBookings& bookings, const QString& xml)
{
    if (StoredBooking* b = bookings.Find(Attr(xml, "admin", "bkc"))) {
        // The change request is not form-encoded: its free texts come escaped.
        if (const std::optional<QString> comment = CommentOf(xml))
            b->comment = UrlUnescaped(*comment);
        const QStringList attachments = Tags(xml, QStringLiteral("attachment"));
        if (!attachments.isEmpty()) {
            const QString& a = attachments.first();
            b->eml = TagAttr(a, "eml");
            b->fax = TagAttr(a, "fax");
            b->mob = TagAttr(a, "mob");
            b->ast = TagAttr(a, "ast");
            b->arm = UrlUnescaped(TagAttr(a, "arm"));
            b->anm = TagAttr(a, "anm");
        }
    }
    QString s = kQvdHead;
    s += Line("admin", {{"typ", QStringLiteral("change")}, {"bkc", Attr(xml, "admin", "bkc")}, {"rtc", QStringLiteral("1")}},
              " >");
    s += Line("result", {{"txt", QStringLiteral("Die Änderungen wurden gespeichert.")}});
    return s + kQvdTail;
}

QString CancelAnswer(StoredBookings& bookings, const QString& xml)
{
    const QString bkc = Attr(xml, "booking", "bkc");
    if (StoredBooking* b = bookings.Find(bkc))
        b->sts = QStringLiteral("SA");
    QString s = kVembaHead;
    s += Line("booking", {{"typ", QStringLiteral("cancel")}, {"bkc", bkc}, {"rtc", QStringLiteral("25")},
                          {"toc", Attr(xml, "booking", "toc")}},
              " >");
    s += QStringLiteral("<INFO>\r\n<line id=\"1\">Die Anmeldung %1 wurde storniert.</line>\r\n</info>\r\n").arg(Esc(bkc));
    s += QStringLiteral("</booking>\r\n");
    return s + kVembaTail;
}

QString BookingTransaction(const StoredBooking& b)
{
    QString s = Line("transaction",
                     {{"bkc", b.bkc}, {"sts", b.sts}, {"rem", b.rem}, {"psn", QString::number(b.persons)}, {"toc", b.toc},
                      {"ttp", Euro(b.price)}, {"prc", QString()}, {"bst", QStringLiteral("B1")},
                      {"vnd", b.start.toString(QStringLiteral("dd.MM.yyyy"))}, {"ind", b.ind}, {"chd", b.chd}},
                     ">");
    s += Line("operator", {{"toc", b.toc}, {"act", QString()}});
    s += Line("customer", {{"sur", ValueOf(b.customer, QStringLiteral("sur"))}, {"pre", ValueOf(b.customer, QStringLiteral("pre"))},
                           {"cty", ValueOf(b.customer, QStringLiteral("cty"))}, {"csn", ValueOf(b.customer, QStringLiteral("csn"))}});
    for (const Attributes& t : b.travellers)
        s += Line("traveller", {{"id", ValueOf(t, QStringLiteral("id"))}, {"typ", ValueOf(t, QStringLiteral("typ"))},
                                {"sur", ValueOf(t, QStringLiteral("sur"))}, {"pre", ValueOf(t, QStringLiteral("pre"))}});
    s += QStringLiteral("<info>\r\n<line id=\"1\">%1</line>\r\n</info>\r\n").arg(Esc(b.note));
    return s + QStringLiteral("</transaction>\r\n");
}

// The bookings list; a detail query with a booking number lists that booking alone.
QString BookingsList(const StoredBookings& bookings, const QString& xml)
{
    const QString bkc = Attr(xml, "backoffice", "bkc");
    QString items;
    int count = 0;
    for (const StoredBooking& b : bookings.All()) {
        if (!bkc.isEmpty() && bkc != b.bkc)
            continue;
        items += BookingTransaction(b);
        ++count;
    }
    QString s = kQvdHead;
    s += Line("backoffice", {{"typ", Attr(xml, "backoffice", "typ")}, {"rcc", QString::number(count)},
                             {"btc", QString::number(count)}},
              " >");
    s += items;
    s += QStringLiteral("</backoffice>\r\n");
    return s + kQvdTail;
}

std::optional<Reply> BookingAnswer(StoredBookings& bookings, const RecordedRequest& request)
{
    const QByteArray document = request.XmlDocument();
    const QByteArray root = RootAttribute(document, "typ");
    const QString xml = FromWire(document);

    // A fill request, also one an automation caller wrote with a root of its own.
    if (HasElement(document, "info") && Attr(xml, "info", "typ") == QLatin1String("fillqvd"))
        return ToReply(document, FilledMask(bookings, xml));

    if (root == "admin" && HasElement(document, "admin")) {
        const QString typ = Attr(xml, "admin", "typ");
        if (typ == QLatin1String("change"))
            return ToReply(document, ChangeAnswer(bookings, xml));
        if (Attr(xml, "admin", "opt") == QLatin1String("attachment") && typ != QLatin1String("through")) {
            const StoredBooking* b = bookings.Find(Attr(xml, "admin", "bkc"));
            if (!b)
                return AnswerAsAsked(document, Reply::ServiceErrorDocument("301", "Die Buchung wurde nicht gefunden."));
            return ToReply(document, StoredMask(*b, typ));
        }
        return ToReply(document, SentMask(bookings, xml));
    }

    if (root == "booking" && HasElement(document, "booking") && Attr(xml, "booking", "typ") == QLatin1String("cancel"))
        return ToReply(document, CancelAnswer(bookings, xml));

    if (root == "backoffice" && HasElement(document, "backoffice")) {
        const QString typ = Attr(xml, "backoffice", "typ");
        if (typ == QLatin1String("list") || typ == QLatin1String("detail"))
            return ToReply(document, BookingsList(bookings, xml));
    }
    return std::nullopt;
}

}  // namespace

void RegisterBookingAnswers(AnswerRegistry& registry, std::shared_ptr<StoredBookings> bookings)
{
    registry.Add([bookings](const RecordedRequest& request) { return BookingAnswer(*bookings, request); });
}

}  // namespace standin
