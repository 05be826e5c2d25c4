// The cell grid's pass over a present: one window pixel wide lines on the
// cells' boundaries where the scale leaves room, every other window pixel
// as the present drew it.
#include "hosts/draw/grid_lines.h"
#include "hosts/draw/present.h"
#include "platform/palette.h"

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

struct Frame {
    explicit Frame(int scale)
        : width(640 * scale), height(480 * scale),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
          fb(640 * 480) {
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                fb[static_cast<std::size_t>(y * 640 + x)] =
                    static_cast<std::uint8_t>((x * 7 + y * 13) & 255);
            }
        }
        for (int i = 0; i < 256; ++i) {
            colours[i] = colour_of(i);
            lines[i] = line_of(i);
        }
        dest = {pixels.data(), width, width, height};
        spans =
            frame_spans(mode_map(VideoMode::Graphics640x480, view_for_window(width, height)), dest);
    }
    void render(const CursorView& cursor = {}) {
        render_graphics(dest, spans, fb.data(), 640, cursor, {0, 0, 639, 479}, colours);
    }
    void grid(Rect area, const CursorView& cursor = {}) {
        draw_grid_lines(dest, spans, kGrid, fb.data(), 640, cursor, area, lines);
    }
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    int index_at(int wx, int wy, int scale) const {
        return fb[static_cast<std::size_t>((wy / scale) * 640 + wx / scale)];
    }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> fb;
    ColourTable colours{};
    ColourTable lines{};
    WindowPixels dest;
    FrameSpans spans;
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
