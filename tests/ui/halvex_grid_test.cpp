/*
 * Checks the grid's own numbering against that of the Qt table beneath it, the lifetime of objects
 * attached to cells, and the guarded signal connections. Grid rows count the header as row 0, so
 * grid row n is Qt row n - 1, and the grid's calls take the column before the row. The connection
 * test installs a display shared by the whole program and has to remove it itself, as there is no
 * fixture here.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ui/exception_guard.h"
#include "ui/halvex_grid.h"

TEST(HalvexGrid, CountsTheFixedRowAndNeverFallsBelowTwoRows) {
    THalvexGrid grid;
    grid.SetColCount(3);
    EXPECT_EQ(grid.RowCount(), 2);
    // Requests for 0 and 1 are raised to 2, the header and one data row. A request for 5 stays 5,
    // which is 4 rows for Qt.
    for (const auto& [asked, kept] : {std::pair{0, 2}, {1, 2}, {2, 2}, {5, 5}}) {
        grid.SetRowCount(asked);
        EXPECT_EQ(grid.RowCount(), kept) << asked;
        EXPECT_EQ(grid.rowCount(), kept - 1) << asked;
    }
}

TEST(HalvexGrid, RowZeroIsTheHeaderAndRowOneTheFirstDataRow) {
    THalvexGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(3);
    grid.SetCells(1, 0, "Preis");
    grid.SetCells(1, 1, "499");
    grid.SetCells(0, 2, "<b>Hotel</b>");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Preis");
    // Qt's item takes row, then column: the text set at column 1, grid row 1 is found at Qt row 0,
    // column 1.
    EXPECT_EQ(grid.item(0, 1)->text(), "499");
    EXPECT_EQ(grid.Cells(0, 2), "<b>Hotel</b>");
    EXPECT_EQ(grid.Cells(0, grid.RowCount() - 2), "");   // "RowCount - 2" is row 1 here
    EXPECT_EQ(grid.Cells(1, grid.RowCount() - 2), "499");
    // Outside the grid reads empty and writes nothing.
    grid.SetCells(5, 1, "x");
    grid.SetCells(0, 3, "x");
    EXPECT_EQ(grid.Cells(5, 1), "");
    EXPECT_EQ(grid.CellItem(0, 0), nullptr);
}

TEST(HalvexGrid, CellObjectsStayAliveWhileTheGridShowsThem) {
    THalvexGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(3);
    std::weak_ptr<QString> watch;
    {
        // The list goes out of scope with this block, so afterwards only the grid can keep it
        // alive.
        auto list = std::make_shared<std::vector<QString>>(std::vector<QString>{"a", "b"});
        // An item of a list, held through the list it belongs to.
        std::shared_ptr<QString> item(list, &(*list)[1]);
        watch = item;
        grid.SetObject(0, 2, item);
    }
    // The watch shares its count with the whole list, so it expires only when the list itself is
    // freed.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(*grid.Object<QString>(0, 2), "b");
    EXPECT_EQ(grid.Object<int>(0, 2), nullptr);   // asked as another type
    EXPECT_EQ(grid.Object<QString>(1, 2), nullptr);
    grid.SetRowCount(2);   // row 2 goes, and its object with it
    EXPECT_TRUE(watch.expired());

    grid.SetRowCount(4);
    grid.SetObject(1, 3, std::make_shared<QString>("c"));
    grid.SetCells(1, 0, "Kopf");
    grid.ClearNonFixed();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_FALSE(grid.HasObject(1, 3));
    EXPECT_EQ(grid.Cells(1, 0), "Kopf");
}

TEST(HalvexGrid, CurrentRowInGridNumbers) {
    THalvexGrid grid;
    grid.SetColCount(1);
    grid.SetRowCount(4);
    grid.SetRow(3);
    EXPECT_EQ(grid.Row(), 3);
    grid.SetRow(0);   // the header row cannot be current
    EXPECT_EQ(grid.Row(), 3);
}

namespace {
struct Receiver : QObject {
    int calls = 0;
    void Throwing() {
        ++calls;
        throw std::runtime_error("kaputt");
    }
};
}  // namespace

TEST(ConnectGuarded, RoutesAnExceptionOfTheSlotToTheDisplay) {
    QString shown;
    SetExceptionDisplay([&](const std::exception_ptr& e) { shown = ExceptionMessage(e); });
    Receiver receiver;
    QObject sender;
    ConnectGuarded(&sender, &QObject::objectNameChanged, &receiver, &Receiver::Throwing);
    int withArgument = 0;
    ConnectGuarded(&sender, &QObject::objectNameChanged, &receiver,
                   [&](const QString& name) { withArgument = name.size(); });
    // Both connections run during this call. The first one's exception does not stop the second,
    // which receives "abc" and stores its length 3.
    sender.setObjectName("abc");
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(shown, "kaputt");
    EXPECT_EQ(withArgument, 3);
    SetExceptionDisplay({});
}
