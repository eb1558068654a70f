#include "search/price_check.h"

#include <algorithm>

#include "platform/errors.h"
#include "xmlclient/string_routines.h"
#include "xmlclient/vocabulary.h"

namespace {

// The integer value of a text; 0 when it is no number.
int IntOr0(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

TPriceCheckWindows& Windows()
{
    static TPriceCheckWindows windows;
    return windows;
}

}  // namespace

void FillPersonen(TVembaPersonen* Personen, const TMaskParty& Party)
{
    if (!Personen)
        throw PlatformError(kNoPersonenText);
    const int adults = IntOr0(Party.Personen);
    for (int i = 1; i <= adults; ++i) {
        const QChar letter(char16_t(u'A' + std::min(i, 26) - 1));
        Personen->Add(i, QStringLiteral("H"), QStringLiteral("VEMBA"), QString(letter), QString());
    }
    for (const QString& age : {Party.Kind1, Party.Kind2, Party.Kind3, Party.Kind4}) {
        if (age.isEmpty())
            continue;
        const int id = Personen->Count() + 1;
        if (IntOr0(age) < 2)
            Personen->Add(id, QStringLiteral("B"), QStringLiteral("BABY"), QStringLiteral("B"), age);
        else
            Personen->Add(id, QStringLiteral("K"), QStringLiteral("KIND"), QStringLiteral("K"), age);
    }
}

TCheckRowResult CheckRowResult(const TVembaVerifyResponse& Answer, const QString& PriceCell)
{
    TCheckRowResult result;
    const QString rtc = TVembaVerifyResponse::ValueOf(Answer.Verify.get(), QStringLiteral("rtc"));
    const QString ttp = TVembaVerifyResponse::ValueOf(Answer.Price.get(), QStringLiteral("ttp"));
    const QString cur = TVembaVerifyResponse::ValueOf(Answer.Price.get(), QStringLiteral("cur"));
    const QString ppc = TVembaVerifyResponse::ValueOf(Answer.Price.get(), QStringLiteral("ppc"));
    bool cellIsNumber = false;
    const int old = PriceCell.trimmed().toInt(&cellIsNumber);
    if (!ppc.isEmpty() && cellIsNumber) {
        const int now = IntOr0(ppc);
        result.Mark = old - now;
        if (*result.Mark != 0)
            result.NewPrice = now;
    }
    result.Status = rtc.isEmpty() ? QString() : VerfuegbarkeitsText(IntOr0(rtc));
    result.Total = QStringLiteral("%1 %2").arg(ttp, cur);
    return result;
}

QString CharterInfoText(const TVembaVerifyResponse& Answer)
{
    return HtmlDecode(Answer.InfoLines ? Answer.InfoLines->Text() : Answer.OperatorMsg.Text);
}

std::optional<QColor> PriceMarkColour(int Mark)
{
    if (Mark < 0)
        return QColor(255, 0, 0);
    if (Mark > 0)
        return QColor(0, 128, 0);
    return std::nullopt;
}

void SetPriceCheckWindows(TPriceCheckWindows windows)
{
    Windows() = std::move(windows);
}

const TPriceCheckWindows& PriceCheckWindows()
{
    return Windows();
}
