// The picture's tools as one table, and the rest of what the editor does
// with the mouse on its screen: colour stepping and swapping, the palette
// strip and the eye-dropper. Every tool paints the picture in memory
// through its one change function (canvas/picture.h).
#pragma once

#include "canvas/editor_state.h"
#include "canvas/picture_size.h"
#include "canvas/selection.h"
#include "platform/resources.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace pixmora {

enum class WhichColour { Foreground, Background };
enum class StepDirection { Up, Down };

// grid * (offset / grid), the quotient truncated toward zero.
std::int16_t snap_to_grid(std::int16_t grid, std::int16_t offset);
// A zoom cell: column c 0..99, row r 0..74 inside the picture; a shape
// dragged beyond the zoom box also reaches cells outside it.
struct ZoomCell {
    int c = 0;
    int r = 0;
    bool operator==(const ZoomCell&) const = default;
};

// The zoom cell under the cursor, which lies in the zoom box.
ZoomCell zoom_cell_under_cursor(const EditorState& state);
// The zoom cell the pointer is over, or would be over were the zoom box
// endless: cells left of and above it have negative numbers.
ZoomCell zoom_cell_at(int x, int y);

// The cells a shape tool covers between the cell it was pressed on and the
// pointer's cell; square makes a rectangle a square and an ellipse a
// circle (Shift). Cells outside the picture are left out.
using ShapeMask = std::array<bool, kPicturePixels>;
using ShapeCells = void (*)(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask);
void line_cells(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask);
void rectangle_cells(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask);
void filled_rectangle_cells(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask);
void ellipse_cells(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask);
void filled_ellipse_cells(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask);

// A pass with a tool's button (1 left, 2 right) held over the zoom box
// while no drag of a shape is open: the Brush and the Eraser paint the cell
// under the cursor on every such pass; Fill turns the 4-connected area of
// the cell's colour into the foreground (left) or background (right)
// colour, once per press and not on a press that painted with another
// tool; a shape tool opens its drag.
void paint_press(EditorState& state, int button);
void fill_press(EditorState& state, int button);
void shape_press(EditorState& state, int button);
// A drag step of a shape: the shape from the press cell to the pointer's
// cell is shown in both views, over the picture; and its release, which
// commits what is shown as one step of the history, wherever the pointer.
void shape_drag(EditorState& state);
void shape_release(EditorState& state);

// Every tool, one row each. Adding a tool is one row and its functions;
// the main loop's trigger table takes a row for each to choose it.
// Extended keys arrive as NUL followed by the scan code.
inline constexpr char kF3Code[] = {'\0', 61};

struct ToolRow {
    Tool tool = Tool::Brush;
    std::string_view name;
    std::string_view menu_button;         // the menu button choosing it, or ""
    std::array<std::string_view, 3> keys; // the keys choosing it; "" for none
    const CursorShape& (*cursor)() = nullptr;
    void (*press)(EditorState&, int button) = nullptr;
    void (*drag)(EditorState&) = nullptr;    // null: the tool opens no drag
    void (*release)(EditorState&) = nullptr; // null: the tool opens no drag
    ShapeCells shape = nullptr;              // the cells of a shape tool
    void (*cancel)() = nullptr; // Esc during its drag; null: what the drag shows is dropped
};

const CursorShape& line_cursor();
const CursorShape& rectangle_cursor();
const CursorShape& filled_rectangle_cursor();
const CursorShape& ellipse_cursor();
const CursorShape& filled_ellipse_cursor();
const CursorShape& select_cursor();

// clang-format off
inline constexpr std::array<ToolRow, 9> kToolRows{{
    {Tool::Brush, "Brush", "Brush", {"b", "B"}, brush_cursor, paint_press},
    {Tool::Eraser, "Eraser", "Eraser", {"e", "E"}, eraser_cursor, paint_press},
    {Tool::Fill, "Fill", "", {std::string_view{kF3Code, 2}, "g", "G"}, fill_cursor, fill_press},
    {Tool::Line, "Line", "", {"l", "L"}, line_cursor, shape_press, shape_drag, shape_release,
     line_cells},
    {Tool::Rectangle, "Rectangle", "", {"u"}, rectangle_cursor, shape_press, shape_drag,
     shape_release, rectangle_cells},
    {Tool::FilledRectangle, "Filled rectangle", "", {"U"}, filled_rectangle_cursor, shape_press,
     shape_drag, shape_release, filled_rectangle_cells},
    {Tool::Ellipse, "Ellipse", "", {"o"}, ellipse_cursor, shape_press, shape_drag, shape_release,
     ellipse_cells},
    {Tool::FilledEllipse, "Filled ellipse", "", {"O"}, filled_ellipse_cursor, shape_press,
     shape_drag, shape_release, filled_ellipse_cells},
    {Tool::Select, "Select", "", {"m", "M"}, select_cursor, select_press, select_drag,
     select_release, nullptr, select_cancel},
}};
// clang-format on

const ToolRow& tool_row(Tool tool);
// The row of the tool of that name; the Brush's for a name no row has.
Tool tool_named(std::string_view name);
std::string_view tool_name(Tool tool);

// Makes the tool the current one and shows its cursor; a shape being
// dragged is dropped first, and a change of tool leaves the selection.
void choose_tool(EditorState& state, Tool tool);

// The current tool on the zoom cell under the cursor; button is 1 (left)
// or 2 (right). Called on every pass the button is held over the zoom box.
void zoom_box_click(EditorState& state, int button);
// Once per pass of the main loop, before its rows: a drag of a shape that
// is open follows the pointer, ends on the release of its button (or a
// change of the buttons held) and is cancelled by Esc. True while the drag
// goes on after this pass's step: then nothing else acts on this pass.
bool follow_drag(EditorState& state);
// A drag of a shape is open.
bool drag_open();
// Opens a drag of the current tool with that button held, for a tool that
// shows its drag itself (the Select tool): its row's drag and release
// follow the pointer from the next pass on.
void open_tool_drag(Tool tool, int button);
// Drops an open drag, showing the picture as it is again.
void cancel_drag();

void step_colour(EditorState& state, WhichColour which, StepDirection direction);
// The foreground and background colours change places; both swatches are
// drawn again.
void swap_colours(EditorState& state);
// Redraws that swatch of the Selected Colours Box with its number.
void show_colour(EditorState& state, WhichColour which);
// The eye-dropper: waits for a click anywhere and takes the colour under
// it; the state keeps the position and buttons of that click.
void pick_from_screen(EditorState& state);
// Takes the colour of the palette strip under the cursor.
void pick_palette_colour(EditorState& state, WhichColour which);

} // namespace pixmora
