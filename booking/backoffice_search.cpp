#include "booking/backoffice_search.h"

#include "booking/backoffice_kunden_form.h"
#include "booking/backoffice_login.h"
#include "booking/backoffice_program.h"
#include "ui/message_box.h"
#include "shell/frame_host.h"

bool NoKundenFound(const QString& answer) { return answer.contains(QString::fromUtf8(kNoAddressesMarker)); }

TKundenList ParseKunden(const QString& answer) {
    TKundenList list;
    for (const QString& line : SplitLines(answer)) {
        if (!line.contains(QStringLiteral("<adress id")))
            continue;
        auto entry = std::make_unique<TVembaList>(QStringLiteral("adress"));
        ParseAttributes(line, QStringLiteral("<adress"), QStringLiteral("/>"), *entry);
        list.push_back(std::move(entry));
    }
    return list;
}

std::optional<int> PickedKunde(const QString& rowText, int count) {
    bool ok = false;
    const int row = rowText.trimmed().toInt(&ok);
    if (!ok || row < 1 || row > count)
        return std::nullopt;
    return row - 1;
}

TMaskFieldTexts KundeMaskFields(const TVembaList& address) {
    static const char* const kFields[][2] = {
        {"dfName", "sur"},   {"dfVorname", "pre"}, {"dfStrasse", "str"}, {"dfPLZ", "zip"}, {"dfOrt", "cty"},
        {"dfTelefon", "tel"}, {"dfEmail", "eml"},  {"dfFax", "fax"},     {"dfMobil", "mob"},
    };
    TMaskFieldTexts fields;
    for (const auto& f : kFields)
        fields.append({QString::fromLatin1(f[0]), address.GetValue(QString::fromLatin1(f[1]))});
    return fields;
}

TMaskFieldTexts SearchBackofficeKunden(const QString& name, THalvexHost& host) {
    QWidget* window = host.HostWindow();
    if (!EnsureBackofficeLogin(host.Session().FUser, window))
        return {};
    QString answer;
    try {
        // The program's object lives only for the search.
        const std::unique_ptr<TBackofficeProgram> program = TBackofficeProgram::Create();
        program->Login(host.Session().FUser.BoUser, host.Session().FUser.BoPassword);
        answer = program->SearchKunde(1, 0, name);
    } catch (const EBackofficeAutomation&) {
        MessageBox::ShowError(QString::fromUtf8(kAddressSearchErrorText), window);
        return {};
    }
    // The answer carries the customers' personal data; like all bus traffic it is not logged.
    if (NoKundenFound(answer)) {
        MessageBox::ShowError(QString::fromUtf8(kNoAddressesText), window);
        return {};
    }
    const TKundenList list = ParseKunden(answer);
    if (list.empty())
        return {};
    TfrmBackofficeKunden form(window);
    form.FillKunden(list);
    form.exec();
    const std::optional<int> picked = PickedKunde(form.sEdit1->text(), static_cast<int>(list.size()));
    return picked ? KundeMaskFields(*list.at(static_cast<size_t>(*picked))) : TMaskFieldTexts();
}
