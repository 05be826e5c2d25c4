// The title screen on the text console: a shaded background, the name as
// a block-letter logo between two rules, the version and a credits line,
// shown for up to three seconds.
#include "screens/title.h"

#include "canvas/layout.h"
#include "platform/console.h"

#include <array>
#include <cmath>
#include <string>

namespace pixmora {

namespace {

constexpr char kMediumShade = '\xB1';
constexpr char kDarkShade = '\xB2';
constexpr char kRule = '\xC4';
constexpr char kFullBlock = '\xDB';
constexpr char kUpperHalf = '\xDF';
constexpr char kLowerHalf = '\xDC';

constexpr int kRuleWidth = 46;
constexpr int kLogoRows = 4;

// The logo as square pixels, eight high; each text row shows two of them
// stacked, as a full, upper-half or lower-half block.
constexpr std::array<std::string_view, 2 * kLogoRows> kLogoBitmap{
    "####..##.##..##.##...##..####..####...###.", "##.##.##.##..##.###.###.##..##.##.##.##.##",
    "##.##.##..####..#######.##..##.##.##.##.##", "####..##...##...##.#.##.##..##.####..#####",
    "##....##...##...##...##.##..##.##.#..##.##", "##....##..####..##...##.##..##.##.##.##.##",
    "##....##.##..##.##...##.##..##.##.##.##.##", "##....##.##..##.##...##..####..##.##.##.##",
};

constexpr bool logo_fits_between_rules() {
    for (const std::string_view line : kLogoBitmap) {
        if (line.size() + 4 != kRuleWidth) {
            return false;
        }
    }
    return true;
}
static_assert(logo_fits_between_rules(), "each logo row needs two blanks at each end");

std::string logo_row(int row) {
    const std::string_view top = kLogoBitmap[static_cast<std::size_t>(2 * row)];
    const std::string_view bottom = kLogoBitmap[static_cast<std::size_t>(2 * row + 1)];
    std::string text = "  ";
    for (std::size_t i = 0; i < top.size(); ++i) {
        const bool upper = top[i] == '#';
        const bool lower = bottom[i] == '#';
        text += upper && lower ? kFullBlock : upper ? kUpperHalf : lower ? kLowerHalf : ' ';
    }
    text += "  ";
    return text;
}

std::string top_rule() {
    return " " + std::string(44, kRule) + " ";
}

std::string version_rule() {
    return " " + std::string(28, kRule) + " Version 2.41 " + std::string(2, kRule) + " ";
}

// The credits line: the program and the pictures it makes.
std::string credits() {
    return "PIXMORA sprite editor - " + std::to_string(ScreenLayout::picture_columns) + "x" +
           std::to_string(ScreenLayout::picture_rows) + " in 256 colours";
}

} // namespace

void centre_text(std::string_view text, int row) {
    // The default rounding mode takes a half to the even neighbour, so a
    // 45-character text starts in column 18, as a 46-character one in 17.
    const double column = std::nearbyint(40.0 - static_cast<double>(text.size()) / 2.0);
    console_locate(row, static_cast<int>(column));
    console_write(text, true);
}

void show_title_screen() {
    console_colours(2, 1);
    console_clear();

    // Column pairs left to right, each filled from the top row down.
    const std::string pattern{kMediumShade, kDarkShade};
    for (int column = 1; column < kTextColumns; column += 2) {
        for (int row = 1; row <= kTextRows; ++row) {
            console_locate(row, column);
            console_write(pattern, false);
        }
    }

    console_colours(14, 1);
    centre_text(top_rule(), 8);
    console_colours(15, 1);
    centre_text(logo_row(0), 9);
    console_colours(7, 1);
    centre_text(logo_row(1), 10);
    console_colours(8, 1, 3);
    centre_text(logo_row(2), 11);
    console_colours(0, 1);
    centre_text(logo_row(3), 12);
    console_colours(14, 1);
    centre_text(version_rule(), 13);

    console_locate(2, 1);
    console_write(std::string(kTextColumns, ' '), true);
    centre_text(credits(), 2);

    console_wait(3.0);
}

} // namespace pixmora
