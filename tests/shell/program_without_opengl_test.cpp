// The real program with its browser engine beside it, where the display makes no OpenGL context:
// an X display without GLX or EGL, and the offscreen platform with and without an X display
// beside it. It signs on, runs the first search, shows the information page of the first hotel,
// stays up, and on X ends through the close question.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "standin/standin_server.h"
#include "support/shell_fixture.h"

namespace {

const QString kMainTitle = QStringLiteral("HalvexPelora - Desktop");

struct Display {
    const char* name;
    const char* platform;
    bool xDisplay;   // DISPLAY reaches the program
};

void PrintTo(const Display& display, std::ostream* out)
{
    *out << display.name;
}

// xdotool on the display this test runs on; what it printed.
QString Xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The shown windows with the main window's title: the main window, and the close question once asked.
QStringList WindowsTitledLikeTheMainWindow()
{
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QLatin1Char('^') + kMainTitle + QLatin1Char('$')})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool InformationPageAsked(const standin::Server& service)
{
    for (const auto& r : service.Requests())
        if (r.method == "GET" && r.path == "/service/hotelzandrik")
            return true;
    return false;
}

class ProgramWithoutOpenGL : public ::testing::TestWithParam<Display> {};

TEST_P(ProgramWithoutOpenGL, ShowsTheHotelPageAndStaysUp)
{
    const Display display = GetParam();
    standin::Server service;
    ASSERT_TRUE(service.Start());
    service.SetDefaultAnswers(true);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program =
        CopyProgramAgainst(dir.path(), service, "[Hotelinfo]\r\nHost=" + service.HostPort().toLatin1() + "\r\n");
    ASSERT_FALSE(program.isEmpty());
    ASSERT_TRUE(CopyWebEngineBeside(dir.path()));

    QString platform = QString::fromLatin1(display.platform);
    if (platform == u"offscreen") {
        // The offscreen screen is 800 x 600 unless told otherwise; on it the main window keeps to the
        // screen and the information pane lies out of sight until scrolled to. A desktop's screen.
        const QString config = QDir(dir.path()).filePath(QStringLiteral("screen.json"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
        file.close();
        platform += QStringLiteral(":configfile=") + config;
    }
    QProcess client;
    QProcessEnvironment env = ProgramEnvironment(dir.path(), platform);
    // The display this test runs on has GLX; the program is told to use neither GLX nor EGL.
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    if (!display.xDisplay)
        env.remove(QStringLiteral("DISPLAY"));
    StartFromStarter(client, program, env);
    ASSERT_TRUE(client.waitForStarted(10000));

    // Signed on, the first search shows its hotels and the first one's information page is asked for.
    QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired() && client.state() == QProcess::Running && !InformationPageAsked(service))
        client.waitForFinished(200);
    EXPECT_TRUE(InformationPageAsked(service));
    // The page is drawn while the program goes on.
    client.waitForFinished(5000);
    ASSERT_EQ(client.state(), QProcess::Running)
        << "the program ended (exit " << client.exitCode() << ", " << (client.exitStatus() == QProcess::CrashExit ? "crash" : "normal")
        << ")";

    if (qstrcmp(display.platform, "xcb") != 0) {
        // Nothing outside reaches a window of the offscreen platform: the run ends here.
        client.kill();
        client.waitForFinished(10000);
        return;
    }

    // Alt+F4 on the main window, then "Ja" on the question. The keys go to the window the manager
    // holds active: on a loaded machine that can lag, so each is sent again when nothing came of it.
    const QStringList shown = WindowsTitledLikeTheMainWindow();
    ASSERT_EQ(shown.size(), 1) << shown.join(u' ').toStdString();
    const QString mainId = shown.front();
    QString question;
    for (int attempt = 0; attempt < 3 && question.isEmpty(); ++attempt) {
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainId});
        Xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
        QDeadlineTimer asked(10000);
        while (!asked.hasExpired() && question.isEmpty() && client.state() == QProcess::Running) {
            for (const QString& id : WindowsTitledLikeTheMainWindow())
                if (id != mainId)
                    question = id;
            client.waitForFinished(200);
        }
    }
    ASSERT_FALSE(question.isEmpty()) << "no close question after Alt+F4";
    QDeadlineTimer answered(20000);
    while (!answered.hasExpired() && client.state() == QProcess::Running &&
           WindowsTitledLikeTheMainWindow().contains(question)) {
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), question});
        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        client.waitForFinished(1000);
    }
    const bool ended = client.state() == QProcess::NotRunning || client.waitForFinished(20000);
    EXPECT_TRUE(ended) << "the program runs on after the close question";
    if (!ended) {
        client.kill();
        client.waitForFinished(5000);
        return;
    }
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Displays, ProgramWithoutOpenGL,
                         ::testing::Values(Display{"XWithoutGl", "xcb", true}, Display{"OffscreenBesideX", "offscreen", true},
                                           Display{"OffscreenAlone", "offscreen", false}),
                         [](const ::testing::TestParamInfo<Display>& info) { return std::string(info.param.name); });

}  // namespace
