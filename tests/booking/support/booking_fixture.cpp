#include "booking_fixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "ui/message_box.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"

FakeHost::FakeHost() {
    session.FHeader = {QStringLiteral("1.0"), QStringLiteral("anna"), QStringLiteral("geheim"), QStringLiteral("info"),
                       QStringLiteral("127.0.0.1"), QStringLiteral("00-1A-2B-3C-4D-5E"), QStringLiteral("de"),
                       QStringLiteral("text")};
    session.FUser.User = QStringLiteral("anna");
    session.FUser.Tml = QStringLiteral("T1");
    session.FVeranstalter.Add(QString());
    session.FVeranstalter.Add(QStringLiteral("SUN"));
    session.FVeranstalter.Add(QStringLiteral("MAR"));
}

bool LastKeyRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        LastKey = static_cast<QKeyEvent*>(event)->key();
    return QObject::eventFilter(watched, event);
}

void BookingFrameTest::SetUp() {
    MessageBox::ClearShown();
    ASSERT_TRUE(server.Start(0));
    server.SetDefaultAnswers(true);
    SetHalvexServer(std::make_unique<THalvexServer>());
    HalvexServer()->SetServer(server.HostPort());
    HalvexServer()->SetScript(QStringLiteral("vembaxml.php"));
    HalvexServer()->SetZipped(false);
    HalvexServer()->SetProduction(false);
    qApp->installEventFilter(&keys);
}

void BookingFrameTest::TearDown() {
    qApp->removeEventFilter(&keys);
    window.reset();
    ResetHalvexServer();
    server.Stop();
    LastKey = 0;
}

TframQVD* BookingFrameTest::NewFrame() {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    frame = new TframQVD(window.get(), host);
    layout->addWidget(frame);
    frame->Init();
    window->resize(1024, 768);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    return frame;
}

QList<QByteArray> BookingFrameTest::Documents() const {
    QList<QByteArray> documents;
    for (const standin::RecordedRequest& r : server.Requests())
        documents << r.XmlDocument();
    return documents;
}

QByteArray Fixture(const QString& name) {
    QFile file(QStringLiteral(HALVEX_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
