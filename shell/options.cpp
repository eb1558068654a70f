#include "shell/options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

namespace {

QString Section() { return QString::fromLatin1(kOptionsSection); }

}  // namespace

QString OptionsIniPath() {
    return QDir(QFileInfo(ProgramFilePath()).absolutePath()).filePath(QString::fromLatin1(kOptionsFileName));
}

bool OptionIsOn(const QString& value) {
    const QString text = value.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber && number != 0;
}

QString ReadOption(const QString& section, const QString& key) {
    const QString path = OptionsIniPath();
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw EFileWriteError(path);
    }
    return IniFile(path).ReadString(section, key);
}

TAllgOptions ReadAllgOptions() {
    TAllgOptions options;
    options.Callcentermitarbeiter = OptionIsOn(ReadOption(Section(), QString::fromLatin1(kCallcenterOptionKey)));
    options.HalvexOffice = OptionIsOn(ReadOption(Section(), QString::fromLatin1(kHalvexOfficeOptionKey)));
    return options;
}

void SaveAllgOptions(const TAllgOptions& options) {
    IniFile::Edit(OptionsIniPath(), [&options](IniFile& ini) {
        const auto store = [&ini](const char* key, bool on) {
            if (on)
                ini.WriteString(Section(), QString::fromLatin1(key), QStringLiteral("true"));
            else
                ini.DeleteKey(Section(), QString::fromLatin1(key));
        };
        store(kCallcenterOptionKey, options.Callcentermitarbeiter);
        store(kHalvexOfficeOptionKey, options.HalvexOffice);
    });
}
