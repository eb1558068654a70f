// The real program, started the way the starter starts it, signs on against the stand-in.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "standin/standin_server.h"
#include "support/shell_fixture.h"

namespace {

bool Contains(const std::vector<standin::RecordedRequest>& requests, const QByteArray& text) {
    for (const auto& r : requests)
        if (r.XmlDocument().contains(text) || r.raw.contains(text))
            return true;
    return false;
}

TEST(Program, SignsOnFromTheCommandLineAndLoadsTheCodeLists) {
    standin::Server service;
    ASSERT_TRUE(service.Start());
    service.SetDefaultAnswers(true);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    const QString program = CopyProgramAgainst(dir.path(), service);
    ASSERT_FALSE(program.isEmpty());

    QProcess client;
    StartFromStarter(client, program, ProgramEnvironment(dir.path(), QStringLiteral("offscreen")));
    ASSERT_TRUE(client.waitForStarted(10000));

    // The sign-on is done once the operator list has been asked for and the certificate list fetched.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() &&
           !(Contains(service.Requests(), "sub=\"toc\"") && Contains(service.Requests(), "list_files_jpg")))
        QThread::msleep(50);
    const auto requests = service.Requests();
    // Every start registers the program for automation calls, with the switches it was started with.
    QFile activation(d.filePath(QStringLiteral("data/dbus-1/services/Halvex.KVXDIntf.service")));
    EXPECT_TRUE(activation.open(QIODevice::ReadOnly));
    EXPECT_TRUE(activation.readAll().contains("/halvex.exe\" -Embedding test\n"));
    client.kill();
    client.waitForFinished(5000);

    ASSERT_FALSE(requests.empty());
    // The first request is the user check with the credentials of the command line.
    const QByteArray first = requests.front().XmlDocument();
    EXPECT_TRUE(first.contains("usr=\"agentur1\"")) << first.constData();
    EXPECT_TRUE(first.contains("pwd=\"geheim\"")) << first.constData();
    EXPECT_TRUE(first.contains("typ=\"user\"")) << first.constData();
    for (const QByteArray list : {"sub=\"ahc\"", "sub=\"zac\"", "sub=\"hki\"", "sub=\"toc\""})
        EXPECT_TRUE(Contains(requests, list)) << list.constData();
    EXPECT_TRUE(Contains(requests, "list_files_jpg"));
    for (const auto& r : requests)
        if (r.method == "POST")
            EXPECT_EQ(r.Header("User-Agent"), QByteArray("KVXD:/1.0"));
}

}  // namespace
