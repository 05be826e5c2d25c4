// The help viewer on a plain 640x480 screen in the built-in font, driven
// through the simulated machine.
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "platform/screen_host.h"
#include "screens/help.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {
namespace {

using test::shows_text;

constexpr int kUpX = 540;
constexpr int kDownX = 560;
constexpr int kArrowY = 340;

std::string padded(std::string_view text) {
    std::string line(text);
    line.resize(kHelpLineWidth, ' ');
    return line;
}

int row_y(int n) {
    return 337 + 15 * n;
}

// The top index of the eight lines on screen, or 0 when the rows do not
// show eight consecutive entries of the table.
int shown_top() {
    return test::shown_help_top(test::system_font_image());
}

// Presses the buttons together at (x, y), holds them for a tenth of a
// second, lets go and gives the viewer time to finish its pause.
void click_buttons(int x, int y, int bits) {
    sim::move(x, y);
    for (int bit : {1, 2, 4}) {
        if ((bits & bit) != 0) {
            sim::press(bit);
        }
    }
    sim::run_for(0.1);
    for (int bit : {1, 2, 4}) {
        if ((bits & bit) != 0) {
            sim::release(bit);
        }
    }
    sim::run_for(0.3);
}

class HelpViewer : public test::SimTest {
  protected:
    void SetUp() override { prepare({}); }

    static void prepare(const sim::Config& config) {
        test::reset(config);
        ASSERT_TRUE(sim::call([] {
            detect_svga();
            set_mode_640x480();
            fill_screen(126);
            test::program().help = read_help_lines();
            mouse_enter();
            mouse_set_range(4, 18, 622, 477);
            mouse_show();
        }));
    }

    static void open() {
        sim::start([] { show_help(test::program().help); }, 0.3);
        ASSERT_TRUE(sim::running());
    }

    static void close() {
        click_buttons(320, 240, 2);
        ASSERT_FALSE(sim::running());
    }
};

TEST_F(HelpViewer, EveryOpeningShowsTheFirstEightEntriesInTheirColours) {
    struct Entry {
        int colour;
        std::string_view text;
    };
    const std::string rule(76, '-');
    const Entry first_eight[] = {
        {43, rule},
        {14, ""},
        {46, "Using help :"},
        {14, "Click on the ARROWs that have appeared on the screen to scroll up or down"},
        {14, "the HELP text, right click to continue drawing"},
        {43, rule},
        {14, ""},
        {46, "Menu Bar Options :"},
    };
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        open();
        const std::vector<std::uint8_t> screen = sim::screen();
        for (int n = 1; n <= 8; ++n) {
            const Entry& entry = first_eight[n - 1];
            EXPECT_TRUE(shows_text(screen, 10, row_y(n), padded(entry.text), entry.colour, 126))
                << "row " << n;
        }
        // Scrolled away before closing: the next opening starts at the top again.
        for (int k = 0; k < 3; ++k) {
            click_buttons(kDownX, kArrowY, 1);
        }
        EXPECT_EQ(shown_top(), 4);
        close();
    }
}

TEST_F(HelpViewer, DrawsTheArrowBoxAndLabel) {
    open();
    struct Pixel {
        int x, y, colour;
    };
    const Pixel pixels[] = {
        {528, 328, 33}, {572, 351, 33}, {529, 329, 34}, {571, 351, 34}, // frame and face
        {530, 330, 54}, {549, 350, 54}, {551, 330, 54}, {570, 350, 54}, // button outlines
        {550, 340, 34},                                                 // between the buttons
        {540, 332, 54}, {533, 339, 54}, {536, 347, 54}, {544, 343, 54}, // up arrow outline
        {540, 340, 32}, {540, 335, 32}, {537, 346, 32},                 // up arrow body
        {560, 348, 54}, {567, 341, 54}, {556, 333, 54}, {564, 337, 54}, // down arrow outline
        {560, 340, 32}, {560, 345, 32}, {563, 334, 32},                 // down arrow body
        {532, 348, 34}, {547, 332, 34}, {553, 332, 34}, {568, 348, 34}, // face outside arrows
    };
    for (const Pixel& p : pixels) {
        EXPECT_EQ(sim::pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    EXPECT_TRUE(shows_text(sim::screen(), 10, 330, "Help", 43, 126));
}

TEST_F(HelpViewer, ShowsEntryTwentyFiveCutToTheLineWidth) {
    open();
    for (int k = 0; k < 24; ++k) {
        click_buttons(kDownX, kArrowY, 1);
    }
    ASSERT_EQ(shown_top(), 25);
    EXPECT_TRUE(shows_text(sim::screen(), 10, row_y(1),
                           "box on the right-hand side of the screen, This is the Actual "
                           "Picture Box, yo",
                           14, 126));
}

// Each click is made with the viewer at top index 2, so that scrolling in
// either direction shows.
TEST_F(HelpViewer, ButtonsOnTheArrowsAndElsewhere) {
    struct Case {
        const char* what;
        int x, y, buttons;
        int top_after; // 0: the help closed
    };
    const Case cases[] = {
        {"left on up", kUpX, kArrowY, 1, 1},
        {"both on up", kUpX, kArrowY, 3, 1},
        {"middle on up", kUpX, kArrowY, 4, 1},
        {"up button corner", 549, 350, 1, 1},
        {"left on down", kDownX, kArrowY, 1, 3},
        {"down button corner", 551, 330, 1, 3},
        {"both on down", kDownX, kArrowY, 3, 2},
        {"middle on down", kDownX, kArrowY, 4, 2},
        {"left between the buttons", 550, kArrowY, 1, 2},
        {"left above the buttons", kUpX, 329, 1, 2},
        {"left below the buttons", kDownX, 351, 1, 2},
        {"left far away", 100, 200, 1, 2},
        {"both far away", 100, 200, 3, 2},
        {"right on up", kUpX, kArrowY, 2, 0},
        {"right on down", kDownX, kArrowY, 2, 0},
        {"right between the buttons", 550, kArrowY, 2, 0},
        {"right far away", 100, 200, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare({});
        open();
        click_buttons(kDownX, kArrowY, 1);
        ASSERT_EQ(shown_top(), 2);
        click_buttons(c.x, c.y, c.buttons);
        if (c.top_after == 0) {
            EXPECT_FALSE(sim::running());
        } else {
            EXPECT_TRUE(sim::running());
            EXPECT_EQ(shown_top(), c.top_after);
        }
    }
}

TEST_F(HelpViewer, StaysWithinTheTable) {
    open();
    click_buttons(kUpX, kArrowY, 1);
    EXPECT_EQ(shown_top(), 1);
    // Held on the down arrow it scrolls a line after every pause, far past
    // the last line if it could.
    sim::move(kDownX, kArrowY);
    sim::press(1);
    sim::run_for(20.0);
    sim::release(1);
    sim::run_for(0.3);
    EXPECT_EQ(shown_top(), 74);
    click_buttons(kDownX, kArrowY, 1);
    EXPECT_EQ(shown_top(), 74);
    click_buttons(kUpX, kArrowY, 1);
    EXPECT_EQ(shown_top(), 73);
}

TEST_F(HelpViewer, ClosingPaintsEverythingBackAndShowsThePointer) {
    open();
    click_buttons(kDownX, kArrowY, 1);
    sim::move(kUpX, kArrowY);
    sim::press(2);
    sim::run_for(0.1);
    EXPECT_TRUE(test::region_is(528, 328, 572, 352, 126));
    EXPECT_TRUE(test::region_is(10, 330, 10 + 4 * 8 - 1, 343, 126));
    EXPECT_TRUE(test::region_is(10, row_y(1), 10 + 76 * 8 - 1, row_y(8) + 13, 126));
    EXPECT_TRUE(cursor_view().visible);
    // The closing click is used up: the viewer returns once it is let go.
    EXPECT_TRUE(sim::running());
    sim::release(2);
    sim::run_for(0.05);
    EXPECT_FALSE(sim::running());
    EXPECT_TRUE(cursor_view().visible);
}

// A held button scrolls one line per pause of 0.15 s, also when the clock
// goes back to 0 at midnight during a pause.
TEST_F(HelpViewer, PausesBeforeEveryWaitForAButton) {
    for (double start_s : {12 * 3600.0, 24 * 3600.0 - 0.5}) {
        SCOPED_TRACE(start_s);
        prepare({.start_seconds = start_s});
        open();
        sim::move(kDownX, kArrowY);
        sim::press(1);
        sim::run_for(1.0);
        sim::release(1);
        sim::run_for(0.3);
        // A press at once, then one line after each pause in the second the
        // button is held: at most 7 lines, fewer when the clock is coarse.
        const int top = shown_top();
        EXPECT_GE(top, 6);
        EXPECT_LE(top, 8);
    }
}

} // namespace
} // namespace pixmora
