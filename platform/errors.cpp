#include "platform/errors.h"

#include <cstring>

EOSError EOSError::fromErrno(int err) {
    return EOSError(QString::fromLocal8Bit(std::strerror(err)));
}

QString StandardErrorText(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    // A text that already ends a sentence (".", "!", "?") gets no second mark.
    if (end == 0 || QStringLiteral(".!?").contains(text.at(end - 1)))
        return text;
    return text + QLatin1Char('.');
}
