// The real program in log mode on a display of its own with a window manager: the log window stands
// in front of the maximised main window, inside the screen, and closing the main window ends the
// program.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "standin/standin_server.h"
#include "support/shell_fixture.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

QString RunTool(const QString& display, const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A screen with a window manager, gone with the object.
class Display {
public:
    bool Start() {
        for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                FMissing = QString::fromLatin1(tool);
                return false;
            }
        FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!FServer.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(10000);
        QByteArray number;
        while (!deadline.hasExpired() && !number.contains('\n')) {
            FServer.waitForReadyRead(200);
            number += FServer.readAllStandardOutput();
        }
        if (!number.contains('\n'))
            return false;
        Name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), Name);
        FManager.setProcessEnvironment(env);
        FManager.start(QStringLiteral("openbox"), {});
        if (!FManager.waitForStarted(10000))
            return false;
        // The manager is there once it has named itself on the root window.
        while (!deadline.hasExpired() && !Root(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(QLatin1String("window id")))
            QThread::msleep(100);
        return !deadline.hasExpired();
    }
    ~Display() {
        for (QProcess* p : {&FManager, &FServer})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(3000);
            }
    }
    QString Root(const QString& property) const {
        return RunTool(Name, QStringLiteral("xprop"), {QStringLiteral("-root"), property});
    }
    // The client windows from bottom to top.
    QStringList Stacking() const {
        const QString text = Root(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
        const qsizetype hash = text.indexOf(QLatin1Char('#'));
        if (hash < 0)
            return {};
        QStringList ids;
        for (const QString& id : text.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << id.trimmed();
        return ids;
    }
    QString Title(const QString& id) const {
        const QString text = RunTool(Name, QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")});
        const qsizetype quote = text.indexOf(QLatin1Char('"'));
        return quote < 0 ? QString() : text.mid(quote + 1).section(QLatin1Char('"'), 0, 0);
    }
    bool Maximised(const QString& id) const {
        return RunTool(Name, QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")})
            .contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"));
    }
    // The window's rectangle on the screen, without its frame.
    QRect Geometry(const QString& id) const {
        const QString text = RunTool(Name, QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        const auto value = [&](const char* key) {
            const QRegularExpression pattern(QString::fromLatin1(key) + QStringLiteral(":\\s*(-?\\d+)"));
            return pattern.match(text).captured(1).toInt();
        };
        return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
    }
    QString Missing() const { return FMissing; }
    QString Name;

private:
    QProcess FServer;
    QProcess FManager;
    QString FMissing;
};

QString WindowTitled(const Display& display, const QStringList& stacking, const QString& title) {
    for (const QString& id : stacking)
        if (display.Title(id) == title)
            return id;
    return {};
}

TEST(LogModeProgram, LogWindowInFrontInsideTheScreenAndTheProgramEndsWithTheMainWindow) {
    Display display;
    ASSERT_TRUE(display.Start()) << "no display with a window manager; missing: " << display.Missing().toStdString()
                                 << " (scripts/install-deps installs it)";
    standin::Server service;
    ASSERT_TRUE(service.Start());
    service.SetDefaultAnswers(true);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = CopyProgramAgainst(
        dir.path(), service, "[Adressen]\r\nNewsletter=http://" + service.HostPort().toLatin1() + "/newsletter/\r\n[Hotelinfo]\r\nHost=" +
                         service.HostPort().toLatin1() + "\r\n");
    ASSERT_FALSE(program.isEmpty());
    // With the browser engine beside it, as installed: its pages start with the main window.
    ASSERT_TRUE(CopyWebEngineBeside(dir.path()));

    QProcess client;
    QProcessEnvironment env = ProgramEnvironment(dir.path(), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.Name);
    StartFromStarter(client, program, env, {QStringLiteral("log")});
    ASSERT_TRUE(client.waitForStarted(10000));

    // Signed on: the main window is maximised beside the log window.
    const QString mainTitle = QStringLiteral("HalvexPelora - Desktop");
    QString logId, mainId;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && client.state() == QProcess::Running) {
        const QStringList stacking = display.Stacking();
        logId = WindowTitled(display, stacking, QStringLiteral("Log"));
        mainId = WindowTitled(display, stacking, mainTitle);
        if (!logId.isEmpty() && !mainId.isEmpty() && display.Maximised(mainId))
            break;
        QThread::msleep(200);
    }
    ASSERT_FALSE(logId.isEmpty());
    ASSERT_FALSE(mainId.isEmpty());
    // What the window manager and the program do after the mapping settles.
    QThread::msleep(1500);
    const QStringList stacking = display.Stacking();
    EXPECT_GT(stacking.indexOf(logId), stacking.indexOf(mainId)) << stacking.join(u' ').toStdString();
    const QRect log = display.Geometry(logId);
    EXPECT_TRUE(QRect(0, 0, kScreenWidth, kScreenHeight).contains(log))
        << log.x() << "," << log.y() << " " << log.width() << "x" << log.height();

    // Alt+F4 on the main window, then "Ja" on the question whether to end the program.
    // The key goes to the window the manager holds active: on a loaded machine the activation can
    // lag, so the key waits for it and is sent again when no question came.
    QString question;
    for (int attempt = 0; attempt < 3 && question.isEmpty(); ++attempt) {
        RunTool(display.Name, QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainId});
        QDeadlineTimer active(5000);
        while (!active.hasExpired() && !display.Root(QStringLiteral("_NET_ACTIVE_WINDOW")).contains(mainId))
            QThread::msleep(100);
        RunTool(display.Name, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
        QDeadlineTimer asked(15000);
        while (!asked.hasExpired() && question.isEmpty()) {
            for (const QString& id : display.Stacking())
                if (id != mainId && id != logId && display.Title(id) == mainTitle)
                    question = id;
            QThread::msleep(200);
        }
    }
    ASSERT_FALSE(question.isEmpty()) << "no question after Alt+F4";
    // On a loaded machine the key can arrive before the question has the focus: press again until the
    // question is gone, then the program must end.
    QDeadlineTimer answered(20000);
    while (!answered.hasExpired() && client.state() == QProcess::Running && display.Stacking().contains(question)) {
        RunTool(display.Name, QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), question});
        RunTool(display.Name, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        client.waitForFinished(1000);
    }
    const bool ended = client.state() == QProcess::NotRunning || client.waitForFinished(20000);
    EXPECT_TRUE(ended) << "the program runs on after its main window closed";
    if (!ended) {
        client.kill();
        client.waitForFinished(5000);
    }
}

}  // namespace
