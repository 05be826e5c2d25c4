// The cells of lines, rectangles and ellipses, into a mask.
#include "canvas/shapes.h"

#include "platform/line_walk.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace pixmora {
namespace {

void mark(CellMask& mask, int c, int r) {
    if (mask.contains({c, r})) {
        mask.at({c, r}) = 1;
    }
}

// Marks the cells from c1 to c2 (either order) of row r: one cell a
// column, a column's height apart.
void mark_span(CellMask& mask, int c1, int c2, int r) {
    if (r < 0 || r >= mask.height()) {
        return;
    }
    const int from = std::max(std::min(c1, c2), 0);
    const int to = std::min(std::max(c1, c2), mask.width() - 1);
    const auto step = static_cast<std::size_t>(mask.height());
    std::uint8_t* cell = mask.pixels().data() + mask.index({from, r});
    for (int c = from; c <= to; ++c, cell += step) {
        *cell = 1;
    }
}

// The far corner of the box from `from` to `to`, made a square when asked:
// both sides as long as the longer one, each toward the pointer.
Cell far_corner(Cell from, Cell to, bool square) {
    if (!square) {
        return to;
    }
    const int side = std::max(std::abs(to.c - from.c), std::abs(to.r - from.r));
    return {from.c + (to.c < from.c ? -side : side), from.r + (to.r < from.r ? -side : side)};
}

// The cells of the ellipse inside the box from (x0, y0) to (x1, y1), by
// the midpoint rule that steps along the outline with an error term; with
// filled, the rows between its two sides as well.
void mark_ellipse(CellMask& mask, int x0, int y0, int x1, int y1, bool filled) {
    if (x0 > x1) {
        std::swap(x0, x1);
    }
    if (y0 > y1) {
        std::swap(y0, y1);
    }
    const int box_top = y0;
    const int box_bottom = y1;
    const std::int64_t a = x1 - x0;
    const std::int64_t b = y1 - y0;
    std::int64_t b1 = b & 1;
    std::int64_t dx = 4 * (1 - a) * b * b;
    std::int64_t dy = 4 * (b1 + 1) * a * a;
    std::int64_t error = dx + dy + b1 * a * a;
    const auto put = [&](int left, int right, int row) {
        if (filled) {
            mark_span(mask, left, right, row);
        } else {
            mark(mask, left, row);
            mark(mask, right, row);
        }
    };
    int top = y0 + static_cast<int>((b + 1) / 2);
    int bottom = top - static_cast<int>(b1);
    const std::int64_t step_a = 8 * a * a;
    b1 = 8 * b * b;
    do {
        put(x0, x1, top);
        put(x0, x1, bottom);
        const std::int64_t twice = 2 * error;
        if (twice <= dy) {
            ++top;
            --bottom;
            dy += step_a;
            error += dy;
        }
        if (twice >= dx || 2 * error > dy) {
            ++x0;
            --x1;
            dx += b1;
            error += dx;
        }
    } while (x0 <= x1);
    // A narrow ellipse ends before its tips are reached: the rows left go
    // straight up and down to the box's edges.
    while (top <= box_bottom) {
        put(x0 - 1, x1 + 1, top++);
    }
    while (bottom >= box_top) {
        put(x0 - 1, x1 + 1, bottom--);
    }
}

} // namespace

void line_cells(Cell from, Cell to, bool /*square*/, CellMask& mask) {
    walk_line(from.c, from.r, to.c, to.r, [&](std::int64_t c, std::int64_t r) {
        mark(mask, static_cast<int>(c), static_cast<int>(r));
        return true;
    });
}

void rectangle_cells(Cell from, Cell to, bool square, CellMask& mask) {
    const Cell corner = far_corner(from, to, square);
    mark_span(mask, from.c, corner.c, from.r);
    mark_span(mask, from.c, corner.c, corner.r);
    for (int r = std::min(from.r, corner.r); r <= std::max(from.r, corner.r); ++r) {
        mark(mask, from.c, r);
        mark(mask, corner.c, r);
    }
}

void filled_rectangle_cells(Cell from, Cell to, bool square, CellMask& mask) {
    const Cell corner = far_corner(from, to, square);
    const int top = std::max(std::min(from.r, corner.r), 0);
    const int bottom = std::min(std::max(from.r, corner.r), mask.height() - 1);
    for (int r = top; r <= bottom; ++r) {
        mark_span(mask, from.c, corner.c, r);
    }
}

void ellipse_cells(Cell from, Cell to, bool square, CellMask& mask) {
    const Cell corner = far_corner(from, to, square);
    mark_ellipse(mask, from.c, from.r, corner.c, corner.r, false);
}

void filled_ellipse_cells(Cell from, Cell to, bool square, CellMask& mask) {
    const Cell corner = far_corner(from, to, square);
    mark_ellipse(mask, from.c, from.r, corner.c, corner.r, true);
}

} // namespace pixmora
