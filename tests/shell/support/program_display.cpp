#include "program_display.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

QString RunTool(const QString& display, const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray FirstLine(QProcess& process, int ms) {
    QDeadlineTimer deadline(ms);
    QByteArray text;
    while (!deadline.hasExpired() && !text.contains('\n')) {
        process.waitForReadyRead(200);
        text += process.readAllStandardOutput();
    }
    return text.contains('\n') ? text.left(text.indexOf('\n')).trimmed() : QByteArray();
}

bool ProgramDisplay::Start() {
    for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            FMissing = QString::fromLatin1(tool);
            return false;
        }
    // Two servers started at the same moment can both take the number of a display whose last
    // server was killed; the manager then opens no display, and the pair is started anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (StartOnce())
            return true;
        Stop();
    }
    return false;
}

bool ProgramDisplay::StartOnce() {
    FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(Width).arg(Height),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!FServer.waitForStarted(10000))
        return false;
    const QByteArray number = FirstLine(FServer, 10000);
    if (number.isEmpty())
        return false;
    Name = QStringLiteral(":") + QString::fromLatin1(number);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), Name);
    FManager.setProcessEnvironment(env);
    FManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!FManager.waitForStarted(10000))
        return false;
    // The manager is there once it has named itself on the root window; on a loaded machine that
    // takes a while. A manager that ended found no display.
    QDeadlineTimer deadline(30000);
    while (!Root(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(QLatin1String("window id")))
        if (deadline.hasExpired() || FManager.waitForFinished(100))
            return false;
    return true;
}

void ProgramDisplay::Stop() {
    for (QProcess* p : {&FManager, &FServer})
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(3000);
        }
}

ProgramDisplay::~ProgramDisplay() {
    Stop();
}

QString ProgramDisplay::Root(const QString& property) const {
    return RunTool(Name, QStringLiteral("xprop"), {QStringLiteral("-root"), property});
}

QStringList ProgramDisplay::Stacking() const {
    const QString text = Root(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {};
    QStringList ids;
    for (const QString& id : text.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << id.trimmed();
    return ids;
}

QString ProgramDisplay::Title(const QString& id) const {
    const QString text = RunTool(Name, QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")});
    const qsizetype quote = text.indexOf(QLatin1Char('"'));
    return quote < 0 ? QString() : text.mid(quote + 1).section(QLatin1Char('"'), 0, 0);
}

bool ProgramDisplay::Maximised(const QString& id) const {
    return RunTool(Name, QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")})
        .contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"));
}

QRect ProgramDisplay::Geometry(const QString& id) const {
    const QString text = RunTool(Name, QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto value = [&](const char* key) {
        const QRegularExpression pattern(QString::fromLatin1(key) + QStringLiteral(":\\s*(-?\\d+)"));
        return pattern.match(text).captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

QString ProgramDisplay::WindowTitled(const QString& title) const {
    for (const QString& id : Stacking())
        if (Title(id) == title)
            return id;
    return {};
}
