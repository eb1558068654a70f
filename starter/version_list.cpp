#include "starter/version_list.h"

QStringList FirstTwoLines(const QString& text) {
    QStringList lines;
    const qsizetype first = text.indexOf(u'\n');
    if (first < 0) {
        lines << text << QString();
        return lines;
    }
    lines << text.left(first);
    const QString rest = text.mid(first + 1);
    const qsizetype second = rest.indexOf(u'\n');
    lines << (second < 0 ? rest : rest.left(second));
    return lines;
}

QString VersionValue(const QStringList& list, const QString& name) {
    for (const QString& line : list) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}
