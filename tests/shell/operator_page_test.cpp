// Hiding tour operators on the page "Veranstalterauswahl" and the operator lists new frames get.
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QTest>

#include "platform/ini_file.h"
#include "ui/message_box.h"
#include "shell/frame_list.h"
#include "shell/main_window.h"
#include "shell/operator_page.h"
#include "shell/operator_selection.h"
#include "support/shell_fixture.h"
#include "xmlclient/globales.h"

namespace {

class OperatorPage : public ShellEnvironment {
protected:
    QByteArray IniBytes() const {
        QFile file(ProgramIniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QStringList Names(const TVembaList& list) {
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Strings(i);
    return names;
}

QStringList Codes(const std::vector<TOperatorRow>& rows, bool hidden) {
    QStringList codes;
    for (const TOperatorRow& row : rows)
        if (row.Hidden == hidden)
            codes << row.Code;
    return codes;
}

void FillOperators(TVembaList& list, const QList<QPair<QString, QString>>& entries) {
    for (const auto& [code, name] : entries)
        list.AddObject(code, std::make_unique<TStringObject>(name));
}

TEST(OperatorSelection, RowsSortingAndSaving) {
    TVembaList all;
    FillOperators(all, {{"ZZ", "zeta &amp; Co"}, {"aa", "&Auml;gypten Reisen"}, {"MM", "Mondial"}});
    std::vector<TOperatorRow> rows = OperatorRows(all, {"zz"});
    EXPECT_EQ(rows, (std::vector<TOperatorRow>{{"ZZ", "zeta & Co", true}, {"aa", "Ägypten Reisen", false},
                                               {"MM", "Mondial", false}}));
    SortOperatorRows(rows, 2, true);
    EXPECT_EQ(Codes(rows, false) + Codes(rows, true), QStringList({"aa", "MM", "ZZ"}));
    SortOperatorRows(rows, 1, false);
    EXPECT_EQ(rows.front().Code, QStringLiteral("ZZ"));
    EXPECT_EQ(rows.back().Code, QStringLiteral("aa"));
}

TEST_F(OperatorPage, SavingWritesTheHiddenCodesAndTheVisibleListKeepsItsEmptyEntry) {
    WriteIni("[NVTO3]\r\nOLD=\r\n[NVTO4]\r\nKEEP=\r\n");
    TVembaList veranstalter;
    const std::vector<TOperatorRow> rows = {{"B", "b", false}, {"H1", "h", true}, {"A", "a", false}, {"H2", "i", true}};
    SaveOperatorSelection(rows, 3, veranstalter);
    EXPECT_EQ(Names(veranstalter), QStringList({"", "B", "A"}));
    EXPECT_EQ(LoadNVTOCodes(3), QStringList({"H1", "H2"}));
    EXPECT_EQ(LoadNVTOCodes(4), QStringList({"KEEP"}));
    EXPECT_TRUE(IniBytes().contains("[NVTO3]\r\nH1=\r\nH2=\r\n")) << IniBytes().toStdString();

    SaveOperatorSelection({{"B", "b", false}}, 3, veranstalter);
    EXPECT_TRUE(LoadNVTOCodes(3).isEmpty());
    EXPECT_EQ(Names(veranstalter), QStringList({"", "B"}));
}

TEST_F(OperatorPage, HidingAnOperatorLeavesItOutOfNewTabsOnly) {
    WriteIni(IniBytes() + "[NVTO2]\r\nbrt=\r\n");
    CurrentUserNr = 2;
    auto window = StartWindow({"-LoadFromStarter"});
    window->FVeranstalter.Add(QString());
    for (const char* code : {"ALD", "CVT", "DLM", "EST"})
        window->FVeranstalter.Add(QString::fromLatin1(code));
    QWidget* openTab = window->NewKVXTab();
    window->FInitialized = true;   // shown as after a sign-on
    window->show();

    TOperatorPage* page = window->FOperatorPage;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parentWidget(), window->tsVeranstalter);
    window->pcMain->setCurrentWidget(window->tsVeranstalter);
    QTableWidget* grid = page->grdVA;
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Code"));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Veranstaltername"));
    ASSERT_EQ(grid->rowCount(), 5);   // all operators of the service, hidden ones included
    EXPECT_EQ(Names(window->FVAListe), QStringList({"ALD", "BRT", "CVT", "DLM", "EST"}));
    EXPECT_EQ(window->FNVTOCodes, QStringList{"brt"});
    EXPECT_EQ(window->FSessionVA, &window->FVeranstalter);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("BRT"));
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("Boreas Touristik"));
    EXPECT_TRUE(grid->item(1, 0)->data(Qt::UserRole).toBool());
    EXPECT_FALSE(grid->item(2, 0)->data(Qt::UserRole).toBool());

    // Show BRT again, hide CVT, and sort by name descending (second click on the header).
    page->grdVAClickCell(2, 1);
    page->grdVAClickCell(0, 2);
    EXPECT_TRUE(page->pbSave->isDefault());
    page->grdVACanSort(0);   // the icon column does not sort
    EXPECT_EQ(page->Rows().front().Code, QStringLiteral("ALD"));
    page->grdVACanSort(2);
    page->grdVACanSort(2);
    EXPECT_EQ(Codes(page->Rows(), false), QStringList({"EST", "DLM", "BRT", "ALD"}));

    MessageBox::ClearShown();
    QTest::keyClick(grid, Qt::Key_Return);   // Enter saves while a change is pending
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("Einstellungen wurden gespeichert!")});
    EXPECT_FALSE(page->pbSave->isDefault());
    EXPECT_EQ(LoadNVTOCodes(2), QStringList{"CVT"});
    EXPECT_EQ(Names(window->FVeranstalter), QStringList({"", "EST", "DLM", "BRT", "ALD"}));

    QWidget* newTab = window->NewKVXTab();
    auto* newFrame = dynamic_cast<FakeSearchFrame*>(window->FFrameList.EntryOfSheet(newTab)->Frame());
    auto* oldFrame = dynamic_cast<FakeSearchFrame*>(window->FFrameList.EntryOfSheet(openTab)->Frame());
    ASSERT_TRUE(newFrame && oldFrame);
    EXPECT_EQ(newFrame->operators, QStringList({"", "EST", "DLM", "BRT", "ALD"}));
    EXPECT_EQ(oldFrame->operators, QStringList({"", "ALD", "CVT", "DLM", "EST"}));
}

TEST_F(OperatorPage, AnErrorAnswerLeavesTheGridAsItWas) {
    auto window = StartWindow({"-LoadFromStarter"});
    window->FInitialized = true;
    window->show();
    window->pcMain->setCurrentWidget(window->tsVeranstalter);
    ASSERT_EQ(window->FOperatorPage->grdVA->rowCount(), 5);
    window->pcMain->setCurrentWidget(window->tsKVX);
    server.Queue(standin::Reply::ServiceError("999", "Zugriff verweigert"));
    MessageBox::ClearShown();
    window->pcMain->setCurrentWidget(window->tsVeranstalter);
    EXPECT_EQ(window->FOperatorPage->grdVA->rowCount(), 5);
    EXPECT_EQ(window->FVAListe.Count(), 5);
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::ShownTexts().first().contains(QStringLiteral("Zugriff verweigert")));
}

}  // namespace
