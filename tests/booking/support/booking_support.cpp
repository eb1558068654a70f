#include "tests/booking/support/booking_support.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "ui/message_box.h"
#include "platform/text_codec.h"
#include "xmlclient/globales.h"
#include "xmlclient/halvex_server.h"

QString BookingFixture(const QString& name)
{
    QFile f(QStringLiteral(HALVEX_FIXTURES "/booking/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return FromWire(f.readAll());
}

std::unique_ptr<TQVDRequest> SampleRequest(const QString& act)
{
    auto r = std::make_unique<TQVDRequest>();
    r->Header.Ver = QStringLiteral("1.0");
    r->Header.Usr = QStringLiteral("anna");
    r->Header.Pwd = QStringLiteral("geheim");
    r->Header.Typ = QStringLiteral("admin");
    r->Header.Lng = QStringLiteral("de");
    r->Header.Enc = QStringLiteral("text");
    r->Admin.Typ = QStringLiteral("through");
    r->Admin.Prd = QStringLiteral("no");
    r->SetOperator(QStringLiteral("<operator typ=\"\" act=\"%1\" knd=\"P\" toc=\"SUN\" psn=\"2\" mst=\"\" bst=\"\" />").arg(act));
    r->SetServices(QStringLiteral("<services itc=\"1\"><service id=\"1\" typ=\"H\" cod=\"PMI10001\" /></services>"));
    r->SetCustomer(QStringLiteral("<customer sur=\"Müller\" pre=\"Anna\" />"));
    r->SetTravellers(QStringLiteral("<travellers itc=\"1\"><traveller id=\"1\" typ=\"F\" sur=\"Müller\" /></travellers>"));
    r->SetAttachment(QStringLiteral("<attachment eml=\"anna@example.org\" />"));
    return r;
}

void OnNextDialog(std::function<void(QWidget* dialog)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        // Focus and keys need the dialog to be the active window.
        modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal, 2000))
            ADD_FAILURE() << "the dialog never became active";
        action(modal);
    });
    timer->start();
}

void BookingService::SetUp()
{
    ASSERT_TRUE(server.Start(0));
    server.SetDefaultAnswers(true);
    SetHalvexServer(std::make_unique<THalvexServer>());
    HalvexServer()->SetServer(server.HostPort());
    HalvexServer()->SetScript(QStringLiteral("vembaxml.php"));
    HalvexServer()->SetZipped(false);
    LogMode = false;
    MessageBox::ClearShown();
}

void BookingService::TearDown()
{
    ResetHalvexServer();
    server.Stop();
}

QList<QByteArray> BookingService::Documents() const
{
    QList<QByteArray> docs;
    for (const standin::RecordedRequest& r : server.Requests())
        docs << r.XmlDocument();
    return docs;
}

THalvexFillQVDParams DisplayOfBooking(const THalvexHeader& header, const QString& bkc) {
    THalvexFillQVDParams p;
    p.Header = header;
    p.Header.Typ = QStringLiteral("admin");
    p.Typ = QStringLiteral("display");
    p.Bkc = bkc;
    p.Tml = QStringLiteral("T1");
    p.Prd = QStringLiteral("no");
    p.Rem = QStringLiteral("QVDD");
    return p;
}
