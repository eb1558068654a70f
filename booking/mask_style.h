#pragma once
// The colours and grid set-up shared by the booking mask and its notes frame.
#include <QColor>
#include <QWidget>
#include <vector>

class THalvexGrid;
class TMaskGridDelegate;

// The focused field, the read-only price columns: light yellow.
inline const QColor kHighlightColour(255, 245, 155);
// Locked call-centre fields.
inline const QColor kSilverColour(0xC0, 0xC0, 0xC0);

// The backgrounds a mask field can have besides the skin's own.
enum class TFieldPaint { Window, Highlight, Silver, Button };

// Paints the field's background (Window: the skin's window colour again). The field keeps one style
// sheet of its own for all paints and only a property changes, so colouring a combo box never
// replaces a style sheet under its open popup.
void SetFieldColour(QWidget* field, TFieldPaint paint);
// The colour painted; invalid for the window colour.
QColor FieldColour(const QWidget* field);

// Row height 19, cell editing with the delegate, cursor on cells, tall enough for the header and
// visibleRows data rows. columnColours paints whole columns (invalid: none).
void StyleMaskGrid(THalvexGrid* grid, TMaskGridDelegate* editors, int visibleRows,
                   const std::vector<QColor>& columnColours = {});
// Sets the grid's row count (header included) and paints the new rows' coloured columns.
void SetMaskGridRows(THalvexGrid* grid, int rowCount);
