// The cell grid's pass over a present: one window pixel wide lines on the
// cells' boundaries where the scale leaves room, every other window pixel
// as the present drew it.
#include "hosts/draw/grid_lines.h"
#include "support/drawn_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace pixmora::draw {
namespace {

constexpr CellGrid kGrid{{50, 50, 449, 349}, 4, 4};

// Colours whose entries all differ, and lines in colours none of them has.
std::uint32_t colour_of(int i) {
    return 0xFF000000u | static_cast<std::uint32_t>(i) << 8;
}
std::uint32_t line_of(int i) {
    return 0xFF010000u | static_cast<std::uint32_t>(i);
}

// The screen's pixels, each unlike its neighbours.
int screen_index(int x, int y) {
    return x * 7 + y * 13;
}

struct Frame : test::DrawnWindow {
    explicit Frame(int scale) : DrawnWindow(scale, screen_index, colour_of) {
        for (int i = 0; i < 256; ++i) {
            lines[static_cast<std::size_t>(i)] = line_of(i);
        }
    }
    void grid(Rect area, const CursorView& cursor = {}) {
        draw_grid_lines(dest, spans, kGrid, fb.data(), 640, cursor, area, lines);
    }
    int index_at(int wx, int wy, int scale) const { return index(wx / scale, wy / scale); }

    ColourTable lines{};
};

// Whether window pixel (wx, wy) lies on a line of kGrid at the scale: the
// first window column of a cell's first screen column, or the first row
// of its first screen row, but for the grid's first column and row.
bool on_line(int wx, int wy, int scale) {
    const int x = wx / scale;
    const int y = wy / scale;
    if (x < 50 || x > 449 || y < 50 || y > 349) {
        return false;
    }
    const bool down = x > 50 && (x - 50) % 4 == 0 && wx % scale == 0;
    const bool across = y > 50 && (y - 50) % 4 == 0 && wy % scale == 0;
    return down || across;
}

TEST(SdlGridLines, LinesLieBetweenCellsAndEveryOtherPixelStaysAsDrawn) {
    for (const int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        Frame frame(scale);
        frame.render();
        frame.grid({0, 0, 639, 479});
        int line_pixels = 0;
        for (int wy = 0; wy < frame.height; ++wy) {
            for (int wx = 0; wx < frame.width; ++wx) {
                const int index = frame.index_at(wx, wy, scale);
                const bool line = on_line(wx, wy, scale);
                line_pixels += line ? 1 : 0;
                ASSERT_EQ(frame.at(wx, wy), line ? line_of(index) : colour_of(index))
                    << wx << "," << wy;
            }
        }
        // 99 lines down the 300 rows, 74 across the 400 columns, each one
        // window pixel wide; where they cross a pixel is counted once.
        EXPECT_EQ(line_pixels, 99 * 300 * scale + 74 * 400 * scale - 99 * 74);
    }
}

TEST(SdlGridLines, ScaleOneLeavesNoRoomAndGetsNoLines) {
    Frame frame(1);
    frame.render();
    const std::vector<std::uint32_t> drawn = frame.pixels;
    frame.grid({0, 0, 639, 479});
    EXPECT_EQ(frame.pixels, drawn);
}

TEST(SdlGridLines, OnlyTheLinesOfTheAreaDrawnAreDrawnAgain) {
    Frame frame(2);
    frame.render();
    const std::vector<std::uint32_t> drawn = frame.pixels;
    // Cell (10, 20): its left and top lines, and nothing else.
    const Rect cell{90, 130, 93, 133};
    frame.grid(cell);
    for (int wy = 0; wy < frame.height; ++wy) {
        for (int wx = 0; wx < frame.width; ++wx) {
            const int x = wx / 2;
            const int y = wy / 2;
            const bool in_cell = x >= cell.x1 && x <= cell.x2 && y >= cell.y1 && y <= cell.y2;
            const std::uint32_t want = in_cell && on_line(wx, wy, 2)
                                           ? line_of(frame.index_at(wx, wy, 2))
                                           : drawn[static_cast<std::size_t>(wy * frame.width + wx)];
            ASSERT_EQ(frame.at(wx, wy), want) << wx << "," << wy;
        }
    }
    // Drawn again over lines already there, they stay the same.
    frame.grid({0, 0, 639, 479});
    const std::vector<std::uint32_t> once = frame.pixels;
    frame.grid({0, 0, 639, 479});
    EXPECT_EQ(frame.pixels, once);
}

TEST(SdlGridLines, ThePointerIsDrawnOverTheLines) {
    // An opaque square pointer of colour 200 over cells (9..13, 9..14),
    // with a transparent top-left pixel on the line at (86, 86).
    std::vector<std::uint8_t> shape(16 * 24, 200);
    shape[0] = kCursorViewTransparent;
    const CursorView cursor{true, 86, 86, shape.data()};
    Frame frame(2);
    frame.render(cursor);
    frame.grid({0, 0, 639, 479}, cursor);
    EXPECT_EQ(frame.at(2 * 86, 2 * 86), line_of(frame.index_at(2 * 86, 2 * 86, 2)));
    for (int y = 86; y < 86 + 24; ++y) {
        for (int x = 86; x < 86 + 16; ++x) {
            if (x == 86 && y == 86) {
                continue;
            }
            ASSERT_EQ(frame.at(2 * x, 2 * y), colour_of(200)) << x << "," << y;
        }
    }
    // Beside the pointer the line goes on.
    EXPECT_EQ(frame.at(2 * 90, 2 * 120), line_of(frame.index_at(2 * 90, 2 * 120, 2)));
}

TEST(SdlGridLines, ALineShowsOverEveryColour) {
    for (int i = 0; i < 256; ++i) {
        const Rgb under = vga_palette()[i];
        const Rgb line = grid_line_rgb(under);
        const int moved = std::max(
            {std::abs(line.r - under.r), std::abs(line.g - under.g), std::abs(line.b - under.b)});
        EXPECT_GE(moved, 48) << "colour " << i;
    }
}

} // namespace
} // namespace pixmora::draw
