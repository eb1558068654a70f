// The window "What's New" with the change log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>

#include "shell/change_log.h"
#include "shell/main_window.h"
#include "shell/whats_new.h"
#include "support/shell_fixture.h"

namespace {

class WhatsNew : public ShellEnvironment {};

TEST(ChangeLog, EntriesInOrder) {
    const std::vector<TChangeLogEntry>& log = ChangeLog();
    ASSERT_EQ(log.size(), 67u);
    EXPECT_STREQ(log.front().Date, "30.12.2005");
    EXPECT_STREQ(log.front().Text, "Skin-Benutzeroberfläche mit 24 Skins.");
    EXPECT_STREQ(log.back().Date, "27.11.2006");
    EXPECT_STREQ(log.back().Text, "Pelora: Benutzername und Passwort kann jetzt mit Parametern übergeben werden. "
                                  "Aufruf Pelora:  \"...\\KVXstarter.exe\" username=xxx passwort=xxx");
    // Chronological, as dd.mm.yyyy.
    for (size_t i = 1; i < log.size(); ++i) {
        const QDate before = QDate::fromString(QString::fromLatin1(log[i - 1].Date), QStringLiteral("dd.MM.yyyy"));
        const QDate date = QDate::fromString(QString::fromLatin1(log[i].Date), QStringLiteral("dd.MM.yyyy"));
        ASSERT_TRUE(date.isValid()) << log[i].Date;
        EXPECT_LE(before, date) << i;
    }
}

TEST(WhatsNewWindow, GridShowsEveryEntryAndSelectsTheLast) {
    TFWhatsNew window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("What's New"));
    EXPECT_EQ(window.size(), QSize(870, 630));
    EXPECT_EQ(window.MainCloseBtn->toolTip(), QStringLiteral("Übersicht schließen."));
    QTableWidget* grid = window.grdDetails;
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Datum"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Beschreibung"));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Status"));
    ASSERT_EQ(grid->rowCount(), 68);   // the entries and one empty row below them
    const std::vector<TChangeLogEntry>& log = ChangeLog();
    for (int row = 0; row < 67; ++row) {
        EXPECT_EQ(grid->item(row, 0)->text(), QString::fromUtf8(log[static_cast<size_t>(row)].Date));
        EXPECT_EQ(grid->item(row, 1)->text(), QString::fromUtf8(log[static_cast<size_t>(row)].Text));
        EXPECT_TRUE(grid->item(row, 2)->text().isEmpty());
        EXPECT_FALSE(grid->item(row, 2)->icon().isNull());
    }
    EXPECT_TRUE(grid->item(67, 1)->text().isEmpty());
    EXPECT_TRUE(grid->item(67, 2)->icon().isNull());
    EXPECT_EQ(grid->item(67, 0)->background().color(), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(grid->currentRow(), 66);
    EXPECT_TRUE(grid->item(66, 1)->isSelected());

    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(grid->visualItemRect(grid->item(66, 1)).intersects(grid->viewport()->rect()));
    for (const int width : {870, 1200}) {
        window.resize(width, 630);
        QApplication::processEvents();
        EXPECT_EQ(grid->columnWidth(0), 78);
        EXPECT_EQ(grid->columnWidth(2), 64);
        EXPECT_EQ(grid->columnWidth(1), grid->viewport()->width() - 78 - 64) << width;
    }
    window.MainCloseBtn->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(WhatsNewWindow, EveryDescriptionShowsWholeInItsRow) {
    TFWhatsNew window;
    window.show();
    QApplication::processEvents();
    QTableWidget* grid = window.grdDetails;
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    bool wrapped = false;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString text = grid->item(row, 1)->text();
        const QRect cell = grid->visualItemRect(grid->item(row, 1));
        const QRect needed = grid->fontMetrics().boundingRect(QRect(0, 0, cell.width() - 2 * margin, 10000),
                                                             Qt::TextWordWrap, text);
        EXPECT_LE(needed.width(), cell.width() - 2 * margin) << row;
        EXPECT_LE(needed.height(), cell.height()) << row << " " << text.toStdString();
        wrapped = wrapped || needed.height() > grid->fontMetrics().lineSpacing();
    }
    // The last entry is longer than its column: it takes a second line.
    EXPECT_TRUE(wrapped);
    // The selected last entry stands wholly in view.
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualItemRect(grid->item(66, 1))));
}

TEST_F(WhatsNew, OpensModallyFromTheMainWindow) {
    auto window = StartWindow({"-LoadFromStarter"});
    bool seen = false;
    QTimer::singleShot(50, [&seen] {
        if (auto* shown = qobject_cast<TFWhatsNew*>(QApplication::activeModalWidget())) {
            seen = true;
            shown->MainCloseBtn->click();
        }
    });
    window->MainWhatsNewBtn->click();
    EXPECT_TRUE(seen);
}

}  // namespace
