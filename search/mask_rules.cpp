#include "search/mask_rules.h"

#include <Qt>

#include <algorithm>

#include "xmlclient/date_routines.h"
#include "xmlclient/vocabulary.h"

QString ExpandRegionWords(const QString& text, const QStringList& words)
{
    const QString upper = text.toUpper();
    const int count = std::min<int>(int(words.size()), int(FlughafenGruppen.size()));
    for (int i = 0; i < count; ++i) {
        const QString word = words.at(i).toUpper();
        if (word.isEmpty() || !upper.contains(word))
            continue;
        QString result = text;
        const qsizetype at = result.indexOf(words.at(i), 0, Qt::CaseInsensitive);
        result.remove(at >= 0 ? at : upper.indexOf(word), word.size());
        for (const QString& code : *FlughafenGruppen[size_t(i)].Codes) {
            if (!result.isEmpty())
                result += QLatin1Char(',');
            result += code;
        }
        return result;
    }
    return text;
}

TDurationPush PushReturnDate(const QString& von, const QString& bis, const QString& days, const QDate& today)
{
    TDurationPush push;
    const QDate back = ParseShortDate(bis, today);
    const QDate departure = ParseShortDate(von, today);
    if (!back.isValid() || !departure.isValid()) {
        push.Stop = true;
        return push;
    }
    if (days.isEmpty())
        return push;
    bool ok = false;
    const int n = days.trimmed().toInt(&ok);
    if (!ok) {
        push.Stop = true;
        return push;
    }
    if (departure.addDays(n) > back)
        push.NewBis = departure.addDays(n);
    return push;
}

bool DateKeyPasses(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

bool ChildAgeKeyPasses(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

TFocusMove MoveFocusByCaret(int key, int cursorPosition, int textLength)
{
    if (key == Qt::Key_Left && cursorPosition <= 0)
        return TFocusMove::Previous;
    if (key == Qt::Key_Right && cursorPosition >= textLength)
        return TFocusMove::Next;
    return TFocusMove::None;
}
