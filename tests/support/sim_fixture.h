// A fresh simulated machine and program for every test, and checks of
// what the screen shows.
//
//   class MyTopic : public test::SimTest {};
//   TEST_F(MyTopic, Something) {
//       ASSERT_TRUE(sim::call([] { set_mode_640x480(); draw_editor_screen(); }));
//       EXPECT_TRUE(region_is(10, 10, 20, 20, 126));
//   }
//
// Drawing, reading and mouse calls may also be made straight from the
// test (a poll from the test's own thread only moves virtual time on);
// anything that can end the program (exit_program, raise_error, a whole
// run) must go through sim::call or sim::start, which run it on the
// program thread. Override config() to start the machine differently.
#pragma once

#include "hosts/sim/sim.h"
#include "platform/resources.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <vector>

namespace pixmora::test {

// Starts every test on a fresh machine and program (test::reset) and
// leaves them fresh after it.

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    virtual sim::Config config() const { return {}; }
};

// Every pixel of the rectangle (corners in either order, both included)
// has the colour; on failure names the first pixel that differs and how
// many do. Pixels off the screen count as differing.
::testing::AssertionResult region_is(int x1, int y1, int x2, int y2, int colour);
// The same over a given screen image (sim::screen_with_cursor(), ...) of
// the current mode's size.
::testing::AssertionResult region_is(const std::vector<std::uint8_t>& pixels, int x1, int y1,
                                     int x2, int y2, int colour);

// How many pixels of the rectangle have the colour.
int count_colour(int x1, int y1, int x2, int y2, int colour);
// How many pixels of the whole screen have the colour.
int count_colour(int colour);

// A pixel of a screen image that is not as a text check wants it.
struct TextDifference {
    int x = 0;
    int y = 0;
    int got = 0;
    int want = 0;
};
// The first pixel where a screen image of the current mode differs from
// the text's cells at (x, y) as the font draws them: fg where a glyph bit
// is set, bg where it is clear. Pixels off the screen are left out, as the
// kit drops them.
std::optional<TextDifference> text_difference(const std::vector<std::uint8_t>& screen,
                                              const FontImage& font, std::string_view text, int x,
                                              int y, int fg, int bg);

// The text as the font draws it on the screen now; on failure names the
// first pixel that differs.
::testing::AssertionResult text_drawn(const FontImage& font, std::string_view text, int x, int y,
                                      int fg, int bg);

// The top index of the eight help lines on the screen now, each in its own
// colour on 126 as drawn in the font; 0 when the rows do not show eight
// consecutive entries of the help table.
int shown_help_top(const FontImage& font);

// Whether the screen image shows the text at (x, y) in the kit's built-in
// 8 x 14 font, fg on bg. A text with visible characters must show some
// fg, so that an empty font cannot pass.
bool shows_text(const std::vector<std::uint8_t>& screen, int x, int y, std::string_view text,
                int fg, int bg);

} // namespace pixmora::test
