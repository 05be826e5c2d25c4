// The cursors drawn here.
#include "canvas/tool_cursors.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace pixmora {
namespace {

// In the kit's format: a cross whose open centre is the hotspot, and below
// it a white box with the tool's shape in black. Colour 255 leaves the
// screen as it is.
using ToolIcon = std::array<std::string_view, 8>;
// Every row must be 16 characters long, the width make_cursor() reads; the centre at column 5, row
// 5 is left open.
constexpr std::array<std::string_view, 11> kCross{{
    "....#o#.........",
    "....#o#.........",
    "....#o#.........",
    "....#o#.........",
    "#####.#####.....",
    "ooooo.ooooo.....",
    "#####.#####.....",
    "....#o#.........",
    "....#o#.........",
    "....#o#.........",
    "....#o#.........",
}};
// The icon's top left pixel. Its border lies one pixel further out, at column 4 and row 12, so row
// 11 stays clear between the cross and the box.
constexpr int kIconLeft = 5;
constexpr int kIconTop = 13;

// Runs at compile time for the constants below, so a pixel outside the shape's array would stop
// the build.
constexpr CursorShape make_cursor(const ToolIcon& icon) {
    constexpr std::uint8_t clear = 255;
    CursorShape shape{};
    // The hotspot takes the first two entries, and the pixels start at entry 2.
    shape[0] = 5;
    shape[1] = 5;
    for (std::size_t i = 2; i < shape.size(); ++i) {
        shape[i] = clear;
    }
    const auto put = [&](int x, int y, std::uint8_t colour) {
        // Pixels follow row by row, 16 to a row: the icon's first pixel at (5, 13) goes to entry 2
        // + 13 * 16 + 5 = 215.
        shape[static_cast<std::size_t>(2 + y * 16 + x)] = colour;
    };
    for (int y = 0; y < static_cast<int>(kCross.size()); ++y) {
        for (int x = 0; x < 16; ++x) {
            const char ch = kCross[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (ch != '.') {
                put(x, y, ch == '#' ? 0 : 15);
            }
        }
    }
    // One step beyond the 8 by 8 icon on every side gives the border. The border test comes first
    // in ink, so the icon is never read at -1 or 8.
    for (int y = -1; y <= 8; ++y) {
        for (int x = -1; x <= 8; ++x) {
            const bool border = x < 0 || y < 0 || x > 7 || y > 7;
            const bool ink =
                !border && icon[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
            put(kIconLeft + x, kIconTop + y, border || ink ? 0 : 15);
        }
    }
    return shape;
}

// Kept at namespace scope so that line_cursor() and the others can return references that stay
// valid for the whole run.
constexpr CursorShape kLineCursor = make_cursor({{
    ".......#",
    "......#.",
    ".....#..",
    "....#...",
    "...#....",
    "..#.....",
    ".#......",
    "#.......",
}});
constexpr CursorShape kRectangleCursor = make_cursor({{
    "########",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    "########",
}});
constexpr CursorShape kFilledRectangleCursor = make_cursor({{
    "........",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    "........",
}});
constexpr CursorShape kEllipseCursor = make_cursor({{
    "..####..",
    ".#....#.",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    ".#....#.",
    "..####..",
}});
constexpr CursorShape kFilledEllipseCursor = make_cursor({{
    "..####..",
    ".######.",
    "########",
    "########",
    "########",
    "########",
    ".######.",
    "..####..",
}});

constexpr CursorShape kSelectCursor = make_cursor({{
    "##.##.##",
    "#......#",
    "........",
    "#......#",
    "#......#",
    "........",
    "#......#",
    "##.##.##",
}});

// Every cell of one colour turned into another.
constexpr CursorShape kReplaceCursor = make_cursor({{
    "####....",
    "#..#....",
    "#..#....",
    "####....",
    "....####",
    "....####",
    "....####",
    "....####",
}});

// A ramp from light to dark.
constexpr CursorShape kShadeCursor = make_cursor({{
    "......##",
    "...#.###",
    ".....###",
    ".#.#.###",
    "......##",
    "...#.###",
    ".....###",
    ".#.#.###",
}});

} // namespace

// These have the signature of CursorFunction, so a row of the tool table can name them next to the
// cursors read at start-up.
const CursorShape& line_cursor() {
    return kLineCursor;
}
const CursorShape& rectangle_cursor() {
    return kRectangleCursor;
}
const CursorShape& filled_rectangle_cursor() {
    return kFilledRectangleCursor;
}
const CursorShape& ellipse_cursor() {
    return kEllipseCursor;
}
const CursorShape& filled_ellipse_cursor() {
    return kFilledEllipseCursor;
}
const CursorShape& select_cursor() {
    return kSelectCursor;
}

const CursorShape& replace_cursor() {
    return kReplaceCursor;
}
const CursorShape& shade_cursor() {
    return kShadeCursor;
}

} // namespace pixmora
