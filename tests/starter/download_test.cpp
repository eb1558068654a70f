#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QProgressBar>

#include <cstdlib>

#include "platform/errors.h"
#include "standin/standin_server.h"
#include "starter/download_form.h"
#include "starter/halvex_inet.h"

namespace {

class Downloads : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps a proxy set in the environment from taking the requests meant for the local
        // server.
        qputenv("NO_PROXY", "127.0.0.1,localhost");
        // Port 0 leaves the choice of a free port to the system, so addresses have to come from
        // url().
        ASSERT_TRUE(server.Start(0));
    }
    QString url(const char* path) const { return server.BaseUrl() + QString::fromLatin1(path); }
    standin::Server server;
};

TEST_F(Downloads, TextIsFetchedUncachedAndStatusIgnored) {
    server.Queue(standin::Reply::Status(200, "KVXDE=3.0.0.19\nKVXstarter=1.0.0.73\n"));
    EXPECT_EQ(DownloadText(url("kvx/version.txt")), QStringLiteral("KVXDE=3.0.0.19\nKVXstarter=1.0.0.73\n"));
    const standin::RecordedRequest r = server.LastRequest();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/kvx/version.txt");
    EXPECT_EQ(r.Header("User-Agent"), "INetUpd");
    EXPECT_EQ(r.Header("Cache-Control"), "no-cache");

    // An error page comes back as text; an empty document as an empty text.
    server.Queue(standin::Reply::Status(404, "<html>weg</html>"));
    EXPECT_EQ(DownloadText(url("x")), QStringLiteral("<html>weg</html>"));
    server.Queue(standin::Reply::Empty());
    // QString() compares equal to any empty string, so this does not tell a null text from an
    // empty one.
    EXPECT_EQ(DownloadText(url("x")), QString());
}

TEST_F(Downloads, TextBlocksEndAtTheirFirstZeroByte) {
    // Two blocks of 1023 bytes: the zero byte cuts the rest of the first block, not the second.
    QByteArray body(1023, 'a');
    body[10] = '\0';
    body += QByteArray(5, 'b');
    server.Queue(standin::Reply::Status(200, body));
    // The ten characters before index 10 stay, the 1012 after it go, and the second block adds its
    // five.
    EXPECT_EQ(DownloadText(url("x")), QString(10, u'a') + QString(5, u'b'));
}

TEST_F(Downloads, UnreachableServerRaisesForTextAndStream) {
    // The same address serves both halves of the test: first the server drops the connection,
    // later it is stopped altogether.
    const QString dropped = url("version.txt");
    server.Queue(standin::Reply::Drop());
    try {
        DownloadText(dropped);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar"));
    }
    server.Stop();
    // Filled beforehand to show that a failed download leaves the caller's bytes as they were.
    QByteArray stream("old");
    QString errorText = QStringLiteral("x");
    try {
        DownloadStream(dropped, stream, errorText);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar"));
    }
    EXPECT_EQ(stream, "old");
    EXPECT_EQ(frmDownload, nullptr);
}

TEST_F(Downloads, StreamOf10000BytesFillsTheGauge) {
    QByteArray archive;
    // As 7 and 256 share no factor, each run of 256 bytes holds every byte value once, zero
    // included. The comparison below thus shows that a stream, unlike a text, is not cut at zero
    // bytes.
    for (int i = 0; i < 10000; ++i)
        archive.append(char(i * 7));
    server.Queue(standin::Reply::Status(200, archive));

    // The window exists only while the blocks arrive; a zero timer looks at it from the event
    // processing that follows every block.
    QString lastLabel;
    int lastValue = -1, maximum = -1, windows = 0;
    bool alwaysVisible = true;
    TfrmDownload* seen = nullptr;
    QTimer timer;
    // The readings are copied out at each tick because the window is gone when DownloadStream
    // returns; the last copy is what the checks below see.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!frmDownload)
            return;
        if (frmDownload != seen) {
            seen = frmDownload;
            ++windows;
        }
        // Starts as true and would stay so if no window ever came, so it counts only together with
        // the check that one window was seen.
        alwaysVisible = alwaysVisible && frmDownload->isVisible();
        lastValue = frmDownload->pbLoad->value();
        maximum = frmDownload->pbLoad->maximum();
        lastLabel = frmDownload->lblDownload->text();
    });
    timer.start(0);

    // The old contents show that new bytes are appended and that a success clears the error text.
    QByteArray stream("pre");
    QString errorText = QStringLiteral("stale");
    DownloadStream(url("kvx/KVXDE.zip"), stream, errorText);
    timer.stop();
    EXPECT_EQ(errorText, QString());
    EXPECT_EQ(stream, "pre" + archive);
    EXPECT_EQ(frmDownload, nullptr);
    EXPECT_EQ(server.LastRequest().Header("User-Agent"), "INetUpd");
    EXPECT_TRUE(server.LastRequest().Header("Cache-Control").isEmpty());
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(alwaysVisible);
    EXPECT_EQ(maximum, 10000);
    // The full value is seen only if events are processed after the last block too, before the
    // window goes.
    EXPECT_EQ(lastValue, 10000);
    EXPECT_EQ(lastLabel, QStringLiteral("10000 von 10000 Bytes"));
}

TEST_F(Downloads, StatusOtherThan200GivesStatusTextAndNoWindow) {
    server.Queue(standin::Reply::Status(404, "Not Found"));
    QByteArray stream;
    QString errorText;
    int windows = 0;
    QTimer timer;
    // Each tick that finds a window adds one, so a sum of zero means that no tick saw any.
    QObject::connect(&timer, &QTimer::timeout, [&] { windows += frmDownload != nullptr; });
    timer.start(0);
    DownloadStream(url("kvx/KVXDE.zip"), stream, errorText);
    timer.stop();
    EXPECT_EQ(errorText, QStringLiteral("Status: 404"));
    EXPECT_TRUE(stream.isEmpty());
    EXPECT_EQ(windows, 0);
}

// Misbehaving update servers: a stall or a transfer cut on the way counts as an unreachable server,
// and never leaves a half archive.
TEST_F(Downloads, StalledCutAndEndlessTransfers) {
    // The limits outlast a test, so they are put back at the end. The checks in between are EXPECT
    // and ADD_FAILURE, which carry on after a failure; an ASSERT would return before the restoring
    // call.
    const DownloadLimits saved = CurrentDownloadLimits();
    SetDownloadLimits({1, 1 << 20, 4096, 64 * 1024});
    // Twice 300000 is 600000 bytes, below the 1048576 of the 1 MB limit, so these transfers fail
    // for the stall or the cut and not for their size.
    const QByteArray half(300000, 'a');
    const QString unreachable = QStringLiteral("Fehler: Der Update-Server ist nicht erreichbar");
    // A case ends either in an exception, whose text is raised, or in a normal return with error
    // as the error text. The stream is compared both ways.
    struct Case { const char* name; standin::Reply reply; QString raised; QString error; QByteArray stream; };
    const Case cases[] = {
        {"silent server", standin::Reply::Stall(), unreachable, {}, "pre"},
        {"silent after half", standin::Reply::Trickle(half + half, 2, 60000), unreachable, {}, "pre"},
        {"cut short", standin::Reply::Cut(half, 600000), unreachable, {}, "pre"},
        {"dropped before an answer", standin::Reply::Drop(), unreachable, {}, "pre"},
        {"endless, without a length", standin::Reply::Endless(QByteArray(65536, 'e')),
         QString::fromUtf8("'' ist kein gültiger Integerwert"), {}, "pre"},
        {"larger than the limit", standin::Reply::Plain(QByteArray(2 << 20, 'b')), {},
         QString::fromUtf8("Datei größer als 1 MB"), "pre"},
        {"slow but steady", standin::Reply::Trickle(half, 6, 250), {}, {}, "pre" + half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Queue(c.reply);
        QByteArray stream("pre");
        QString errorText = QStringLiteral("stale");
        QString raised;
        try {
            DownloadStream(url("kvx/KVXDE.zip"), stream, errorText);
        } catch (const PlatformError& e) {
            raised = e.message();
        }
        EXPECT_EQ(raised, c.raised);
        // After an exception the error text is left unchecked, as the message travels in the
        // exception.
        if (c.raised.isEmpty()) {
            EXPECT_EQ(errorText, c.error);
        }
        EXPECT_EQ(stream, c.stream);
        // The window must be gone on every way out, exceptions included.
        EXPECT_EQ(frmDownload, nullptr);
    }
    // The version file: any failed transfer is an unreachable server.
    for (const standin::Reply& reply : {standin::Reply::Stall(), standin::Reply::Cut("KVXDE=3", 5000),
                                        standin::Reply::Endless("KVXDE=3.0.0.19\n")}) {
        // The endless reply gives the usual message here, whereas the stream download above
        // reports a bad integer for one.
        server.Queue(reply);
        try {
            DownloadText(url("kvx/version.txt"));
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.message(), unreachable);
        }
    }
    SetDownloadLimits(saved);
}

TEST(DownloadWindow, MoreBytesThanAnnounced) {
    TfrmDownload window;
    EXPECT_EQ(window.FMaxBytes, 0);
    EXPECT_EQ(window.FBytesRead, 0);
    window.SetMaxBytes(4096);
    window.AddBytes(3000);
    EXPECT_EQ(window.pbLoad->value(), 3000);
    EXPECT_EQ(window.lblDownload->text(), QStringLiteral("3000 von 4096 Bytes"));
    // The total of 5000 lies beyond the range. QProgressBar ignores such a value, so passing it on
    // unchanged would leave the gauge at 3000 instead of 4096.
    window.AddBytes(2000);
    // The gauge stops at its maximum; the label counts on.
    EXPECT_EQ(window.pbLoad->value(), 4096);
    EXPECT_EQ(window.FBytesRead, 5000);
    EXPECT_EQ(window.lblDownload->text(), QStringLiteral("5000 von 4096 Bytes"));
    window.AddBytes(1);
    EXPECT_EQ(window.pbLoad->value(), 4096);
    EXPECT_EQ(window.lblDownload->text(), QStringLiteral("5001 von 4096 Bytes"));
}

TEST(DownloadWindow, LayoutAndTexts) {
    TfrmDownload window;
    EXPECT_EQ(window.size(), QSize(344, 168));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.lblTitel->text(), QStringLiteral("Update gefunden"));
    EXPECT_EQ(window.lblText->text(), QStringLiteral("Es wurde eine neue Programmversion gefunden.\n"
                                                     "Bitte haben Sie einen Moment Geduld, während\n"
                                                     "das Programm herunter geladen und installiert wird..."));
    EXPECT_EQ(window.lblDownloadCaption->text(), QStringLiteral("Download:"));
    EXPECT_EQ(window.pbLoad->size(), QSize(323, 17));
}

TEST(DownloadWindow, EveryLabelFitsItsText) {
    TfrmDownload window;
    // The largest 32-bit int, reached by the total but not exceeded.
    window.SetMaxBytes(2147483647);
    window.AddBytes(2147483647);   // the longest count the label shows
    window.show();
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    // A fixed count keeps the loop from passing over an empty list and makes a new label show up
    // here.
    ASSERT_EQ(labels.size(), 5);
    for (QLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        // The size hint is the room a label's text asks for; a smaller label would clip it.
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_LE(label->sizeHint().height(), label->height());
        EXPECT_TRUE(window.rect().contains(label->geometry()));
    }
}

// The percentage on the dark blue bar: light pixels inside a full bar are its text.
TEST(DownloadWindow, ThePercentageCanBeReadOnTheBar) {
    TfrmDownload window;
    window.SetMaxBytes(100);
    window.show();
    // At both ends the whole bar has one colour, so a single background serves for every pixel.
    for (int value : {0, 100}) {
        SCOPED_TRACE(value);
        window.pbLoad->setValue(value);
        const QImage image = window.pbLoad->grab().toImage();
        const QColor background = value == 0 ? QColor(Qt::white) : QColor(0, 0, 0x80);
        int text = 0;
        // The two outermost pixels on each side are left out so that the bar's frame does not
        // count as text.
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x) {
                // Lightness runs from 0 to 255. White has 255, so text there must be darker than
                // 155; the dark blue has 64, so text on it must be lighter than 164.
                const QColor c = image.pixelColor(x, y);
                // A pixel that stands out from the bar behind it by far.
                if (std::abs(c.lightness() - background.lightness()) > 100)
                    ++text;
            }
        EXPECT_GT(text, 20);
        EXPECT_EQ(window.pbLoad->text(), QStringLiteral("%1%").arg(value));
    }
}

}  // namespace
