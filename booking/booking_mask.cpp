#include "booking/booking_mask.h"

#include "platform/errors.h"
#include "xmlclient/string_routines.h"
#include "xmlclient/vocabulary.h"

namespace {

// An attribute as the fragments write it: blank, name, '="', value, '"'.
QString A(const char* name, const QString& value) {
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + QVDAttr(value) + QLatin1Char('"');
}

bool RowHasTraveller(const TTravellerRow& row) {
    return !row[1].isEmpty() || !row[2].isEmpty() || !row[3].isEmpty();
}

QString TravellerElement(int id, const TTravellerRow& row) {
    const QString& name = row[2];
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    const QString sur = slash < 0 ? name : name.left(slash);
    const QString pre = slash < 0 ? QString() : name.mid(slash + 1);
    return QLatin1String("<traveller") + A("id", QString::number(id)) + A("typ", row[1]) + A("sur", sur) +
           A("pre", pre) + A("age", row[3]) + QLatin1String(" />");
}

QString Value(const TVembaList* list, const char* name) { return TQVDResponse::ValueOf(list, QLatin1String(name)); }

// Mask fields filled from attributes of one answer list.
void Assign(const TVembaList& list, TQVDMask& mask, std::initializer_list<std::pair<QString TQVDMask::*, const char*>> fields) {
    for (const auto& [field, name] : fields)
        mask.*field = list.GetValue(QLatin1String(name));
}

// The item count of a list; a text that is no number raises as the conversion of the count would.
int ItemCount(const TVembaList& list) {
    const QString text = list.GetValue(QStringLiteral("itc"));
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return n;
}

// The i-th sub-item; an index beyond the items raises instead of reading past them.
const TVembaList& SubItem(const TVembaList& list, int index) {
    const int count = list.SubItems ? list.SubItems->Count() : 0;
    if (index < 0 || index >= count)
        throw PlatformError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
    const auto* item = list.SubItems->ItemAs<TVembaList>(index);
    if (!item)
        throw PlatformError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
    return *item;
}

void ShowServices(const TVembaList& services, TQVDMask& mask) {
    const int n = ItemCount(services);
    // The grid grows before it is filled, so no row is written outside it.
    if (n > 0 && static_cast<int>(mask.Services.size()) < n)
        mask.Services.resize(static_cast<size_t>(n));
    static const char* const kNames[kServiceCols] = {"id",  "mrk", "typ", "cod", "opt", "op2", "alc",
                                                     "cnt", "vnd", "bsd", "agn", "sst", "spc"};
    for (int i = 0; i < n; ++i) {
        const TVembaList& item = SubItem(services, i);
        TServiceRow& row = mask.Services[static_cast<size_t>(i)];
        for (int c = 0; c < kServiceCols; ++c)
            row[static_cast<size_t>(c)] = item.GetValue(QLatin1String(kNames[c]));
    }
}

void ShowTravellers(const TVembaList& travellers, TQVDMask& mask) {
    const int n = ItemCount(travellers);
    size_t next1 = 0;
    size_t next2 = 0;
    for (int i = 0; i < n; ++i) {
        const TVembaList& item = SubItem(travellers, i);
        std::vector<TTravellerRow>& grid = i % 2 == 0 ? mask.Travellers1 : mask.Travellers2;
        size_t& next = i % 2 == 0 ? next1 : next2;
        const size_t r = next++;
        // Travellers beyond the grid's rows are not shown.
        if (r >= grid.size())
            continue;
        const QString typ = item.GetValue(QStringLiteral("typ"));
        const QString sur = item.GetValue(QStringLiteral("sur"));
        const QString pre = item.GetValue(QStringLiteral("pre"));
        if (typ.isEmpty() && sur.isEmpty() && pre.isEmpty())
            continue;
        TTravellerRow& row = grid[r];
        row[1] = typ;
        if (!sur.isEmpty() || !pre.isEmpty())
            row[2] = sur + QLatin1Char('/') + pre;
        const QString age = item.GetValue(QStringLiteral("age"));
        if (age != QLatin1String("0"))
            row[3] = age;
        row[4] = item.GetValue(QStringLiteral("tvp"));
    }
}

bool ContainsAny(const QString& low, std::initializer_list<const char*> subs) {
    for (const char* s : subs)
        if (low.contains(QLatin1String(s)))
            return true;
    return false;
}

}  // namespace

QString QVDAttr(const QString& value) { return value; }

QString BuildServicesFragment(const std::vector<TServiceRow>& rows) {
    QString body;
    int n = 0;
    for (const TServiceRow& row : rows) {
        if (row[2].isEmpty())
            continue;
        ++n;
        body += QLatin1String("<service") + A("id", QString::number(n)) + A("mrk", row[1]) + A("typ", row[2]) +
                A("cod", row[3]) + A("opt", row[4]) + A("op2", row[5]) + A("alc", row[6]) + A("cnt", row[7]) +
                A("vnd", row[8]) + A("bsd", row[9]) + A("agn", row[10]) + QLatin1String(" />");
    }
    return QStringLiteral("<services itc=\"%1\">").arg(n) + body + QLatin1String("</services>");
}

QString BuildTravellersFragment(const std::vector<TTravellerRow>& grid1, const std::vector<TTravellerRow>& grid2) {
    QString body;
    int n = 0;
    for (size_t r = 0; r < grid1.size(); ++r) {
        if (RowHasTraveller(grid1[r]))
            body += TravellerElement(++n, grid1[r]);
        if (r < grid2.size() && RowHasTraveller(grid2[r]))
            body += TravellerElement(++n, grid2[r]);
    }
    return QStringLiteral("<travellers itc=\"%1\">").arg(n) + body + QLatin1String("</travellers>");
}

QString CallcenterStatusCodeOf(const QString& caption) {
    for (const TCallcenterStatus& row : CallcenterStatusCodes)
        if (row.Caption == caption)
            return QString::number(row.Code);
    return {};
}

QString CallcenterStatusCaption(int index) {
    if (index < 0 || index >= static_cast<int>(CallcenterStatusCodes.size()))
        return {};
    return CallcenterStatusCodes[static_cast<size_t>(index)].Caption;
}

void BuildRequestFromMask(const TQVDMask& mask, const TQVDSessionValues& session, TQVDRequest& request) {
    request.Inkasso.reset();
    request.Header = session.Header;
    request.Header.Typ = QStringLiteral("admin");

    TQVDAdminParams& admin = request.Admin;
    admin.Typ = QStringLiteral("through");
    admin.Sub.clear();
    admin.Opt = QStringLiteral("attachment");
    admin.Bkc = QVDAttr(mask.Anmeldungsnr);
    admin.Bmc.clear();
    admin.Tml = QVDAttr(session.Tml);
    admin.Prd = session.Production ? QStringLiteral("yes") : QStringLiteral("no");
    admin.Rem = QVDAttr(mask.Referenz.isEmpty() ? QStringLiteral("QVDD") : mask.Referenz);

    // Another operator: the values its predecessor's answers carried no longer apply.
    if (mask.VA != request.Toc) {
        request.Toc = mask.VA;
        request.Bst.clear();
        request.Mst.clear();
    }

    request.Operator = QLatin1String("<operator") + A("typ", {}) + A("act", mask.Aktion) + A("knd", mask.ReiseArt) +
                       A("toc", mask.VA) + A("psn", mask.Pers) + A("pgc", {}) + A("mfz", mask.Command) +
                       A("agt", mask.Agentur) + A("prc", mask.Vorgang) + A("pr2", mask.Vorgang2) +
                       A("clt", mask.Berater) + A("exp", mask.EXP) + A("mst", request.Mst) + A("bst", request.Bst) +
                       QLatin1String(" />");
    request.Services = BuildServicesFragment(mask.Services);
    request.Customer = QLatin1String("<customer") + A("sur", mask.Name) + A("pre", mask.Vorname) +
                       A("str", mask.Strasse) + A("zip", mask.PLZ) + A("cty", mask.Ort) + A("add", mask.Zusatz) +
                       A("tel", mask.Telefon) + A("tlf", mask.TLF) + A("rmk", mask.Bem) +
                       A("csn", mask.Kundennummer) + QLatin1String("/>");
    request.Travellers = BuildTravellersFragment(mask.Travellers1, mask.Travellers2);
    request.Comment = QLatin1String("<comment>") + QVDAttr(mask.KDWunsch) + QLatin1String("</comment>");
    request.Attachment = QLatin1String("<attachment") + A("cny", {}) + A("eml", mask.Email) + A("fax", mask.Fax) +
                         A("mob", mask.Mobil) + A("csn", {}) +
                         A("ast", CallcenterStatusCodeOf(CallcenterStatusCaption(mask.CCStatus))) +
                         A("arm", mask.CCRemark) + A("anm", mask.CCMA) + QLatin1String(" />");
}

void TakeOverAnswerValues(const TQVDResponse& response, TQVDRequest& request) {
    if (response.Operator) {
        request.Mst = response.Operator->GetValue(QStringLiteral("mst"));
        request.Bst = response.Operator->GetValue(QStringLiteral("bst"));
        request.Toc = response.Operator->GetValue(QStringLiteral("toc"));
    } else {
        request.Mst.clear();
        request.Bst.clear();
    }
}

QString GetStatusText(const QString& code, const TVembaList* statusTexts) {
    if (statusTexts) {
        const int index = statusTexts->IndexOf(code);
        return index >= 0 ? statusTexts->ValueAt(index) : code;
    }
    for (const TBuchungsStatusCode& row : BuchungsStatusCodes)
        if (row.Code == code)
            return row.Caption;
    return code;
}

void ApplyResponse(const TQVDResponse& response, const QString& reference, const TQVDSessionValues& session,
                   TQVDMask& mask, TShowEffects& effects) {
    effects = {};
    if (const TVembaList* login = response.Login.get())
        mask.AgenturName = HtmlDecode(Value(login, "agn"));
    if (const TVembaList* admin = response.Admin.get()) {
        Assign(*admin, mask, {{&TQVDMask::Referenz, "rem"}, {&TQVDMask::Eingang, "ind"}, {&TQVDMask::Anmeldungsnr, "bkc"}});
        mask.Status = GetStatusText(Value(admin, "sts"), session.StatusTexts);
        mask.StatusEnabled = Value(admin, "sts") == QLatin1String("A");
    }
    if (!reference.isEmpty())
        mask.Referenz = reference;
    if (const TVembaList* result = response.Result.get())
        mask.StatusLine = HtmlDecode(Value(result, "txt"));
    if (const TVembaList* op = response.Operator.get()) {
        Assign(*op, mask, {{&TQVDMask::Expedient, "exp"}, {&TQVDMask::Aktion, "act"}, {&TQVDMask::VA, "toc"},
                           {&TQVDMask::ReiseArt, "knd"}, {&TQVDMask::Pers, "psn"}, {&TQVDMask::EXP, "exp"},
                           {&TQVDMask::Berater, "clt"}, {&TQVDMask::Agentur, "agt"}, {&TQVDMask::Vorgang, "prc"},
                           {&TQVDMask::Vorgang2, "pr2"}});
        mask.Command = HtmlDecode(Value(op, "mfz")).remove(QLatin1Char('"'));
    }
    if (response.Services)
        ShowServices(*response.Services, mask);
    if (response.InfoLines) {
        mask.Hinweise = HtmlDecode(response.InfoLines->ToStringList().join(QLatin1Char('\n')));
        effects.NotesToFront = true;
    }
    if (response.Travellers)
        ShowTravellers(*response.Travellers, mask);
    if (response.Comment)
        mask.KDWunsch = HtmlDecode(response.Comment->ToStringList().join(QLatin1Char('\n')).trimmed());
    if (const TVembaList* customer = response.Customer.get())
        mask.Bem = HtmlDecode(Value(customer, "rmk"));
    mask.Ges.clear();
    if (const TVembaList* result = response.Result.get())
        mask.Ges = Value(result, "ttp");
    if (const TVembaList* customer = response.Customer.get())
        Assign(*customer, mask, {{&TQVDMask::Name, "sur"}, {&TQVDMask::Vorname, "pre"}, {&TQVDMask::Strasse, "str"},
                                 {&TQVDMask::PLZ, "zip"}, {&TQVDMask::Ort, "cty"}, {&TQVDMask::Zusatz, "add"},
                                 {&TQVDMask::Telefon, "tel"}, {&TQVDMask::TLF, "tlf"},
                                 {&TQVDMask::Kundennummer, "csn"}});
    if (const TVembaList* attachment = response.Attachment.get()) {
        Assign(*attachment, mask, {{&TQVDMask::Email, "eml"}, {&TQVDMask::Fax, "fax"}, {&TQVDMask::Mobil, "mob"}});
        if (session.UserExpedient.isEmpty())
            mask.CCMA = Value(attachment, "anm");
        mask.CCRemark = HtmlDecode(Value(attachment, "arm"));
        mask.CCStatus = -1;
        const QString ast = Value(attachment, "ast");
        for (size_t i = 0; i < CallcenterStatusCodes.size(); ++i)
            if (!ast.isEmpty() && QString::number(CallcenterStatusCodes[i].Code) == ast) {
                mask.CCStatus = static_cast<int>(i);
                break;
            }
    }
    if (const TVembaList* op = response.Operator.get()) {
        if (!Value(op, "pgc").isEmpty()) {
            effects.InfoFrame = TShowEffects::Info::Show;
            effects.InfoText = response.InfoLines ? response.InfoLines->ToStringList().join(QLatin1Char('\n')) : QString();
        } else {
            effects.InfoFrame = TShowEffects::Info::Hide;
        }
    }
}

QString CutSavedFragment(const QString& saved, const QString& start, const QString& end) {
    const qsizetype at = saved.indexOf(start, 0, Qt::CaseInsensitive);
    QString rest = at < 0 ? QString() : saved.mid(at + start.size());
    const qsizetype stop = rest.indexOf(end, 0, Qt::CaseInsensitive);
    if (stop >= 0)
        rest.truncate(stop);
    return start + rest + end;
}

void CutSavedMask(const QString& saved, TQVDRequest& request) {
    request.Operator = CutSavedFragment(saved, QStringLiteral("<operator "), QStringLiteral("/>"));
    request.Services = CutSavedFragment(saved, QStringLiteral("<services "), QStringLiteral("</services>"));
    request.Customer = CutSavedFragment(saved, QStringLiteral("<customer "), QStringLiteral("/>"));
    request.Travellers = CutSavedFragment(saved, QStringLiteral("<travellers "), QStringLiteral("</travellers>"));
    request.Attachment = CutSavedFragment(saved, QStringLiteral("<attachment "), QStringLiteral("/>"));
    request.Comment = CutSavedFragment(saved, QStringLiteral("<comment>"), QStringLiteral("</comment>"));
}

bool AsksForDirectDebit(const QString& answer) { return answer.toLower().contains(QLatin1String("<inkasso>")); }

bool IsPaymentMaskConfirmation(const QString& answer) {
    return answer.toLower().contains(QLatin1String("mask typ=\""));
}

TMaskExchange MaskExchangeOf(const QString& answer) {
    const QString low = answer.toLower();
    if (!low.contains(QLatin1String("<mask")))
        return TMaskExchange::None;
    if (low.contains(QLatin1String("act=\"dr\"")))
        return TMaskExchange::Done;
    if (ContainsAny(low, {"act=\"kx\"", "act=\"ke\"", "act=\"ks\"", "act=\"ku\"", "<inkasso"}))
        return TMaskExchange::PaymentMasks;
    return TMaskExchange::SubMasks;
}

bool AsksForSubMask(const QString& answer) {
    const QString low = answer.toLower();
    return low.contains(QLatin1String("<mask")) && !low.contains(QLatin1String("act=\"dr\""));
}
