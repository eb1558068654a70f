#include "booking/notes_rules.h"

TPageButtons PageButtonsOf(const QString& pgc) {
    TPageButtons b;
    b.Back = pgc == QLatin1String("1") || pgc == QLatin1String("3");
    b.Forward = pgc == QLatin1String("1") || pgc == QLatin1String("2");
    return b;
}

QString OperatorValueOf(const TOperatorValues& op, const QString& name) {
    for (const auto& entry : op)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    return {};
}

QString PageOperatorFragment(const TOperatorValues& op, const QString& current, const QString& mst,
                             const QString& bst, const QString& direction) {
    QString mark = mst;
    mark.replace(QLatin1Char(' '), QLatin1Char('='));
    QString fragment = current;
    if (!OperatorValueOf(op, QStringLiteral("toc")).isEmpty()) {
        auto v = [&](const char* name) { return OperatorValueOf(op, QLatin1String(name)); };
        fragment = QStringLiteral("<operator typ=\"\" act=\"%1\" knd=\"%2\" toc=\"%3\" psn=\"%4\" pgc=\"%5\" mfz=\"%6\" "
                                  "agt=\"%7\" prc=\"%8\" pr2=\"%9\"")
                       .arg(v("act"), v("knd"), v("toc"), v("psn"), direction, v("mfz"), v("agt"), v("prc"), v("pr2")) +
                   QStringLiteral(" clt=\"%1\" exp=\"%2\" mst=\"%3\" bst=\"%4\" />").arg(v("clt"), v("exp"), mark, bst);
    }
    const QString target = QStringLiteral("pgc=\"") + direction + QLatin1Char('"');
    fragment.replace(QStringLiteral("pgc=\"+\""), target);
    fragment.replace(QStringLiteral("pgc=\"-\""), target);
    return fragment;
}

QString CompleteTravellerName(const QString& name, QString& rememberedSurname) {
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash > 0)
        rememberedSurname = name.left(slash);
    if (name.startsWith(QLatin1Char('/')))
        return rememberedSurname + name;
    return name;
}

TCustomerNames CustomerNamesFrom(const QString& rememberedSurname, const TCustomerNames& shown,
                                 const QString& firstTravellerName) {
    TCustomerNames out = shown;
    if (rememberedSurname.isEmpty())
        return out;
    if (out.Name.isEmpty())
        out.Name = rememberedSurname;
    if (out.Vorname.isEmpty()) {
        const qsizetype slash = firstTravellerName.indexOf(QLatin1Char('/'));
        out.Vorname = slash >= 0 ? firstTravellerName.mid(slash + 1) : firstTravellerName;
    }
    return out;
}

bool IsSalutationLetter(const QString& typed) {
    if (typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
