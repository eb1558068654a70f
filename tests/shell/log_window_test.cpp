#include "shell/log_window.h"

#include "tests/support/control.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

class LogWindow : public ::testing::Test {
protected:
    void SetUp() override { MessageBox::ClearShown(); }
    TfrmLog form;
};

TEST_F(LogWindow, ControlsCarryTheirNamesAndCaptions)
{
    EXPECT_EQ(form.windowTitle(), "Log");
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Request");
    EXPECT_EQ(form.findChild<QPushButton*>("pbClear")->text(), "Leeren");
    EXPECT_EQ(form.findChild<QPushButton*>("pbSave")->text(), "Speichern");
    ASSERT_NE(form.findChild<QPlainTextEdit*>("memLog"), nullptr);
    EXPECT_TRUE(form.Lines().isEmpty());
}

TEST_F(LogWindow, AppendsBlocksAndClears)
{
    form.LogRequest("VembaXmlRequest=<a pwd=\"geheim\"/>");
    form.LogAnswer("<b>\n</b>");
    const QStringList expected = {
        "", kRequestStartLine, "VembaXmlRequest=<a pwd=\"******\"/>", kRequestEndLine,
        "", kResponseStartLine, "<b>", "</b>", kResponseEndLine,
    };
    EXPECT_EQ(form.Lines(), expected);
    EXPECT_FALSE(Control<QPlainTextEdit>(&form, "memLog")->toPlainText().contains("geheim"));

    QTest::mouseClick(Control<QPushButton>(&form, "pbClear"), Qt::LeftButton);
    EXPECT_TRUE(form.Lines().isEmpty());
    form.LogAnswer("x");
    EXPECT_EQ(form.Lines(), (QStringList{"", kResponseStartLine, "x", kResponseEndLine}));
}

TEST_F(LogWindow, AnAnswerEchoingTheRequestsPasswordIsMaskedWhole)
{
    form.LogRequest("VembaXmlRequest=<VembaXmlRequest ver=\"1.0\" usr=\"u\" pwd=\"a\"bc\" typ=\"search\"><search/>");
    form.LogAnswer("<echo pwd=\"a\"bc\" x=\"1\"/>");
    const QStringList lines = form.Lines();
    EXPECT_EQ(lines.mid(lines.indexOf(kResponseStartLine) + 1, 1), QStringList{"<echo pwd=\"****\" x=\"1\"/>"});
    EXPECT_FALSE(Control<QPlainTextEdit>(&form, "memLog")->toPlainText().contains("bc"));
}

TEST_F(LogWindow, SaveWritesTheLinesAndAddsTheExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    form.LogAnswer(QString::fromUtf8("Müller"));

    FileDialog::SetNextFileName(dir.filePath("protokoll"));
    QTest::mouseClick(Control<QPushButton>(&form, "pbSave"), Qt::LeftButton);
    QFile saved(dir.filePath("protokoll.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("\r\n" + kResponseStartLine.toLatin1() + "\r\nM\xfcller\r\n" +
                                          kResponseEndLine.toLatin1() + "\r\n"));

    FileDialog::SetNextFileName(dir.filePath("log.dat"));
    form.pbSaveClick();
    EXPECT_TRUE(QFile::exists(dir.filePath("log.dat")));
    EXPECT_FALSE(QFile::exists(dir.filePath("log.dat.txt")));

    FileDialog::SetNextFileName(QString());   // cancelled
    form.pbSaveClick();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_F(LogWindow, ShowsAtTheTopLeftWithTheScreensHeightFrameIncluded)
{
    form.move(200, 150);
    form.resize(form.width(), 3000);
    form.show();
    ASSERT_NE(form.screen(), nullptr);
    const QRect area = form.screen()->availableGeometry();
    EXPECT_EQ(form.frameGeometry().topLeft(), area.topLeft());
    EXPECT_EQ(form.frameGeometry().height(), area.height());
    EXPECT_TRUE(area.contains(form.frameGeometry()));
    // The buttons at the bottom are on the screen.
    const QPushButton* save = form.findChild<QPushButton*>("pbSave");
    EXPECT_TRUE(area.contains(QRect(save->mapToGlobal(QPoint(0, 0)), save->size())));
}

}  // namespace
