/*
 * Puts each test on a fresh machine and program and judges the screen by its pixel values. The
 * text checks all rest on text_difference, which works out each glyph cell from the font's bits
 * and gives the first pixel that disagrees. text_drawn turns that into a test message, shows_text
 * into a yes or no, and shown_help_top into a search through the help table. Widths come from the
 * current mode, so an image passed in must have been taken in that mode.
 */
#include "support/sim_fixture.h"

#include "screens/help.h"
#include "support/editor_session.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace pixmora::test {

// The program's own state (the kept picture, the file name, ...) is not
// the machine's, so both are made fresh: without that a test's fatal path
// could keep the picture of an earlier test's run.
void SimTest::SetUp() {
    test::reset(config());
}

void SimTest::TearDown() {
    // The default configuration, so that what config() chose does not outlast the test.
    test::reset();
}

::testing::AssertionResult region_is(const std::vector<std::uint8_t>& pixels, int x1, int y1,
                                     int x2, int y2, int colour) {
    const int width = sim::width();
    const int height = sim::height();
    int wrong = 0;
    std::string first;
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
            // The size test also guards against an image shorter than the current mode's screen.
            const bool inside = x >= 0 && y >= 0 && x < width && y < height &&
                                static_cast<std::size_t>(y * width + x) < pixels.size();
            const int actual = inside ? pixels[static_cast<std::size_t>(y * width + x)] : -1;
            if (actual != colour) {
                // Only the first wrong pixel in row order is described, while the count runs on
                // over the whole rectangle.
                if (wrong == 0) {
                    std::ostringstream where;
                    where << "(" << x << ", " << y << ") is ";
                    if (inside) {
                        where << actual;
                    } else {
                        where << "off the screen";
                    }
                    first = where.str();
                }
                ++wrong;
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << wrong << " pixel(s) of (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2
           << ") are not " << colour << "; first " << first;
}

::testing::AssertionResult region_is(int x1, int y1, int x2, int y2, int colour) {
    return region_is(sim::screen(), x1, y1, x2, y2, colour);
}

int count_colour(int x1, int y1, int x2, int y2, int colour) {
    int count = 0;
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
            // Pixels off the screen are skipped here, where region_is counts them as wrong.
            if (x >= 0 && y >= 0 && x < sim::width() && y < sim::height() &&
                sim::pixel(x, y) == colour) {
                ++count;
            }
        }
    }
    return count;
}

int count_colour(int colour) {
    // One copy is kept, so that begin and end belong to the same vector.
    const std::vector<std::uint8_t> pixels = sim::screen();
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

std::optional<TextDifference> text_difference(const std::vector<std::uint8_t>& screen,
                                              const FontImage& font, std::string_view text, int x,
                                              int y, int fg, int bg) {
    const int width = sim::width();
    // The height follows from the image's length; a width of 0 gives height 0, which leaves every
    // pixel out.
    const int height = width > 0 ? static_cast<int>(screen.size()) / width : 0;
    const int w = font[0];
    const int h = font[1];
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto ch = static_cast<std::uint8_t>(text[k]);
        for (int r = 0; r < h; ++r) {
            // Two size entries come first, then 16 rows for each character whatever the font's
            // height: row 3 of 'A' (65) is at 2 + 1040 + 3 = 1045. The unsigned ch keeps
            // characters above 127 from giving a negative index.
            const int bits = font[static_cast<std::size_t>(2 + 16 * ch + r)];
            for (int c = 0; c < w; ++c) {
                const int px = x + static_cast<int>(k) * w + c;
                const int py = y + r;
                if (px < 0 || py < 0 || px >= width || py >= height) {
                    continue;
                }
                // The top bit is the leftmost pixel: a row of 0xC0 has columns 0 and 1 in fg and
                // the others in bg.
                const int want = (bits & (0x80 >> c)) != 0 ? fg : bg;
                const int got = screen[static_cast<std::size_t>(py * width + px)];
                if (got != want) {
                    return TextDifference{px, py, got, want};
                }
            }
        }
    }
    return std::nullopt;
}

::testing::AssertionResult text_drawn(const FontImage& font, std::string_view text, int x, int y,
                                      int fg, int bg) {
    const std::optional<TextDifference> d =
        text_difference(sim::screen(), font, text, x, y, fg, bg);
    if (!d) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << d->x << ", " << d->y
           << ") is " << d->got << ", expected " << d->want;
}

bool shows_text(const std::vector<std::uint8_t>& screen, int x, int y, std::string_view text,
                int fg, int bg) {
    static const FontImage font = system_font_image();
    if (text_difference(screen, font, text, x, y, fg, bg)) {
        return false;
    }
    // Starts true for a text that is empty or all spaces, which has no ink to show. Any other text
    // needs a glyph row with a bit set in the font; the screen is already known to agree with it.
    bool ink = text.find_first_not_of(' ') == std::string_view::npos;
    for (const char ch : text) {
        for (int r = 0; r < font[1]; ++r) {
            ink = ink ||
                  font[static_cast<std::size_t>(2 + 16 * static_cast<std::uint8_t>(ch) + r)] != 0;
        }
    }
    return ink;
}

int shown_help_top(const FontImage& font) {
    const HelpTable help_lines = read_help_lines();
    const std::vector<std::uint8_t> screen = sim::screen();
    // Stops 7 short of the end, so that the eighth line, top + 7, is still in the table. The
    // lowest top that fits wins.
    for (int top = HelpTable::lower_bound; top <= HelpTable::upper_bound - 7; ++top) {
        bool all = true;
        for (int n = 1; n <= 8 && all; ++n) {
            const HelpLine& line = help_lines[top + n - 1];
            // The eight rows are 15 pixels apart, from y = 352 for n = 1 to 457 for n = 8; the
            // first mismatch ends the try for this top.
            all = !text_difference(screen, font, line.text, 10, 337 + 15 * n, line.colour, 126);
        }
        if (all) {
            return top;
        }
    }
    return 0;
}

} // namespace pixmora::test
