#include "hosts/draw/grid_lines.h"

#include <algorithm>
#include <array>

namespace pixmora::draw {

namespace {

// A line goes three eighths of the way to white over a dark colour and
// loses three eighths over a light one: one channel at least moves by 48.
constexpr int kLineShift_eighths = 3;
constexpr int kLightFrom = 128;

// Whether screen pixel s of the axis is at least two window pixels wide.
bool leaves_room(const Spans& spans, int s) {
    return spans.start[s + 1] - spans.start[s] >= 2;
}

} // namespace

Rgb grid_line_rgb(const Rgb& under) {
    const int luma = (299 * under.r + 587 * under.g + 114 * under.b) / 1000;
    const auto shift = [luma](std::uint8_t v) {
        const int target = luma < kLightFrom ? 255 : 0;
        return static_cast<std::uint8_t>(v + (target - v) * kLineShift_eighths / 8);
    };
    return {shift(under.r), shift(under.g), shift(under.b)};
}

void draw_grid_lines(const WindowPixels& dest, const FrameSpans& spans, const CellGrid& grid,
                     const std::uint8_t* framebuffer, int fb_width, const CursorView& cursor,
                     Rect area, const ColourTable& line_colours) {
    if (!grid.shown()) {
        return;
    }
    // The part of the grid's area that was drawn.
    const Rect& g = grid.area;
    const int x1 = std::max({area.x1, g.x1, 0});
    const int y1 = std::max({area.y1, g.y1, 0});
    const int x2 = std::min({area.x2, g.x2, spans.x.length - 1});
    const int y2 = std::min({area.y2, g.y2, spans.y.length - 1});
    if (x1 > x2 || y1 > y2) {
        return;
    }
    // The pointer's pixels are looked up only on the rows it stands on.
    const auto pointer_rows = [&](int y) {
        return cursor.visible && cursor.pixels != nullptr && y >= cursor.y &&
               y < cursor.y + kCursorViewHeight;
    };
    const auto row_of = [&](int wy) {
        return dest.pixels + static_cast<std::ptrdiff_t>(wy) * dest.pitch;
    };

    // Lines down lie on the first window column of every cell's first
    // screen column, the grid's own first column left out; lines across on
    // the first window row of every cell's first screen row, the same way.
    // One sweep down the window rows draws both.
    std::array<int, kMaxScreenWidth> columns{};
    int column_count = 0;
    for (int x = std::max(x1, g.x1 + grid.cell_width); x <= x2; ++x) {
        if ((x - g.x1) % grid.cell_width == 0 && leaves_room(spans.x, x)) {
            columns[static_cast<std::size_t>(column_count++)] = x;
        }
    }
    for (int y = y1; y <= y2; ++y) {
        const std::uint8_t* indices = framebuffer + static_cast<std::ptrdiff_t>(y) * fb_width;
        const bool pointer = pointer_rows(y);
        const bool across =
            y > g.y1 && (y - g.y1) % grid.cell_height == 0 && leaves_room(spans.y, y);
        int wy = spans.y.start[y];
        if (across) {
            std::uint32_t* row = row_of(wy++);
            for (int x = x1; x <= x2; ++x) {
                if (!pointer || !pointer_covers(cursor, x, y)) {
                    std::fill(row + spans.x.start[x], row + spans.x.start[x + 1],
                              line_colours[indices[x]]);
                }
            }
        }
        for (; wy < spans.y.start[y + 1]; ++wy) {
            std::uint32_t* row = row_of(wy);
            for (int k = 0; k < column_count; ++k) {
                const int x = columns[static_cast<std::size_t>(k)];
                if (!pointer || !pointer_covers(cursor, x, y)) {
                    row[spans.x.start[x]] = line_colours[indices[x]];
                }
            }
        }
    }
}

} // namespace pixmora::draw
