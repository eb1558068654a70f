#pragma once
// The result and input grids. The grids the program describes count a fixed header row 0 and a
// fixed column 0 and never have fewer than two rows, so "row 1" is the first data row and
// "RowCount - 2" the last but one. THalvexGrid keeps that arithmetic over a QTableWidget: row 0
// is the horizontal header, row r >= 1 is table row r - 1; columns are table columns as they
// stand, column 0 included. A grid without data shows one empty row, as the two-row minimum says.
//
// Cells hold their objects with shared ownership, so a row never points at a result that was freed
// while the grid still showed it.
#include <QTableWidget>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>

class THalvexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit THalvexGrid(QWidget* parent = nullptr);

    // Rows counted with the fixed row 0; never below 2.
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int count);
    int ColCount() const { return columnCount(); }
    void SetColCount(int count);

    // Texts; row 0 is the header. Texts are always plain text.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // The item of a data cell (created when missing) for colours, fonts and alignment; null for row 0
    // or outside the grid.
    QTableWidgetItem* CellItem(int col, int row);

    // The current data row in grid numbering (1 = first data row), 0 when none is current.
    int Row() const { return currentRow() < 0 ? 0 : currentRow() + 1; }
    void SetRow(int row);

    // Joins count columns of a data row into one cell, starting at col.
    void MergeRow(int col, int row, int count);

    // Empties every data row and its objects; one empty data row remains. Header texts stay.
    void ClearNonFixed();

    // Widens each column from first to last (inclusive) that would cut a value it shows; narrower
    // values never shrink a column.
    void WidenToValues(int first, int last);

    // The object of a cell. T must be the type it was stored as; otherwise null.
    template <class T>
    void SetObject(int col, int row, std::shared_ptr<T> object) {
        if (!object) {
            FObjects.erase({col, row});
            return;
        }
        FObjects.insert_or_assign(std::pair{col, row}, Held{std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(object)),
                                    std::type_index(typeid(std::remove_const_t<T>))});
    }
    template <class T>
    T* Object(int col, int row) const {
        auto it = FObjects.find({col, row});
        if (it == FObjects.end() || it->second.type != std::type_index(typeid(std::remove_const_t<T>)))
            return nullptr;
        return static_cast<T*>(it->second.object.get());
    }
    bool HasObject(int col, int row) const { return FObjects.count({col, row}) != 0; }
    // The object with its shared ownership, for a row of another grid that must keep it alive.
    template <class T>
    std::shared_ptr<T> SharedObject(int col, int row) const {
        T* object = Object<T>(col, row);
        return object ? std::shared_ptr<T>(FObjects.at({col, row}).object, object) : nullptr;
    }

private:
    struct Held {
        std::shared_ptr<void> object;
        std::type_index type;
    };
    std::map<std::pair<int, int>, Held> FObjects;
};
