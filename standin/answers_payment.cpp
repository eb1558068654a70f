// The demo catalogue of what a booking answer can ask for next: two server-described sub-masks
// (the first with every kind of control), a payment block for the direct-debit dialog and the
// payment masks of the payment chain. Each is reached by the action code of the booking mask:
//   "TM"  sub-mask 1, its reply sub-mask 2, that reply the ordinary answer;
//   "DI", "IK"  the payment block (IK answers with act="B", as an ordinary booking would);
//   "KU" menu, "KE" overview, "KS" customer search, "KX" transactions, "KI" holder choice (its
//   answer carries act="KX", so that the booking mask passes it to the payment chain);
//   the chain's replies lead on: customer search -> transactions -> ordinary answer.
// The masks travel inside the ordinary answer to the sent mask, before its closing root.
#include "standin/default_answers.h"

#include <QString>
#include <QStringList>

namespace standin {

namespace {

// PaymentAnswer puts its block directly before the last occurrence of this text. Where the
// ordinary answer does not contain it letter for letter, no mask is sent.
const QString kRootClose = QStringLiteral("</QvdXmlResponse>");

QString L(const QString& text)
{
    return text + QStringLiteral("\r\n");
}

// The value of one attribute in the first start tag of element (blank-separated, up to the quote).
QString TagValue(const QString& xml, const QString& element, const QString& name)
{
    // The blank after the element name belongs to the search, so "account" does not hit "<accounts
    // itc=". A start tag without attributes is not found either.
    const qsizetype at = xml.indexOf(QLatin1Char('<') + element + QLatin1Char(' '));
    if (at < 0)
        return {};
    const qsizetype end = xml.indexOf(QLatin1Char('>'), at);
    const QString tag = xml.mid(at, end < 0 ? -1 : end - at);
    // The leading blank keeps a name from matching the end of a longer one. An absent attribute
    // and an empty one both yield an empty string.
    const QString key = QLatin1Char(' ') + name + QStringLiteral("=\"");
    const qsizetype p = tag.indexOf(key);
    if (p < 0)
        return {};
    // The value is returned as written, with entities left undecoded, which is why InkassoBlock
    // can put it back between quotes without escaping it again.
    const qsizetype from = p + key.size();
    return tag.mid(from, tag.indexOf(QLatin1Char('"'), from) - from);
}

// The 31 customer attributes in the order the payment replies write them.
QString Person(const char* tag, const QString& csn, const QString& typ, const QString& sur, const QString& pre,
               const QString& aer = QString(), const QString& csp = QString())
{
    // Position decides which attribute a value gets: entry n here belongs to entry n of names, so
    // both lists and the loop limit of 31 must change together. Address, telephone numbers, mail
    // and birth data are fixed, so different holders show the same ones.
    const QStringList values = {aer, csp, csn, QString(), typ, QString(), QString(), sur, pre, QString(),
                                QStringLiteral("Hafenstraße"), QStringLiteral("12"), QString(), QStringLiteral("D"),
                                QStringLiteral("20457"), QStringLiteral("Hamburg"), QStringLiteral("49"),
                                QStringLiteral("40"), QStringLiteral("3344556"), QString(), QString(), QString(),
                                QStringLiteral("49"), QStringLiteral("171"), QStringLiteral("9876543"), QString(),
                                QString(), QString(), QStringLiteral("anna@example.org"), QStringLiteral("120380"),
                                QString()};
    static const char* names[] = {"aer", "csp", "csn", "cst", "typ", "tit", "nob", "sur", "pre", "com", "str",
                                  "sno", "pob", "cny", "zip", "cty", "po1", "po2", "po3", "pp1", "pp2", "pp3",
                                  "pm1", "pm2", "pm3", "fa1", "fa2", "fa3", "eml", "geb", "age"};
    QString s = QLatin1Char('<') + QLatin1String(tag);
    for (int i = 0; i < 31; ++i)
        s += QLatin1Char(' ') + QLatin1String(names[i]) + QStringLiteral("=\"") + values.at(i) + QLatin1Char('"');
    return L(s + QStringLiteral(" />"));
}

// The id ZUSATZ1 is how PaymentAnswer recognises the reply to this mask, so it must stay equal to
// the text searched for there. The row numbers and itc values are literals that nothing computes.
QString SubMaskOne()
{
    QString s;
    s += L(QStringLiteral("<mask typ=\"submask\" id=\"ZUSATZ1\" >"));
    s += L(QStringLiteral("<title txt=\"Zusatzangaben des Veranstalters\" />"));
    s += L(QStringLiteral("<result txt=\"Bitte erg&auml;nzen Sie die Angaben zur Reise\" />"));
    s += L(QStringLiteral("<subrow id=\"1\" itc=\"3\" >"));
    s += L(QStringLiteral("<subtext col=\"1\" txt=\"Sitzplatzwunsch:\" dstyle=\"font:bold\" />"));
    s += L(QStringLiteral("<subinput typ=\"sfSubInput\" id=\"SEAT\" col=\"20\" len=\"3\" ena=\"1\" txt=\"\" />"));
    s += L(QStringLiteral("</subrow>"));
    s += L(QStringLiteral("<subrow id=\"2\" itc=\"2\" >"));
    s += L(QStringLiteral("<subtext col=\"1\" txt=\"Verpflegung:\" />"));
    s += L(QStringLiteral("<subselect typ=\"sfSubSelectSingle\" id=\"MEAL\" col=\"20\" len=\"20\" ena=\"1\" >"));
    s += L(QStringLiteral("<suboption txt=\"Standard\" ena=\"1\" />"));
    s += L(QStringLiteral("<suboption txt=\"Vegetarisch\" ena=\"0\" />"));
    s += L(QStringLiteral("<suboption txt=\"Vegan\" ena=\"0\" />"));
    s += L(QStringLiteral("</subselect>"));
    s += L(QStringLiteral("</subrow>"));
    s += L(QStringLiteral("<subrow id=\"3\" itc=\"4\" >"));
    s += L(QStringLiteral("<subtext col=\"1\" txt=\"Transfer:\" />"));
    s += L(QStringLiteral("<subinput typ=\"sfSubRadioButton\" id=\"TRJ\" col=\"20\" ena=\"1\" txt=\"\" />"));
    s += L(QStringLiteral("<subtext col=\"22\" txt=\"ja\" />"));
    s += L(QStringLiteral("<subinput typ=\"sfSubRadioButton\" id=\"TRN\" col=\"28\" ena=\"1\" txt=\"\" />"));
    s += L(QStringLiteral("<subtext col=\"30\" txt=\"nein\" />"));
    s += L(QStringLiteral("</subrow>"));
    s += L(QStringLiteral("<subrow id=\"4\" itc=\"1\" >"));
    s += L(QStringLiteral("<subdraw typ=\"sfSubDrawLine\" col=\"1\" len=\"97\" />"));
    s += L(QStringLiteral("</subrow>"));
    s += L(QStringLiteral("<subrow id=\"5\" itc=\"2\" >"));
    s += L(QStringLiteral("<subtext col=\"1\" txt=\"Reisebedingungen:\" />"));
    // For the link control the id attribute carries the target address and not a field name.
    s += L(QStringLiteral("<subinput typ=\"sfSubLink\" id=\"https://www.example.org/agb\" col=\"20\" "
                          "txt=\"Allgemeine Reisebedingungen lesen\" dstyle=\"font:bold\" />"));
    s += L(QStringLiteral("</subrow>"));
    s += L(QStringLiteral("<subrow id=\"6\" itc=\"2\" >"));
    s += L(QStringLiteral("<subtext col=\"1\" txt=\"Versicherung:\" />"));
    s += L(QStringLiteral("<subinput typ=\"sfSubInput\" id=\"VNR\" col=\"20\" len=\"12\" ena=\"0\" txt=\"RV-2024-17\" />"));
    s += L(QStringLiteral("</subrow>"));
    s += L(QStringLiteral("<subrow id=\"7\" itc=\"0\" >"));
    s += L(QStringLiteral("</subrow>"));
    s += L(QStringLiteral("<subnavigation id=\"nav\" pgc=\"2\" >"));
    s += L(QStringLiteral("<subinput typ=\"sfSubButton\" id=\"CHECK\" col=\"0\" ena=\"1\" txt=\"Pr&uuml;fen\" />"));
    s += L(QStringLiteral("</subnavigation>"));
    s += L(QStringLiteral("</mask>"));
    return s;
}

QString SubMaskTwo()
{
    QString s;
    s += L(QStringLiteral("<mask typ=\"submask\" id=\"ZUSATZ2\" >"));
    s += L(QStringLiteral("<title txt=\"Kontakt am Urlaubsort\" />"));
    s += L(QStringLiteral("<result txt=\"Schritt 2 von 2: Erreichbarkeit w&auml;hrend der Reise\" />"));
    // Label, control id and input length of each row. A new entry here yields a complete row,
    // since the loop below counts the row numbers itself.
    const char* rows[][3] = {{"Telefon vor Ort:", "TEL", "20"}, {"Hotelzimmer:", "ROOM", "5"},
                             {"Notfallkontakt:", "SOS", "30"}, {"Telefon Notfall:", "SOSTEL", "20"},
                             {"Bemerkung:", "REM", "60"}, {"Kundennummer:", "CNO", "10"}};
    int id = 0;
    for (const auto& r : rows) {
        // The counter is raised before use, so the six rows get the ids 1 to 6. The fixed itc of 2
        // stands for the text and the input field written for each row.
        s += L(QStringLiteral("<subrow id=\"%1\" itc=\"2\" >").arg(++id));
        s += L(QStringLiteral("<subtext col=\"1\" txt=\"%1\" />").arg(QString::fromUtf8(r[0])));
        s += L(QStringLiteral("<subinput typ=\"sfSubInput\" id=\"%1\" col=\"20\" len=\"%2\" ena=\"1\" txt=\"\" />")
                   .arg(QLatin1String(r[1]), QLatin1String(r[2])));
        s += L(QStringLiteral("</subrow>"));
    }
    s += L(QStringLiteral("<subnavigation id=\"nav\" pgc=\"3\" >"));
    s += L(QStringLiteral("<subinput typ=\"sfSubButton\" id=\"FIN\" col=\"0\" ena=\"1\" txt=\"Abschlie&szlig;en\" />"));
    s += L(QStringLiteral("</subnavigation>"));
    s += L(QStringLiteral("</mask>"));
    return s;
}

// The payment block; after a send it echoes what the dialog sent.
QString InkassoBlock(const QString& xml)
{
    // Nothing is stored between calls: whether the dialog has been sent shows from the inkasso
    // start tag in the request. The echoed fields are then read from that request, and one that is
    // missing comes back empty instead of returning to its default.
    const bool sent = xml.contains(QLatin1String("<inkasso>"));
    const QString nme = sent ? TagValue(xml, QStringLiteral("holder"), QStringLiteral("nme")) : QStringLiteral("Anna Müller");
    QString s;
    s += L(QStringLiteral("<inkasso>"));
    // The values go into a single arg call. Chained calls would scan text already inserted, so an
    // echoed name containing "%2" would be altered.
    s += L(QStringLiteral("<holder nme=\"%1\" nma=\"1\" cno=\"%2\" pno=\"%3\" />")
               .arg(nme, sent ? TagValue(xml, QStringLiteral("holder"), QStringLiteral("cno")) : QStringLiteral("K1001"),
                    sent ? TagValue(xml, QStringLiteral("holder"), QStringLiteral("pno")) : QString()));
    QString account = QStringLiteral("<account");
    for (const char* a : {"ptp", "bnm", "bcd", "aik", "ano", "cnb", "vmt", "vyr"})
        account += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(a), sent ? TagValue(xml, QStringLiteral("account"),
                                                                                         QLatin1String(a))
                                                                              : QString());
    s += L(account + QStringLiteral(" ana=\"1\" bna=\"1\" bca=\"1\" pta=\"1\" cna=\"1\" aia=\"1\" vma=\"1\" vya=\"1\" />"));
    s += L(QStringLiteral("<cccard cc1=\"VI\" cc2=\"MC\" cc3=\"AX\" cc4=\"\" cc5=\"\" cc6=\"\" pt1=\"Lastschrift\" "
                          "pc1=\"1\" pt2=\"Kreditkarte\" pc2=\"2\" pt3=\"Überweisung\" pc3=\"0\" pt4=\"\" pc4=\"0\" />"));
    // The amounts are literals that have to agree: 300,00 + 998,00 = 1298,00. The message already
    // contains entities and must not be escaped again.
    s += L(QStringLiteral("<detail vft=\"Vers.:\" vfv=\"%1\" vfa=\"1\" cur=\"EUR\" cra=\"0\" dpt=\"300,00\" dpa=\"1\" "
                          "due=\"998,00\" tot=\"1298,00\" mtx=\"%2\" />")
               .arg(sent ? TagValue(xml, QStringLiteral("detail"), QStringLiteral("vfv")) : QString(),
                    sent ? QStringLiteral("Lastschrift vorgemerkt &amp; best&auml;tigt")
                         : QStringLiteral("Anzahlung 300,00 EUR f&auml;llig sofort")));
    s += L(QStringLiteral("</inkasso>"));
    return s;
}

// Fixed text. The process number V4711 recurs in the overview, the customer list and the
// transactions, so a change has to be made in all of these blocks.
QString MenuBlock()
{
    return L(QStringLiteral("<mask typ=\"KU\">")) + L(QStringLiteral("<MaskAmbraPaymentMenu prc=\"V4711\" >")) +
           L(QStringLiteral("<result txt=\"Bitte wählen Sie\" />")) + L(QStringLiteral("</MaskAmbraPaymentMenu>")) +
           L(QStringLiteral("</mask>"));
}

// The sums are not computed but hang together: 1298,00 plus the fee of 25,00 is 1323,00, and less
// the 300,00 of the first history line that leaves the 1023,00 due in the second. Changing one
// amount means working out the others again.
QString OverviewBlock()
{
    QString s = L(QStringLiteral("<mask typ=\"KE\">"));
    s += L(QStringLiteral("<AmbraPaymentDetail prc=\"V4711\" >"));
    s += L(QStringLiteral("<result txt=\"Zahlungsübersicht Vorgang V4711\" />"));
    s += L(QStringLiteral("<details vnd=\"01.07.25\" bsd=\"15.07.25\" amo=\"1298,00\" fee=\"25,00\" tot=\"1323,00\" "
                          "cur=\"EUR\" />"));
    s += L(QStringLiteral("<history dat=\"12.03.25\" pti=\"Anzahlung\" dpt=\"300,00\" due=\"0,00\" ptp=\"L\" pd1=\"Haspa\" "
                          "pd2=\"1234567\" csn=\"K1001\" cur=\"EUR\" />"));
    s += L(QStringLiteral("<history dat=\"01.06.25\" pti=\"Restzahlung\" dpt=\"0,00\" due=\"1023,00\" ptp=\"K\" "
                          "csn=\"K1001\" cur=\"EUR\" />"));
    s += L(QStringLiteral("<history dat=\"01.07.25\" pti=\"Gebühr\" dpt=\"0,00\" due=\"25,00\" ptp=\"L\" "
                          "csn=\"K1001\" cur=\"EUR\" />"));
    s += L(QStringLiteral("</AmbraPaymentDetail>"));
    return s + L(QStringLiteral("</mask>"));
}

// Page 1 has three customers; any other value gives the second page with a single one.
// PaymentAnswer passes only 1 or 2.
QString CustomerListBlock(int page)
{
    QString s = L(QStringLiteral("<mask>"));
    // sbv is filled on the first page with the number of the page after it, sbz on the second with
    // the one before it; the other of the two stays empty. PaymentAnswer reads the page wanted
    // from the attribute sba.
    s += L(QStringLiteral("<AmbraPaymentCustomerList sbv=\"%1\" sbz=\"%2\" >")
               .arg(page == 1 ? QStringLiteral("2") : QString(), page == 1 ? QString() : QStringLiteral("1")));
    s += L(QStringLiteral("<result txt=\"Kunden zum Vorgang V4711, Seite %1\" />").arg(page));
    s += Person("customer", QString(), QStringLiteral("Frau"), QStringLiteral("Müller"), QStringLiteral("Anna"));
    // The two tables differ in length and so are different array types, which is why each needs
    // its own loop.
    const char* pageOne[][2] = {{"K1001", "Frau, Müller, Anna, D, 20457, Hamburg, Hafenstraße 12"},
                                {"K1077", "Frau, Müller, Annegret, D, 59063, Hamm, Bahnhofstraße 3"},
                                {"K1102", "Herr, Müller, Jan, D, 20457, Hamburg, Hafenstraße 12"}};
    const char* pageTwo[][2] = {{"K1203", "Frau, Müller-Lang, Anne, D, 22085, Hamburg, Uhlenhorst 7"}};
    if (page == 1)
        for (const auto& r : pageOne)
            s += L(QStringLiteral("<customerdesc sel=\"\" csn=\"%1\" cst=\"%2\" />")
                       .arg(QLatin1String(r[0]), QString::fromUtf8(r[1])));
    else
        for (const auto& r : pageTwo)
            s += L(QStringLiteral("<customerdesc sel=\"\" csn=\"%1\" cst=\"%2\" />")
                       .arg(QLatin1String(r[0]), QString::fromUtf8(r[1])));
    s += L(QStringLiteral("</AmbraPaymentCustomerList>"));
    return s + L(QStringLiteral("</mask>"));
}

// Accounts and cards of the process; the second account and the second card belong to others.
QString TransactionsBlock(bool holderOnly)
{
    // holderOnly changes just two things, the result text and csp="Y" on the customer. The
    // accounts and cards are the same in both forms.
    QString s = L(QStringLiteral("<mask>"));
    s += L(QStringLiteral("<AmbraPaymentMoney pag=\"\" doa=\"X\" doc=\"\" owv=\"\" prc=\"V4711\" >"));
    s += L(holderOnly ? QStringLiteral("<result txt=\"Bitte wählen Sie den Inhaber\" />")
                      : QStringLiteral("<result txt=\"Zahlungsverkehr Vorgang V4711\" />"));
    s += Person("customer", QStringLiteral("K1001"), QStringLiteral("Frau"), QStringLiteral("Müller"), QStringLiteral("Anna"),
                QString(), holderOnly ? QStringLiteral("Y") : QString());
    // The start of this tag is also a marker: PaymentAnswer takes a KX request containing
    // "<accounts itc=" as one that already brings the payment data back. The itc value is a
    // literal and has to follow the number of accounts written below.
    s += L(QStringLiteral("<accounts itc=\"2\" >"));
    s += L(QStringLiteral("<account id=\"1\" cac=\"X\" ano=\"1234567\" bcd=\"20050550\" bnm=\"Haspa\" bct=\"Hamburg\" >"));
    s += Person("holder", QStringLiteral("K1001"), QStringLiteral("Frau"), QStringLiteral("Müller"), QStringLiteral("Anna"),
                QStringLiteral("1"));
    s += L(QStringLiteral("</account>"));
    s += L(QStringLiteral("<account id=\"2\" cac=\"\" ano=\"7654321\" bcd=\"20010020\" bnm=\"Postbank\" bct=\"Hamburg\" >"));
    s += Person("holder", QStringLiteral("K1102"), QStringLiteral("Herr"), QStringLiteral("Müller"), QStringLiteral("Jan"),
                QStringLiteral("0"));
    s += L(QStringLiteral("</account>"));
    s += L(QStringLiteral("</accounts>"));
    s += L(QStringLiteral("<cccards itc=\"2\" >"));
    s += L(QStringLiteral("<cccard id=\"1\" cac=\"\" ccv=\"VI\" cnb=\"4111111111111111\" vnt=\"7\" vyr=\"27\" >"));
    s += Person("holder", QStringLiteral("K1001"), QStringLiteral("Frau"), QStringLiteral("Müller"), QStringLiteral("Anna"),
                QStringLiteral("1"));
    s += L(QStringLiteral("</cccard>"));
    s += L(QStringLiteral("<cccard id=\"2\" cac=\"\" ccv=\"MC\" cnb=\"5500000000000004\" vnt=\"12\" vyr=\"26\" >"));
    s += Person("holder", QStringLiteral("K3003"), QStringLiteral("Herr"), QStringLiteral("Schmidt"), QStringLiteral("Otto"),
                QStringLiteral("0"));
    s += L(QStringLiteral("</cccard>"));
    s += L(QStringLiteral("</cccards>"));
    s += L(QStringLiteral("</AmbraPaymentMoney>"));
    return s + L(QStringLiteral("</mask>"));
}

// The ordinary answer of the catalogue to the same request, always uncompressed.
QString OrdinaryAnswer(const AnswerRegistry& booking, const RecordedRequest& request, QByteArray document)
{
    document.replace("enc=\"gzip\"", "enc=\"text\"");
    RecordedRequest plain = request;
    plain.body = "VembaXmlRequest=" + document;
    const std::optional<Reply> reply = booking.Answer(plain);
    return reply ? QString::fromLatin1(reply->body) : QString();
}

// Replaces the value of attribute name on the answer's operator line.
void PatchOperator(QString& answer, const QString& name, const QString& value)
{
    // Without an operator tag, or without the attribute in it, the answer stays as it is and the
    // caller is not told. Values are replaced, not added.
    const qsizetype op = answer.indexOf(QLatin1String("<operator "));
    if (op < 0)
        return;
    const qsizetype end = answer.indexOf(QLatin1Char('>'), op);
    const QString key = QLatin1Char(' ') + name + QStringLiteral("=\"");
    const qsizetype at = answer.indexOf(key, op);
    // The search for the key runs on past the tag, so a hit behind the '>' belongs to another
    // element and is rejected. With no '>' at all, end is -1 and any hit is rejected too.
    if (at < 0 || at > end)
        return;
    const qsizetype from = at + key.size();
    answer.replace(from, answer.indexOf(QLatin1Char('"'), from) - from, value);
}

std::optional<Reply> PaymentAnswer(const AnswerRegistry& booking, const RecordedRequest& request)
{
    const QByteArray document = request.XmlDocument();
    if (RootAttribute(document, "typ") != "admin" || !HasElement(document, "admin"))
        return std::nullopt;
    const QString xml = QString::fromLatin1(document);
    const QString act = TagValue(xml, QStringLiteral("operator"), QStringLiteral("act")).toUpper();

    QString block;
    QString mst;
    QString answerAct;
    if (act == QLatin1String("TM")) {
        if (xml.contains(QLatin1String("id=\"ZUSATZ2\"")))
            return std::nullopt;   // the second reply: the ordinary answer
        const bool second = xml.contains(QLatin1String("id=\"ZUSATZ1\""));
        block = second ? SubMaskTwo() : SubMaskOne();
        mst = second ? QStringLiteral("S2") : QStringLiteral("S1");
    } else if (act == QLatin1String("DI") || act == QLatin1String("IK")) {
        block = InkassoBlock(xml);
        if (act == QLatin1String("IK"))
            answerAct = QStringLiteral("B");
    } else if (act == QLatin1String("KU")) {
        block = MenuBlock();
    } else if (act == QLatin1String("KE")) {
        block = OverviewBlock();
    } else if (act == QLatin1String("KS")) {
        const QString page = TagValue(xml, QStringLiteral("AmbraPaymentCustomerList"), QStringLiteral("sba"));
        if (!page.isEmpty())
            block = CustomerListBlock(page == QLatin1String("2") ? 2 : 1);
        else if (xml.contains(QLatin1String("<AmbraPaymentCustomerList")))
            block = TransactionsBlock(false);   // a customer was chosen: on to the transactions
        else
            block = CustomerListBlock(1);
    } else if (act == QLatin1String("KX")) {
        if (xml.contains(QLatin1String("<accounts itc=")) || xml.contains(QLatin1String("aer=\"owner\"")))
            return std::nullopt;   // the payment data came back: the ordinary answer
        block = TransactionsBlock(false);
    } else if (act == QLatin1String("KI")) {
        block = TransactionsBlock(true);
        // The booking mask hands an answer to the payment chain by its payment action codes.
        answerAct = QStringLiteral("KX");
    } else {
        return std::nullopt;
    }

    QString answer = OrdinaryAnswer(booking, request, document);
    const qsizetype close = answer.lastIndexOf(kRootClose);
    if (close < 0)
        return std::nullopt;
    answer.insert(close, block);
    if (!mst.isEmpty())
        PatchOperator(answer, QStringLiteral("mst"), mst);
    if (!answerAct.isEmpty())
        PatchOperator(answer, QStringLiteral("act"), answerAct);
    return AnswerAsAsked(document, answer.toLatin1());
}

}  // namespace

void RegisterPaymentAnswers(AnswerRegistry& registry, std::shared_ptr<StoredBookings> bookings)
{
    // The ordinary answer comes from the same bookings as the catalogue's own.
    auto booking = std::make_shared<AnswerRegistry>();
    RegisterBookingAnswers(*booking, std::move(bookings));
    registry.Add([booking](const RecordedRequest& request) { return PaymentAnswer(*booking, request); });
}

}  // namespace standin
