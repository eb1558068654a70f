#include "booking/sub_mask_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "booking/follow_up.h"
#include "ui/message_box.h"
#include "platform/text_codec.h"
#include "tests/booking/support/booking_support.h"
#include "xmlclient/transport.h"

namespace {

template <class T>
T* Control(QWidget* dialog, int row, int control)
{
    return dialog->findChild<T*>(QStringLiteral("Sub%1_%2").arg(row).arg(control));
}

class SubMaskService : public BookingService {
protected:
    // The answer of the booking service to the frame's first send.
    QString FirstAnswer(TQVDRequest& request)
    {
        QString answer;
        GetHalvexXML(ToWire(BuildAdminXML(request)), 0, answer);
        return answer;
    }
};

// Receives the links the dialog hands to the desktop.
class LinkCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

}  // namespace

TEST(SubMaskDialog, BuildsTheControlsOfEveryKind)
{
    TFSubMask dialog;
    dialog.BuildSubMask(BookingFixture(QStringLiteral("submask_all_kinds.xml")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zusatzangaben & Wünsche"));
    EXPECT_EQ(dialog.TopLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.TopLabel->text(), QStringLiteral("Bitte <b>ergänzen</b>"));
    EXPECT_EQ(dialog.size(), QSize(1000, 5 * 30 + 68));
    for (const char* name : {"TopPanel", "MainPanel", "NavigationPanel", "DruckBtn", "AbsendenBtn", "CloseBtn"})
        EXPECT_TRUE(dialog.findChild<QWidget*>(QLatin1String(name))) << name;
    EXPECT_TRUE(dialog.AbsendenBtn->isDefault());

    auto* a1 = Control<QLineEdit>(&dialog, 1, 2);
    ASSERT_TRUE(a1);
    EXPECT_EQ(a1->geometry(), QRect(200, 1, 30, 24));
    EXPECT_TRUE(a1->isEnabled());
    auto* a12 = Control<QLineEdit>(&dialog, 1, 3);
    ASSERT_TRUE(a12);
    EXPECT_EQ(a12->width(), 16);
    EXPECT_FALSE(a12->isEnabled());
    EXPECT_EQ(a12->text(), QStringLiteral("x"));   // shown as the service sent it
    EXPECT_TRUE(Control<QLabel>(&dialog, 1, 1)->font().bold());

    auto* r1 = Control<QRadioButton>(&dialog, 2, 1);
    auto* r2 = Control<QRadioButton>(&dialog, 2, 2);
    ASSERT_TRUE(r1 && r2);
    EXPECT_TRUE(r1->isEnabled());
    EXPECT_FALSE(r2->isEnabled());
    EXPECT_FALSE(r1->isChecked() || r2->isChecked());
    auto* combo = Control<QComboBox>(&dialog, 2, 4);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentText(), QStringLiteral("C"));
    EXPECT_EQ(combo->geometry(), QRect(600, 1, 150, 24));
    EXPECT_EQ(Control<QLabel>(&dialog, 2, 3)->textFormat(), Qt::PlainText);
    EXPECT_EQ(Control<QFrame>(&dialog, 3, 1)->geometry(), QRect(20, 10, 500, 3));
    EXPECT_TRUE(dialog.Rows()[3].Controls.empty());

    auto* vor = Control<QPushButton>(&dialog, 5, 1);
    auto* zurueck = Control<QPushButton>(&dialog, 5, 2);
    auto* ok = Control<QPushButton>(&dialog, 5, 3);
    auto* no = Control<QPushButton>(&dialog, 5, 4);
    ASSERT_TRUE(vor && zurueck && ok && no);
    EXPECT_EQ(vor->text(), QStringLiteral("&Vor"));
    EXPECT_EQ(vor->x(), 86);
    EXPECT_EQ(zurueck->text(), QStringLiteral("&Zurück"));
    EXPECT_EQ(zurueck->x(), 226);
    EXPECT_EQ(ok->geometry(), QRect(365, 1, 140, 24));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(no->isEnabled());
    EXPECT_FALSE(ok->autoDefault());
}

TEST(SubMaskDialog, OpensOnlyWebLinks)
{
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    const struct {
        const char* address;
        bool opened;
    } cases[] = {{"https://www.example.org/agb", true}, {"file:///etc/passwd", false}, {"/etc/passwd", false},
                 {"mailto:a@example.org", false},       {"javascript:alert(1)", false}, {"", false}};
    for (const auto& c : cases) {
        catcher.urls.clear();
        OpenSubMaskLink(QLatin1String(c.address));
        EXPECT_EQ(catcher.urls.size(), c.opened ? 1 : 0) << c.address;
    }
    for (const char* scheme : {"https", "file", "mailto"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

TEST_F(SubMaskService, EscapeClosesWithoutSending)
{
    auto request = SampleRequest(QStringLiteral("TM"));
    const QString answer = FirstAnswer(*request);
    TQVDResponse response;
    ParseQVDResponse(answer, &response);
    OnNextDialog([](QWidget* dialog) {
        QLineEdit* seat = Control<QLineEdit>(dialog, 1, 2);
        seat->setFocus();
        QTest::keyClicks(seat, QStringLiteral("7"));
        QTest::keyClick(seat, Qt::Key_Escape);
    });
    EXPECT_EQ(RunSubMasks(*request, response, answer, nullptr), QString());
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(SubMaskService, LoopsThroughTwoSubMasksWithTheNewestStatus)
{
    auto request = SampleRequest(QStringLiteral("TM"));
    const QString answer = FirstAnswer(*request);
    TQVDResponse response;
    ParseQVDResponse(answer, &response);
    QStringList captions;
    OnNextDialog([&captions](QWidget* dialog) {
        captions << dialog->windowTitle();
        auto* seat = Control<QLineEdit>(dialog, 1, 2);
        QTest::keyClicks(seat, QStringLiteral("12a\""));
        Control<QRadioButton>(dialog, 3, 2)->setChecked(true);
        Control<QComboBox>(dialog, 2, 2)->setCurrentIndex(3);
        OnNextDialog([&captions](QWidget* second) {
            captions << second->windowTitle();
            QTest::keyClicks(Control<QLineEdit>(second, 1, 2), QStringLiteral("+49 171"));
            QTest::mouseClick(Control<QPushButton>(second, 7, 2), Qt::LeftButton);   // "Abschließen"
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("AbsendenBtn")), Qt::LeftButton);
    });
    const QString final = RunSubMasks(*request, response, answer, nullptr);

    EXPECT_EQ(captions, (QStringList{"Zusatzangaben des Veranstalters", "Kontakt am Urlaubsort"}));
    EXPECT_FALSE(final.isEmpty());
    EXPECT_FALSE(final.contains(QLatin1String("<mask")));
    EXPECT_TRUE(request->Mask.isEmpty());   // the last answer asked for no further mask
    const QList<QByteArray> docs = Documents();
    ASSERT_EQ(docs.size(), 3);
    const QByteArray& first = docs[1];
    EXPECT_TRUE(first.contains("<mask typ=\"submask\" id=\"ZUSATZ1\" >\r\n"));
    EXPECT_TRUE(first.contains("id=\"SEAT\" col=\"20\" len=\"3\" ena=\"1\" txt=\"12A\" />"));   // the quote was refused
    EXPECT_TRUE(first.contains("id=\"TRJ\" col=\"20\" ena=\"1\" txt=\"X\" />\r\n<subinput"));     // its hint line dropped
    EXPECT_TRUE(first.contains("<suboption txt=\"Vegan\" ena=\"0\" />\r\n</subselect>"));
    EXPECT_FALSE(first.contains("Vegetarisch"));
    EXPECT_TRUE(first.contains("pgc=\"2\""));
    EXPECT_TRUE(first.contains("<attachment eml=\"anna@example.org\" />"));
    EXPECT_TRUE(first.contains("mst=\"S1\""));
    const QByteArray& second = docs[2];
    EXPECT_TRUE(second.contains("id=\"ZUSATZ2\""));
    EXPECT_FALSE(second.contains("ZUSATZ1"));
    EXPECT_TRUE(second.contains("id=\"TEL\" col=\"20\" len=\"20\" ena=\"1\" txt=\"+49 171\" />"));
    EXPECT_TRUE(second.contains("id=\"FIN\" col=\"0\" ena=\"1\" txt=\"X\" />"));
    EXPECT_FALSE(second.contains("<attachment"));   // only the first reply carries it
    EXPECT_TRUE(second.contains("mst=\"S2\""));      // the status of the answer being shown
    EXPECT_EQ(request->Mst, QStringLiteral("S2"));
}

TEST_F(SubMaskService, FailedSendIsReportedAndTheDialogStays)
{
    auto request = SampleRequest(QStringLiteral("TM"));
    const QString answer = FirstAnswer(*request);
    TQVDResponse response;
    ParseQVDResponse(answer, &response);
    bool stayed = false;
    OnNextDialog([this, &stayed](QWidget* dialog) {
        auto* seat = Control<QLineEdit>(dialog, 1, 2);
        QTest::keyClicks(seat, QStringLiteral("9c"));
        server.Queue(standin::Reply::Empty());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("AbsendenBtn")), Qt::LeftButton);
        server.Queue(standin::Reply::Empty());
        QTest::mouseClick(Control<QPushButton>(dialog, 8, 2), Qt::LeftButton);   // a server button
        stayed = dialog->isVisible() && dialog->isEnabled() && seat->text() == QLatin1String("9C");
        dialog->close();
    });
    EXPECT_EQ(RunSubMasks(*request, response, answer, nullptr), QString());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(MessageBox::ShownTexts().count(kEmptyAnswerText), 2);
    EXPECT_EQ(request->Attachment, QStringLiteral("<attachment eml=\"anna@example.org\" />"));   // kept for a retry
}

TEST(SubMaskDialog, PrintsTheFormAndSaysSo)
{
    QTemporaryDir out;
    qputenv("HALVEX_REPORT_OUT", QFile::encodeName(out.path()));
    MessageBox::ClearShown();
    TFSubMask dialog;
    dialog.BuildSubMask(BookingFixture(QStringLiteral("submask_all_kinds.xml")));
    dialog.show();
    QTest::mouseClick(dialog.DruckBtn, Qt::LeftButton);
    qunsetenv("HALVEX_REPORT_OUT");
    EXPECT_GT(QFileInfo(out.filePath(QStringLiteral("SubMask.pdf"))).size(), 1000);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{kSubMaskPrintedText});
    EXPECT_TRUE(dialog.isVisible());
}

TEST(SubMaskDialog, NoRequestIsRefused)
{
    EXPECT_THROW(ShowSubMask(nullptr, nullptr, QStringLiteral("<mask typ=\"x\">"), nullptr), PlatformError);
}

#include "sub_mask_dialog_test.moc"
