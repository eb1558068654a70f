#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "platform/ini_file.h"
#include "shell/info_content.h"
#include "shell/info_window.h"
#include "tests/support/control.h"
#include "xmlclient/globales.h"
#include "xmlclient/verify_request.h"
#include "xmlclient/vocabulary.h"

namespace {

class InfoWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFilePathForTests(dir.filePath("halvex.exe"));
        CurrentUserNr = 3;
    }
    void TearDown() override
    {
        SetProgramFilePathForTests({});
        CurrentUserNr = 0;
    }
    QTemporaryDir dir;
};

TEST_F(InfoWindow, WhatIsShown)
{
    TVembaVerifyResponse withLines;
    withLines.OperatorMsg.Text = "Hinweis &amp; mehr";
    withLines.InfoLines = std::make_unique<TStringList>();
    withLines.InfoLines->Add("Zeile &quot;1&quot;");
    withLines.InfoLines->Add("Zeile 2");
    TVembaVerifyResponse plain;
    plain.OperatorMsg.Text = "Nur die Meldung &lt;VA&gt;";

    struct Case { const char* name; const TVembaVerifyResponse* answer; bool fhm; TInfoContent expected; };
    const Case cases[] = {
        {"lines", &withLines, false, {"Zeile \"1\"\r\nZeile 2\r\n", "Hinweis & mehr", true, false}},
        {"message only", &plain, false, {"Nur die Meldung <VA>", "", true, false}},
        {"nothing", nullptr, false, {"", "", false, false}},
    };
    for (const Case& c : cases) {
        const TInfoContent got = InfoContent(c.answer, c.fhm);
        EXPECT_EQ(got.Text, c.expected.Text) << c.name;
        EXPECT_EQ(got.Caption, c.expected.Caption) << c.name;
        EXPECT_EQ(got.SetCaption, c.expected.SetCaption) << c.name;
        EXPECT_EQ(got.Introduction, c.expected.Introduction) << c.name;
    }
    const TInfoContent intro = InfoContent(&withLines, true);
    EXPECT_TRUE(intro.Introduction);
    EXPECT_EQ(intro.Caption, QString::fromUtf8("Flug-Hotel-Mix Einführung"));
    EXPECT_TRUE(intro.Text.startsWith(FlugHotelMixInfo[0] + "\r\n"));
    EXPECT_EQ(intro.Text.count("\r\n"), int(FlugHotelMixInfo.size()) - 1);
}

TEST_F(InfoWindow, DoNotShowAgainIsKeptPerUser)
{
    TfrmInfo window;
    auto* tick = Control<QCheckBox>(&window, "chNichtanzeigen");
    const QString section = "FHM3";

    window.ShowInfo(nullptr, true);
    EXPECT_TRUE(tick->isVisible());
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Flug-Hotel-Mix Einführung"));
    tick->setChecked(true);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(IsFHMInfoHidden());
    EXPECT_EQ(IniFile(ProgramIniPath()).ReadString(section, "Infotext"), "false");
    EXPECT_EQ(IniFile(ProgramIniPath()).ReadSection(section), QStringList{"Infotext"});

    // Another user has a choice of their own.
    CurrentUserNr = 4;
    EXPECT_FALSE(IsFHMInfoHidden());
    CurrentUserNr = 3;

    // A price check's remarks leave the choice alone; clicking the memo closes.
    TVembaVerifyResponse answer;
    answer.OperatorMsg.Text = "Meldung";
    window.ShowInfo(&answer, false);
    EXPECT_FALSE(tick->isVisible());
    EXPECT_EQ(Control<QPlainTextEdit>(&window, "memInfo")->toPlainText(), "Meldung");
    EXPECT_EQ(window.windowTitle(), QString());
    tick->setChecked(false);
    QTest::mouseClick(Control<QPlainTextEdit>(&window, "memInfo")->viewport(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(IsFHMInfoHidden());

    // The introduction closed without the tick shows again next time.
    window.ShowInfo(nullptr, true);
    window.close();
    EXPECT_FALSE(IsFHMInfoHidden());
    EXPECT_FALSE(IniFile(ProgramIniPath()).SectionExists(section));
}

// Escape in the window closes it as a click does, from the memo and from the tick, and the
// introduction's choice is kept as on every close.
TEST_F(InfoWindow, EscapeClosesLikeAClick)
{
    for (const char* focused : {"memInfo", "chNichtanzeigen"}) {
        SCOPED_TRACE(focused);
        TfrmInfo window;
        window.ShowInfo(nullptr, true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* tick = Control<QCheckBox>(&window, "chNichtanzeigen");
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
        ASSERT_TRUE(tick->isChecked());
        QWidget* target = window.findChild<QWidget*>(QString::fromLatin1(focused));
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(IsFHMInfoHidden());
        SetFHMInfoHidden(false);
    }
}

}  // namespace
