// The real program in log mode on a display of its own with a window manager: the log window stands
// in front of the maximised main window, inside the screen, and closing the main window ends the
// program.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "standin/standin_server.h"
#include "support/program_display.h"
#include "support/shell_fixture.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

TEST(LogModeProgram, LogWindowInFrontInsideTheScreenAndTheProgramEndsWithTheMainWindow) {
    ProgramDisplay display(kScreenWidth, kScreenHeight);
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
        logId = display.WindowTitled(QStringLiteral("Log"));
        mainId = display.WindowTitled(mainTitle);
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
        display.Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainId});
        QDeadlineTimer active(5000);
        while (!active.hasExpired() && !display.Root(QStringLiteral("_NET_ACTIVE_WINDOW")).contains(mainId))
            QThread::msleep(100);
        display.Xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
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
        display.Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), question});
        display.Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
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
