#include "tests/support/private_bus.h"

#include <QDir>
#include <QFile>

TPrivateBus::TPrivateBus(const QString& serviceDir, const QProcessEnvironment& env) {
    if (!FDir.isValid())
        return;
    const QString config = FDir.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QString text = QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n  <type>session</type>\n  <listen>unix:tmpdir=%1</listen>\n")
                       .arg(FDir.path());
    if (!serviceDir.isEmpty())
        text += QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceDir);
    text += QStringLiteral(
        "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
    file.write(text.toUtf8());
    file.close();

    FDaemon.setProcessEnvironment(env);
    FDaemon.setProcessChannelMode(QProcess::SeparateChannels);
    FDaemon.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address=1"),
                   QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
    if (!FDaemon.waitForStarted(10000))
        return;
    while (!FDaemon.canReadLine() && FDaemon.waitForReadyRead(10000)) {
    }
    FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
}

TPrivateBus::~TPrivateBus() {
    if (FDaemon.state() != QProcess::NotRunning) {
        FDaemon.terminate();
        if (!FDaemon.waitForFinished(5000))
            FDaemon.kill();
        FDaemon.waitForFinished(5000);
    }
}

void TPrivateBus::UseAsSessionBus() const { qputenv("DBUS_SESSION_BUS_ADDRESS", FAddress.toUtf8()); }

void TPrivateBusEnvironment::SetUp() {
    ASSERT_TRUE(FServices.isValid());
    FBus = std::make_unique<TPrivateBus>(FServices.path());
    ASSERT_TRUE(FBus->IsRunning());
    FBus->UseAsSessionBus();
}

void TCallerCallback::TransferBKC(int AAngebotID, const QString& AHSC, const QString& ABKC) {
    received << QStringLiteral("%1 %2 %3").arg(AAngebotID).arg(AHSC, ABKC);
}
