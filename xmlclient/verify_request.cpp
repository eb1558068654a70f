/*
 * Asks the service to verify an offer and sorts its answer into the lists of a response object.
 * GetVerify drives it: BuildVerifyXML turns the parameters and travellers into the request text,
 * GetHalvexXML exchanges it for the answer, and ParseVerifyResponse fills the caller's result. The
 * parser works by substring tests on single lines, so it depends on how the answer is broken into
 * lines. Response lists come into being when a matching line turns up, so a reader must expect
 * null ones.
 */
#include "xmlclient/verify_request.h"

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "xmlclient/transport.h"

namespace {

const QString kNoResultMessage = QStringLiteral(
    "Fehler: Ergebnisliste nicht erzeugt! \r\n"
    "Dieser Fall darf niemals eintreten. Dies ist nicht Ihr Fehler. \r\n"
    "Bitte starten Sie das Programm erneut; falls der Fehler erneut auftritt, \r\n"
    "wenden Sie sich bitte an den Softwarehersteller.");

const QString kNoPersonsMessage =
    QStringLiteral("Fehler: Für VERIFY-PRICE müssen Personendaten übergeben werden!");

// Creates the list at its first matching line and returns the same one afterwards; name and
// subName are then ignored. Callers that go on to use SubItems must pass a subName, because
// without it the list has no SubItems and ParseSubItems raises an error on the null target.
TVembaList& Ensure(std::unique_ptr<TVembaList>& list, const char* name, const char* subName = "")
{
    if (!list)
        list = std::make_unique<TVembaList>(QString::fromLatin1(name), QString::fromLatin1(subName));
    return *list;
}

// The operator's message: the id from mid="…", the text between the first '>' and the first '<'
// that follow it.
void ReadOperatorMsg(const QString& line, TOperatorMsg& msg)
{
    static const QString key = QStringLiteral("mid=\"");
    GetAttrValue(line, QStringLiteral("mid"), msg.Mid);
    // The search starts behind the key. For mid="A7">Text</operatormsg> the rest is
    // A7">Text</operatormsg>, with '>' at 3 and '<' at 8, so the four characters from 4 on give
    // Text.
    const qsizetype at = line.indexOf(key);
    const QStringView rest = at >= 0 ? QStringView(line).mid(at + key.size()) : QStringView(line);
    const qsizetype open = rest.indexOf(QLatin1Char('>'));
    const qsizetype close = rest.indexOf(QLatin1Char('<'));
    if (open >= 0 && close > open)
        msg.Text = rest.mid(open + 1, close - open - 1).toString();
    else
        msg.Text.clear();
}

// The text of one info line: after the first '>' up to the first "</line>".
QString InfoLineText(const QString& line)
{
    // With <line>Hello</line>, open is 5, from is 6 and to is 11, which yields Hello. Without any
    // '>' open is -1, so from becomes 0 and the text starts at the beginning of the line.
    const qsizetype open = line.indexOf(QLatin1Char('>'));
    const qsizetype from = open + 1;
    qsizetype to = line.indexOf(QLatin1String("</line>"), from);
    if (to < 0)
        to = line.size();
    return line.mid(from, to - from);
}

}  // namespace

int TVembaPersonen::Add(std::unique_ptr<TVembaPerson> person)
{
    m_items.push_back(std::move(person));
    return Count() - 1;
}

// The list owns the new person; the returned pointer survives later additions, since each person
// is allocated separately.
TVembaPerson* TVembaPersonen::Add(int id, const QString& typ, const QString& sur, const QString& pre,
                                  const QString& age)
{
    m_items.push_back(std::make_unique<TVembaPerson>(id, typ, sur, pre, age));
    return m_items.back().get();
}

QString BuildVerifyXML(const THalvexVerifyParams& Params, const TVembaPersonen* Persons)
{
    QString content;
    content += kCRLF;
    content += QStringLiteral("<verify typ=\"%1\" hsc=\"%2\" tml=\"%3\">").arg(Params.Typ, Params.Hsc, Params.Tml);
    if (Params.Typ == QLatin1String("price")) {
        // Travellers are required and written for the exact, case-sensitive type "price"; other
        // types ignore Persons, which may then be null.
        if (!Persons || Persons->IsEmpty())
            throw PlatformError(kNoPersonsMessage);
        content += kCRLF;
        content += QStringLiteral("<travellers itc=\"%1\">").arg(Persons->Count());
        for (int i = 0; i < Persons->Count(); ++i) {
            const TVembaPerson* p = Persons->GetItem(i);
            content += kCRLF;
            // All values go into one arg call, which takes strings only, hence QString::number.
            // Chained calls would also replace a marker such as %1 occurring inside a name.
            content += QStringLiteral("<traveller id=\"%1\" typ=\"%2\" sur=\"%3\" pre=\"%4\" age=\"%5\" />")
                           .arg(QString::number(p->Id), p->Typ, p->Sur, p->Pre, p->Age);
        }
        content += kCRLF;
        content += QStringLiteral("</travellers>");
    }
    content += kCRLF;
    content += QStringLiteral("</verify>");
    content += kCRLF;
    return SearchEnvelope(Params.Header, content);
}

// Adds to whatever Result already holds and clears no list. The tests are independent, so one line
// can feed several lists.
void ParseVerifyResponse(const QString& Answer, TVembaVerifyResponse& Result)
{
    const QStringList lines = SplitLines(Answer);
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines.at(i);
        if (line.contains(QLatin1String("<verify")))
            ParseAttributes(line, QStringLiteral("<verify"), QStringLiteral(">"), Ensure(Result.Verify, "verify"));
        if (line.contains(QLatin1String("<operatormsg")))
            ReadOperatorMsg(line, Result.OperatorMsg);
        if (line.contains(QLatin1String("<times"))) {
            TVembaList& times = Ensure(Result.Times, "times", "flight");
            ParseAttributes(line, QStringLiteral("<times"), QStringLiteral("</times>"), times);
            // Gets all lines, not just the current one, because the flights may stand on lines of
            // their own.
            ParseSubItems(lines, QStringLiteral("<flight"), QStringLiteral(" />"), times.SubItems.get());
        }
        // "price" and "travellers" are matched without the '<', as the service's lines always were.
        if (line.contains(QLatin1String("price")))
            ParseAttributes(line, QStringLiteral("<price"), QStringLiteral(" />"), Ensure(Result.Price, "price"));
        if (line.contains(QLatin1String("travellers"))) {
            TVembaList& travellers = Ensure(Result.Travellers, "travellers", "traveller");
            ParseAttributes(line, QStringLiteral("<travellers"), QStringLiteral(">"), travellers);
            // The blank after "<traveller" keeps the enclosing <travellers> line from being taken
            // as a traveller.
            ParseSubItems(lines, QStringLiteral("<traveller "), QStringLiteral(" />"), travellers.SubItems.get());
        }
        // The first hotel element of the whole answer.
        if (line.contains(QLatin1String("<hotel")))
            ParseAttributes(Answer, QStringLiteral("<hotel"), QStringLiteral(" />"), Ensure(Result.Hotel, "hotel"));
        if (line.contains(QLatin1String("<charter"))) {
            TVembaList& charter = Ensure(Result.Charter, "charter", "trip");
            ParseAttributes(line, QStringLiteral("<charter"), QStringLiteral(">"), charter);
            ParseSubItems(lines, QStringLiteral("<trip"), QStringLiteral(" />"), charter.SubItems.get());
        }
        if (line.contains(QLatin1String("<info"))) {
            if (!Result.InfoLines)
                Result.InfoLines = std::make_unique<TStringList>();
            // Up to the closing tag, never the answer's last line.
            for (qsizetype j = i + 1; j < count - 1; ++j) {
                // Tested before adding, so the closing line itself never becomes an info line.
                if (lines.at(j).contains(QLatin1String("</info>")))
                    break;
                Result.InfoLines->Add(InfoLineText(lines.at(j)));
            }
        }
    }
}

void GetVerify(const THalvexHeader& Header, quint8 ServerType, const QString& Typ, const QString& Hsc,
               const QString& Tml, const TVembaPersonen* Persons, TVembaVerifyResponse* Result, QString& Mid)
{
    // Checked first, so that no request goes out when there is nowhere to put the answer.
    if (!Result)
        throw PlatformError(kNoResultMessage);
    THalvexVerifyParams params;
    params.Header = Header;
    // Set on the copy, leaving the caller's header untouched. This is the request type; params.Typ
    // is the kind of verification.
    params.Header.Typ = QStringLiteral("verify");
    params.Typ = Typ;
    params.Hsc = Hsc;
    params.Tml = Tml;
    const QString body = BuildVerifyXML(params, Persons);

    QString answer;
    GetHalvexXML(ToWire(body), ServerType, answer);
    ParseVerifyResponse(answer, *Result);
    Mid = Result->OperatorMsg.Mid;
}
