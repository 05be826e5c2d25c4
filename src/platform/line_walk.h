// The kit's rule for the points of a straight line, on its own so that
// whatever draws a line on a grid of its own takes exactly the points
// draw_line takes on the screen.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace pixmora {

// Visits the points of the straight line from (x1, y1) to (x2, y2), both
// ends included, until visit returns false. Works in 64 bits, so far-off end
// points cannot overflow.
template <typename Visit>
void walk_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Visit visit) {
    const std::int64_t dx = std::llabs(x2 - x1);
    const std::int64_t dy = -std::llabs(y2 - y1);
    const int step_x = x1 < x2 ? 1 : -1;
    const int step_y = y1 < y2 ? 1 : -1;
    std::int64_t error = dx + dy;
    std::int64_t x = x1;
    std::int64_t y = y1;
    while (visit(x, y) && (x != x2 || y != y2)) {
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += step_x;
        }
        if (twice <= dx) {
            error += dx;
            y += step_y;
        }
    }
}

} // namespace pixmora
