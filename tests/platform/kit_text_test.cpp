// Text in a loadable font, both directions, and the built-in font that
// stands in for an image that cannot be drawn.
#include "platform/font_data.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "support/sim_fixture.h"

#include <string>
#include <vector>

namespace pixmora {
namespace {

constexpr int kFg = 4;
constexpr int kBg = 2;

std::size_t glyph_row(int ch, int row) {
    return 2 + 16 * static_cast<std::size_t>(ch) + static_cast<std::size_t>(row);
}

// A 3 x 5 font with two asymmetric glyphs. Bits beyond the glyph width
// and rows beyond its height are set, and must not show.
FontImage small_font() {
    FontImage font{};
    font[0] = 3;
    font[1] = 5;
    const std::uint8_t a[] = {0x80 | 0x10, 0xC0, 0x60 | 0x08, 0x20, 0xA0, 0xFF, 0xFF};
    const std::uint8_t b[] = {0xE0, 0x00, 0x40, 0x00, 0x20 | 0x1F, 0xFF};
    for (int r = 0; r < 7; ++r) {
        font[glyph_row('A', r)] = a[r];
    }
    for (int r = 0; r < 6; ++r) {
        font[glyph_row('B', r)] = b[r];
    }
    return font;
}

// Checks a picture ('#' foreground, '.' background) with its top left at
// (x, y), and that the one-pixel frame around it was left alone.
::testing::AssertionResult picture_at(int x, int y, const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    for (int r = -1; r <= height; ++r) {
        for (int c = -1; c <= width; ++c) {
            const bool inside = r >= 0 && r < height && c >= 0 && c < width;
            const int want = !inside ? 0
                             : rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#'
                                 ? kFg
                                 : kBg;
            const int got = sim::pixel(x + c, y + r);
            if (want != got) {
                return ::testing::AssertionFailure()
                       << "(" << x + c << ", " << y + r << ") is " << got << ", expected " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class KitText : public test::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        set_mode_640x480();
    }
};

TEST_F(KitText, CellsSideBySide) {
    set_font(small_font());
    draw_text(1, kFg, kBg, "AB", 10, 20);
    EXPECT_TRUE(picture_at(10, 20,
                           {
                               "#..###",
                               "##....",
                               ".##.#.",
                               "..#...",
                               "#.#..#",
                           }));
}

TEST_F(KitText, CellsTurnedAQuarterClockwiseAndStackedDown) {
    set_font(small_font());
    // Columns x - 5 .. x - 1; glyph row 0 runs down the rightmost column.
    draw_text_down(1, kFg, kBg, "AB", 30, 40);
    EXPECT_TRUE(picture_at(25, 40,
                           {
                               "#..##",
                               "..##.",
                               "###..",
                               "....#",
                               "..#.#",
                               "#...#",
                           }));
}

TEST_F(KitText, WidestAndTallestGlyphUseTheirLastBitAndRow) {
    FontImage font{};
    font[0] = 8;
    font[1] = 16;
    font[glyph_row('x', 15)] = 0x01;
    set_font(font);
    draw_text(1, kFg, kBg, "x", 0, 0);
    EXPECT_EQ(sim::pixel(7, 15), kFg);
    EXPECT_EQ(test::count_colour(kFg), 1);
    EXPECT_EQ(test::count_colour(kBg), 8 * 16 - 1);

    fill_screen(0);
    draw_text_down(1, kFg, kBg, "x", 100, 50);
    // Row 15 lies in column x - 16; bit 0 (the glyph's right end) in the
    // last screen row of the cell.
    EXPECT_EQ(sim::pixel(84, 57), kFg);
    EXPECT_EQ(test::count_colour(84, 50, 99, 57, kBg), 8 * 16 - 1);
}

TEST_F(KitText, ClippedAtTheEdges) {
    set_font(small_font());
    draw_text(1, kFg, kBg, "AB", 637, 477);
    draw_text_down(1, kFg, kBg, "AB", 2, -3);
    // "A" fits at 637..639 x 477..479; its first three rows show.
    EXPECT_EQ(sim::pixel(637, 477), kFg);
    EXPECT_EQ(sim::pixel(638, 478), kFg);
    EXPECT_EQ(sim::pixel(639, 479), kFg);
    EXPECT_EQ(test::count_colour(637, 477, 639, 479, kFg) +
                  test::count_colour(637, 477, 639, 479, kBg),
              9);
    // The turned text keeps columns 0..1 (glyph rows 0 and 1) from row 0,
    // which is glyph column 0 of "B".
    EXPECT_EQ(test::count_colour(0, 0, 1, 2, kFg) + test::count_colour(0, 0, 1, 2, kBg), 6);
    EXPECT_EQ(sim::pixel(1, 0), kFg); // "B" row 0, column 0
    EXPECT_EQ(sim::pixel(0, 0), kBg); // "B" row 1, column 0
    EXPECT_EQ(test::count_colour(kFg) + test::count_colour(kBg), 9 + 6);
}

TEST_F(KitText, SetFontKeepsItsOwnCopy) {
    FontImage font = small_font();
    set_font(font);
    font.fill(0xFF);
    draw_text(1, kFg, kBg, "B", 0, 0);
    EXPECT_TRUE(picture_at(0, 0, {"###", "...", ".#.", "...", "..#"}));
}

TEST_F(KitText, ShortImageHasBlankGlyphsPastItsEnd) {
    const FontImage font = small_font();
    // Glyphs 0..65 ("A" is 65) as stored; "B" is past the end.
    set_font(std::span<const std::uint8_t>(font.data(), 2 + 16 * 66));
    draw_text(1, kFg, kBg, "AB", 0, 0);
    EXPECT_TRUE(picture_at(0, 0, {"#.....", "##....", ".##...", "..#...", "#.#..."}));
}

TEST_F(KitText, SystemFontDrawsTheBuiltInGlyphs) {
    set_font(small_font());
    use_system_font();
    const std::string text = "Az\x01\xdb";
    draw_text(1, kFg, kBg, text, 0, 0);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto ch = static_cast<std::uint8_t>(text[k]);
        for (int r = 0; r < 14; ++r) {
            const std::uint8_t bits = kSystemFont8x14[ch * 14u + static_cast<unsigned>(r)];
            for (int c = 0; c < 8; ++c) {
                const int want = (bits & (0x80 >> c)) != 0 ? kFg : kBg;
                ASSERT_EQ(sim::pixel(static_cast<int>(k) * 8 + c, r), want)
                    << "char " << int{ch} << " row " << r << " column " << c;
            }
        }
    }
    EXPECT_EQ(test::count_colour(kFg) + test::count_colour(kBg), 4 * 8 * 14);
}

TEST_F(KitText, UndrawableImageFallsBackToTheBuiltInFont) {
    struct Size {
        int width, height;
    };
    const Size undrawable[] = {{0, 14}, {9, 14}, {8, 0}, {8, 17}, {0, 0}, {255, 255}};
    use_system_font();
    draw_text(1, kFg, kBg, "Hi", 0, 0);
    draw_text_down(1, kFg, kBg, "Hi", 100, 0);
    const std::vector<std::uint8_t> in_system_font = sim::screen();
    for (const Size& s : undrawable) {
        SCOPED_TRACE(::testing::Message() << s.width << " x " << s.height);
        fill_screen(0);
        FontImage font = small_font();
        font[0] = static_cast<std::uint8_t>(s.width);
        font[1] = static_cast<std::uint8_t>(s.height);
        set_font(font);
        draw_text(1, kFg, kBg, "Hi", 0, 0);
        draw_text_down(1, kFg, kBg, "Hi", 100, 0);
        EXPECT_TRUE(sim::screen() == in_system_font);
        // Two 8 x 14 cells each way, every pixel painted.
        EXPECT_EQ(test::count_colour(0, 0, 15, 13, kFg) + test::count_colour(0, 0, 15, 13, kBg),
                  2 * 8 * 14);
        EXPECT_EQ(test::count_colour(86, 0, 99, 15, kFg) + test::count_colour(86, 0, 99, 15, kBg),
                  2 * 8 * 14);
        EXPECT_EQ(test::count_colour(kFg) + test::count_colour(kBg), 4 * 8 * 14);
    }
    // An empty image (a missing font file) falls back too.
    fill_screen(0);
    set_font(std::span<const std::uint8_t>{});
    draw_text(1, kFg, kBg, "Hi", 0, 0);
    draw_text_down(1, kFg, kBg, "Hi", 100, 0);
    EXPECT_TRUE(sim::screen() == in_system_font);
}

TEST_F(KitText, DetectMakesTheBuiltInFontCurrent) {
    set_font(small_font());
    EXPECT_EQ(detect_svga(), 1);
    set_mode_640x480();
    draw_text(1, kFg, kBg, "A", 0, 0);
    EXPECT_EQ(test::count_colour(kFg) + test::count_colour(kBg), 8 * 14);
}

} // namespace
} // namespace pixmora
