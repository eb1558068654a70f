#pragma once
// The rules of the two small frames in the notes panel: the operator information's page buttons and
// the operator fragment of a page request, and the typing aids of the traveller grids. No widget.
#include <QList>
#include <QPair>
#include <QString>

using TOperatorValues = QList<QPair<QString, QString>>;

struct TPageButtons {
    bool Back = false, Forward = false;
};
// "1" both, "2" forward only, "3" back only, anything else neither.
TPageButtons PageButtonsOf(const QString& pgc);

QString OperatorValueOf(const TOperatorValues& op, const QString& name);

// The operator fragment of a page request in Direction ("+" or "-"): rebuilt from the page's
// operator values when they name a tour operator, else the current fragment; every paging mark
// then points in Direction. mst has its blanks written as "=".
QString PageOperatorFragment(const TOperatorValues& op, const QString& current, const QString& mst,
                             const QString& bst, const QString& direction);

// Surname aid, when the cursor leaves the name column: a name "surname/first" remembers the
// surname; a name that begins with "/" gets the remembered surname put in front.
QString CompleteTravellerName(const QString& name, QString& rememberedSurname);

// Customer aid, leaving the first grid: the empty customer fields take the remembered surname and
// the first traveller's first name (the whole name when it has no "/").
struct TCustomerNames {
    QString Name, Vorname;
};
TCustomerNames CustomerNamesFrom(const QString& rememberedSurname, const TCustomerNames& shown,
                                 const QString& firstTravellerName);

// Salutation aid: the letter a typed key puts into "Anr", none for any other character.
bool IsSalutationLetter(const QString& typed);
