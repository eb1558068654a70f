// "Drucken" of the booking mask: what the frame shows goes into the mask printout's components.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "booking/booking_frame.h"
#include "booking/notes_frame.h"
#include "support/booking_fixture.h"

namespace {

class BookingPrint : public BookingFrameTest {
protected:
    void SetUp() override {
        BookingFrameTest::SetUp();
        ASSERT_TRUE(out.isValid());
        // The layout file lies beside the program, as the printout expects it.
        const QString target = QDir(QCoreApplication::applicationDirPath()).filePath("PrintQVD.rav");
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QStringLiteral(HALVEX_BINARY_DIR "/PrintQVD.rav"), target));
        qputenv("HALVEX_REPORT_OUT", out.path().toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("HALVEX_REPORT_OUT");
        BookingFrameTest::TearDown();
    }
    // name=value lines of the dump.
    QStringList DumpLines() const {
        QFile file(QDir(out.path()).filePath("PrintQVD.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n');
    }
    QTemporaryDir out;
};

TEST_F(BookingPrint, TheMaskAsShownGoesIntoItsComponents) {
    NewFrame();
    Find<QLineEdit>("dfName")->setText(QStringLiteral("Sommer"));
    Find<QLineEdit>("dfAktion")->setText(QStringLiteral("BA"));
    auto* services = Find<THalvexGrid>("grdLeistungen");
    services->SetCells(1, 1, QStringLiteral("X"));          // first column after the row number
    services->SetCells(12, 2, QStringLiteral("1.298,00"));  // the last one, in the second row
    auto* travellers = frame->NotesFrame()->grdPersonen1;
    travellers->SetCells(2, 1, QStringLiteral("Sommer/Mia"));

    QTest::mouseClick(Find<QPushButton>("pbPrint"), Qt::LeftButton);

    const QStringList lines = DumpLines();
    ASSERT_FALSE(lines.isEmpty()) << "no printout was written";
    for (const char* expected : {"qrlblName=Sommer", "qrlblAktion=BA", "qrlblLeist1M=X", "qrlblLeist2Preis=1.298,00",
                                 "qrlblPers1Name=Sommer/Mia"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
}

}  // namespace
