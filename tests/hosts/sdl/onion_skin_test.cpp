// The onion skin's pass over a present: every window pixel of a cell that
// the frame before or after gives a colour shows the screen's colour there
// with that colour blended in, the rest as the present drew it, at every
// scale; the pointer stays on top, only the area drawn is drawn again, and
// the frames before and after are tinted apart.
#include "hosts/draw/onion_skin.h"
#include "support/drawn_window.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace pixmora::draw {
namespace {

std::uint32_t colour_of(int i) {
    return 0xFF000000u | static_cast<std::uint32_t>(i) << 8 | static_cast<std::uint32_t>(i / 2);
}

// The zoom box's 100 x 75 cells of 4 x 4 screen pixels, as the editor asks
// for them: the frame before gives every third cell a colour, the frame
// after every fifth, so that some cells show both, some one and some none.
OnionSkin zoom_box_skin() {
    OnionSkin skin{{50, 50, 449, 349}, 4, 4, 100, 75, {}, {}};
    for (int i = 0; i < 100 * 75; ++i) {
        skin.before.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? 1 + i % 200 : 0));
        skin.after.push_back(static_cast<std::uint8_t>(i % 5 == 0 ? 2 + i % 150 : 0));
    }
    return skin;
}

// Cells of one colour, but for a few rows that differ from the row above
// them inside their cells (a frame's dashes, a shape's band).
int screen_index(int x, int y) {
    const int cell = ((x + 2) / 4) * 3 + ((y + 2) / 4) * 11;
    const bool odd_row = y % 17 == 3 && x % 3 == 0;
    return odd_row ? cell + 100 : cell;
}

struct Frame : test::DrawnWindow {
    explicit Frame(int scale)
        : DrawnWindow(scale, screen_index, colour_of), tints(onion_colours(colours)) {}
    void onion(const OnionSkin& skin, Rect area, const CursorView& cursor = {}) {
        draw_onion_skin(dest, spans, skin, fb.data(), 640, cursor, area, colours, tints);
    }
    // What screen pixel (x, y) shows with the skin over it.
    std::uint32_t with_skin(const OnionSkin& skin, int x, int y) const {
        if (x < 50 || x > 449 || y < 50 || y > 349) {
            return colour_of(index(x, y));
        }
        const auto cell = static_cast<std::size_t>((x - 50) / 4 * 75 + (y - 50) / 4);
        return onion_pixel(colours, tints, index(x, y), skin.before[cell], skin.after[cell]);
    }

    OnionColours tints;
};

TEST(OnionSkinPass, EveryWindowPixelOfACellShowsItsFramesAndNoOtherChanges) {
    const OnionSkin skin = zoom_box_skin();
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        Frame frame(scale);
        frame.render();
        frame.onion(skin, {0, 0, 639, 479});
        int changed = 0;
        for (int wy = 0; wy < frame.height; ++wy) {
            for (int wx = 0; wx < frame.width; ++wx) {
                const int x = wx / scale;
                const int y = wy / scale;
                const std::uint32_t want = frame.with_skin(skin, x, y);
                changed += frame.at(wx, wy) != colour_of(frame.index(x, y)) ? 1 : 0;
                ASSERT_EQ(frame.at(wx, wy), want) << wx << "," << wy;
            }
        }
        // Cells given a colour by either frame: 7500 less those of neither
        // (8 in 15), 16 screen pixels each; a few dark blends round back to
        // the colour under them.
        const int covered = 3500 * 16 * scale * scale;
        EXPECT_LE(changed, covered);
        EXPECT_GT(changed, covered * 95 / 100);
        // Drawn again over itself, it stays the same.
        const std::vector<std::uint32_t> once = frame.pixels;
        frame.onion(skin, {0, 0, 639, 479});
        EXPECT_EQ(frame.pixels, once);
    }
}

TEST(OnionSkinPass, OnlyTheAreaDrawnIsDrawnAgainAndThePointerStaysOnTop) {
    const OnionSkin skin = zoom_box_skin();
    // An opaque pointer of colour 200 over the zoom box, with a
    // transparent top-left pixel.
    std::vector<std::uint8_t> shape(16 * 24, 200);
    shape[0] = kCursorViewTransparent;
    const CursorView cursor{true, 86, 86, shape.data()};
    Frame frame(2);
    frame.render(cursor);
    const std::vector<std::uint32_t> drawn = frame.pixels;
    const Rect area{80, 80, 139, 119};
    frame.onion(skin, area, cursor);
    for (int wy = 0; wy < frame.height; ++wy) {
        for (int wx = 0; wx < frame.width; ++wx) {
            const int x = wx / 2;
            const int y = wy / 2;
            const bool inside = x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2;
            const bool pointer = pointer_covers(cursor, x, y);
            const std::uint32_t want = inside && !pointer
                                           ? frame.with_skin(skin, x, y)
                                           : drawn[static_cast<std::size_t>(wy * frame.width + wx)];
            ASSERT_EQ(frame.at(wx, wy), want) << wx << "," << wy;
        }
    }
    EXPECT_EQ(frame.at(2 * 90, 2 * 90), colour_of(200));
    EXPECT_EQ(frame.at(2 * 86, 2 * 86), frame.with_skin(skin, 86, 86));
}

TEST(OnionSkinPass, TheFrameBeforeIsRedderAndTheFrameAfterBluer) {
    ColourTable colours{};
    for (int i = 0; i < 256; ++i) {
        const Rgb rgb = vga_palette()[static_cast<std::size_t>(i)];
        colours[static_cast<std::size_t>(i)] =
            0xFF000000u | static_cast<std::uint32_t>(rgb.r) << 16 |
            static_cast<std::uint32_t>(rgb.g) << 8 | static_cast<std::uint32_t>(rgb.b);
    }
    const OnionColours tints = onion_colours(colours);
    const auto red = [](std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); };
    const auto blue = [](std::uint32_t c) { return static_cast<int>(c & 0xFF); };
    // A white cell of the frame before, and of the frame after, over black.
    const std::uint32_t before = onion_pixel(colours, tints, 0, 31, 0);
    const std::uint32_t after = onion_pixel(colours, tints, 0, 0, 31);
    EXPECT_GT(red(before), blue(before));
    EXPECT_GT(blue(after), red(after));
    EXPECT_EQ(onion_pixel(colours, tints, 0, 0, 0), colours[0]);
    // Faint: the screen's colour still weighs more than the frame's.
    EXPECT_LT(red(before), 128);
}

} // namespace
} // namespace pixmora::draw
