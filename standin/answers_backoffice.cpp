// The demo catalogue of the back-office functions: a paged and filtered bookings list, the payment
// detail, the status and the call-centre history of a booking, and the paged operator information
// of the booking mask. Every element stands on a line of its own; the closing root comes last.
#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "standin/default_answers.h"

namespace standin {

namespace {

const QString kHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<QvdXmlResponse ver=\"1.0\">\r\n");
const QString kTail = QStringLiteral("</QvdXmlResponse>\r\n");

// An element line built attribute by attribute; values are written with their entities.
class Tag {
public:
    explicit Tag(const char* name) : m_text(QLatin1Char('<') + QLatin1String(name)) {}
    Tag& operator()(const char* name, const QString& value) {
        QString v = value;
        v.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('"'), QLatin1String("&quot;"));
        v.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
        m_text += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + v + QLatin1Char('"');
        return *this;
    }
    QString Close() const { return m_text + QStringLiteral(" />\r\n"); }
    QString Open() const { return m_text + QStringLiteral(" >\r\n"); }

private:
    QString m_text;
};

// The value of an attribute in the first start tag of that element (values up to the next quote).
QString Value(const QString& xml, const char* element, const char* name) {
    const qsizetype start = xml.indexOf(QLatin1Char('<') + QLatin1String(element) + QLatin1Char(' '));
    if (start < 0)
        return {};
    const qsizetype end = xml.indexOf(QLatin1Char('>'), start);
    const QString tag = xml.mid(start, end < 0 ? -1 : end - start);
    const QString key = QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"");
    const qsizetype p = tag.indexOf(key);
    if (p < 0)
        return {};
    const qsizetype from = p + key.size();
    return tag.mid(from, tag.indexOf(QLatin1Char('"'), from) - from);
}

QString Surname(const StoredBooking& b) { return ValueOf(b.customer, QStringLiteral("sur")); }

QString BookingItem(const StoredBooking& b) {
    QString s = Tag("transaction")("bkc", b.bkc)("sts", b.sts)("rem", b.rem)("psn", QString::number(b.persons))(
                    "toc", b.toc)("ttp", QStringLiteral("%1,00").arg(b.price))("prc", QString())("bst", "B1")(
                    "ind", b.ind)("chd", b.chd)
                    .Open();
    s += Tag("marketing")("typ", b.typ)("vnd", b.start.toString(QStringLiteral("dd.MM.yyyy")))("zhc", b.zhc).Close();
    s += Tag("customer")("sur", Surname(b)).Close();
    s += Tag("attachment")("anm", b.anm)("ast", b.ast)("arm", b.arm).Open() + QStringLiteral("</attachment>\r\n");
    return s + QStringLiteral("</transaction>\r\n");
}

// The list with the selection's filters, its sort and the navigation window.
QString BookingsList(StoredBookings& bookings, const QString& xml) {
    const QString bkc = Value(xml, "backoffice", "bkc");
    const QString sur = UrlUnescaped(Value(xml, "customer", "sur"));
    const QString all = UrlUnescaped(Value(xml, "selection", "sal"));
    const QString sts = Value(xml, "selection", "sts");
    const QString toc = UrlUnescaped(Value(xml, "selection", "toc"));
    std::vector<const StoredBooking*> hits;
    for (const StoredBooking& b : bookings.All()) {
        if (!bkc.isEmpty() && b.bkc != bkc)
            continue;
        if (!sur.isEmpty() && !Surname(b).startsWith(sur, Qt::CaseInsensitive))
            continue;
        if (!sts.isEmpty() && b.sts != sts)
            continue;
        if (!toc.isEmpty() && b.toc.compare(toc, Qt::CaseInsensitive) != 0)
            continue;
        if (!all.isEmpty() && !QStringList{b.bkc, Surname(b), b.toc, b.zhc, b.rem, b.arm}.join(QLatin1Char(' ')).contains(
                                  all, Qt::CaseInsensitive))
            continue;
        hits.push_back(&b);
    }
    const QString qst = Value(xml, "selection", "qst");
    const bool down = Value(xml, "selection", "qdr") == QLatin1String("down");
    auto key = [&](const StoredBooking* b) -> QString {
        if (qst == QLatin1String("sur"))
            return Surname(*b);
        if (qst == QLatin1String("ttp"))
            return QString::number(b->price).rightJustified(8, QLatin1Char('0'));
        if (qst == QLatin1String("toc"))
            return b->toc;
        if (qst == QLatin1String("ind"))
            return b->ind;
        return b->bkc;
    };
    if (!qst.isEmpty())
        std::stable_sort(hits.begin(), hits.end(),
                         [&](const StoredBooking* a, const StoredBooking* b) {
                             return down ? key(b) < key(a) : key(a) < key(b);
                         });
    const int tsc = std::max(1, Value(xml, "navigation", "tsc").toInt());
    const int tmc = std::max(1, Value(xml, "navigation", "tmc").toInt());
    QString s = kHead + Tag("backoffice")("typ", Value(xml, "backoffice", "typ"))("rcc", QString::number(hits.size())).Open();
    for (int i = tsc - 1; i < static_cast<int>(hits.size()) && i < tsc - 1 + tmc; ++i)
        s += BookingItem(*hits[static_cast<size_t>(i)]);
    return s + QStringLiteral("</backoffice>\r\n") + kTail;
}

// The payment the back office holds: by bank account, or by card for the registration.
QString PaymentDetail(StoredBookings& bookings, const QString& xml) {
    const QString bkc = Value(xml, "backoffice", "bkc");
    const StoredBooking* b = bookings.Find(bkc);
    QString s = kHead + Tag("backoffice")("btc", "1")("rcc", "1").Open();
    s += Tag("transaction")("id", "1")("bkc", bkc).Open();
    const QString total = b ? QStringLiteral("%1,00").arg(b->price) : QStringLiteral("0,00");
    Tag payment("payment");
    payment("mtx", b ? QString() : QStringLiteral("Keine Zahlungsdaten hinterlegt"));
    if (b && b->sts == QLatin1String("A"))
        payment("typ", "VISA")("num", "4111111111111111")("vld", "12/27")("blz", QString())("bkn", QString());
    else
        payment("typ", "bank")("num", "1234567890")("blz", "20050550")("bkn", "Hamburger Sparkasse")("vld", QString());
    payment("nme", b ? Surname(*b) : QString())("ink", "Agenturinkasso")("cur", "EUR")("ptt", total)("pdp", "100,00")(
        "pdu", total);
    s += payment.Close();
    s += QStringLiteral("</transaction>\r\n</backoffice>\r\n");
    return s + kTail;
}

// Whether the booking can be taken into the back-office table; a refusal says why.
QString Status(StoredBookings& bookings, const QString& xml) {
    const QString bkc = Value(xml, "backoffice", "bkc");
    const StoredBooking* b = bookings.Find(bkc);
    const bool takeable = b && b->sts == QLatin1String("B");
    QString s = kHead + Tag("backoffice")("btc", takeable ? "1" : "2").Open();
    if (!takeable) {
        s += Tag("transaction")("id", "1")("bkc", bkc).Open();
        s += Tag("status")("msg", b ? QStringLiteral("Vorgang %1 ist nicht fest gebucht").arg(bkc)
                                    : QStringLiteral("Vorgang %1 ist unbekannt").arg(bkc))
                 .Close();
        s += QStringLiteral("</transaction>\r\n");
    }
    return s + QStringLiteral("</backoffice>\r\n") + kTail;
}

// The booking taken into the back-office table.
QString Add(const QString& xml) {
    const QString bkc = Value(xml, "backoffice", "bkc");
    QString s = kHead + Tag("backoffice")("btc", "1").Open();
    s += Tag("transaction")("id", "1")("bkc", bkc).Open();
    s += Tag("status")("msg", QStringLiteral("Vorgang %1 in die Backoffice-Tabelle übernommen").arg(bkc)).Close();
    return s + QStringLiteral("</transaction>\r\n</backoffice>\r\n") + kTail;
}

// 45 entries for the first booking, three for the second, none for others; tsc and tmc page them.
QString History(StoredBookings& bookings, const QString& xml) {
    const QString bkc = Value(xml, "backoffice", "bkc");
    const int total = bkc == QLatin1String("20417") ? 45 : (bookings.Find(bkc) ? 3 : 0);
    const int tsc = std::max(1, Value(xml, "navigation", "tsc").toInt());
    const int tmc = std::max(1, Value(xml, "navigation", "tmc").toInt());
    const QStringList agents = {"MAYER", "SCHULZ", "KAISER"};
    const QStringList states = {"B", "A", "O"};
    QString s = kHead + Tag("backoffice")("rcc", QString::number(total)).Open();
    for (int n = tsc; n <= total && n < tsc + tmc; ++n) {
        s += Tag("callcenter")("id", QString::number(n))("anm", agents.at(n % 3))(
                 "crd", QDate(2024, 3, 1).addDays(n).toString(QStringLiteral("yyyy-MM-dd")))(
                 "crt", QStringLiteral("%1:15").arg(8 + n % 10, 2, 10, QLatin1Char('0')))(
                 "arm", QStringLiteral("Eintrag %1").arg(n))("sts", states.at(n % 3))("ast", n % 5 ? "1" : "255")
                 .Open();
        if (n % 2)
            s += QStringLiteral("<line>Kunde rief an, Eintrag %1.</line>\r\n<line>R&uuml;ckruf zugesagt.</line>\r\n").arg(n);
        s += QStringLiteral("</callcenter>\r\n");
    }
    return s + QStringLiteral("</backoffice>\r\n") + kTail;
}

// Three pages of operator information; the page number travels in mst.
const QStringList kPages = {
    QStringLiteral("Einreise: Reisepass oder Personalausweis, mindestens sechs Monate gültig."),
    QStringLiteral("Transfer: Der Bus wartet am Ausgang B; Reiseleitung täglich 9 bis 11 Uhr."),
    QStringLiteral("Storno: Bis 30 Tage vor Abreise 25 %, danach gestaffelt bis 80 %."),
};

QString InfoPage(const QString& xml, int page) {
    const int last = static_cast<int>(kPages.size());
    const QString pgc = page <= 1 ? QStringLiteral("2") : page >= last ? QStringLiteral("3") : QStringLiteral("1");
    QString s = kHead + Tag("admin")("typ", "through")("bkc", Value(xml, "admin", "bkc"))("rtc", "1").Open();
    s += Tag("operator")("typ", QString())("act", Value(xml, "operator", "act"))("knd", Value(xml, "operator", "knd"))(
             "toc", Value(xml, "operator", "toc"))("psn", Value(xml, "operator", "psn"))("pgc", pgc)("mfz", QString())(
             "agt", Value(xml, "operator", "agt"))("prc", QString())("pr2", QString())("clt", QString())(
             "exp", QString())("mst", QStringLiteral("P%1").arg(page))("bst", "B1")
             .Close();
    s += QStringLiteral("<info typ=\"operator\">\r\n<line id=\"1\">Seite %1 von %2</line>\r\n<line id=\"2\">%3</line>\r\n"
                        "</info>\r\n")
             .arg(page)
             .arg(last)
             .arg(kPages.at(page - 1));
    return s + QStringLiteral("</admin>\r\n") + kTail;
}

std::optional<Reply> BackofficeAnswer(StoredBookings& bookings, const RecordedRequest& request) {
    const QByteArray document = request.XmlDocument();
    const QByteArray root = RootAttribute(document, "typ");
    const QString xml = QString::fromLatin1(document);
    if (root == "backoffice" && HasElement(document, "backoffice")) {
        const QString typ = Value(xml, "backoffice", "typ");
        const QString subtyp = Value(xml, "backoffice", "subtyp");
        if (HasElement(document, "selection"))
            return AnswerAsAsked(document, BookingsList(bookings, xml).toLatin1());
        // The frame's detail question carries its call-centre fragment.
        if (typ == QLatin1String("detail") && HasElement(document, "callcenter"))
            return AnswerAsAsked(document, PaymentDetail(bookings, xml).toLatin1());
        if (typ == QLatin1String("backoffice") && subtyp == QLatin1String("status"))
            return AnswerAsAsked(document, Status(bookings, xml).toLatin1());
        if (typ == QLatin1String("backoffice") && subtyp == QLatin1String("add"))
            return AnswerAsAsked(document, Add(xml).toLatin1());
        if (typ == QLatin1String("callcenter") && subtyp == QLatin1String("list"))
            return AnswerAsAsked(document, History(bookings, xml).toLatin1());
        return std::nullopt;
    }
    const QString adminTyp = Value(xml, "admin", "typ");
    if (root == "admin" && adminTyp == QLatin1String("through")) {
        // "VI" asks for the operator information; the page buttons send pgc "+" or "-".
        const QString pgc = Value(xml, "operator", "pgc");
        const QString mst = Value(xml, "operator", "mst");
        const int page = mst.startsWith(QLatin1Char('P')) ? mst.mid(1).toInt() : 1;
        const int last = static_cast<int>(kPages.size());
        if (pgc == QLatin1String("+"))
            return AnswerAsAsked(document, InfoPage(xml, std::min(last, page + 1)).toLatin1());
        if (pgc == QLatin1String("-"))
            return AnswerAsAsked(document, InfoPage(xml, std::max(1, page - 1)).toLatin1());
        if (Value(xml, "operator", "act").toUpper() == QLatin1String("VI"))
            return AnswerAsAsked(document, InfoPage(xml, 1).toLatin1());
    }
    return std::nullopt;
}

}  // namespace

void RegisterBackofficeAnswers(AnswerRegistry& registry, std::shared_ptr<StoredBookings> bookings) {
    registry.Add([bookings](const RecordedRequest& request) { return BackofficeAnswer(*bookings, request); });
}

}  // namespace standin
