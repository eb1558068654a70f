#include "shell/office_option.h"

#include <QFileInfo>

#include "platform/ini_file.h"

bool OptionFlag(const QString& value) {
    const QString text = value.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const long long number = text.toLongLong(&isNumber);
    return isNumber && number != 0;
}

QString OptionsIniPath() { return QFileInfo(ProgramFilePath()).absolutePath() + QStringLiteral("/Options.ini"); }

bool ReadHalvexOfficeOption() {
    return OptionFlag(IniFile(OptionsIniPath()).ReadString(QStringLiteral("Allgemein"), QStringLiteral("HalvexOffice")));
}
