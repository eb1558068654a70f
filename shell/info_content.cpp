#include "shell/info_content.h"

#include <QStringList>

#include "platform/ini_file.h"
#include "xmlclient/globales.h"
#include "xmlclient/string_routines.h"
#include "xmlclient/verify_request.h"
#include "xmlclient/vocabulary.h"

namespace {

QString FHMSection()
{
    return QStringLiteral("FHM") + QString::number(CurrentUserNr);
}

}  // namespace

TInfoContent InfoContent(const TVembaVerifyResponse* answer, bool fhm)
{
    TInfoContent c;
    if (fhm) {
        QStringList lines;
        for (const QString& line : FlugHotelMixInfo)
            lines << HtmlDecode(line);
        c.Text = lines.join(QStringLiteral("\r\n"));
        c.Caption = kFHMCaption;
        c.SetCaption = true;
        c.Introduction = true;
    } else if (answer) {
        c.SetCaption = true;
        if (answer->InfoLines) {
            c.Text = HtmlDecode(answer->InfoLines->Text());
            c.Caption = HtmlDecode(answer->OperatorMsg.Text);
        } else {
            c.Text = HtmlDecode(answer->OperatorMsg.Text);
        }
    }
    return c;
}

bool IsFHMInfoHidden()
{
    return IniFile(ProgramIniPath()).SectionExists(FHMSection());
}

void SetFHMInfoHidden(bool hidden)
{
    IniFile::Edit(ProgramIniPath(), [hidden](IniFile& ini) {
        if (!hidden)
            ini.EraseSection(FHMSection());
        else if (!ini.SectionExists(FHMSection()))
            ini.WriteString(FHMSection(), QStringLiteral("Infotext"), QStringLiteral("false"));
    });
}
