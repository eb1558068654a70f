#include "shell/server_error.h"

#include "ui/message_box.h"

namespace {

// The text after the first start marker up to the next end marker, letter case ignored;
// no start marker gives an empty text, no end marker the rest of the text.
QString Between(const QString& text, const QString& start, const QString& end) {
    const int from = text.indexOf(start, 0, Qt::CaseInsensitive);
    if (from < 0)
        return {};
    const int begin = from + start.size();
    const int to = text.indexOf(end, begin, Qt::CaseInsensitive);
    return to < 0 ? text.mid(begin) : text.mid(begin, to - begin);
}

}  // namespace

QString ServerErrorText(const QString& answer) {
    const QString number = Between(answer, QStringLiteral("ern=\""), QStringLiteral("\">"));
    const QString text = Between(answer, QStringLiteral("<errortext>"), QStringLiteral("</errortext>"));
    return QStringLiteral("Es wurde ein Fehler gemeldet: \r\n\nFehlertext: %1\r\nFehlernummer: %2").arg(text, number);
}

void ShowServerError(const QString& answer) {
    MessageBox::ShowError(ServerErrorText(answer));
}
