// The general options in "Options.ini" and the options page of the main window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "shell/main_window.h"
#include "shell/options.h"
#include "shell/options_page.h"
#include "support/shell_fixture.h"

namespace {

class Options : public ShellEnvironment {
protected:
    void WriteOptions(const QByteArray& text) const {
        QFile file(OptionsIniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray OptionsBytes() const {
        QFile file(OptionsIniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
};

TEST(OptionValue, TextsThatCountAsOn) {
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"true", true}, {"TRUE", true}, {" True ", true}, {"false", false}, {"FaLsE", false},
                 {"1", true},    {"-3", true},   {"0", false},       {"", false},      {"yes", false},
                 {"ja", false},  {"1x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(OptionIsOn(QString::fromLatin1(c.text)), c.on) << c.text;
}

TEST_F(Options, FileBesideTheProgramIsCreatedWhenReadAndMissing) {
    EXPECT_EQ(QFileInfo(OptionsIniPath()).absolutePath(), QFileInfo(ProgramFilePath()).absolutePath());
    EXPECT_EQ(QFileInfo(OptionsIniPath()).fileName(), QStringLiteral("Options.ini"));
    ASSERT_FALSE(QFileInfo::exists(OptionsIniPath()));
    EXPECT_EQ(ReadOption(QStringLiteral("Allgemein"), QStringLiteral("HalvexOffice")), QString());
    EXPECT_TRUE(QFileInfo::exists(OptionsIniPath()));
    EXPECT_EQ(QFileInfo(OptionsIniPath()).size(), 0);
}

TEST_F(Options, RoundTripThroughTheFile) {
    const struct {
        TAllgOptions options;
        QByteArray file;
    } cases[] = {
        {{false, false}, "[Allgemein]\r\n"},
        {{true, false}, "[Allgemein]\r\nCallcentermitarbeiter=true\r\n"},
        {{false, true}, "[Allgemein]\r\nHalvexOffice=true\r\n"},
        {{true, true}, "[Allgemein]\r\nCallcentermitarbeiter=true\r\nHalvexOffice=true\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Whatever stood there before: an unticked option loses its key.
        WriteOptions("[Allgemein]\r\nCallcentermitarbeiter=1\r\nHalvexOffice=TRUE\r\n");
        SaveAllgOptions(c.options);
        EXPECT_EQ(OptionsBytes(), c.file);
        EXPECT_EQ(ReadAllgOptions(), c.options);
    }
}

TEST_F(Options, AFileThatCannotBeWrittenIsAnError) {
    ASSERT_TRUE(QDir().mkpath(OptionsIniPath()));   // a folder in the file's place
    EXPECT_THROW(SaveAllgOptions({true, true}), PlatformError);
}

TEST_F(Options, AnOptionsFileThatCannotBeCreatedIsReportedAtStart) {
    SetProgramFilePathForTests(QDir(dir.path()).filePath(QStringLiteral("fehlt/halvex.exe")));
    auto window = StartWindow({"-LoadFromStarter"});
    EXPECT_FALSE(window->FCallcenterPflicht);
    EXPECT_FALSE(window->FHalvexOffice);
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::ShownTexts().first().contains(QStringLiteral("Options.ini")));
}

TEST_F(Options, ReadOnceAtStartIntoTheWindowAndThePage) {
    WriteOptions("[Allgemein]\r\nCallcentermitarbeiter=1\r\nHalvexOffice=nein\r\n");
    auto window = StartWindow({"-LoadFromStarter"});
    EXPECT_TRUE(window->FCallcenterPflicht);
    EXPECT_FALSE(window->FHalvexOffice);
    TOptionsPage* page = window->FOptionsPage;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parentWidget(), window->tsOptionen);
    EXPECT_TRUE(page->cbExpedient->isChecked());
    EXPECT_FALSE(page->cbBackoffice->isChecked());
    EXPECT_FALSE(page->btnAllgSave->isEnabled());
    EXPECT_FALSE(page->pcOptionen->isTabVisible(page->pcOptionen->indexOf(page->tsOpFarben)));
    EXPECT_EQ(page->pcOptionen->tabText(0), QStringLiteral("Allgemein"));

    // Saving changes the file; the values in force stay until the next start.
    window->FInitialized = true;   // shown as after a sign-on
    window->show();
    window->pcMain->setCurrentWidget(window->tsOptionen);
    page->cbBackoffice->click();
    EXPECT_TRUE(page->btnAllgSave->isEnabled());
    page->btnAllgSave->click();
    EXPECT_FALSE(page->btnAllgSave->isEnabled());
    EXPECT_EQ(OptionsBytes(), "[Allgemein]\r\nCallcentermitarbeiter=true\r\nHalvexOffice=true\r\n");
    EXPECT_FALSE(window->FHalvexOffice);
}

TEST_F(Options, LeavingThePageAsksAboutUnsavedTicks) {
    const struct {
        MessageBox::Answer answer;
        bool backofficeAfter;
        QByteArray file;
    } cases[] = {
        {MessageBox::Yes, true, "[Allgemein]\r\nHalvexOffice=true\r\n"},
        {MessageBox::No, false, ""},
    };
    for (const auto& c : cases) {
        WriteOptions("");
        auto window = StartWindow({"-LoadFromStarter"});
        window->FInitialized = true;
        window->show();
        TOptionsPage* page = window->FOptionsPage;
        window->pcMain->setCurrentWidget(window->tsOptionen);
        page->cbBackoffice->click();
        MessageBox::ClearShown();
        MessageBox::SetNextAnswer(c.answer);
        window->pcMain->setCurrentWidget(window->tsDruckcenter);
        EXPECT_EQ(window->pcMain->currentWidget(), window->tsDruckcenter);
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("Sollen die Änderungen gespeichert werden?")});
        EXPECT_EQ(page->cbBackoffice->isChecked(), c.backofficeAfter);
        EXPECT_FALSE(page->btnAllgSave->isEnabled());
        EXPECT_EQ(OptionsBytes(), c.file);

        // Without unsaved ticks nothing is asked.
        MessageBox::ClearShown();
        window->pcMain->setCurrentWidget(window->tsOptionen);
        window->pcMain->setCurrentWidget(window->tsKVX);
        EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    }
}

}  // namespace
