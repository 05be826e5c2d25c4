/*
 * Checks the cursor shapes and the font file from the stored bytes through to the pixels on the
 * simulated screen. The shapes are compared with tables of colour numbers, then composed over a
 * plain screen to see where the hotspot falls. The font tests write files of several lengths, let
 * the program read them, and look at the image buffer, the drawn text and the file left on disk.
 * The fixtures reset the machine first, and the shapes have to be read before a test asks for
 * them. Program code runs inside sim::call, and its results are examined after the call returns.
 */
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace pixmora {
namespace {

// The shapes as drawn: "." is transparent (255); rows not listed are
// wholly transparent.
struct Grid {
    const char* name;
    // A function and not a stored shape, so the bytes are fetched at the comparison, after SetUp
    // has read them.
    const CursorShape& (*shape)();
    int hotspot_x;
    int hotspot_y;
    // Pairs of a row number, counted from 0 at the top of the shape, and the 16 cells of that row.
    std::vector<std::pair<int, const char*>> rows;
};

const std::vector<Grid>& grids() {
    static const std::vector<Grid> all = {
        {"Brush",
         brush_cursor,
         1,
         20,
         {
             {4, ". . . . . . . . . . . 0 0 . . ."},
             {5, ". . . . . . . . . . 0 193 118 0 . ."},
             {6, ". . . . . . . . . 0 193 118 118 2 0 ."},
             {7, ". . . . . . . . 0 193 118 118 2 118 118 0"},
             {8, ". . . . . . . 0 193 118 118 2 118 118 193 0"},
             {9, ". . . . . . 0 193 118 118 2 118 118 193 0 ."},
             {10, ". . . . . 0 193 118 118 2 118 118 193 0 . ."},
             {11, ". . . . . 104 118 118 2 118 118 193 0 . . ."},
             {12, ". . . . . 104 32 9 118 118 193 0 . . . ."},
             {13, ". . . 0 104 32 9 32 118 193 0 . . . . ."},
             {14, ". . 0 24 28 9 32 104 104 0 . . . . . ."},
             {15, ". . 0 26 29 28 104 0 . . . . . . . ."},
             {16, ". 0 24 24 26 24 0 . . . . . . . . ."},
             {17, ". 0 28 26 24 0 . . . . . . . . . ."},
             {18, "0 28 26 0 0 . . . . . . . . . . ."},
             {19, "0 0 0 . . . . . . . . . . . . ."},
         }},
        {"Eraser",
         eraser_cursor,
         2,
         16,
         {
             {6, ". . . . . . . . 0 0 0 0 0 0 0 0"},
             {7, ". . . . . . . 0 42 42 42 42 42 42 42 0"},
             {8, ". . . . . . 0 42 42 42 42 42 42 42 186 0"},
             {9, ". . . . . 0 42 42 42 42 42 42 42 186 185 0"},
             {10, ". . . . 0 42 42 42 42 42 42 42 186 185 185 0"},
             {11, ". . . 0 91 92 91 91 91 90 91 186 185 185 0 ."},
             {12, ". . 0 91 90 90 92 92 91 91 235 185 185 0 . ."},
             {13, ". 0 91 91 92 90 91 91 91 235 235 186 0 . . ."},
             {14, ". 0 163 163 163 164 163 164 163 235 234 0 . . . ."},
             {15, ". 0 163 161 163 164 162 164 163 234 0 . . . . ."},
             {16, ". 0 47 163 164 163 163 163 163 0 . . . . . ."},
             {17, ". 0 0 0 0 0 0 0 0 . . . . . . ."},
         }},
        {"Idrop",
         idrop_cursor,
         1,
         18,
         {
             {4, ". . . . . . . . . . 0 0 0 0 . ."},
             {5, ". . . . . . . . . 0 26 26 26 26 0 ."},
             {6, ". . . . . . . . 0 26 28 28 28 28 26 0"},
             {7, ". . . . . . . 0 0 26 28 30 30 28 26 0"},
             {8, ". . . . . . 0 26 26 28 30 31 30 28 26 0"},
             {9, ". . . . . . . 0 26 28 30 30 28 28 26 0"},
             {10, ". . . . . . 0 31 0 26 28 28 26 26 0 ."},
             {11, ". . . . . 0 31 0 0 0 26 26 0 0 . ."},
             {12, ". . . . 0 31 0 0 0 31 0 26 0 . . ."},
             {13, ". . . 0 31 0 0 0 31 0 . 0 . . . ."},
             {14, ". . 0 31 32 34 104 31 0 . . . . . . ."},
             {15, ". 0 31 32 104 104 31 0 . . . . . . . ."},
             {16, "0 31 34 34 32 31 0 . . . . . . . . ."},
             {17, "0 31 104 104 31 0 . . . . . . . . . ."},
             {18, "0 31 31 31 0 . . . . . . . . . . ."},
             {19, ". 0 0 0 . . . . . . . . . . . . ."},
         }},
        {"Fill",
         fill_cursor,
         1,
         18,
         {
             {2, ". . . . . . . . 0 0 0 0 . . . ."},
             {3, ". . . . . . . 0 . . . . 0 . . ."},
             {4, ". . . . . . 0 . . . . . . 0 . ."},
             {5, ". . . . . . 0 . . . . . . 0 . ."},
             {6, ". . . 0 0 0 0 0 0 0 0 0 0 0 0 ."},
             {7, ". . 0 9 9 9 9 9 9 9 9 9 9 9 9 0"},
             {8, ". 0 9 0 0 0 0 0 0 0 0 0 0 0 0 ."},
             {9, "0 9 0 . 0 26 15 26 26 26 26 26 26 22 0 ."},
             {10, "0 9 0 . 0 26 15 26 26 26 26 26 26 22 0 ."},
             {11, "0 9 0 . 0 26 15 26 26 26 26 26 26 22 0 ."},
             {12, "0 9 0 . 0 26 26 26 26 26 26 26 22 22 0 ."},
             {13, "0 9 0 . 0 26 26 26 26 26 26 26 22 22 0 ."},
             {14, "0 9 0 . . 0 26 26 26 26 26 26 22 0 . ."},
             {15, "0 9 0 . . 0 26 26 26 26 26 26 22 0 . ."},
             {16, "0 9 0 . . . 0 0 0 0 0 0 0 . . ."},
             {17, "0 9 0 . . . . . . . . . . . . ."},
             {18, "0 9 0 . . . . . . . . . . . . ."},
             {19, ". 0 . . . . . . . . . . . . . ."},
         }},
    };
    return all;
}

// Builds the stored form of a shape: hotspot x, hotspot y, then the rows from the top with 16
// bytes each. The Brush has its first opaque cell at row 4, column 11, which is byte 2 + 16 * 4 +
// 11 = 77.
CursorShape expected_shape(const Grid& grid) {
    CursorShape shape{};
    // Filled before anything else is set, so rows missing from the table stay transparent.
    shape.fill(255);
    shape[0] = static_cast<std::uint8_t>(grid.hotspot_x);
    shape[1] = static_cast<std::uint8_t>(grid.hotspot_y);
    for (const auto& [row, text] : grid.rows) {
        std::istringstream cells(text);
        std::string cell;
        for (int column = 0; column < 16; ++column) {
            // Cells are split at blanks, so numbers of one to three digits need no alignment. A
            // row must hold 16 cells: once the text runs out, the read leaves the last cell in
            // place and it would be repeated.
            cells >> cell;
            shape[static_cast<std::size_t>(2 + 16 * row + column)] =
                cell == "." ? 255 : static_cast<std::uint8_t>(std::stoi(cell));
        }
    }
    return shape;
}

class CursorShapes : public ::testing::Test {
  protected:
    void SetUp() override {
        test::reset();
        ASSERT_TRUE(sim::call(read_cursor_shapes));
    }
};

TEST_F(CursorShapes, ByteForByte) {
    for (const Grid& grid : grids()) {
        SCOPED_TRACE(grid.name);
        const CursorShape want = expected_shape(grid);
        const CursorShape& got = grid.shape();
        for (std::size_t i = 0; i < kCursorShapeSize; ++i) {
            // Stops at the first difference. To find its cell, take 2 from the byte number and
            // divide by 16: byte 77 gives 75, which is row 4, column 11.
            ASSERT_EQ(got[i], want[i]) << "byte " << i;
        }
    }
}

// Composes the cursor over a screen of colour 126 with the pointer at
// (x, y) and returns what differs from the screen beneath.
struct Covered {
    // The box starts inside out, so the first differing pixel sets all four sides. If nothing
    // differs, x1 stays greater than x2.
    int x1 = 1000;
    int y1 = 1000;
    int x2 = -1;
    int y2 = -1;
    int at_pointer = -1;
};

Covered compose_at(const CursorShape& shape, int x, int y) {
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this function
    // has to return one.
    EXPECT_TRUE(sim::call([&] {
        detect_svga();
        set_mode_640x480();
        // None of the four shapes contains colour 126, so each opaque cursor pixel differs from
        // the screen and counts towards the box.
        fill_screen(126);
        mouse_enter();
        mouse_set_cursor(shape);
        mouse_show();
    }));
    sim::move(x, y);
    sim::run_for(0.01);
    const std::vector<std::uint8_t> plain = sim::screen();
    const std::vector<std::uint8_t> shown = sim::screen_with_cursor();
    Covered c;
    for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
            const std::size_t i = static_cast<std::size_t>(py * 640 + px);
            if (plain[i] != shown[i]) {
                c.x1 = std::min(c.x1, px);
                c.y1 = std::min(c.y1, py);
                c.x2 = std::max(c.x2, px);
                c.y2 = std::max(c.y2, py);
            }
        }
    }
    c.at_pointer = shown[static_cast<std::size_t>(y * 640 + x)];
    return c;
}

TEST_F(CursorShapes, PixelUnderThePointer) {
    const int x = 200;
    const int y = 200;
    // Brush: opaque from column x - 1 (its column 0) to x + 14, lowest
    // opaque row one above the pointer; the pointer pixel shows the screen.
    const Covered brush = compose_at(brush_cursor(), x, y);
    EXPECT_EQ(brush.x1, x - 1);
    EXPECT_EQ(brush.x2, x + 14);
    // Hotspot (1, 20) puts the shape's top left corner at (199, 180). Its opaque rows 4 to 19
    // therefore cover 184 to 199, and the pointer's own row, 200, stays free.
    EXPECT_EQ(brush.y1, y - 20 + 4);
    EXPECT_EQ(brush.y2, y - 1);
    EXPECT_EQ(brush.at_pointer, 126);

    // Both hotspots lie on opaque cells: the eraser's row 16, column 2 holds 47, and the dropper's
    // row 18, column 1 holds 31.
    EXPECT_EQ(compose_at(eraser_cursor(), x, y).at_pointer, 47);
    EXPECT_EQ(compose_at(idrop_cursor(), x, y).at_pointer, 31);
}

TEST_F(CursorShapes, TheFillCursorPointsWithTheTipOfItsPaint) {
    // The pointer pixel shows the paint, and no paint lies below it.
    const CursorShape& fill = fill_cursor();
    const int hot_x = fill[0];
    const int hot_y = fill[1];
    // With the hotspot at (1, 18) this is byte 2 + 16 * 18 + 1 = 291.
    const std::uint8_t paint = fill[static_cast<std::size_t>(2 + 16 * hot_y + hot_x)];
    EXPECT_EQ(paint, 9);
    // Row 19 still has an outline cell of colour 0 under the tip, so the check is for the paint
    // colour and not for transparency.
    for (int row = hot_y + 1; row < 24; ++row) {
        for (int column = 0; column < 16; ++column) {
            EXPECT_NE(fill[static_cast<std::size_t>(2 + 16 * row + column)], paint)
                << "paint at (" << column << ", " << row << ")";
        }
    }
    EXPECT_EQ(compose_at(fill, 200, 200).at_pointer, paint);
}

class FontFile : public ::testing::Test {
  protected:
    void SetUp() override { test::reset(); }
    // A member, so it is set up before SetUp runs and lasts until the test is over. The font file
    // is named without a path throughout, so the test and the program must share a current folder.
    test::ScratchFolder folder;
};

TEST_F(FontFile, ReadsTheFirst4098BytesAndZeroFillsTheRest) {
    const FontImage full = test::patterned_font(6, 9);
    struct Case {
        const char* name;
        std::size_t file_size;
        std::size_t bytes_from_file;
    };
    // A full image is 2 + 16 * 256 = 4098 bytes. The sizes lie below, at and above that, and the
    // second ends exactly after glyph 9.
    const Case cases[] = {
        {"empty", 0, 0},
        {"header and ten glyphs", 2 + 16 * 10, 2 + 16 * 10},
        {"exactly a font image", 4098, 4098},
        {"longer", 5000, 4098},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the longest file the last 902 bytes keep the value 0xA5, so its tail differs from the
        // font data in front of it.
        std::vector<std::uint8_t> bytes(c.file_size, 0xA5);
        std::copy_n(full.begin(), std::min(c.file_size, full.size()), bytes.begin());
        test::write_file("VUZAZU.FNT", bytes);
        ASSERT_TRUE(sim::call([] {
            detect_svga();
            read_font_file();
        }));
        const FontImage& got = font_image_buffer();
        for (std::size_t i = 0; i < kFontImageSize; ++i) {
            // With the file of 162 bytes, bytes 0 to 161 must match the font and byte 162 onwards
            // must be zero.
            ASSERT_EQ(got[i], i < c.bytes_from_file ? full[i] : 0) << "byte " << i;
        }
        // Opened for reading and writing, but never written.
        EXPECT_EQ(std::filesystem::file_size("VUZAZU.FNT"), c.file_size);
    }
}

TEST_F(FontFile, IsInstalledAndRestoredAfterTheBuiltInFont) {
    const FontImage font = test::patterned_font(5, 11);
    test::write_file("VUZAZU.FNT", font);
    ASSERT_TRUE(sim::call([] {
        detect_svga();
        set_mode_640x480();
        // Comes after detect_svga, which makes the built-in font current and would undo the
        // installation. The test never calls set_font, so the first text shows that reading the
        // file also installs its font.
        read_font_file();
        draw_text(kDrawReplace, 31, 126, "Hi", 10, 10);
        use_system_font();
        restore_font();
        // Drawn 30 rows lower than the first text. The glyphs are 11 rows high, so the two do not
        // overlap and can be checked separately afterwards.
        draw_text(kDrawReplace, 31, 126, "Hi", 10, 40);
    }));
    EXPECT_TRUE(test::text_drawn(font, "Hi", 10, 10, 31, 126));
    EXPECT_TRUE(test::text_drawn(font, "Hi", 10, 40, 31, 126));
}

TEST_F(FontFile, MissingFileIsCreatedEmpty) {
    ASSERT_TRUE(sim::call([] {
        detect_svga();
        read_font_file();
    }));
    ASSERT_TRUE(std::filesystem::is_regular_file("VUZAZU.FNT"));
    // The program creates the file but writes nothing into it. The buffer is then all zeros, which
    // includes the width and height in its first two bytes.
    EXPECT_EQ(std::filesystem::file_size("VUZAZU.FNT"), 0u);
    for (const std::uint8_t b : font_image_buffer()) {
        ASSERT_EQ(b, 0);
    }
}

} // namespace
} // namespace pixmora
