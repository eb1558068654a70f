// The skins: the list in the skin box, the stored choice, and applying each skin to the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "shell/login_dialog.h"
#include "shell/main_window.h"
#include "shell/skin_manager.h"
#include "shell/skins.h"
#include "shell/user_management.h"
#include "tests/support/fake_host.h"
#include "ui/password_echo.h"
#include "tests/support/control.h"
#include "support/shell_fixture.h"
#include "xmlclient/globales.h"

namespace {

const QString kShippedSkins = QStringLiteral(HALVEX_BINARY_DIR "/Skins");

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class Skins : public ShellEnvironment {
protected:
    void SetUp() override {
        ShellEnvironment::SetUp();
        SkinManager().SkinDirectory = kShippedSkins;
    }
    void TearDown() override {
        SkinManager().SwitchOff();
        SkinManager().SkinDirectory = DefaultSkinFolder();
        ShellEnvironment::TearDown();
    }
};

TEST(SkinList, BuiltInFirstThenTheFolderByName) {
    QTemporaryDir folder;
    for (const char* name : {"zeta.qss", "Alpha.qss", "beta.qss", "notes.txt"})
        WriteFile(folder.filePath(QString::fromLatin1(name)), "QWidget { color: red; }");
    const QStringList skins = ListSkins(folder.path());
    EXPECT_EQ(skins, QStringList({"LongHorn (internal)", "Alpha", "beta", "zeta"}));
    EXPECT_EQ(SkinBoxEntries(skins, true),
              QStringList({"Skin-Ordner...", "Kein Skin", "LongHorn (internal)", "Alpha", "beta", "zeta"}));
    EXPECT_EQ(SkinBoxEntries(skins, false), QStringList({"Skin-Ordner...", "LongHorn (internal)", "Alpha", "beta", "zeta"}));
    EXPECT_EQ(ListSkins(folder.filePath(QStringLiteral("missing"))), QStringList({"LongHorn (internal)"}));
}

TEST(SkinList, StoredNumberIsAPositionElseTheBuiltInSkin) {
    const QStringList entries = SkinBoxEntries({kBuiltInSkinName, "A", "B"}, true);
    const struct {
        int stored;
        int position;
    } cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 2}, {15, 2}, {-1, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(SkinBoxPosition(c.stored, entries), c.position) << c.stored;
}

TEST(SkinFiles, EveryShippedSkinParsesWithoutWarnings) {
    QStringList texts{BuiltInSkinText()};
    const QStringList names = ListSkins(kShippedSkins);
    ASSERT_GE(names.size(), 4);   // the built-in skin and at least three from the folder
    for (const QString& name : names.mid(1)) {
        const TSkinText skin = ReadSkin(kShippedSkins, name);
        ASSERT_TRUE(skin.Ok) << name.toStdString() << skin.Error.toStdString();
        texts << skin.Text;
    }
    for (const QString& text : texts) {
        EXPECT_FALSE(text.trimmed().isEmpty());
        EXPECT_EQ(StyleSheetWarnings(text), QStringList());
        // The whole program: each skin says how these look.
        for (const char* part : {"QTabBar::tab", "QHeaderView::section", "QPushButton", "QLineEdit:focus", "QComboBox",
                                 "QGroupBox", "QMenu::item:selected", "QStatusBar", "QTableView"})
            EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    }
    EXPECT_EQ(texts.size(), QSet<QString>(texts.begin(), texts.end()).size()) << "two skins look the same";
    // The check itself sees a broken sheet.
    EXPECT_FALSE(StyleSheetWarnings(QStringLiteral("QWidget { color: red; ")).isEmpty());
}

QStringList* gWarnings = nullptr;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (gWarnings && type != QtDebugMsg && type != QtInfoMsg)
        gWarnings->append(message);
}

TEST_F(Skins, EachSkinAppliesToTheWholeProgram) {
    // The program's windows are there while the skins change, so Qt polishes every kind of control.
    auto window = StartWindow({"-LoadFromStarter"});
    window->FInitialized = true;   // shown as after a sign-on
    window->NewKVXTab();
    window->show();
    for (const QString& name : ListSkins(kShippedSkins)) {
        SCOPED_TRACE(name.toStdString());
        MessageBox::ClearShown();
        QStringList warnings;
        gWarnings = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
        const bool applied = SkinManager().SetSkin(name, nullptr);
        QApplication::processEvents();
        window->grab();
        qInstallMessageHandler(previous);
        gWarnings = nullptr;
        EXPECT_TRUE(applied);
        EXPECT_EQ(warnings, QStringList());
        EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
        EXPECT_EQ(qApp->styleSheet(), name == kBuiltInSkinName ? BuiltInSkinText() : ReadSkin(kShippedSkins, name).Text);
        EXPECT_EQ(SkinManager().SkinName, name);
    }
    SkinManager().SwitchOff();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(Skins, AnUnusableSkinFallsBackToTheBuiltInLookWithAMessage) {
    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("Kaputt.qss")), "QWidget { color: red; ");
    WriteFile(folder.filePath(QStringLiteral("Leer.qss")), "  \r\n");
    SkinManager().SkinDirectory = folder.path();
    for (const char* name : {"Kaputt", "Leer", "Fehlt"}) {
        SCOPED_TRACE(name);
        MessageBox::ClearShown();
        qApp->setStyleSheet(QString());
        EXPECT_FALSE(SkinManager().SetSkin(QString::fromLatin1(name), nullptr));
        EXPECT_EQ(qApp->styleSheet(), BuiltInSkinText());
        EXPECT_EQ(SkinManager().SkinName, kBuiltInSkinName);
        ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
        EXPECT_TRUE(MessageBox::ShownTexts().first().startsWith(QStringLiteral("Der Skin \"%1\" kann nicht").arg(name)));
        EXPECT_TRUE(MessageBox::ShownTexts().first().endsWith(QStringLiteral("Es wird die Standard-Oberfläche verwendet.")));
    }
}

TEST_F(Skins, TheStoredSkinAppliesAtStartAndTheBoxChangesIt) {
    SetSkin(3);
    auto window = StartWindow({"-LoadFromStarter"});
    QComboBox* box = window->SkinBox;
    const QStringList entries = SkinBoxEntries(ListSkins(kShippedSkins), true);
    EXPECT_EQ(Items(box), entries);
    EXPECT_EQ(box->currentIndex(), 3);
    EXPECT_EQ(qApp->styleSheet(), ReadSkin(kShippedSkins, entries[3]).Text);

    box->setCurrentIndex(1);   // "Kein Skin"
    emit box->activated(1);
    EXPECT_FALSE(SkinManager().Active);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    box->setCurrentIndex(2);
    emit box->activated(2);
    EXPECT_TRUE(SkinManager().Active);
    EXPECT_EQ(qApp->styleSheet(), BuiltInSkinText());
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

// Before any window exists only what needs no question applies; the rest waits for the main window.
TEST_F(Skins, TheStoredSkinAppliesWithoutAWindowOnlyWhenItNeedsNoQuestion) {
    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("Kaputt.qss")), "QWidget { color: red; ");
    WriteFile(folder.filePath(QStringLiteral("Gut.qss")), "QWidget { color: #123456; }");
    SkinManager().SkinDirectory = folder.path();
    const QStringList entries = SkinBoxEntries(ListSkins(folder.path()), true);
    ASSERT_EQ(entries.mid(2), QStringList({kBuiltInSkinName, "Gut", "Kaputt"}));
    struct Case {
        int stored;
        bool applies;
        QString sheet;   // in force afterwards
    };
    const QString before = QStringLiteral("QLabel { color: blue; }");
    for (const Case& c : {Case{0, false, before}, Case{1, true, QString()}, Case{2, true, BuiltInSkinText()},
                          Case{3, true, "QWidget { color: #123456; }"}, Case{4, false, before},
                          Case{99, true, BuiltInSkinText()}}) {
        SCOPED_TRACE(c.stored);
        qApp->setStyleSheet(before);
        SetSkin(c.stored);
        QStringList shown;
        int position = -1;
        EXPECT_EQ(ApplyStoredSkin(shown, position), c.applies);
        EXPECT_EQ(shown, entries);
        EXPECT_EQ(position, c.stored < entries.size() ? c.stored : 2);
        EXPECT_EQ(qApp->styleSheet(), c.sheet);
        EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    }
}

TEST_F(Skins, TheLoginDialogsBoxAppliesItsChoiceToTheProgram) {
    SetSkin(4);
    auto window = StartWindow({"-LoadFromStarter"});
    TFLogIn login(window.get());
    QComboBox* box = Control<QComboBox>(&login, "SkinBox");
    EXPECT_EQ(Items(box), Items(window->SkinBox));
    EXPECT_EQ(box->currentIndex(), 4);
    const QStringList entries = Items(window->SkinBox);
    for (const int position : {1, 3, 2}) {
        box->setCurrentIndex(position);
        emit box->activated(position);
        EXPECT_EQ(window->SkinBox->currentIndex(), position);
        EXPECT_EQ(qApp->styleSheet(), position == 1   ? QString()
                                      : position == 2 ? BuiltInSkinText()
                                                      : ReadSkin(kShippedSkins, entries[position]).Text);
    }
}

TEST_F(Skins, AFreshInstallShowsTheBuiltInSkin) {
    // No stored number: the default 15 lies beyond the box.
    auto window = StartWindow({"-LoadFromStarter"});
    EXPECT_EQ(window->SkinBox->currentText(), kBuiltInSkinName);
    EXPECT_EQ(qApp->styleSheet(), BuiltInSkinText());
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_F(Skins, ChoosingASkinFolder) {
    auto window = StartWindow({"-LoadFromStarter"});
    QComboBox* box = window->SkinBox;
    box->setCurrentIndex(4);
    emit box->activated(4);
    const QString before = qApp->styleSheet();

    // Cancelled: nothing changes, the box shows the skin in force again.
    FileDialog::SetNextFileName(QString());
    box->setCurrentIndex(0);
    emit box->activated(0);
    EXPECT_EQ(box->currentIndex(), 4);
    EXPECT_EQ(qApp->styleSheet(), before);

    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("Eigen.qss")), "QWidget { color: #123456; }");
    FileDialog::SetNextFileName(folder.path());
    box->setCurrentIndex(0);
    emit box->activated(0);
    EXPECT_EQ(SkinManager().SkinDirectory, folder.path());
    EXPECT_EQ(Items(box), QStringList({"Skin-Ordner...", "LongHorn (internal)", "Eigen"}));
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(qApp->styleSheet(), BuiltInSkinText());
    box->setCurrentIndex(2);
    emit box->activated(2);
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QWidget { color: #123456; }"));
}

}  // namespace

namespace {

// What the user sees in a masked field after clicking into it and typing.
QString TypedEcho(QLineEdit* edit, const QString& typed) {
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QApplication::processEvents();
    return edit->displayText();
}

TEST_F(Skins, EveryMaskedFieldShowsStarsUnderEverySkinAndWithoutOne) {
    UseStarPasswordEcho();
    FakeHost host;
    // Windows open before a skin changes keep their fields; new ones are polished under the skin.
    TFLogIn early(&host);
    early.show();
    TFUserManagement earlyUsers;
    earlyUsers.show();
    QStringList skins{kNoSkinEntry};
    skins += ListSkins(kShippedSkins);
    ASSERT_GE(skins.size(), 5);
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        if (skin == kNoSkinEntry)
            SkinManager().SwitchOff();
        else
            ASSERT_TRUE(SkinManager().SetSkin(skin, nullptr));
        QApplication::processEvents();
        TFLogIn login(&host);
        login.show();
        TFUserManagement users;
        users.show();
        const struct {
            QWidget* window;
            const char* field;
        } fields[] = {{&login, "PasswortEdit"}, {&users, "PWEdit"}, {&users, "BPWEdit"},
                      {&early, "PasswortEdit"}, {&earlyUsers, "PWEdit"}, {&earlyUsers, "BPWEdit"}};
        for (const auto& f : fields) {
            auto* edit = Control<QLineEdit>(f.window, f.field);
            QApplication::setActiveWindow(f.window);
            EXPECT_EQ(TypedEcho(edit, QStringLiteral("geheim")), QStringLiteral("******")) << f.field;
        }
        // A field that lost the focus (and its focus colour) still shows stars.
        EXPECT_EQ(Control<QLineEdit>(&users, "PWEdit")->displayText(), QStringLiteral("******"));
    }
}

}  // namespace
