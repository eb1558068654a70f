/*
 * Asks the XML service for reference data and turns the answer into lists. The three query
 * functions share one path: SendInfo builds the request, sends it and cuts the answer into lines,
 * and each function then picks out the lines holding its tag. Parsing goes line by line, so an
 * element is read only from the line its tag stands on. Results are appended to a list the caller
 * owns, and a missing list raises before anything is sent. User answers also update the global
 * UserCfg and UserID.
 */
#include "xmlclient/info_requests.h"

#include <optional>

#include "platform/errors.h"
#include "platform/text_codec.h"
#include "xmlclient/transport.h"

QString UserCfg;
QString UserID;
QString UserIDFallback = QStringLiteral("815");

const QString kNoResultListText = QStringLiteral(
    "Fehler: Ergebnisliste nicht erzeugt! \r\n"
    "Dieser Fall darf niemals eintreten. Dies ist nicht Ihr Fehler. \r\n"
    "Bitte starten Sie das Programm erneut; falls der Fehler erneut auftritt, \r\n"
    "wenden Sie sich bitte an den Softwarehersteller.");

QString BuildInfoXML(const THalvexInfoParams& Params)
{
    // Params.Typ goes into the info element, while Params.Header.Typ belongs to the root element;
    // the two are independent. Values are concatenated without escaping.
    QString content;
    content += QStringLiteral("<info typ=\"") + Params.Typ + QStringLiteral("\" sub=\"") + Params.Sub +
               QStringLiteral("\" opt=\"") + Params.Opt + QStringLiteral("\" toc=\"") + Params.Toc +
               QStringLiteral("\">");
    content += kCRLF;
    content += QStringLiteral("</info>");
    content += kCRLF;
    return SearchEnvelope(Params.Header, content);
}

namespace {

// Sends one info request (root typ "info") and gives the answer cut into lines.
QStringList SendInfo(const THalvexHeader& header, const QString& typ, const QString& sub, const QString& opt,
                     const QString& toc)
{
    THalvexInfoParams params;
    params.Header = header;
    // Only the copy is changed, so the caller's header keeps its own request type.
    params.Header.Typ = QStringLiteral("info");
    params.Typ = typ;
    params.Sub = sub;
    params.Opt = opt;
    params.Toc = toc;
    QString answer;
    GetHalvexXML(ToWire(BuildInfoXML(params)), 0, answer);
    return SplitLines(answer);
}

// The element text of a description line: between the first '>' and the first '<' after the tag.
QString DescriptionText(const QString& line)
{
    static const QString tag = QStringLiteral("<description");
    const qsizetype at = line.indexOf(tag);
    if (at < 0)
        return {};
    // Searching starts behind the tag name, so the tag's own '<' is not taken for the closing one.
    // A line <description key="A">Foo</description> gives Foo; a line without a later '<' gives an
    // empty text.
    const qsizetype from = at + tag.size();
    const qsizetype gt = line.indexOf(u'>', from);
    const qsizetype lt = line.indexOf(u'<', from);
    if (gt < 0 || lt < 0 || lt < gt)
        return {};
    return line.mid(gt + 1, lt - gt - 1);
}

}  // namespace

int GetInfoList(const THalvexHeader& Header, const QString& Typ, const QString& Sub, const QString& KeyAttr,
                TStringList* Result)
{
    if (Result == nullptr)
        throw PlatformError(kNoResultListText);
    const QStringList lines = SendInfo(Header, Typ, Sub, QString(), QString());
    static const QString descriptionTag = QStringLiteral("<description");
    static const QString statusTag = QStringLiteral("<status");
    TStringList scratch;
    for (const QString& line : lines) {
        if (ContainsStr(line, descriptionTag)) {
            // The scratch list is reused, so it must be emptied first; otherwise a key left by an
            // earlier line could be found again.
            ClearObjects(scratch);
            ParseAttributes(line, QStringLiteral("description"), QStringLiteral("</description>"), scratch, false);
            // With an empty KeyAttr no description line yields an entry, which leaves just the
            // status lines.
            const int keyIndex = KeyAttr.isEmpty() ? -1 : scratch.IndexOf(KeyAttr);
            if (keyIndex >= 0)
                Result->AddObject(scratch.ValueAt(keyIndex), std::make_unique<TStringObject>(DescriptionText(line)));
        }
        // Tested separately from the description tag, so a line holding both gives two entries,
        // the description first.
        if (ContainsStr(line, statusTag)) {
            auto status = std::make_unique<TVembaList>(QStringLiteral("status"), QString(), kKindNone);
            ParseAttributes(line, QStringLiteral("status"), QStringLiteral("/>"), *status, false);
            Result->AddObject(QString(), std::move(status));
        }
    }
    // Entries the caller had in the list beforehand are counted too.
    return Result->Count();
}

int GetInfoDescription(const THalvexHeader& Header, const QString& Typ, const QString& Sub, const QString& Opt,
                       const QString& Toc, TVembaList* Result)
{
    if (Result == nullptr)
        throw PlatformError(kNoResultListText);
    const QStringList lines = SendInfo(Header, Typ, Sub, Opt, Toc);
    static const QString descriptionTag = QStringLiteral("<description");
    static const QString addressTag = QStringLiteral("<address");
    // Every description line takes in all address lines of the answer: they are read once, and each
    // description line gets copies of them.
    std::optional<TObjectList> addresses;
    for (const QString& line : lines) {
        if (!ContainsStr(line, descriptionTag))
            continue;
        ParseAttributes(line, QStringLiteral("description"), QStringLiteral(">"), *Result, false);
        // Called with no lines purely for its check of the target list. It has to come before the
        // loop below, which dereferences SubItems.
        ParseSubItems(QStringList(), addressTag, QString(), Result->SubItems.get());   // raises without SubItems
        // Filled at the first description line, so an answer without one never has its addresses
        // parsed.
        if (!addresses) {
            addresses.emplace();
            ParseSubItems(lines, addressTag, QStringLiteral(" />"), &*addresses);
        }
        for (int i = 0; i < addresses->Count(); ++i) {
            const auto* address = addresses->ItemAs<TVembaList>(i);
            // SubItems takes ownership of what is added, so each description line needs its own
            // objects. Two description lines and three addresses add six lists.
            auto copy = std::make_unique<TVembaList>(address->Name, QString(), kKindNone);
            copy->Reserve(address->Count());
            for (int k = 0; k < address->Count(); ++k)
                copy->AddObject(address->Strings(k), std::make_unique<TStringObject>(address->ValueAt(k)));
            Result->SubItems->Add(std::move(copy));
        }
    }
    return Result->Count();
}

void GetUserInfo(const THalvexHeader& Header, TVembaList* Result)
{
    if (Result == nullptr)
        throw PlatformError(kNoResultListText);
    const QStringList lines = SendInfo(Header, QStringLiteral("user"), QString(), QString(), QString());
    static const QString userTag = QStringLiteral("<userdata");
    for (const QString& line : lines) {
        if (!ContainsStr(line, userTag))
            continue;
        ParseAttributes(line, userTag, QStringLiteral("/>"), *Result, false);
        // With several userdata lines the last one wins. An answer without such a line leaves both
        // globals at their earlier values.
        UserCfg = GetAttrValue(line, QStringLiteral("cfg"));
        UserID = GetAttrValue(line, QStringLiteral("uid"));
        if (UserID.isEmpty())
            UserID = UserIDFallback;
    }
}
