// The built-in fonts and the shipped menu font: complete, upright and in code page 437 order.
#include "platform/font_data.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pixmora {
namespace {

// One face seen the same way whatever its storage: `stride` bytes per glyph, `height` drawn.
struct Face {
    std::string name;
    std::span<const std::uint8_t> bytes;
    int stride = 0;
    int height = 0;

    std::span<const std::uint8_t> glyph(int code) const {
        return bytes.subspan(static_cast<std::size_t>(code * stride),
                             static_cast<std::size_t>(height));
    }
    bool blank(int code) const {
        const auto rows = glyph(code);
        return std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; });
    }
    // First and last rows with any ink.
    struct Ink {
        int top = -1;
        int bottom = -1;
    };
    Ink ink(int code) const {
        Ink result{};
        const auto rows = glyph(code);
        for (int r = 0; r < height; ++r) {
            if (rows[static_cast<std::size_t>(r)] != 0) {
                result.top = result.top < 0 ? r : result.top;
                result.bottom = r;
            }
        }
        return result;
    }
    // Set pixels in the left four columns minus those in the right four.
    int left_half_ink(int code) const {
        int balance = 0;
        for (const std::uint8_t row : glyph(code)) {
            balance += std::popcount(static_cast<unsigned>(row >> 4)) -
                       std::popcount(static_cast<unsigned>(row & 0x0F));
        }
        return balance;
    }
};

std::vector<std::uint8_t> read_menu_font() {
    std::ifstream file(std::string(PIXMORA_SOURCE_DIR) + "/data/VUZAZU.FNT", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<Face> all_faces(const std::vector<std::uint8_t>& menu) {
    std::vector<Face> faces{{"system 8x14", kSystemFont8x14, 14, 14},
                            {"text 8x16", kTextFont8x16, 16, 16}};
    if (menu.size() == 4098) {
        faces.push_back({"VUZAZU.FNT", std::span(menu).subspan(2), 16, 14});
    }
    return faces;
}

TEST(FontData, MenuFontFileIsAnEightByFourteenFontImage) {
    const auto menu = read_menu_font();
    ASSERT_EQ(menu.size(), 4098u);
    EXPECT_EQ(menu[0], 8);
    EXPECT_EQ(menu[1], 14);
    // The two rows below the 14 drawn ones are unused and left empty.
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(menu[2 + 16 * code + 14], 0) << code;
        EXPECT_EQ(menu[2 + 16 * code + 15], 0) << code;
    }
}

TEST(FontData, EveryCharacterButTheBlankOnesHasAGlyph) {
    const auto menu = read_menu_font();
    for (const Face& face : all_faces(menu)) {
        SCOPED_TRACE(face.name);
        for (int code = 0; code < 256; ++code) {
            const bool blank_code = code == 0x00 || code == 0x20 || code == 0xFF;
            EXPECT_EQ(face.blank(code), blank_code) << "character " << code;
        }
        // No two printable ASCII characters share a glyph, as a wrong lookup would make them.
        std::set<std::vector<std::uint8_t>> seen;
        for (int code = 0x21; code <= 0x7E; ++code) {
            const auto rows = face.glyph(code);
            EXPECT_TRUE(seen.insert({rows.begin(), rows.end()}).second) << "character " << code;
        }
    }
}

TEST(FontData, BlocksAndLinesFillTheirCell) {
    const auto menu = read_menu_font();
    for (const Face& face : all_faces(menu)) {
        SCOPED_TRACE(face.name);
        // Full block: every row of the cell is solid, so boxes of them join without gaps.
        for (const std::uint8_t row : face.glyph(0xDB)) {
            EXPECT_EQ(row, 0xFF);
        }
        // Horizontal line: solid rows and nothing else, so neighbouring cells join into one.
        const auto line = face.glyph(0xC4);
        EXPECT_GE(std::count(line.begin(), line.end(), 0xFF), 1);
        EXPECT_EQ(std::count(line.begin(), line.end(), 0xFF) +
                      std::count(line.begin(), line.end(), 0),
                  face.height);
        // Vertical line: ink from the top row to the bottom row of the cell.
        const Face::Ink bar = face.ink(0xB3);
        EXPECT_EQ(bar.top, 0);
        EXPECT_EQ(bar.bottom, face.height - 1);
    }
}

TEST(FontData, GlyphsAreUprightAndNotMirrored) {
    const auto menu = read_menu_font();
    for (const Face& face : all_faces(menu)) {
        SCOPED_TRACE(face.name);
        // An underscore sits low in the cell, a caret high.
        EXPECT_GT(face.ink('_').top, face.height / 2);
        EXPECT_LT(face.ink('^').bottom, face.height / 2);
        // Mirror pairs lean the right way: b, p and the right-pointing triangle carry more
        // ink in their left half than d, q and the left-pointing one.
        for (const auto& [left_heavy, right_heavy] :
             {std::pair{'b', 'd'}, std::pair{'p', 'q'}, std::pair{'\x10', '\x11'}}) {
            EXPECT_GT(face.left_half_ink(left_heavy), face.left_half_ink(right_heavy))
                << left_heavy << " against " << right_heavy;
        }
    }
}

TEST(FontData, MenuFontIsADifferentFaceFromTheSystemFont) {
    const auto menu = read_menu_font();
    ASSERT_EQ(menu.size(), 4098u);
    const Face system{"system", kSystemFont8x14, 14, 14};
    const Face vuzazu{"menu", std::span(menu).subspan(2), 16, 14};
    for (int code = 0x41; code <= 0x7A; ++code) {
        if (code > 0x5A && code < 0x61) {
            continue;
        }
        const auto a = system.glyph(code);
        EXPECT_FALSE(std::equal(a.begin(), a.end(), vuzazu.glyph(code).begin()))
            << "letter " << static_cast<char>(code);
    }
}

} // namespace
} // namespace pixmora
