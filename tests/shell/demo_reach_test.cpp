// The demo against the stand-in reaches the windows a booking leads to: a booking opened from the
// bookings list shows its payment information and goes into the back office, and its confirmation
// comes in the layout the printout reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "booking/booking_frame.h"
#include "booking/bookings_list_frame.h"
#include "booking/follow_ups.h"
#include "booking/print_qvd.h"
#include "booking/zahlungsinfo_form.h"
#include "search/search_frame.h"
#include "shell/main_window.h"
#include "support/shell_fixture.h"
#include "tests/support/grid_click.h"
#include "ui/message_box.h"

namespace {

class DemoReach : public ShellEnvironment {
protected:
    void SetUp() override {
        ShellEnvironment::SetUp();
        // The program's locale, which its prices are written in.
        FLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TFrameFactory factory;
        factory.NewSearchFrame = [](QWidget* sheet, THalvexHost& host) { return new TframKVX(sheet, host); };
        factory.NewBookingFrame = [](QWidget* sheet, THalvexHost& host) { return new TframQVD(sheet, host); };
        factory.NewBookingsList = [](QWidget* page, THalvexHost& host) { return new TframBuchungen(page, host); };
        SetFrameFactory(std::move(factory));
        TQVDFollowUps followUps;
        followUps.PrintConfirmation = [this](const TQVDResponse& response, bool, const THalvexSession&, QWidget*) {
            rows = ParseDetailLines(response);
            begin = response.Confirm && response.Confirm->Header
                        ? FormatConfirmDate(response.Confirm->Header->GetValue(QStringLiteral("sst")))
                        : QString();
            ++printed;
        };
        SetQVDFollowUps(std::move(followUps));
    }
    void TearDown() override {
        QLocale::setDefault(FLocale);
        SetQVDFollowUps({});
        ShellEnvironment::TearDown();
    }
    std::vector<TConfirmDetailRow> rows;
    QString begin;
    int printed = 0;
    QLocale FLocale;
};

void ClickTab(QTabWidget* pages, QWidget* page) {
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(page)).center());
}

TEST_F(DemoReach, BookingFromTheListShowsPaymentGoesToTheBackOfficeAndPrintsItsConfirmation) {
    auto window = StartWindow({"-LoadFromStarter", "username=agent7", "passwort=geheim"});
    window->InitSession();
    ASSERT_TRUE(window->FInitialized);
    window->resize(1280, 800);
    window->show();

    // "Buchungen", then the booking number 20417 in the list.
    ClickTab(window->pcMain, window->tsBuchungen);
    auto* list = window->framBuchungen1->findChild<THalvexGrid*>(QStringLiteral("grdBuchungen"));
    ASSERT_TRUE(list);
    int row = 0;
    for (int r = 1; r < list->rowCount() && !row; ++r)
        if (list->Cells(1, r) == QLatin1String("20417"))
            row = r;
    ASSERT_GT(row, 0);
    ClickCell(list, row, 1);
    auto* frame = qobject_cast<TframQVD*>(window->BookingFrameOf(window->pcQVDData->currentWidget()));
    ASSERT_TRUE(frame);
    ASSERT_EQ(window->pcMain->currentWidget(), window->tsQVDMain);
    EXPECT_EQ(frame->findChild<QLineEdit*>(QStringLiteral("dfAnmeldungsnr"))->text(), QStringLiteral("20417"));

    // "Zahlungsinfo" opens the payment information of the back office.
    ASSERT_TRUE(frame->btnZahlungsinfo->isEnabled());
    QString payer;
    QTimer::singleShot(0, [&payer] {
        auto* shown = qobject_cast<TfrmZahlungsinfo*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        payer = shown->dfNme->text();
        QTest::mouseClick(shown->pbClose, Qt::LeftButton);
    });
    QTest::mouseClick(frame->btnZahlungsinfo, Qt::LeftButton);
    EXPECT_EQ(payer, QStringLiteral("Müller"));

    // "Backoffice" takes the booking into the back-office table.
    ASSERT_TRUE(frame->btnBackoffice->isEnabled());
    MessageBox::ClearShown();
    MessageBox::SetNextAnswer(MessageBox::Yes);
    QTest::mouseClick(frame->btnBackoffice, Qt::LeftButton);
    EXPECT_TRUE(MessageBox::ShownTexts().contains(QStringLiteral("Übertragung in Backoffice-Tabelle erfolgreich")))
        << MessageBox::ShownTexts().join(u'|').toStdString();

    // "DR" books and prints the confirmation: one detail row per traveller in the printout's columns,
    // the service's begin as a date.
    auto* action = frame->findChild<QLineEdit*>(QStringLiteral("dfAktion"));
    QTest::mouseClick(action, Qt::LeftButton);
    QTest::keyClicks(action, QStringLiteral("DR"));
    QTest::mouseClick(frame->pbDUE, Qt::LeftButton);
    ASSERT_EQ(printed, 1);
    ASSERT_EQ(rows.size(), 2u);
    const struct {
        const char *nr, *anr, *name;
    } travellers[] = {{"1", "F", "Müller/Anna"}, {"2", "H", "Müller"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Nr.trimmed(), QString::fromLatin1(travellers[i].nr)) << i;
        EXPECT_EQ(rows[i].Anr, QString::fromLatin1(travellers[i].anr)) << i;
        EXPECT_EQ(rows[i].Name.trimmed(), QString::fromUtf8(travellers[i].name)) << i;
        EXPECT_TRUE(rows[i].Leistung.contains(QLatin1String("PMI10001"))) << rows[i].Leistung.toStdString();
        EXPECT_EQ(rows[i].Preis, QStringLiteral("649,00")) << "the list's 1.298,00 for two, " << i;
    }
    const QDate start = QDate::fromString(begin, QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(start.isValid()) << begin.toStdString();
    EXPECT_GT(start, QDate::currentDate());
    // A booked booking has its payment information.
    EXPECT_TRUE(frame->btnZahlungsinfo->isEnabled());
}

}  // namespace
