#include "search/saved_search.h"

#include "xmlclient/vemba_list.h"
#include "xmlclient/vocabulary.h"

int VerpflegungIndex(const QString& vpc)
{
    if (vpc.isEmpty())
        return 0;
    for (size_t i = 0; i < VerpflegungsArten.size(); ++i)
        if (VerpflegungsArten[i].Codes == vpc)
            return int(i);
    return 0;
}

TSavedSearch ParseSavedSearch(const QString& text)
{
    const auto value = [&text](const char* name) { return GetAttrValue(text, QString::fromLatin1(name)); };

    TSavedSearch s;
    const QString typ = value("typ");
    if (typ == QLatin1String("pauschal")) {
        s.Page = TSearchPage::Pauschal;
    } else if (typ == QLatin1String("charter")) {
        s.Page = TSearchPage::Charter;
        s.Oneway = false;
    } else if (typ == QLatin1String("oneway")) {
        s.Page = TSearchPage::Charter;
        s.Oneway = true;
    } else if (typ == QLatin1String("hotelonly")) {
        s.Page = TSearchPage::NurHotel;
    } else if (typ == QLatin1String("cartravel") || typ == QLatin1String("flydrive")) {
        s.Page = TSearchPage::Autoreisen;
    }

    s.VA = value("opi");
    s.Personen = value("epc");
    s.Kind = {value("ka1"), value("ka2"), value("ka3"), value("ka4")};

    if (typ == QLatin1String("oneway")) {
        s.CharterFields = true;
        s.CharterVon = value("vnd");
        s.CharterAbflug = value("hmi");
        s.CharterZielflug = value("dsi");
        s.CharterToleranz = value("bst");
        return s;
    }

    s.StdFields = true;
    s.Von = value("vnd");
    s.Bis = value("bsd");
    s.Min = value("tdm");
    s.Max = value("tdx");
    s.Abflughafen = value("hmi");
    s.Zielflughafen = value("dsi");
    if (typ == QLatin1String("charter"))
        return s;

    s.HotelFields = true;
    s.Unterkunft = value("zac");
    s.Verpflegung = VerpflegungIndex(value("vpc"));
    // Later kinds win over earlier ones.
    const std::pair<const char*, int> terms[] = {{"htn", 1}, {"hon", 2}, {"hto", 2}, {"htc", 3}, {"svc", 4}, {"gid", 5}};
    for (const auto& [name, kind] : terms) {
        const QString term = value(name);
        if (!term.isEmpty()) {
            s.SuchBegriff = term;
            s.SuchArt = kind;
        }
    }
    s.PPab = value("pmn");
    s.PPbis = value("pmx");
    return s;
}
