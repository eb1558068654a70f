// The demo catalogue of the booking mask: a mask filled from an offer, the answer to a sent mask,
// an existing booking with its attachment, a stored change, a cancelled registration and the
// agency's bookings list. Every element stands on a line of its own with all of its attributes,
// end markers as the client's line parser reads them (" />" and " >" where it needs the blank),
// and the closing root last, since the client's block loops never read an answer's last line.
#include "standin/default_answers.h"

#include <QDate>
#include <QString>
#include <QPair>
#include <QStringList>

#include <initializer_list>

namespace standin {

namespace {

const QString kQvdHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<QvdXmlResponse ver=\"1.0\">\r\n");
const QString kQvdTail = QStringLiteral("</QvdXmlResponse>\r\n");
const QString kVembaHead =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<VembaXmlResponse ver=\"1.0\">\r\n");
const QString kVembaTail = QStringLiteral("</VembaXmlResponse>\r\n");

// The stand-in speaks Latin-1, which covers the umlauts of its catalogue.
QByteArray ToWire(const QString& text)
{
    return text.toLatin1();
}

QString FromWire(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QString Esc(const QString& value)
{
    QString out = value;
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
    const QString open = QLatin1Char('<') + element + QLatin1Char(' ');
    qsizetype pos = 0;
    while ((pos = xml.indexOf(open, pos)) >= 0) {
        const qsizetype end = xml.indexOf(QLatin1Char('>'), pos);
        tags << xml.mid(pos, end < 0 ? -1 : end - pos + 1);
        pos = end < 0 ? xml.size() : end;
    }
    return tags;
}

// One attribute of a start tag; values are read up to the next double quote.
QString TagAttr(const QString& tag, const char* name)
{
    const QString key = QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"");
    const qsizetype p = tag.indexOf(key);
    if (p < 0)
        return {};
    const qsizetype from = p + key.size();
    const qsizetype close = tag.indexOf(QLatin1Char('"'), from);
    return close < 0 ? QString() : tag.mid(from, close - from);
}

QString Attr(const QString& xml, const char* element, const char* name)
{
    const QStringList tags = Tags(xml, QLatin1String(element));
    return tags.isEmpty() ? QString() : TagAttr(tags.first(), name);
}

// A line of attributes: <tag a="1" b="2" /> (end " />") or <tag a="1" > (end " >").
QString Line(const char* tag, const QList<QPair<const char*, QString>>& attrs, const char* end = " />")
{
    QString line = QLatin1Char('<') + QLatin1String(tag);
    for (const auto& a : attrs)
        line += QLatin1Char(' ') + QLatin1String(a.first) + QLatin1String("=\"") + Esc(a.second) + QLatin1Char('"');
    return line + QLatin1String(end) + QLatin1String("\r\n");
}

// The same attributes, read from a start tag of the request.
QList<QPair<const char*, QString>> Echo(const QString& tag, std::initializer_list<const char*> names)
{
    QList<QPair<const char*, QString>> attrs;
    for (const char* n : names)
        attrs.append({n, TagAttr(tag, n)});
    return attrs;
}

QString InfoBlock(const char* attrs, const QStringList& lines)
{
    QString out = QStringLiteral("<info %1>\r\n").arg(QLatin1String(attrs));
    for (int i = 0; i < lines.size(); ++i)
        out += QStringLiteral("<line id=\"%1\">%2</line>\r\n").arg(i + 1).arg(Esc(lines.at(i)));
    return out + QStringLiteral("</info>\r\n");
}

QString Euro(int value)
{
    return QString::number(value) + QStringLiteral(",00");
}

QString Day(const QDate& d)
{
    return d.toString(QStringLiteral("ddMMyy"));
}

// A stored booking of the demo agency.
struct StoredBooking {
    const char* bkc;
    const char* sts;
    const char* toc;
    const char* rem;
    const char* sur;
    const char* pre;
    const char* str;
    const char* zip;
    const char* cty;
    const char* csn;
    const char* eml;
    const char* cod;
    const char* opt;
    int persons;
    int ppc;
    int startInDays;
    const char* ind;
    const char* chd;
    const char* note;
};

const StoredBooking kBookings[] = {
    {"20417", "B", "SUN", "QVDD", "Müller", "Anna", "Hafenstraße 12", "20457", "Hamburg", "K1001", "anna@example.org",
     "PMI10001", "DZM", 2, 649, 45, "20240312101500", "20240313084500", "Rückruf erbeten"},
    {"20388", "A", "MAR", "REF-88", "Schmidt", "Otto", "Ringstraße 3", "50667", "Köln", "K2002", "otto@example.org",
     "PMI10002", "DZ", 1, 489, 20, "20240301093000", "", "Zahlung offen"},
};

const StoredBooking* FindBooking(const QString& bkc)
{
    for (const StoredBooking& b : kBookings)
        if (bkc == QString::fromUtf8(b.bkc))
            return &b;
    return nullptr;
}

// The mask of a stored booking (answer to the attachment request).
QString StoredMask(const StoredBooking& b, const QString& typ)
{
    const QDate start = QDate::currentDate().addDays(b.startInDays);
    const QString persons = QString::number(b.persons);
    const QString toc = QString::fromUtf8(b.toc);
    QString s = kQvdHead;
    s += Line("login", {{"agn", QStringLiteral("Reisebüro Sonnenschein")}, {"agt", QStringLiteral("4711")}});
    s += Line("admin",
              {{"typ", typ}, {"bkc", QString::fromUtf8(b.bkc)}, {"rtc", QStringLiteral("1")}, {"sts", QString::fromUtf8(b.sts)},
               {"ind", QString::fromUtf8(b.ind)}, {"rem", QString::fromUtf8(b.rem)}},
              " >");
    s += Line("result", {{"txt", QStringLiteral("Vorgang %1 geladen").arg(QString::fromUtf8(b.bkc))},
                         {"ttp", Euro(b.ppc * b.persons)}});
    s += Line("operator", {{"typ", QString()}, {"act", QString()}, {"knd", QStringLiteral("P")}, {"toc", toc},
                           {"psn", persons}, {"pgc", QString()}, {"mfz", QString()}, {"agt", QStringLiteral("4711")},
                           {"prc", QString()}, {"pr2", QString()}, {"clt", QString()}, {"exp", QString()},
                           {"mst", QString()}, {"bst", QStringLiteral("B1")}});
    s += QStringLiteral("<services itc=\"2\">\r\n");
    s += Line("service", {{"id", QStringLiteral("1")}, {"mrk", QString()}, {"typ", QStringLiteral("H")},
                          {"cod", QString::fromUtf8(b.cod)}, {"opt", QString::fromUtf8(b.opt)}, {"op2", QStringLiteral("HP")},
                          {"alc", QStringLiteral("1-%1").arg(persons)}, {"cnt", QStringLiteral("1")},
                          {"vnd", Day(start)}, {"bsd", Day(start.addDays(7))}, {"agn", QStringLiteral("1-%1").arg(persons)},
                          {"sst", QStringLiteral("OK")}, {"spc", Euro(b.ppc * b.persons)}});
    s += Line("service", {{"id", QStringLiteral("2")}, {"mrk", QString()}, {"typ", QStringLiteral("F")},
                          {"cod", QStringLiteral("HAMPMI")}, {"opt", QString()}, {"op2", QString()},
                          {"alc", QStringLiteral("1-%1").arg(persons)}, {"cnt", persons}, {"vnd", Day(start)},
                          {"bsd", Day(start.addDays(7))}, {"agn", QStringLiteral("1-%1").arg(persons)},
                          {"sst", QStringLiteral("OK")}, {"spc", QString()}});
    s += QStringLiteral("</services>\r\n");
    s += Line("customer", {{"sur", QString::fromUtf8(b.sur)}, {"pre", QString::fromUtf8(b.pre)},
                           {"str", QString::fromUtf8(b.str)}, {"zip", QString::fromUtf8(b.zip)},
                           {"cty", QString::fromUtf8(b.cty)}, {"add", QString()}, {"tel", QString()}, {"tlf", QString()},
                           {"rmk", QString()}, {"csn", QString::fromUtf8(b.csn)}});
    s += QStringLiteral("<travellers itc=\"%1\">\r\n").arg(b.persons);
    for (int i = 1; i <= b.persons; ++i)
        s += Line("traveller", {{"id", QString::number(i)}, {"typ", i == 1 ? QStringLiteral("F") : QStringLiteral("H")},
                                {"sur", QString::fromUtf8(b.sur)}, {"pre", i == 1 ? QString::fromUtf8(b.pre) : QString()},
                                {"age", QString()}, {"tvp", Euro(b.ppc)}});
    s += QStringLiteral("</travellers>\r\n");
    s += QStringLiteral("<comment></comment>\r\n");
    s += Line("attachment", {{"cny", QStringLiteral("de")}, {"eml", QString::fromUtf8(b.eml)}, {"fax", QString()},
                             {"mob", QString()}, {"csn", QString()}, {"ast", QStringLiteral("1")}, {"arm", QString()},
                             {"anm", QString()}, {"ink", QStringLiteral("1")}},
              " >");
    s += QStringLiteral("<info itc=\"1\" >\r\n<line id=\"1\" >%1</line>\r\n</info>\r\n").arg(Esc(QString::fromUtf8(b.note)));
    s += QStringLiteral("</attachment>\r\n");
    return s + kQvdTail;
}

// A booking number for a new registration, taken from what the mask holds so that the same mask
// gets the same number.
QString NewBookingNumber(const QString& xml)
{
    uint sum = 0;
    for (const QChar c : Attr(xml, "customer", "sur") + Attr(xml, "operator", "toc"))
        sum = sum * 31 + c.unicode();
    return QString::number(21000 + sum % 9000);
}

// The answer to a sent mask: the mask comes back with booking number, status, prices and the
// service states, plus a confirmation block when the action asks for the confirmation.
QString SentMask(const QString& xml)
{
    const QStringList operators = Tags(xml, QStringLiteral("operator"));
    const QString op = operators.isEmpty() ? QString() : operators.first();
    const QString act = TagAttr(op, "act").toUpper();
    const QString toc = TagAttr(op, "toc");
    QString bkc = Attr(xml, "admin", "bkc");
    if (bkc.isEmpty())
        bkc = NewBookingNumber(xml);
    // A booking ("DR", "B") is booked; a stored booking sent without an action (as the bookings list
    // opens it) stays as it stands; every other action leaves a registration.
    const StoredBooking* stored = act.isEmpty() ? FindBooking(bkc) : nullptr;
    const QString sts = act == QLatin1String("DR") || act == QLatin1String("B") ? QStringLiteral("B")
                        : stored                                                ? QString::fromUtf8(stored->sts)
                                                                                : QStringLiteral("A");

    const QStringList services = Tags(xml, QStringLiteral("service"));
    const QStringList travellers = Tags(xml, QStringLiteral("traveller"));
    const int persons = qMax(1, int(travellers.size()));
    const int ppc = 599;

    QString s = kQvdHead;
    s += Line("login", {{"agn", QStringLiteral("Reisebüro Sonnenschein")}, {"agt", TagAttr(op, "agt")}});
    s += Line("admin",
              {{"typ", Attr(xml, "admin", "typ")}, {"bkc", bkc}, {"rtc", QStringLiteral("1")}, {"sts", sts},
               {"ind", QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("120000")},
               {"rem", Attr(xml, "admin", "rem")}},
              " >");
    s += Line("result", {{"txt", toc.isEmpty() ? QStringLiteral("Bitte einen Veranstalter angeben")
                                               : QStringLiteral("Vorgang %1 ausgeführt").arg(bkc)},
                         {"ttp", Euro(ppc * persons)}});
    auto opAttrs = Echo(op, {"typ", "act", "knd", "toc", "psn", "pgc", "mfz", "agt", "prc", "pr2", "clt", "exp"});
    opAttrs.append({"mst", QStringLiteral("M") + sts});
    opAttrs.append({"bst", QStringLiteral("B1")});
    s += Line("operator", opAttrs);
    s += QStringLiteral("<services itc=\"%1\">\r\n").arg(services.size());
    for (const QString& tag : services) {
        auto attrs = Echo(tag, {"id", "mrk", "typ", "cod", "opt", "op2", "alc", "cnt", "vnd", "bsd", "agn"});
        attrs.append({"sst", QStringLiteral("OK")});
        attrs.append({"spc", TagAttr(tag, "typ") == QLatin1String("H") ? Euro(ppc * persons) : QString()});
        s += Line("service", attrs);
    }
    s += QStringLiteral("</services>\r\n");
    const QStringList customers = Tags(xml, QStringLiteral("customer"));
    if (!customers.isEmpty())
        s += Line("customer", Echo(customers.first(), {"sur", "pre", "str", "zip", "cty", "add", "tel", "tlf", "rmk", "csn"}));
    s += QStringLiteral("<travellers itc=\"%1\">\r\n").arg(travellers.size());
    for (const QString& tag : travellers) {
        auto attrs = Echo(tag, {"id", "typ", "sur", "pre", "age"});
        attrs.append({"tvp", Euro(ppc)});
        s += Line("traveller", attrs);
    }
    s += QStringLiteral("</travellers>\r\n");
    const QStringList attachments = Tags(xml, QStringLiteral("attachment"));
    if (!attachments.isEmpty()) {
        // A booked booking has its payment in the back office.
        auto attrs = Echo(attachments.first(), {"cny", "eml", "fax", "mob", "csn", "ast", "arm", "anm"});
        attrs.append({"ink", sts == QLatin1String("B") ? QStringLiteral("1") : QStringLiteral("0")});
        s += Line("attachment", attrs, " >");
        s += QStringLiteral("</attachment>\r\n");
    }
    if (act == QLatin1String("DR")) {
        // The service begins with the first service of the mask (ddmmyy, as the printout reads it).
        const QString begin = services.isEmpty() || TagAttr(services.first(), "vnd").isEmpty()
                                  ? QDate::currentDate().addDays(30).toString(QStringLiteral("ddMMyy"))
                                  : TagAttr(services.first(), "vnd");
        s += QStringLiteral("<confirmation>\r\n");
        s += Line("confirmheader", {{"ctp", QStringLiteral("Buchungsbestätigung")}, {"cfm", bkc}, {"sst", begin}});
        s += QStringLiteral("<agency><line id=\"1\">Reisebüro Sonnenschein</line><line id=\"2\">Jungfernstieg 1, "
                            "20354 Hamburg</line></agency>\r\n");
        s += QStringLiteral("<confirminfo><line id=\"1\">Bitte prüfen Sie alle Angaben.</line></confirminfo>\r\n");
        s += QStringLiteral("<confirmremark><line id=\"1\"></line></confirmremark>\r\n");
        s += QStringLiteral("<confirmdetails pnr=\"1\">\r\n");
        // One line per traveller in the fixed columns of the confirmation: number (2), salutation (1),
        // name (20), age (2), service (40), price (15: seven blanks and the amount in cents).
        const QString service = services.isEmpty()
                                    ? QString()
                                    : QStringList{TagAttr(services.first(), "typ"), TagAttr(services.first(), "cod"),
                                                  TagAttr(services.first(), "opt"), TagAttr(services.first(), "op2"),
                                                  TagAttr(services.first(), "vnd") + QLatin1Char('-') +
                                                      TagAttr(services.first(), "bsd")}
                                          .join(QLatin1Char(' '))
                                          .simplified();
        const auto column = [](const QString& text, int width) { return text.left(width).leftJustified(width); };
        int n = 0;
        for (const QString& tag : travellers) {
            const QString name = TagAttr(tag, "pre").isEmpty() ? TagAttr(tag, "sur")
                                                               : TagAttr(tag, "sur") + QLatin1Char('/') + TagAttr(tag, "pre");
            const QString line = QString::number(++n).rightJustified(2) + column(TagAttr(tag, "typ"), 1) +
                                 column(name, 20) + TagAttr(tag, "age").left(2).rightJustified(2) + column(service, 40) +
                                 QString(7, QLatin1Char(' ')) + QString::number(ppc * 100).rightJustified(8, QLatin1Char('0'));
            s += QStringLiteral("<line id=\"%1\">%2</line>\r\n").arg(n).arg(Esc(line));
        }
        s += QStringLiteral("</confirmdetails>\r\n");
        s += Line("confirmextra", {{"ttp", Euro(ppc * persons)}});
        s += QStringLiteral("</confirmation>\r\n");
    }
    s += InfoBlock("typ=\"operator\"", {QStringLiteral("Alle Angaben ohne Gewähr.")});
    return s + kQvdTail;
}

// A mask filled from an offer of the search: the offer's hotel or flight as services, one
// traveller row per person (children with their ages), customer and attachment empty.
QString FilledMask(const QString& xml)
{
    const QString hsc = Attr(xml, "info", "hsc");
    const int persons = qBound(1, Attr(xml, "info", "epc").toInt(), 8);
    const QStringList ages = {Attr(xml, "info", "ka1"), Attr(xml, "info", "ka2"), Attr(xml, "info", "ka3"),
                              Attr(xml, "info", "ka4")};
    int children = 0;
    for (const QString& a : ages)
        if (a.toInt() > 0)
            ++children;
    children = qMin(children, persons - 1);

    // A hotel offer "H<gid>-<n>-<yyyyMMdd>", a flight "F<index>-<airport>-<week>-<legs>".
    const QStringList parts = hsc.mid(1).split(QLatin1Char('-'));
    QDate start = parts.size() == 3 ? QDate::fromString(parts.at(2), QStringLiteral("yyyyMMdd")) : QDate();
    if (!start.isValid())
        start = QDate::currentDate().addDays(30);
    const bool flight = hsc.startsWith(QLatin1Char('F'));
    const QString alc = QStringLiteral("1-%1").arg(persons);

    QString s = kVembaHead;
    s += Line("admin", {{"typ", QStringLiteral("fillqvd")}, {"bkc", QString()}, {"rtc", QStringLiteral("1")},
                        {"sts", QString()}, {"ind", QString()}, {"rem", Attr(xml, "info", "rem")}},
              " >");
    s += Line("result", {{"txt", QStringLiteral("Angebot übernommen, bitte Kundendaten ergänzen")}, {"ttp", QString()}});
    s += Line("operator", {{"typ", QString()}, {"act", QStringLiteral("BA")}, {"knd", flight ? QStringLiteral("F") : QStringLiteral("P")},
                           {"toc", QStringLiteral("SUN")}, {"psn", QString::number(persons)}, {"pgc", QString()},
                           {"mfz", QString()}, {"agt", QString()}, {"prc", QString()}, {"pr2", QString()},
                           {"clt", QString()}, {"exp", QString()}, {"mst", QString()}, {"bst", QString()}});
    s += QStringLiteral("<services itc=\"%1\">\r\n").arg(flight ? 1 : 2);
    int id = 0;
    if (!flight)
        s += Line("service", {{"id", QString::number(++id)}, {"mrk", QString()}, {"typ", QStringLiteral("H")},
                              {"cod", parts.value(0)}, {"opt", QStringLiteral("DZ")}, {"op2", QStringLiteral("HP")},
                              {"alc", alc}, {"cnt", QStringLiteral("1")}, {"vnd", Day(start)},
                              {"bsd", Day(start.addDays(7))}, {"agn", alc}, {"sst", QString()}, {"spc", QString()}});
    s += Line("service", {{"id", QString::number(++id)}, {"mrk", QString()}, {"typ", QStringLiteral("F")},
                          {"cod", flight ? parts.value(1) : QStringLiteral("FRA")}, {"opt", QString()}, {"op2", QString()},
                          {"alc", alc}, {"cnt", QString::number(persons)}, {"vnd", Day(start)},
                          {"bsd", Day(start.addDays(7))}, {"agn", alc}, {"sst", QString()}, {"spc", QString()}});
    s += QStringLiteral("</services>\r\n");
    s += QStringLiteral("<travellers itc=\"%1\">\r\n").arg(persons);
    for (int i = 1; i <= persons; ++i) {
        const bool child = i > persons - children;
        const QString age = child ? ages.at(i - 1 - (persons - children)) : QString();
        s += Line("traveller", {{"id", QString::number(i)}, {"typ", child ? QStringLiteral("K") : QStringLiteral("H")},
                                {"sur", QString()}, {"pre", QString()}, {"age", age}, {"tvp", QString()}});
    }
    s += QStringLiteral("</travellers>\r\n");
    s += InfoBlock("typ=\"operator\"", {QStringLiteral("Angebot %1").arg(hsc)});
    return s + kVembaTail;
}

QString ChangeAnswer(const QString& xml)
{
    QString s = kQvdHead;
    s += Line("admin", {{"typ", QStringLiteral("change")}, {"bkc", Attr(xml, "admin", "bkc")}, {"rtc", QStringLiteral("1")}},
              " >");
    s += Line("result", {{"txt", QStringLiteral("Die Änderungen wurden gespeichert.")}});
    return s + kQvdTail;
}

QString CancelAnswer(const QString& xml)
{
    const QString bkc = Attr(xml, "booking", "bkc");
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
    const QDate start = QDate::currentDate().addDays(b.startInDays);
    QString s = Line("transaction",
                     {{"bkc", QString::fromUtf8(b.bkc)}, {"sts", QString::fromUtf8(b.sts)}, {"rem", QString::fromUtf8(b.rem)},
                      {"psn", QString::number(b.persons)}, {"toc", QString::fromUtf8(b.toc)},
                      {"ttp", Euro(b.ppc * b.persons)}, {"prc", QString()}, {"bst", QStringLiteral("B1")},
                      {"vnd", start.toString(QStringLiteral("dd.MM.yyyy"))}, {"ind", QString::fromUtf8(b.ind)},
                      {"chd", QString::fromUtf8(b.chd)}},
                     ">");
    s += Line("operator", {{"toc", QString::fromUtf8(b.toc)}, {"act", QString()}});
    s += Line("customer", {{"sur", QString::fromUtf8(b.sur)}, {"pre", QString::fromUtf8(b.pre)},
                           {"cty", QString::fromUtf8(b.cty)}, {"csn", QString::fromUtf8(b.csn)}});
    for (int i = 1; i <= b.persons; ++i)
        s += Line("traveller", {{"id", QString::number(i)}, {"typ", i == 1 ? QStringLiteral("F") : QStringLiteral("H")},
                                {"sur", QString::fromUtf8(b.sur)}, {"pre", i == 1 ? QString::fromUtf8(b.pre) : QString()}});
    s += QStringLiteral("<info>\r\n<line id=\"1\">%1</line>\r\n</info>\r\n").arg(Esc(QString::fromUtf8(b.note)));
    return s + QStringLiteral("</transaction>\r\n");
}

// The bookings list; a detail query with a booking number lists that booking alone.
QString BookingsList(const QString& xml)
{
    const QString bkc = Attr(xml, "backoffice", "bkc");
    QString items;
    int count = 0;
    for (const StoredBooking& b : kBookings) {
        if (!bkc.isEmpty() && bkc != QString::fromUtf8(b.bkc))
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

std::optional<Reply> BookingAnswer(const RecordedRequest& request)
{
    const QByteArray document = request.XmlDocument();
    const QByteArray root = RootAttribute(document, "typ");
    const QString xml = FromWire(document);

    // A fill request, also one an automation caller wrote with a root of its own.
    if (HasElement(document, "info") && Attr(xml, "info", "typ") == QLatin1String("fillqvd"))
        return AnswerAsAsked(document, ToWire(FilledMask(xml)));

    if (root == "admin" && HasElement(document, "admin")) {
        const QString typ = Attr(xml, "admin", "typ");
        if (typ == QLatin1String("change"))
            return AnswerAsAsked(document, ToWire(ChangeAnswer(xml)));
        if (Attr(xml, "admin", "opt") == QLatin1String("attachment") && typ != QLatin1String("through")) {
            const StoredBooking* b = FindBooking(Attr(xml, "admin", "bkc"));
            if (!b)
                return AnswerAsAsked(document, Reply::ServiceErrorDocument("301", "Die Buchung wurde nicht gefunden."));
            return AnswerAsAsked(document, ToWire(StoredMask(*b, typ)));
        }
        return AnswerAsAsked(document, ToWire(SentMask(xml)));
    }

    if (root == "booking" && HasElement(document, "booking") && Attr(xml, "booking", "typ") == QLatin1String("cancel"))
        return AnswerAsAsked(document, ToWire(CancelAnswer(xml)));

    if (root == "backoffice" && HasElement(document, "backoffice")) {
        const QString typ = Attr(xml, "backoffice", "typ");
        if (typ == QLatin1String("list") || typ == QLatin1String("detail"))
            return AnswerAsAsked(document, ToWire(BookingsList(xml)));
    }
    return std::nullopt;
}

}  // namespace

void RegisterBookingAnswers(AnswerRegistry& registry)
{
    registry.Add(BookingAnswer);
}

}  // namespace standin
