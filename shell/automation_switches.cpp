#include "shell/automation_switches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "platform/atomic_file.h"
#include "shell/command_line.h"

TStartMode ParseStartMode(const QStringList& args) {
    bool automation = false;
    bool reg = false;
    bool unreg = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.size() < 2 || (arg.at(0) != QLatin1Char('-') && arg.at(0) != QLatin1Char('/')))
            continue;
        const QString word = arg.mid(1).toLower();
        if (word == QLatin1String("automation") || word == QLatin1String("embedding"))
            automation = true;
        else if (word == QLatin1String("regserver"))
            reg = true;
        else if (word == QLatin1String("unregserver"))
            unreg = true;
    }
    if (unreg)
        return TStartMode::UnRegServer;
    if (reg)
        return TStartMode::RegServer;
    return automation ? TStartMode::Automation : TStartMode::Normal;
}

QString ActivationFileText(const QString& programPath, const QStringList& switches) {
    // The bus daemon splits the Exec line like a shell; inside double quotes only the backslash,
    // the quote, '$' and '`' need escaping. A line break cannot stand in the file at all.
    if (programPath.isEmpty() || programPath.contains(QLatin1Char('\n')) || programPath.contains(QLatin1Char('\r')) ||
        !programPath.startsWith(QLatin1Char('/')))
        return {};
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$') || c == QLatin1Char('`'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    QString exec = QStringLiteral("\"%1\" -Embedding").arg(quoted);
    for (const QString& word : switches)
        if (word == QLatin1String("test") || word == QLatin1String("log"))
            exec += QLatin1Char(' ') + word;
    return QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(kAutomationBusName, exec);
}

QString ActivationFilePath() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/dbus-1/services/") + kAutomationBusName + QStringLiteral(".service");
}

bool WriteActivationFile(const QString& path, const QString& programPath, const QStringList& switches) {
    const QString text = ActivationFileText(programPath, switches);
    if (text.isEmpty())
        return false;
    // Every start writes it; most find it as it should be.
    if (QFile existing(path); existing.open(QIODevice::ReadOnly) && existing.readAll() == text.toUtf8())
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return WriteFileAtomically(path, text.toUtf8());
}

bool RemoveActivationFile(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

bool IsLocalBusAddress(const QString& address) {
    if (address.trimmed().isEmpty())
        return true;
    const QStringList entries = address.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries)
        if (!entry.trimmed().startsWith(QLatin1String("unix:")))
            return false;
    return !entries.isEmpty();
}

namespace {

QString OwnProgramPath() {
    // The application object does not exist yet; the kernel knows the file.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// The activation file starts the program with the switches of this start.
bool Register(const QStringList& args) {
    const TCommandLine commandLine = ParseCommandLine(args);
    QStringList switches;
    if (commandLine.TestMode)
        switches << QStringLiteral("test");
    if (commandLine.LogMode)
        switches << QStringLiteral("log");
    return WriteActivationFile(ActivationFilePath(), OwnProgramPath(), switches);
}

}  // namespace

void RegisterAtStart(const QStringList& args) { Register(args); }

std::optional<int> HandleStartSwitches(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const TStartMode mode = ParseStartMode(args);
    if (mode == TStartMode::UnRegServer)
        return RemoveActivationFile(ActivationFilePath()) ? 0 : 1;
    if (mode == TStartMode::RegServer)
        return Register(args) ? 0 : 1;
    const QString program = OwnProgramPath();
    if (mode == TStartMode::Automation && !program.isEmpty())
        if (chdir(QFile::encodeName(QFileInfo(program).absolutePath()).constData()) != 0) {
            // The settings file is found by the program's path; only relative names suffer.
        }
    return std::nullopt;
}
