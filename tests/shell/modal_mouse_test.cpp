// The mouse around the editor's modal actions: what a modal action leaves
// unread never reaches the passes after it, and a click whose press and
// release come in one poll is one click wherever a modal action reads it.
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "platform/sim/sim.h"
#include "screens/help.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using test::settle;

constexpr int kUpX = 540;
constexpr int kDownX = 560;
constexpr int kArrowY = 340;

bool help_open() {
    return sim::pixel(528, 328) == 33;
}

int foreground_swatch() {
    return sim::pixel(502, 152);
}
int background_swatch() {
    return sim::pixel(502, 198);
}

bool cursor_is(const CursorShape& shape) {
    const CursorView view = cursor_view();
    return view.visible && std::equal(view.pixels, view.pixels + 384, shape.begin() + 2);
}

// The top index of the eight help lines on screen in the editor font; 0
// when the rows do not show eight consecutive entries.
int shown_top() {
    const std::vector<std::uint8_t> screen = sim::screen();
    for (int top = HelpTable::lower_bound; top <= HelpTable::upper_bound - 7; ++top) {
        bool all = true;
        for (int n = 1; n <= 8 && all; ++n) {
            const HelpLine& line = help_lines[top + n - 1];
            all = !test::text_difference(screen, test::editor_font(), line.text, 10, 337 + 15 * n,
                                         line.colour, 126);
        }
        if (all) {
            return top;
        }
    }
    return 0;
}

// Press and release in one poll, as a tap or a synthetic click arrives.
void one_poll_click(int x, int y, int bit) {
    sim::move(x, y);
    sim::press(bit);
    sim::release(bit);
    settle(0.3);
}

// With a button held, the pointer's way across the palette strip, through
// many colours, and down into the zoom box to (300, 300), reported in
// jumps as a window system does.
constexpr int kSweepEndX = 300;
constexpr int kSweepEndY = 300;
void sweep_across_palette_and_zoom_box() {
    for (int x = 60; x <= 540; x += 40) {
        sim::move(x, 37);
        sim::run_for(0.01);
    }
    for (int step = 1; step <= 8; ++step) {
        sim::move(540 - step * (540 - kSweepEndX) / 8, 37 + step * (kSweepEndY - 37) / 8);
        sim::run_for(0.01);
    }
    settle(0.2);
}

class ModalMouse : public test::SimTest {
  protected:
    void SetUp() override {
        test::start_editor();
        ASSERT_TRUE(sim::running());
    }
    test::ScratchFolder folder;
};

// A button pressed before a modal action and held on while the pointer
// crosses the palette strip and the zoom box: none of that way reaches the
// editor after the action. Where the button is still held when the action
// returns, it counts as held where the pointer is then (its cell is
// painted, once), with nothing behind it.
TEST_F(ModalMouse, ANoHeldButtonReplaysItsWayAfterTheAction) {
    struct Case {
        const char* action;
        std::function<void()> start; // leaves the left button held
        std::function<void()> end;   // ends the action; the left button may be let go
        const char* prompt;          // what it shows in the prompt row, if anything
        int prompt_colour;
        bool paints_when_done; // the button still held when it returns paints
        int foreground;
    };
    const int idrop_face = sim::pixel(300, 20);
    const auto press_at = [](int x, int y) {
        return [x, y] {
            sim::move(x, y);
            sim::press(1);
            settle(0.3);
        };
    };
    const auto answer = [](Key key) {
        return [key] {
            sim::key(key);
            settle(0.1);
        };
    };
    const Case cases[] = {
        {"quit prompt", press_at(30, 20), answer(Key::N), "Press [Y] to Quit", 31, true, 31},
        {"new prompt", press_at(100, 20), answer(Key::N), "Press [Y] for new", 31, true, 31},
        {"Save's name field", press_at(220, 20), answer(Key::Escape),
         "[Save] Please enter file name :", 43, true, 31},
        {"Load's name field",
         [&] {
             press_at(150, 20)();
             answer(Key::N)(); // the offer to save first
         },
         answer(Key::Escape), "[Load] Please enter file name :", 43, true, 31},
        {"help", press_at(600, 20),
         [] {
             // Only the right button alone closes it; its closing click is
             // waited out.
             sim::release(1);
             sim::run_for(0.3);
             sim::press(2);
             sim::run_for(0.1);
             sim::release(2);
             settle(0.3);
         },
         "Help", 43, false, 31},
        {"eye-dropper",
         [] {
             // Held on the Idrop button past its wait: the pick is there.
             sim::move(300, 20);
             sim::press(1);
             settle(0.3);
         },
         [] {}, nullptr, 0, false, idrop_face},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        test::start_editor();
        c.start();
        sweep_across_palette_and_zoom_box();
        c.end();
        settle(0.2);
        sim::release(1);
        settle(0.2);
        ASSERT_TRUE(sim::running());
        if (c.prompt != nullptr) {
            EXPECT_FALSE(test::text_drawn(test::editor_font(), c.prompt, 10,
                                          c.prompt == std::string("Help") ? 330 : 355,
                                          c.prompt_colour, 126))
                << "it came back";
        }
        EXPECT_FALSE(help_open());
        EXPECT_EQ(foreground_swatch(), c.foreground);
        EXPECT_EQ(background_swatch(), 0);
        const int cell_x1 = kSweepEndX - (kSweepEndX - 50) % 4;
        const int cell_y1 = kSweepEndY - (kSweepEndY - 50) % 4;
        const int painted = 7500 - test::count_colour(500, 50, 599, 124, 0);
        if (c.paints_when_done) {
            EXPECT_EQ(painted, 1);
            EXPECT_TRUE(test::region_is(cell_x1, cell_y1, cell_x1 + 3, cell_y1 + 3, 31));
            EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300 - 16);
        } else {
            EXPECT_EQ(painted, 0);
            EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);
        }
    }
}

// The preview: its ending click, held on while the pointer crosses the
// palette strip and the zoom box of the editor it hands back to, is the
// preview's own.
TEST_F(ModalMouse, ThePreviewsEndingClickHeldOnPaintsAndPicksNothing) {
    sim::click(486, 20);
    settle(0.5);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    sim::move(160, 100);
    sim::press(1);
    settle(1.0);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    sweep_across_palette_and_zoom_box();
    sim::release(1);
    settle(0.2);
    EXPECT_EQ(foreground_swatch(), 31);
    EXPECT_EQ(background_swatch(), 0);
    EXPECT_EQ(test::count_colour(500, 50, 599, 124, 0), 7500);
    EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);
    EXPECT_EQ(sim::mode(), VideoMode::Graphics640x480);
}

// Press and release in one poll at each place a modal action reads the
// mouse: each acts exactly once.
TEST_F(ModalMouse, AClickInOnePollActsOnceInsideModalActions) {
    // The help's arrows scroll by exactly one entry a click.
    sim::key(Key::F1);
    settle(0.3);
    ASSERT_TRUE(help_open());
    ASSERT_EQ(shown_top(), 1);
    struct Scroll {
        int x;
        int top_after;
    };
    for (const Scroll s : {Scroll{kDownX, 2}, Scroll{kDownX, 3}, Scroll{kUpX, 2}, Scroll{kDownX, 3},
                           Scroll{kUpX, 2}, Scroll{kUpX, 1}}) {
        SCOPED_TRACE(::testing::Message() << "arrow at x " << s.x);
        one_poll_click(s.x, kArrowY, 1);
        EXPECT_EQ(shown_top(), s.top_after);
    }
    // The right button closes it, once: it is not opened again, and no
    // cell is painted under the pointer.
    one_poll_click(300, 300, 2);
    EXPECT_FALSE(help_open());
    EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);

    // The preview ends on the click and hands back an editor that paints
    // nothing where the pointer now stands.
    sim::click(486, 20);
    settle(0.5);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    one_poll_click(160, 100, 1);
    settle(1.0);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);

    // The eye-dropper takes the colour under the click, left or right, and
    // the click is used up: held nowhere, it paints nothing afterwards.
    struct Pick {
        int x;
        int y;
        int bit;
        int foreground;
        int background;
    };
    for (const Pick p :
         {Pick{60, 37, 1, 5, 0}, Pick{120, 37, 2, 5, 35}, Pick{200, 200, 1, 0, 35}}) {
        SCOPED_TRACE(::testing::Message() << "pick at " << p.x << ", " << p.y);
        sim::key(Key::F2);
        settle(0.3);
        ASSERT_TRUE(cursor_is(idrop_cursor()));
        one_poll_click(p.x, p.y, p.bit);
        EXPECT_EQ(foreground_swatch(), p.foreground);
        EXPECT_EQ(background_swatch(), p.background);
        EXPECT_TRUE(cursor_is(brush_cursor()));
    }
    EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);
}

} // namespace
} // namespace pixmora
