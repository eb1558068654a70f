// The main window's pages, its search and booking tabs and the frame list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "shell/frame_list.h"
#include "shell/main_window.h"
#include "shell/page_control.h"
#include "support/shell_fixture.h"
#include "xmlclient/globales.h"

namespace {

class MainWindowTabs : public ShellEnvironment {};

QStringList Captions(const QTabWidget* pages) {
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions << pages->tabText(i);
    return captions;
}

int EntriesOn(const TfrmKVXMain& window, const QTabWidget* pages) {
    int count = 0;
    for (int i = 0; i < window.FFrameList.Count(); ++i)
        if (pages->indexOf(window.FFrameList.Items(i)->TabSheet()) >= 0)
            ++count;
    return count;
}

TEST_F(MainWindowTabs, AtTheRestoredSizeEveryPageCaptionIsVisibleInAsManyRowsAsNeeded) {
    auto window = StartWindow({"-LoadFromStarter", "username=a", "passwort=b"});
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(window->FInitialized);
    QApplication::processEvents();
    const QRect corner(window->TopPanel->mapTo(window.get(), QPoint(0, 0)), window->TopPanel->size());
    QList<QRect> places;
    for (int i = 0; i < window->pcMain->count(); ++i) {
        QWidget* page = window->pcMain->widget(i);
        TPageTab* tab = window->pcMain->TabOf(page);
        ASSERT_NE(tab, nullptr);
        SCOPED_TRACE(tab->text().toStdString());
        EXPECT_EQ(tab->text(), window->pcMain->tabText(i));
        EXPECT_EQ(tab->isVisibleTo(window.get()), window->pcMain->isTabVisible(i));
        if (!window->pcMain->isTabVisible(i))
            continue;
        const QRect place(tab->mapTo(window.get(), QPoint(0, 0)), tab->size());
        EXPECT_GE(tab->width(), tab->sizeHint().width());   // the whole caption fits
        EXPECT_TRUE(window->rect().contains(place));
        EXPECT_FALSE(place.intersects(corner));
        for (const QRect& other : places)
            EXPECT_FALSE(place.intersects(other));
        places << place;
    }
    EXPECT_GE(places.size(), 8);   // VTO-DEMO shows in test mode
    // Clicking a tab turns the page.
    QTest::mouseClick(window->pcMain->TabOf(window->tsBuchungen), Qt::LeftButton);
    EXPECT_EQ(window->pcMain->currentWidget(), window->tsBuchungen);
    // The tab rows go with the pages.
    window->pcMain->hide();
    EXPECT_FALSE(window->pcMain->Header()->isVisibleTo(window.get()));
}

TEST_F(MainWindowTabs, PagesOfTheMainWindow) {
    auto window = StartWindow({"-LoadFromStarter"});
    EXPECT_EQ(Captions(window->pcMain), QStringList({"Preisvergleich", "QVD", "Buchungen", "Online-Druckcenter", "Demo",
                                                     "Online-Katalog", "Veranstalterauswahl", "VTO-DEMO", "Optionen"}));
    for (QWidget* hidden : {window->tsAmadeus, window->tsVTO})
        EXPECT_FALSE(window->pcMain->isTabVisible(window->pcMain->indexOf(hidden)));
    EXPECT_EQ(window->pcMain->currentWidget(), window->tsKVX);
    EXPECT_EQ(window->pcKVXData->tabPosition(), QTabWidget::South);
    // The code lists exist before any sign-on, empty.
    EXPECT_EQ(window->FVeranstalter.Count(), 0);
    EXPECT_EQ(window->FFlughaefen.Count(), 0);
}

TEST_F(MainWindowTabs, NewTabsAreNamedListedAndNotActivated) {
    auto window = StartWindow({"-LoadFromStarter", "expedient=EX9"});
    window->FUser.Expedient = QStringLiteral("EX9");
    QWidget* first = window->NewQVDTab();
    QWidget* second = window->NewQVDTab();
    QWidget* search = window->NewKVXTab();

    static const QRegularExpression name(QStringLiteral("^tsQVD\\d{17}$"));
    EXPECT_TRUE(name.match(first->objectName()).hasMatch()) << first->objectName().toStdString();
    EXPECT_TRUE(search->objectName().startsWith(QStringLiteral("tsKVX")));
    EXPECT_EQ(search->objectName().size(), 22);
    EXPECT_EQ(Captions(window->pcQVDData), QStringList({"unbenannt", "unbenannt"}));
    EXPECT_EQ(window->pcQVDData->currentWidget(), first);

    ASSERT_EQ(window->FFrameList.Count(), 3);
    EXPECT_EQ(window->FFrameList.Items(0)->TabSheet(), first);
    EXPECT_EQ(window->FFrameList.Items(2)->TabSheet(), search);
    EXPECT_TRUE(window->FFrameList.Items(1)->QueryName().isEmpty());
    auto* frame = dynamic_cast<FakeBookingFrame*>(window->FFrameList.Items(1)->Frame());
    ASSERT_TRUE(frame);
    // On the sheet, in the scroll area that lets it scroll on a small screen; freed with the sheet.
    EXPECT_TRUE(second->isAncestorOf(frame));
    EXPECT_EQ(frame->initCalls, 1);
    EXPECT_EQ(frame->agent, QStringLiteral("EX9"));
    EXPECT_TRUE(window->IsBookingSheet(second));
    EXPECT_FALSE(window->IsSearchSheet(second));
    EXPECT_EQ(window->SearchFrameOf(second), nullptr);

    window->QVDNeuClick();
    EXPECT_EQ(window->pcQVDData->currentIndex(), 2);
    window->KVXNeuClick();
    EXPECT_EQ(window->pcKVXData->currentIndex(), 1);
}

TEST_F(MainWindowTabs, TheLastTabIsReplacedByAFreshOne) {
    auto window = StartWindow({"-LoadFromStarter"});
    QWidget* only = window->NewQVDTab();
    QPointer<QWidget> oldFrame = window->FFrameList.Items(0)->Frame();
    window->pcQVDData->setTabText(0, QStringLiteral("Meine Buchung"));
    window->Schlieen1Click();

    EXPECT_TRUE(oldFrame.isNull());   // the sheet freed its frame
    ASSERT_EQ(window->pcQVDData->count(), 1);
    EXPECT_NE(window->pcQVDData->widget(0), only);
    EXPECT_EQ(Captions(window->pcQVDData), QStringList({"unbenannt"}));
    ASSERT_EQ(window->FFrameList.Count(), 1);
    auto* fresh = dynamic_cast<FakeBookingFrame*>(window->FFrameList.Items(0)->Frame());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->initCalls, 1);
}

TEST_F(MainWindowTabs, CloseAllLeavesOneEmptyBookingTab) {
    auto window = StartWindow({"-LoadFromStarter"});
    window->NewKVXTab();
    QList<QPointer<QWidget>> sheets;
    for (int i = 0; i < 5; ++i) {
        sheets << window->NewQVDTab();
        window->pcQVDData->setTabText(i, QStringLiteral("Tab %1").arg(i));
    }
    window->pcQVDData->setCurrentIndex(2);
    window->AllesSchliessen1Click();
    for (const QPointer<QWidget>& sheet : sheets)
        EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(Captions(window->pcQVDData), QStringList({"unbenannt"}));
    EXPECT_EQ(EntriesOn(*window, window->pcQVDData), 1);
    EXPECT_EQ(EntriesOn(*window, window->pcKVXData), 1);
    EXPECT_EQ(window->FFrameList.Count(), 2);
}

TEST_F(MainWindowTabs, RightClickOpensTheMenuAndClosingActsOnTheActiveTab) {
    auto window = StartWindow({"-LoadFromStarter"});
    window->FInitialized = true;   // shown as after a sign-on
    window->show();
    QWidget* first = window->NewKVXTab();
    QPointer<QWidget> second = window->NewKVXTab();
    window->pcKVXData->setCurrentWidget(first);

    QTabBar* bar = window->pcKVXData->tabBar();
    const QPoint onSecond = bar->tabRect(1).center();
    QTest::mousePress(bar, Qt::RightButton, Qt::NoModifier, onSecond);
    QTest::mouseRelease(bar, Qt::RightButton, Qt::NoModifier, onSecond);
    EXPECT_TRUE(window->popKVX->isVisible());
    EXPECT_FALSE(window->popQVD->isVisible());
    EXPECT_EQ(window->pcKVXData->currentWidget(), first);   // a right click does not switch tabs
    window->popKVX->hide();

    window->Schlieen2->trigger();
    EXPECT_FALSE(second.isNull());
    ASSERT_EQ(window->pcKVXData->count(), 1);
    EXPECT_EQ(window->pcKVXData->widget(0), second.data());
    EXPECT_EQ(window->FFrameList.Count(), 1);
}

TEST_F(MainWindowTabs, ClosingUnlistedSheetsAndDeletingSavedQueries) {
    auto window = StartWindow({"-LoadFromStarter"});
    // A sheet without an entry: nothing but the last-tab rule.
    auto* stray = new QWidget(window->pcQVDData);
    window->pcQVDData->addTab(stray, QStringLiteral("fremd"));
    window->CloseQVDTab(stray, true);
    EXPECT_EQ(window->pcQVDData->count(), 2);
    EXPECT_EQ(window->FFrameList.Count(), 1);
    window->CloseQVDTab(nullptr, true);
    EXPECT_EQ(window->pcQVDData->count(), 2);

    QDir().mkpath(window->FUserDir + "KVX");
    const QString saved = window->FUserDir + "KVX/Meine Reise";
    const QString outside = window->FUserDir + "outside";
    for (const QString& path : {saved, outside}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<search/>");
    }
    QWidget* named = window->NewKVXTab();
    window->FFrameList.EntryOfSheet(named)->SetQueryName(QStringLiteral("Meine Reise"));
    QWidget* traversing = window->NewKVXTab();
    window->FFrameList.EntryOfSheet(traversing)->SetQueryName(QStringLiteral("../outside"));
    QWidget* kept = window->NewKVXTab();
    window->FFrameList.EntryOfSheet(kept)->SetQueryName(QStringLiteral("Meine Reise"));

    window->CloseKVXTab(traversing, true);
    delete traversing;
    EXPECT_TRUE(QFile::exists(outside));
    window->CloseKVXTab(kept, false);
    delete kept;
    EXPECT_TRUE(QFile::exists(saved));
    window->CloseKVXTab(named, true);
    delete named;
    EXPECT_FALSE(QFile::exists(saved));
}

TEST_F(MainWindowTabs, CloseQuestionAndSkinNumber) {
    auto window = StartWindow({"-LoadFromStarter"});
    window->SkinBox->addItems({"Skin-Ordner...", "Kein Skin", "A", "B"});
    window->SkinBox->setCurrentIndex(3);
    window->FInitialized = true;   // shown as after a sign-on
    window->show();

    MessageBox::SetNextAnswer(MessageBox::No);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBox::ShownBoxes().first().kind, MessageBox::Confirmation);
    EXPECT_EQ(MessageBox::ShownBoxes().first().caption, QStringLiteral("HalvexPelora - Desktop"));
    EXPECT_EQ(MessageBox::ShownTexts().first(), QStringLiteral("Möchten Sie HalvexPelora - Desktop wirklich beenden?"));
    EXPECT_EQ(GetSkin(), 3);

    window->SkinBox->setCurrentIndex(2);
    MessageBox::SetNextAnswer(MessageBox::Yes);
    QTest::mouseClick(window->MainCloseBtn, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(GetSkin(), 2);
}

TEST_F(MainWindowTabs, KeysTypedInTheWindowAreRemembered) {
    auto window = StartWindow({"-LoadFromStarter"});
    window->FInitialized = true;   // shown as after a sign-on
    window->show();
    QWidget* sheet = window->NewQVDTab();
    auto* edit = new QLineEdit(sheet);
    LastKey = 0;
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(LastKey, int(Qt::Key_Tab));
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(LastKey, int(Qt::Key_Down));
    QLineEdit elsewhere;   // another window's keys are not the main window's
    QTest::keyClick(&elsewhere, Qt::Key_A);
    EXPECT_EQ(LastKey, int(Qt::Key_Down));
}

TEST_F(MainWindowTabs, PageChanges) {
    auto window = StartWindow({"-LoadFromStarter"});
    auto* bookings = dynamic_cast<FakeBookingsList*>(window->framBuchungen1);
    ASSERT_TRUE(bookings);

    window->pcMain->setCurrentWidget(window->tsKatalog);
    EXPECT_EQ(window->wbKatalog->Url(), TfrmKVXMain::KatalogAddress());
    // What the user browsed to stays when the page is shown again.
    const QUrl browsed(QStringLiteral("https://example.org/hotel/42"));
    window->wbKatalog->Navigate(browsed);
    window->pcMain->setCurrentWidget(window->tsBuchungen);
    EXPECT_EQ(bookings->calls, QStringList({"Init", "pbStartClick"}));
    window->pcMain->setCurrentWidget(window->tsKatalog);
    EXPECT_EQ(window->wbKatalog->Url(), browsed);
    window->pcMain->setCurrentWidget(window->tsBuchungen);
    EXPECT_EQ(bookings->calls, QStringList({"Init", "pbStartClick", "Init", "pbStartClick"}));
    EXPECT_FALSE(window->wbVTO->HasDocument());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTabs, RefreshReachesOnlySearchFramesOnTheVisibleComparisonPage) {
    auto window = StartWindow({"-LoadFromStarter"});
    window->NewKVXTab();
    window->NewKVXTab();
    window->NewQVDTab();
    window->RefreshKVXGrids();   // window not shown: nothing
    window->FInitialized = true;   // shown as after a sign-on
    window->show();
    window->RefreshKVXGrids();
    window->pcMain->setCurrentWidget(window->tsQVDMain);
    window->RefreshKVXGrids();   // another page in front: nothing
    for (int i = 0; i < 2; ++i) {
        auto* frame = dynamic_cast<FakeSearchFrame*>(window->FFrameList.Items(i)->Frame());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->refreshCalls, 1);
    }
}

TEST(FrameList, EntriesInCreationOrderWatchTheirWidgets) {
    TFrameList list;
    QWidget a, b;
    auto* frame = new QWidget(&a);
    auto first = std::make_unique<TFrameEntry>();
    first->SetTabSheet(&a);
    first->SetFrame(frame);
    list.Add(std::move(first));
    auto second = std::make_unique<TFrameEntry>();
    second->SetTabSheet(&b);
    second->SetQueryName(QStringLiteral("x"));
    list.Add(std::move(second));
    EXPECT_EQ(list.IndexOfSheet(&b), 1);
    EXPECT_EQ(list.IndexOfFrame(frame), 0);
    EXPECT_EQ(list.IndexOfSheet(nullptr), -1);
    EXPECT_EQ(list.Items(2), nullptr);
    delete frame;
    EXPECT_EQ(list.Items(0)->Frame(), nullptr);   // a freed frame is never reached through the list
    list.Delete(0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->QueryName(), QStringLiteral("x"));
}

}  // namespace
