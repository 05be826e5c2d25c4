#include "platform/sdl/grid_lines.h"

#include <algorithm>

namespace pixmora::sdl {

namespace {

// A line goes three eighths of the way to white over a dark colour and
// loses three eighths over a light one: one channel at least moves by 48.
constexpr int kLineShift_eighths = 3;
constexpr int kLightFrom = 128;

// Whether the pointer shows one of its own pixels at screen pixel (x, y).
bool pointer_covers(const CursorView& cursor, int x, int y) {
    if (!cursor.visible || cursor.pixels == nullptr) {
        return false;
    }
    const int cx = x - cursor.x;
    const int cy = y - cursor.y;
    if (cx < 0 || cy < 0 || cx >= kCursorViewWidth || cy >= kCursorViewHeight) {
        return false;
    }
    return cursor.pixels[cy * kCursorViewWidth + cx] != kCursorViewTransparent;
}

struct Source {
    const std::uint8_t* framebuffer = nullptr;
    int fb_width = 0;
    const CursorView& cursor;
    const ColourTable& line_colours;
};

// The line pixels of screen pixel (x, y) that lie in window columns
// [wx_begin, wx_end) and rows [wy_begin, wy_end).
void draw_line_pixels(const WindowPixels& dest, const Source& source, int x, int y, int wx_begin,
                      int wx_end, int wy_begin, int wy_end) {
    if (pointer_covers(source.cursor, x, y)) {
        return;
    }
    const std::uint32_t colour =
        source
            .line_colours[source.framebuffer[static_cast<std::ptrdiff_t>(y) * source.fb_width + x]];
    for (int wy = wy_begin; wy < wy_end; ++wy) {
        std::uint32_t* row = dest.pixels + static_cast<std::ptrdiff_t>(wy) * dest.pitch;
        std::fill(row + wx_begin, row + wx_end, colour);
    }
}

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
    const Source source{framebuffer, fb_width, cursor, line_colours};
    // Lines down: on the first window column of every cell's first screen
    // column, the grid's own first column left out.
    const int first_column = g.x1 + grid.cell_width;
    for (int x = std::max(x1, first_column); x <= x2; ++x) {
        if ((x - g.x1) % grid.cell_width != 0 || !leaves_room(spans.x, x)) {
            continue;
        }
        const int wx = spans.x.start[x];
        for (int y = y1; y <= y2; ++y) {
            draw_line_pixels(dest, source, x, y, wx, wx + 1, spans.y.start[y],
                             spans.y.start[y + 1]);
        }
    }
    // Lines across, the same way on the first window row.
    const int first_row = g.y1 + grid.cell_height;
    for (int y = std::max(y1, first_row); y <= y2; ++y) {
        if ((y - g.y1) % grid.cell_height != 0 || !leaves_room(spans.y, y)) {
            continue;
        }
        const int wy = spans.y.start[y];
        for (int x = x1; x <= x2; ++x) {
            draw_line_pixels(dest, source, x, y, spans.x.start[x], spans.x.start[x + 1], wy,
                             wy + 1);
        }
    }
}

} // namespace pixmora::sdl
