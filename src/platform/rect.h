// A rectangle of screen pixels with both corners included.
#pragma once

namespace pixmora {

// Empty when x1 > x2 or y1 > y2.
struct Rect {
    int x1 = 0;
    int y1 = 0;
    int x2 = -1;
    int y2 = -1;
    constexpr bool empty() const { return x1 > x2 || y1 > y2; }
    constexpr bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    constexpr bool operator==(const Rect&) const = default;
};

// A screen pixel.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

} // namespace pixmora
