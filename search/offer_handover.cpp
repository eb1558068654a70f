#include "search/offer_handover.h"

#include "xmlclient/halvex_server.h"

THalvexFillQVDParams HandOverParams(const QString& Hsc, const TMaskParty& Party, const THalvexHeader& Header,
                                    const QString& Tml, bool Production) {
    THalvexFillQVDParams p;
    p.Header = Header;
    p.Header.Typ = QStringLiteral("info");
    p.Typ = QStringLiteral("fillqvd");
    p.Hsc = Hsc;
    p.Tml = Tml;
    p.Prd = Production ? QStringLiteral("yes") : QStringLiteral("no");
    p.Rem = QStringLiteral("QMRW");
    p.Epc = Party.Personen;
    p.Ka1 = Party.Kind1;
    p.Ka2 = Party.Kind2;
    p.Ka3 = Party.Kind3;
    p.Ka4 = Party.Kind4;
    return p;
}

std::optional<QString> TripHsc(const TVembaTrip* Trip) {
    if (!Trip)
        return std::nullopt;
    return Trip->Attributes.GetValue(QStringLiteral("hsc"));
}

std::optional<QString> CharterHsc(const TVembaCharterEntry* Entry) {
    if (!Entry)
        return std::nullopt;
    return Entry->Hsc;
}

void HandOver(THalvexHost& Host, const QString& Hsc, const TMaskParty& Party, bool NewTab, int GroupTag,
              const QString& Caption) {
    const THalvexSession& session = Host.Session();
    Host.OpenAngebot(HandOverParams(Hsc, Party, session.FHeader, session.FUser.Tml, HalvexServer() && HalvexServer()->Production),
                     NewTab, Caption, GroupTag);
}

namespace {
bool Buchen(THalvexHost& Host, const std::optional<QString>& Hsc, const TMaskParty& Party) {
    if (!Hsc)
        return false;
    HandOver(Host, *Hsc, Party, true, 0, QString());
    return true;
}
}  // namespace

bool BuchenTrip(THalvexHost& Host, const TVembaTrip* Trip, const TMaskParty& Party) {
    return Buchen(Host, TripHsc(Trip), Party);
}

bool BuchenCharter(THalvexHost& Host, const TVembaCharterEntry* Entry, const TMaskParty& Party) {
    return Buchen(Host, CharterHsc(Entry), Party);
}
