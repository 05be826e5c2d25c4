// The picture's tools as one table: each tool's name, the menu button that
// chooses it, its pointer, whether it paints with the brush's tip and, for
// a shape tool, its cells; make_tools() makes each tool's object from its
// row. Adding a tool is one row, its object, and its keys in the key map
// (shell/key_map.h).
#pragma once

#include "canvas/editor.h"
#include "canvas/editor_state.h"
#include "canvas/shapes.h"
#include "canvas/tool_cursors.h"
#include "platform/resources.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace pixmora {

struct ToolRow {
    Tool tool = Tool::Brush;
    std::string_view name;
    std::string_view menu_button; // the menu button choosing it, or ""
    CursorFunction cursor = nullptr;
    bool tip = false;           // paints the brush's tip: its footprint is shown
    ShapeCells shape = nullptr; // the cells of a shape tool
};

// clang-format off
inline constexpr std::array<ToolRow, kToolCount> kToolRows{{
    {Tool::Brush, "Brush", "Brush", brush_cursor, true},
    {Tool::Eraser, "Eraser", "Eraser", eraser_cursor, true},
    {Tool::Fill, "Fill", "", fill_cursor},
    {Tool::Line, "Line", "", line_cursor, true, line_cells},
    {Tool::Rectangle, "Rectangle", "", rectangle_cursor, true, rectangle_cells},
    {Tool::FilledRectangle, "Filled rectangle", "", filled_rectangle_cursor, true,
     filled_rectangle_cells},
    {Tool::Ellipse, "Ellipse", "", ellipse_cursor, true, ellipse_cells},
    {Tool::FilledEllipse, "Filled ellipse", "", filled_ellipse_cursor, true,
     filled_ellipse_cells},
    {Tool::Select, "Select", "", select_cursor},
    {Tool::Replace, "Replace", "", replace_cursor},
    {Tool::Shade, "Shade", "", shade_cursor, true},
}};
// clang-format on

// Row k is the tool numbered k, for every tool there is.
constexpr bool rows_follow_the_tools() {
    for (std::size_t k = 0; k < kToolRows.size(); ++k) {
        if (kToolRows[k].tool != static_cast<Tool>(k)) {
            return false;
        }
    }
    return true;
}
static_assert(rows_follow_the_tools(), "kToolRows has one row for each Tool, in its order");

constexpr const ToolRow& tool_row(Tool tool) {
    return kToolRows[static_cast<std::size_t>(tool)];
}
// The tool of that name; the Brush for a name no row has.
Tool tool_named(std::string_view name);
std::string_view tool_name(Tool tool);

// One object for each tool, as its row asks.
ToolSet make_tools();

} // namespace pixmora
