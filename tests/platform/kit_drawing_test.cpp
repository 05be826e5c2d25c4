// Drawing through the kit, checked pixel by pixel over the whole screen.
#include "platform/kit.h"
#include "platform/palette.h"
#include "platform/test_seam.h"
#include "support/sim_fixture.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

namespace pixmora {
namespace {

// Compares the whole screen with what a rule says every pixel should be.
::testing::AssertionResult screen_matches(const std::function<int(int, int)>& expected) {
    // Walks the screen row by row at the size the current mode reports, so the same check serves
    // 640x480 and 320x200. All mismatches are counted, but only the first in that order is
    // described, which keeps the failure message to one line.
    int wrong = 0;
    std::string first;
    for (int y = 0; y < sim::height(); ++y) {
        for (int x = 0; x < sim::width(); ++x) {
            const int want = expected(x, y);
            const int got = sim::pixel(x, y);
            if (want != got) {
                // The text is built for the first mismatch alone; a wholly wrong 640x480 screen
                // would otherwise format 307200 messages.
                if (wrong == 0) {
                    std::ostringstream where;
                    where << "(" << x << ", " << y << ") is " << got << ", expected " << want;
                    first = where.str();
                }
                ++wrong;
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " wrong pixel(s), first " << first;
}

// Both bounds belong to the range, matching the inclusive corners of boxes and ends of lines in
// the rules below.
bool within(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Colours of a 3 x 2 block given column by column, and where a block of
// them drawn from (x0, y0) at a scale puts each.
constexpr std::array<std::uint8_t, 6> kBlock{11, 12, 21, 22, 31, 32};
int block_colour(int x, int y, int x0, int y0, int scale) {
    // This test has to come before the division: integer division truncates towards zero, so at
    // scale 4 a pixel one to the left of x0 would give column 0 and be taken for part of the
    // block.
    if (x < x0 || y < y0 || x >= x0 + 3 * scale || y >= y0 + 2 * scale) {
        return 0;
    }
    // Two colours make up a column, so the column number counts double. With the block at (10, 20)
    // and scale 4, pixel (15, 25) is in column 5 / 4 = 1 and row 5 / 4 = 1, which is index 3,
    // colour 22.
    return kBlock[static_cast<std::size_t>((x - x0) / scale * 2 + (y - y0) / scale)];
}

// One drawing and the rule for the screen it leaves. The rule answers for the untouched pixels
// too, so stray drawing outside the shape fails the case as surely as a missing pixel.
struct DrawCase {
    const char* name;
    bool low_resolution;
    std::function<void()> draw;
    std::function<int(int, int)> expected;
};

class KitDrawing : public test::SimTest {};

TEST_F(KitDrawing, TableOfShapes) {
    const DrawCase cases[] = {
        {"fill_box with both corners swapped", false, [] { fill_box(1, 7, 30, 40, 10, 20); },
         [](int x, int y) { return within(x, 10, 30) && within(y, 20, 40) ? 7 : 0; }},
        {"fill_box with only x swapped", false, [] { fill_box(1, 7, 30, 20, 10, 40); },
         [](int x, int y) { return within(x, 10, 30) && within(y, 20, 40) ? 7 : 0; }},
        {"fill_box of one pixel", false, [] { fill_box(1, 8, 5, 6, 5, 6); },
         [](int x, int y) { return x == 5 && y == 6 ? 8 : 0; }},
        {"fill_box clipped at left and top", false, [] { fill_box(1, 9, -5, -7, 3, 4); },
         [](int x, int y) { return x <= 3 && y <= 4 ? 9 : 0; }},
        {"fill_box clipped at right and bottom", false, [] { fill_box(1, 9, 630, 470, 700, 900); },
         [](int x, int y) { return x >= 630 && y >= 470 ? 9 : 0; }},
        {"fill_box wholly off the screen", false,
         [] {
             // The boxes lie past the top left corner, the right edge and the bottom edge. They
             // end at -1 or start at 640 or 480, the first coordinates outside, so a clip that is
             // off by one leaves visible pixels.
             fill_box(1, 9, -20, -20, -1, -1);
             fill_box(1, 9, 640, 0, 700, 10);
             fill_box(1, 9, 0, 480, 10, 500);
         },
         [](int, int) { return 0; }},
        {"fill_box in 320x200 clipped to that screen", true,
         [] { fill_box(1, 12, 300, 190, 400, 300); },
         [](int x, int y) { return x >= 300 && y >= 190 ? 12 : 0; }},
        {"draw_box outline with swapped corners", false, [] { draw_box(1, 4, 50, 60, 20, 30); },
         [](int x, int y) {
             // Sides and ends both include the corner pixels, so the outline must be closed at its
             // corners; the inside must stay 0.
             const bool side = (x == 20 || x == 50) && within(y, 30, 60);
             const bool end = (y == 30 || y == 60) && within(x, 20, 50);
             return side || end ? 4 : 0;
         }},
        {"draw_box wider than the screen keeps its top and bottom", false,
         [] { draw_box(1, 4, -3, 10, 645, 20); },
         [](int, int y) { return y == 10 || y == 20 ? 4 : 0; }},
        {"draw_box taller than the screen keeps its sides", false,
         [] { draw_box(1, 4, 10, -3, 20, 485); },
         [](int x, int) { return x == 10 || x == 20 ? 4 : 0; }},
        {"draw_point takes the low 8 bits of the colour", false,
         [] {
             // 0x1FF keeps 0xFF = 255, 256 + 17 keeps 17, and -1 has all its low bits set and
             // gives 255.
             draw_point(1, 0x1FF, 3, 4);
             draw_point(1, 256 + 17, 4, 4);
             draw_point(1, -1, 5, 4);
         },
         [](int x, int y) {
             return y == 4 && x == 3 ? 255 : y == 4 && x == 4 ? 17 : y == 4 && x == 5 ? 255 : 0;
         }},
        {"draw_point off every edge draws nothing", false,
         [] {
             // Each point is one step outside a different edge. Both coordinates need their own
             // check: in a row-by-row offset, (640, 5) would be 5 * 640 + 640, the same place as
             // (0, 6).
             draw_point(1, 3, -1, 5);
             draw_point(1, 3, 640, 5);
             draw_point(1, 3, 5, -1);
             draw_point(1, 3, 5, 480);
         },
         [](int, int) { return 0; }},
        {"fill_screen with the low 8 bits", false, [] { fill_screen(300); },
         [](int, int) { return 300 & 0xFF; }},
        {"fill_box colour above 255", false, [] { fill_box(1, 0x180, 0, 0, 1, 1); },
         [](int x, int y) { return x <= 1 && y <= 1 ? 0x80 : 0; }},
        {"horizontal line drawn right to left", false, [] { draw_line(1, 3, 100, 10, 90, 10); },
         [](int x, int y) { return y == 10 && within(x, 90, 100) ? 3 : 0; }},
        {"vertical line drawn upward", false, [] { draw_line(1, 3, 7, 50, 7, 40); },
         [](int x, int y) { return x == 7 && within(y, 40, 50) ? 3 : 0; }},
        {"45 degree line down to the right", false, [] { draw_line(1, 5, 10, 10, 20, 20); },
         [](int x, int y) { return x == y && within(x, 10, 20) ? 5 : 0; }},
        {"45 degree line down to the left", false, [] { draw_line(1, 5, 20, 10, 10, 20); },
         [](int x, int y) { return x + y == 30 && within(x, 10, 20) ? 5 : 0; }},
        {"line from off the screen is clipped", false, [] { draw_line(1, 5, -10, -10, 10, 10); },
         [](int x, int y) { return x == y && x <= 10 ? 5 : 0; }},
        {"line beyond both sides", false, [] { draw_line(1, 6, -100, 479, 1000, 479); },
         [](int, int y) { return y == 479 ? 6 : 0; }},
        {"single-point line", false, [] { draw_line(1, 6, 8, 9, 8, 9); },
         [](int x, int y) { return x == 8 && y == 9 ? 6 : 0; }},
        {"block of 3 x 2 colours at scale 4", false, [] { draw_block(1, 10, 20, 3, 2, 4, kBlock); },
         [](int x, int y) { return block_colour(x, y, 10, 20, 4); }},
        {"block at scale 1", false, [] { draw_block(1, 10, 20, 3, 2, 1, kBlock); },
         [](int x, int y) { return block_colour(x, y, 10, 20, 1); }},
        {"block at scale 3 clipped at left and top", false,
         [] { draw_block(1, -4, -2, 3, 2, 3, kBlock); },
         [](int x, int y) { return block_colour(x, y, -4, -2, 3); }},
        {"block clipped at right and bottom", false,
         [] { draw_block(1, 634, 476, 3, 2, 4, kBlock); },
         [](int x, int y) { return block_colour(x, y, 634, 476, 4); }},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set anew before each drawing. The rules expect 0 wherever a case draws
        // nothing, so they depend on this leaving a blank screen without the previous case's
        // shape.
        c.low_resolution ? set_mode_320x200() : set_mode_640x480();
        c.draw();
        EXPECT_TRUE(screen_matches(c.expected));
    }
}

TEST_F(KitDrawing, ArbitraryLinesStayOnTheIdealLine) {
    struct Line {
        int x1, y1, x2, y2;
    };
    // Shallow and steep lines, running left, right, up and down. None has both ends in one place,
    // so the longer of the two distances, which is the divisor below, is never zero.
    const Line lines[] = {{0, 0, 10, 3},     {3, 0, 0, 10},      {100, 100, 37, 80},
                          {5, 400, 200, 13}, {600, 2, 611, 470}, {320, 240, 321, 100}};
    for (const Line& l : lines) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")");
        set_mode_640x480();
        draw_line(1, 1, l.x1, l.y1, l.x2, l.y2);
        EXPECT_EQ(sim::pixel(l.x1, l.y1), 1);
        EXPECT_EQ(sim::pixel(l.x2, l.y2), 1);
        const int dx = l.x2 - l.x1;
        const int dy = l.y2 - l.y1;
        // The major axis is the one with the longer distance; a line advances along it by one
        // pixel per step, while the other coordinate moves by at most one.
        const bool x_major = std::abs(dx) >= std::abs(dy);
        const int steps = x_major ? std::abs(dx) : std::abs(dy);
        // Both ends are drawn, hence the extra one: (0, 0)-(10, 3) has 10 steps and 11 pixels.
        EXPECT_EQ(test::count_colour(1), steps + 1);
        // Exactly one pixel per step of the major axis, within half a
        // pixel of the true line.
        for (int i = 0; i <= steps; ++i) {
            // Steps from the first end towards the second, whichever way the line runs. For (3,
            // 0)-(0, 10) the major axis is y and this goes from 0 to 10.
            const int major =
                (x_major ? l.x1 : l.y1) + (x_major ? (dx > 0 ? i : -i) : (dy > 0 ? i : -i));
            // The cast makes the division a floating-point one. For (0, 0)-(10, 3) at x = 5 the
            // true y is 1.5, and the check below accepts either 1 or 2.
            const double ideal = x_major ? l.y1 + static_cast<double>(major - l.x1) * dy / dx
                                         : l.x1 + static_cast<double>(major - l.y1) * dx / dy;
            int found = 0;
            // Searches the full column or row across the line, not just near the ideal point, so a
            // second pixel far away is found as well. The limits 480 and 640 are those of the mode
            // set above.
            for (int minor = 0; minor < (x_major ? 480 : 640); ++minor) {
                const int px = x_major ? major : minor;
                const int py = x_major ? minor : major;
                if (sim::pixel(px, py) == 1) {
                    ++found;
                    // The small addition allows for floating-point rounding when a pixel is
                    // exactly half a pixel from the line.
                    EXPECT_LE(std::abs(minor - ideal), 0.5 + 1e-9) << "at " << px << ", " << py;
                }
            }
            EXPECT_EQ(found, 1) << "at major coordinate " << major;
        }
    }
}

TEST_F(KitDrawing, ReadPointGivesThePixelAndZeroOffTheScreen) {
    set_mode_640x480();
    // The background is not 0, so the zeros expected off the screen cannot come from reading some
    // blank pixel on it.
    fill_screen(33);
    // (639, 479) is the last pixel of the screen; its own colour shows that the far corner is
    // still read as inside.
    draw_point(1, 200, 639, 479);
    EXPECT_EQ(read_point(639, 479), 200);
    EXPECT_EQ(read_point(0, 0), 33);
    EXPECT_EQ(read_point(-1, 0), 0);
    EXPECT_EQ(read_point(640, 0), 0);
    EXPECT_EQ(read_point(0, 480), 0);
    EXPECT_EQ(read_point(0, -1), 0);
}

class KitFloodFill : public test::SimTest {
  protected:
    // The base class is set up first, then the mode. The tests below rely on its 640x480 size and
    // on the screen starting as colour 0, which they pass as the old colour to replace.
    void SetUp() override {
        SimTest::SetUp();
        set_mode_640x480();
    }
};

TEST_F(KitFloodFill, FillsTheWholeScreen) {
    flood_fill(320, 240, 0, 5);
    EXPECT_EQ(test::count_colour(5), 640 * 480);
}

TEST_F(KitFloodFill, StaysInsideAnOutline) {
    // The outline takes rows and columns 10 and 20, leaving 11 to 19 inside, 9 x 9 = 81 pixels for
    // the fill.
    draw_box(1, 1, 10, 10, 20, 20);
    flood_fill(15, 15, 0, 7);
    EXPECT_TRUE(screen_matches([](int x, int y) {
        if (within(x, 11, 19) && within(y, 11, 19)) {
            return 7;
        }
        const bool edge = ((x == 10 || x == 20) && within(y, 10, 20)) ||
                          ((y == 10 || y == 20) && within(x, 10, 20));
        return edge ? 1 : 0;
    }));
}

TEST_F(KitFloodFill, DoesNotLeakThroughADiagonal) {
    // A 45 degree line only touches its neighbours at corners, which is a
    // wall for a 4-connected fill.
    draw_line(1, 1, 0, 100, 100, 0);
    // The line ends on the left and top edges, so it closes off the corner triangle. A fill that
    // also stepped diagonally would pass from (49, 50) to (50, 51), between the wall pixels (49,
    // 51) and (50, 50).
    flood_fill(0, 0, 0, 3);
    EXPECT_TRUE(screen_matches([](int x, int y) {
        if (x + y < 100) {
            return 3;
        }
        return x + y == 100 && x <= 100 ? 1 : 0;
    }));
}

TEST_F(KitFloodFill, FollowsAWindingPath) {
    // Walls open alternately at the bottom and the top: the fill has to go
    // down and up again between each pair.
    int wall_pixels = 0;
    for (int i = 0; i < 30; ++i) {
        const int x = 10 + 20 * i;
        const bool open_at_bottom = i % 2 == 0;
        // Walls stand 20 apart from x = 10 to x = 590. Each leaves nine rows open: 471 to 479 at
        // the bottom, or 0 to 8 at the top.
        draw_line(1, 2, x, open_at_bottom ? 0 : 9, x, open_at_bottom ? 470 : 479);
        // Both kinds are equally long: 0 to 470 and 9 to 479 are each 471 pixels, 14130 for the
        // thirty walls.
        wall_pixels += 471;
    }
    flood_fill(0, 0, 0, 6);
    // The count comes out only if the fill gets past the last wall to the right edge: 307200 -
    // 14130 = 293070 pixels.
    EXPECT_EQ(test::count_colour(6), 640 * 480 - wall_pixels);
    EXPECT_EQ(test::count_colour(2), wall_pixels);
}

TEST_F(KitFloodFill, DoesNothingWhenTheStartIsNotTheOldColour) {
    draw_point(1, 1, 5, 5);
    // The start holds 1 instead of the old colour 0, then lies off the left and the right edge;
    // the last call names old colour 4 where the pixel is 0. The screen must keep its single drawn
    // point.
    flood_fill(5, 5, 0, 9);
    flood_fill(-1, 0, 0, 9);
    flood_fill(640, 0, 0, 9);
    flood_fill(0, 0, 4, 4);
    EXPECT_EQ(test::count_colour(0), 640 * 480 - 1);
    EXPECT_EQ(sim::pixel(5, 5), 1);
}

TEST_F(KitFloodFill, UsesTheLowBitsOfBothColours) {
    // 256 is reduced to 0, which matches the blank screen, and 256 + 9 to 9. Compared unreduced,
    // 256 would match no pixel and nothing would be filled.
    flood_fill(0, 0, 256, 256 + 9);
    EXPECT_EQ(test::count_colour(9), 640 * 480);
}

TEST(Palette, SixBitValuesWidenToTheNearestEightBitValue) {
    // Starts below the range so that the result 0 for value 0 passes the strict comparison. That
    // comparison also ensures no two six-bit values widen to the same one.
    int previous = -1;
    for (int v = 0; v <= 63; ++v) {
        const int widened = dac_to_8bit(v);
        // For example 32 * 255 / 63 is about 129.52 and gives 130. The fraction reduces to 85 /
        // 21, whose odd divisor rules out exact halves, so the way ties are rounded does not
        // matter.
        EXPECT_EQ(widened, std::lround(v * 255.0 / 63.0)) << "value " << v;
        EXPECT_GT(widened, previous) << "value " << v;
        previous = widened;
    }
    EXPECT_EQ(dac_to_8bit(0), 0);
    EXPECT_EQ(dac_to_8bit(63), 255);
}

TEST(Palette, DefaultEntries) {
    // Colours are given as they come out after widening: six-bit 42, 21, 0 becomes 170, 85, 0 for
    // entry 6. The neighbours 247 and 248 differ, so a table shifted by one entry is noticed
    // there.
    struct Entry {
        int index;
        int r, g, b;
    };
    // 6-bit values of the BIOS palette, widened.
    const Entry entries[] = {{0, 0, 0, 0},        {1, 0, 0, 170},    {6, 170, 85, 0},
                             {15, 255, 255, 255}, {20, 57, 57, 57},  {32, 0, 0, 255},
                             {126, 0, 57, 113},   {200, 32, 32, 65}, {247, 45, 49, 65},
                             {248, 0, 0, 0},      {255, 0, 0, 0}};
    for (const Entry& e : entries) {
        const Rgb& rgb = vga_palette()[static_cast<std::size_t>(e.index)];
        EXPECT_EQ(rgb.r, e.r) << "index " << e.index;
        EXPECT_EQ(rgb.g, e.g) << "index " << e.index;
        EXPECT_EQ(rgb.b, e.b) << "index " << e.index;
    }
}

} // namespace
} // namespace pixmora
