#include "shell/operator_selection.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "platform/ini_file.h"
#include "xmlclient/string_routines.h"

QString HiddenOperatorSection(int userNr) { return QStringLiteral("NVTO") + QString::number(userNr); }

QStringList LoadNVTOCodes(int userNr) { return IniFile(ProgramIniPath()).ReadSection(HiddenOperatorSection(userNr)); }

std::vector<TOperatorRow> OperatorRows(const TVembaList& operators, const QStringList& hidden) {
    std::vector<TOperatorRow> rows;
    rows.reserve(static_cast<size_t>(operators.Count()));
    for (int i = 0; i < operators.Count(); ++i) {
        const QString& code = operators.Strings(i);
        rows.push_back({code, HtmlDecode(operators.ValueAt(i)), hidden.contains(code, Qt::CaseInsensitive)});
    }
    return rows;
}

void SortOperatorRows(std::vector<TOperatorRow>& rows, int column, bool ascending) {
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(), [&](const TOperatorRow& a, const TOperatorRow& b) {
        const int order = column == 1 ? collator.compare(a.Code, b.Code) : collator.compare(a.Name, b.Name);
        return ascending ? order < 0 : order > 0;
    });
}

void SaveOperatorSelection(const std::vector<TOperatorRow>& rows, int userNr, TVembaList& veranstalter) {
    veranstalter.Clear();
    // The operator boxes of new frames begin with the empty "all operators" choice.
    veranstalter.Add(QString());
    for (const TOperatorRow& row : rows)
        if (!row.Hidden)
            veranstalter.Add(row.Code);
    // The choice is in force from here on, also when the file cannot keep it.
    IniFile::Edit(ProgramIniPath(), [&](IniFile& ini) {
        const QString section = HiddenOperatorSection(userNr);
        ini.EraseSection(section);
        for (const TOperatorRow& row : rows)
            if (row.Hidden)
                ini.WriteString(section, row.Code, QString());
    });
}
