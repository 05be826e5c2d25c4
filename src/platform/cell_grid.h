// Thin lines between the cells of one area of the 640x480 screen, which
// the window draws in its own pixels between the scaled screen pixels:
// the screen itself never changes, nothing of it is covered, and where
// the window's scale leaves no room (scale 1), or in another mode, no line
// shows.
#pragma once

#include "platform/rect.h"

namespace pixmora {

// The area (both corners included) in cells of cell_width x cell_height
// screen pixels from its top-left corner; lines run between neighbouring
// cells only, not round the area. No cells: no lines.
struct CellGrid {
    Rect area{};
    int cell_width = 0;
    int cell_height = 0;
    constexpr bool shown() const { return cell_width > 0 && cell_height > 0 && !area.empty(); }
};

constexpr bool operator==(const CellGrid& a, const CellGrid& b) {
    return a.area.x1 == b.area.x1 && a.area.y1 == b.area.y1 && a.area.x2 == b.area.x2 &&
           a.area.y2 == b.area.y2 && a.cell_width == b.cell_width && a.cell_height == b.cell_height;
}

// The grid the window draws from now on; CellGrid{} takes the lines away.
void show_cell_grid(const CellGrid& grid);

} // namespace pixmora
