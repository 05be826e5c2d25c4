// The mouse: range and clamping, buttons and the readings of clicks and
// drags, the cursor shape and how it is laid over the screen, and mode
// switches.
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "platform/test_seam.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pixmora {
namespace {

struct Sample {
    int x = -1;
    int y = -1;
    int buttons = -1;
};

Sample sample() {
    Sample s;
    mouse_status(s.x, s.y, s.buttons);
    return s;
}

// One reading, and the pixels of the way it ends before it: the way's
// pixels first, the reading last.
std::vector<Sample> reading_with_its_way() {
    const Sample reading = sample();
    std::vector<Sample> walked;
    for (const MouseStep& step : mouse_way()) {
        walked.push_back(Sample{step.x, step.y, step.buttons});
    }
    walked.push_back(reading);
    return walked;
}

void release_all_buttons() {
    for (const int bit : {1, 2, 4}) {
        sim::release(bit);
    }
}

// A shape whose opaque pixels are all different, so any misplacement shows.
CursorShape marked_shape(int hotspot_x, int hotspot_y) {
    CursorShape shape{};
    shape.fill(255);
    shape[0] = static_cast<std::uint8_t>(hotspot_x);
    shape[1] = static_cast<std::uint8_t>(hotspot_y);
    auto at = [&shape](int column, int row) -> std::uint8_t& {
        return shape[2 + static_cast<std::size_t>(row * 16 + column)];
    };
    at(0, 0) = 10;
    at(15, 0) = 11;
    at(0, 23) = 12;
    at(15, 23) = 13;
    at(hotspot_x, hotspot_y) = 14;
    at(7, 9) = 0;
    return shape;
}

class KitMouse : public test::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        set_mode_640x480();
        mouse_enter();
    }
};

TEST_F(KitMouse, EnterStartsHiddenOverTheWholeScreen) {
    EXPECT_TRUE(mouse_active());
    EXPECT_FALSE(cursor_view().visible);
    sim::move(-50, 9999);
    Sample s = sample();
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 479);
    sim::move(700, -3);
    s = sample();
    EXPECT_EQ(s.x, 639);
    EXPECT_EQ(s.y, 0);

    set_mode_320x200();
    mouse_enter();
    sim::move(1000, 1000);
    s = sample();
    EXPECT_EQ(s.x, 319);
    EXPECT_EQ(s.y, 199);
}

TEST_F(KitMouse, RangeConfinesAndCentres) {
    struct Range {
        int x1, y1, x2, y2;
        int centre_x, centre_y;
    };
    const Range ranges[] = {
        {4, 18, 622, 477, 313, 247}, {622, 477, 4, 18, 313, 247}, {0, 0, 5, 5, 2, 2},
        {10, 10, 10, 10, 10, 10},    {0, 0, 639, 479, 319, 239},  {7, 3, 8, 3, 7, 3},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(::testing::Message() << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2);
        sim::move(600, 400);
        mouse_set_range(r.x1, r.y1, r.x2, r.y2);
        Sample s = sample();
        EXPECT_EQ(s.x, r.centre_x);
        EXPECT_EQ(s.y, r.centre_y);
        int host_x = -1;
        int host_y = -1;
        sim::host_pointer(host_x, host_y);
        EXPECT_EQ(host_x, r.centre_x);
        EXPECT_EQ(host_y, r.centre_y);
        sim::move(-100, -100);
        s = sample();
        EXPECT_EQ(s.x, std::min(r.x1, r.x2));
        EXPECT_EQ(s.y, std::min(r.y1, r.y2));
        sim::move(1000, 1000);
        s = sample();
        EXPECT_EQ(s.x, std::max(r.x1, r.x2));
        EXPECT_EQ(s.y, std::max(r.y1, r.y2));
    }
}

TEST_F(KitMouse, ButtonsAreSummed) {
    sim::press(1);
    EXPECT_EQ(sample().buttons, 1);
    sim::press(2);
    EXPECT_EQ(sample().buttons, 3);
    sim::press(4);
    EXPECT_EQ(sample().buttons, 7);
    sim::release(1);
    EXPECT_EQ(sample().buttons, 6);
    sim::release(2);
    sim::release(4);
    EXPECT_EQ(sample().buttons, 0);
}

TEST_F(KitMouse, NoClickIsLostBetweenSamples) {
    // Pressed and released between two samples: pressed once, then released.
    sim::press(1);
    sim::release(1);
    EXPECT_EQ(sample().buttons, 1);
    EXPECT_EQ(sample().buttons, 0);
    EXPECT_EQ(sample().buttons, 0);

    // A quick right click while the left button is held.
    sim::press(1);
    sim::press(2);
    sim::release(2);
    EXPECT_EQ(sample().buttons, 3);
    EXPECT_EQ(sample().buttons, 1);

    // A button held across samples is reported by each of them.
    sim::release(1);
    EXPECT_EQ(sample().buttons, 0);
    sim::press(2);
    EXPECT_EQ(sample().buttons, 2);
    EXPECT_EQ(sample().buttons, 2);
    sim::release(2);
    EXPECT_EQ(sample().buttons, 0);
}

TEST_F(KitMouse, AClickOverLongBeforeTheSampleIsNotReported) {
    // The program was waiting for a key, not looking at the mouse, while
    // the click came and went.
    sim::press(1);
    sim::release(1);
    ASSERT_TRUE(sim::call([] { console_wait(0.2); }));
    EXPECT_EQ(sample().buttons, 0);

    // A button pressed then and still held is reported as held.
    sim::press(2);
    ASSERT_TRUE(sim::call([] { console_wait(0.2); }));
    EXPECT_EQ(sample().buttons, 2);
    sim::release(2);

    // Nor is a click whose press came then and whose release comes just
    // before the sample, nor clicks that came before the program went
    // away and were still to be read.
    sim::press(1);
    ASSERT_TRUE(sim::call([] { console_wait(0.2); }));
    sim::release(1);
    EXPECT_EQ(sample().buttons, 0);
    sim::press(1);
    sim::release(1);
    sim::press(2);
    sim::release(2);
    EXPECT_EQ(sample().buttons, 1);
    ASSERT_TRUE(sim::call([] { console_wait(0.2); }));
    EXPECT_EQ(sample().buttons, 0);
    EXPECT_EQ(sample().buttons, 0);

    // A program that polls the keyboard once between mouse readings, as
    // the main loop does, misses nothing; one that polls it again and
    // again, as a prompt does, is not reading the mouse.
    sim::press(1);
    sim::release(1);
    ASSERT_TRUE(sim::call([] { poll_key(); }));
    EXPECT_EQ(sample().buttons, 1);
    EXPECT_EQ(sample().buttons, 0);
    sim::press(1);
    sim::release(1);
    ASSERT_TRUE(sim::call([] {
        for (int i = 0; i < 100; ++i) {
            poll_key();
        }
    }));
    EXPECT_FALSE(mouse_readings_waiting()) << "the host may idle at a prompt";
    EXPECT_EQ(sample().buttons, 0);
}

TEST_F(KitMouse, ADragIsSampledAlongEveryPixelOfItsWay) {
    sim::move(100, 100);
    EXPECT_EQ(sample().x, 100);
    // The window system reports the drag in two jumps; the samples give
    // the press where it happened, then one reading where the way has come
    // to with each pixel before it as its way, then the release.
    sim::press(1);
    sim::move(104, 102);
    sim::move(106, 102);
    sim::release(1);
    const Sample pressed = sample();
    EXPECT_EQ(pressed.x, 100);
    EXPECT_EQ(pressed.y, 100);
    EXPECT_EQ(pressed.buttons, 1);
    EXPECT_TRUE(mouse_way().empty());
    Sample previous = pressed;
    bool passed_first_jump = false;
    const std::vector<Sample> walked = reading_with_its_way();
    ASSERT_EQ(walked.size(), 6U);
    for (int i = 0; i < 6; ++i) {
        const Sample s = walked[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.buttons, 1) << "step " << i;
        EXPECT_EQ(s.x, previous.x + 1) << "step " << i;
        EXPECT_LE(std::abs(s.y - previous.y), 1) << "step " << i;
        passed_first_jump |= s.x == 104 && s.y == 102;
        previous = s;
    }
    EXPECT_TRUE(passed_first_jump);
    EXPECT_EQ(previous.y, 102);
    const Sample after = sample();
    EXPECT_EQ(after.buttons, 0);
    EXPECT_EQ(after.x, 106);
    EXPECT_TRUE(mouse_way().empty());

    // Without a button the pointer jumps straight to where it is.
    sim::move(300, 200);
    const Sample moved = sample();
    EXPECT_EQ(moved.x, 300);
    EXPECT_EQ(moved.y, 200);
}

TEST_F(KitMouse, AStrokeIsWholeHoweverLongTheProgramWasAway) {
    sim::move(100, 100);
    sample();
    sim::press(1);
    sim::move(500, 100);
    // The program was busy for far longer than a click is remembered; the
    // button is still held, so its way is still to be drawn.
    ASSERT_TRUE(sim::call([] { console_wait(0.2); }));
    EXPECT_EQ(sample().x, 100);
    const std::vector<Sample> walked = reading_with_its_way();
    ASSERT_EQ(walked.size(), 400U);
    for (int x = 101; x <= 500; ++x) {
        const Sample s = walked[static_cast<std::size_t>(x - 101)];
        ASSERT_EQ(s.x, x);
        ASSERT_EQ(s.y, 100);
        ASSERT_EQ(s.buttons, 1);
    }
    const Sample now = sample();
    EXPECT_EQ(now.x, 500);
    EXPECT_EQ(now.buttons, 1);

    // Let go while the program was busy: the way is not painted with a
    // button that is no longer held.
    sim::move(250, 100);
    sim::release(1);
    ASSERT_TRUE(sim::call([] { console_wait(0.2); }));
    const Sample later = sample();
    EXPECT_EQ(later.x, 250);
    EXPECT_EQ(later.buttons, 0);
}

TEST_F(KitMouse, EachClickIsAReadingAtItsOwnPlace) {
    // Two clicks and the moves around them all arrive before one sample.
    sim::move(10, 10);
    sim::press(1);
    sim::release(1);
    sim::move(150, 60);
    sim::move(300, 200);
    sim::press(2);
    sim::release(2);
    sim::move(400, 400);
    struct Expected {
        int x, y, buttons;
    };
    for (const Expected& e : {Expected{10, 10, 1}, Expected{10, 10, 0}, Expected{300, 200, 2},
                              Expected{300, 200, 0}, Expected{400, 400, 0}}) {
        const Sample s = sample();
        EXPECT_EQ(s.x, e.x);
        EXPECT_EQ(s.y, e.y);
        EXPECT_EQ(s.buttons, e.buttons) << "at " << e.x << ", " << e.y;
    }
}

// A press or a release ends a way: the way before it is a reading of its
// own, the press or release another, where it happened, and the way after
// it a third, with the buttons held along each.
TEST_F(KitMouse, APressOrAReleaseEndsAWay) {
    sim::move(100, 100);
    sample();
    sim::press(1);
    sim::move(110, 100);
    sim::press(2);
    sim::move(120, 100);
    sim::release(2);
    sim::move(125, 100);
    struct Expected {
        int x, buttons;
        std::size_t way; // pixels before the reading
    };
    for (const Expected& e :
         {Expected{100, 1, 0}, Expected{110, 1, 9}, Expected{110, 3, 0}, Expected{120, 3, 9},
          Expected{120, 1, 0}, Expected{125, 1, 4}, Expected{125, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "at " << e.x << " with " << e.buttons);
        const std::vector<Sample> walked = reading_with_its_way();
        EXPECT_EQ(walked.back().x, e.x);
        EXPECT_EQ(walked.back().buttons, e.buttons);
        ASSERT_EQ(walked.size(), e.way + 1);
        for (std::size_t i = 0; i < e.way; ++i) {
            EXPECT_EQ(walked[i].x, e.x - static_cast<int>(e.way - i));
            EXPECT_EQ(walked[i].buttons, e.buttons);
        }
    }
}

// More input than the queue holds before the program reads any of it:
// drag steps give way, presses never do.
TEST_F(KitMouse, TheQueueBoundKeepsEveryPress) {
    struct Burst {
        const char* what;
        bool drag_between; // the right button held, sweeping the screen
        int clicks;
    };
    for (const Burst& burst : {Burst{"clicks between sweeps of a drag", true, 300},
                               Burst{"clicks alone", false, 6000}}) {
        SCOPED_TRACE(burst.what);
        sim::move(0, 0);
        if (burst.drag_between) {
            sim::press(2);
        }
        std::vector<std::pair<int, int>> pressed_at;
        for (int i = 0; i < burst.clicks; ++i) {
            const int x = 1 + i % 638;
            const int y = 1 + (i / 638) * 7;
            if (burst.drag_between) {
                sim::move(i % 2 == 0 ? 639 : 0, y);
            }
            sim::move(x, y);
            sim::press(1);
            sim::release(1);
            pressed_at.emplace_back(x, y);
        }
        if (burst.drag_between) {
            sim::release(2);
        }
        // Where the left button is down in the readings, each place once:
        // a press whose release had to give way runs on into the next one,
        // so its cell is still reached.
        std::vector<std::pair<int, int>> read_at;
        int readings = 0;
        for (;; ++readings) {
            const Sample s = sample();
            if ((s.buttons & 1) != 0 &&
                (read_at.empty() || read_at.back() != std::pair{s.x, s.y})) {
                read_at.emplace_back(s.x, s.y);
            }
            if (s.buttons == 0 && std::pair{s.x, s.y} == pressed_at.back()) {
                break;
            }
            ASSERT_LT(readings, 100000) << "the readings never reach the last click";
        }
        EXPECT_LE(readings, 8192 + 8) << "more readings than the queue holds";
        EXPECT_TRUE(read_at == pressed_at) << read_at.size() << " of " << pressed_at.size();
    }
}

TEST_F(KitMouse, AUsedUpClickIsLeftOutUntilReleased) {
    sim::move(100, 100);
    sim::press(1);
    EXPECT_EQ(sample().buttons, 1);
    mouse_use_up_buttons();
    // Held on and dragged: nothing, until a new press of its own.
    sim::move(110, 100);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(sample().buttons, 0) << "reading " << i;
    }
    sim::press(2);
    const Sample right = sample();
    EXPECT_EQ(right.buttons, 2);
    EXPECT_EQ(right.x, 110);
    sim::release(1);
    sim::release(2);
    sim::press(1);
    EXPECT_EQ(sample().buttons, 0); // the right button let go
    EXPECT_EQ(sample().buttons, 1);

    // Used up while its release and a new click already wait: the new
    // click is its own.
    sim::release(1);
    sample();
    sim::move(200, 100);
    sim::press(1);
    EXPECT_EQ(sample().buttons, 1);
    sim::move(210, 100);
    sim::release(1);
    sim::move(300, 100);
    sim::press(1);
    sim::release(1);
    mouse_use_up_buttons();
    Sample s = sample();
    while (s.x != 300) {
        EXPECT_EQ(s.buttons, 0) << "at " << s.x;
        s = sample();
    }
    EXPECT_EQ(s.buttons, 1);
    EXPECT_EQ(sample().buttons, 0);
}

TEST_F(KitMouse, DroppedReadingsLeaveThePositionAndButtonsNow) {
    sim::move(100, 100);
    sim::press(1);
    sim::release(1);
    sim::move(200, 150);
    sim::press(2);
    sim::move(250, 150);
    mouse_drop_readings();
    const Sample s = sample();
    EXPECT_EQ(s.x, 250);
    EXPECT_EQ(s.y, 150);
    EXPECT_EQ(s.buttons, 2);
    sim::move(260, 150);
    EXPECT_EQ(reading_with_its_way().front().x, 251) << "a drag goes on from where it stands";
}

TEST_F(KitMouse, AModalActionLeavesNoReadingsBehind) {
    // A click, then a press held on along a way: all of it waits when the
    // action ends. The next reading is the pointer and the buttons now,
    // and the way goes on from there, not from the press.
    sim::move(100, 100);
    sample();
    sim::press(2);
    sim::release(2);
    sim::press(1);
    sim::move(300, 120);
    mouse_modal_action_done();
    Sample s = sample();
    EXPECT_EQ(s.x, 300);
    EXPECT_EQ(s.y, 120);
    EXPECT_EQ(s.buttons, 1);
    sim::move(303, 120);
    const std::vector<Sample> walked = reading_with_its_way();
    ASSERT_EQ(walked.size(), 3U);
    for (const int x : {301, 302, 303}) {
        s = walked[static_cast<std::size_t>(x - 301)];
        EXPECT_EQ(s.x, x);
        EXPECT_EQ(s.buttons, 1);
    }
    sim::release(1);
    EXPECT_EQ(sample().buttons, 0);

    // However long the action kept the program away, a click that comes
    // after it ends is the next pass's.
    ASSERT_TRUE(sim::call([] { console_wait(0.2); }));
    mouse_modal_action_done();
    sim::press(2);
    sim::release(2);
    EXPECT_EQ(sample().buttons, 2);
    EXPECT_EQ(sample().buttons, 0);
}

// The reading after a press, for a program that looks again at what the
// press was on.
TEST_F(KitMouse, AReleaseThatCameWithItsPressIsReadAfterTheReadingAgain) {
    struct Case {
        const char* what;
        void (*before)();  // the press is the next reading after it
        void (*between)(); // after the press was taken
        int again_x;
        int again_buttons;
    };
    const Case cases[] = {
        {"press and release in one poll",
         [] {
             sim::move(40, 50);
             sim::press(1);
             sim::release(1);
             sim::move(90, 50);
         },
         [] {}, 40, 1},
        {"both buttons together in one poll",
         [] {
             sim::move(40, 50);
             sim::press(1);
             sim::press(2);
             sim::release(1);
             sim::release(2);
         },
         [] {}, 40, 3},
        {"released before the program looked again",
         [] {
             sim::move(40, 50);
             sim::press(1);
         },
         [] { sim::release(1); }, 40, 1},
        {"released after the program looked again",
         [] {
             sim::move(40, 50);
             sim::press(1);
         },
         [] {
             poll_key();
             sim::release(1);
         },
         40, 0},
        {"still held",
         [] {
             sim::move(40, 50);
             sim::press(1);
         },
         [] { sim::move(41, 50); }, 41, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::move(10, 10);
        release_all_buttons();
        mouse_drop_readings();
        c.before();
        const Sample pressed = sample();
        ASSERT_EQ(pressed.x, 40);
        ASSERT_NE(pressed.buttons, 0);
        c.between();
        Sample again;
        mouse_status_after_press(again.x, again.y, again.buttons);
        EXPECT_EQ(again.x, c.again_x);
        EXPECT_EQ(again.y, 50);
        EXPECT_EQ(again.buttons, c.again_buttons);
        // Then the release, once; nothing is read twice more.
        if (c.again_buttons != 0) {
            release_all_buttons();
            int last = -1;
            for (int i = 0; i < 4; ++i) {
                last = sample().buttons;
            }
            EXPECT_EQ(last, 0);
        }
    }
}

TEST_F(KitMouse, ReportsTheHostWhileHandlingIsStopped) {
    mouse_exit();
    EXPECT_FALSE(mouse_active());
    sim::move(123, 45);
    sim::press(2);
    const Sample s = sample();
    EXPECT_EQ(s.x, 123);
    EXPECT_EQ(s.y, 45);
    EXPECT_EQ(s.buttons, 2);
}

TEST_F(KitMouse, RefusedShapesKeepThePreviousOne) {
    const CursorShape good = marked_shape(3, 5);
    mouse_set_cursor(good);
    struct Bad {
        const char* why;
        std::size_t size;
        int hotspot_x, hotspot_y;
    };
    const Bad bad[] = {
        {"one byte short", 385, 0, 0}, {"one byte long", 387, 0, 0}, {"empty", 0, 0, 0},
        {"hotspot x 16", 386, 16, 0},  {"hotspot y 24", 386, 0, 24}, {"hotspot 255", 386, 255, 255},
    };
    sim::move(100, 100);
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        std::vector<std::uint8_t> shape(400, 1);
        shape[0] = static_cast<std::uint8_t>(b.hotspot_x);
        shape[1] = static_cast<std::uint8_t>(b.hotspot_y);
        mouse_set_cursor(std::span<const std::uint8_t>(shape.data(), b.size));
        const CursorView view = cursor_view();
        EXPECT_EQ(view.x, 97);
        EXPECT_EQ(view.y, 95);
        EXPECT_TRUE(std::equal(good.begin() + 2, good.end(), view.pixels));
    }
    // The far corner of the hotspot range is accepted.
    const CursorShape corner = marked_shape(15, 23);
    mouse_set_cursor(corner);
    EXPECT_EQ(cursor_view().x, 85);
    EXPECT_EQ(cursor_view().y, 77);
    EXPECT_TRUE(std::equal(corner.begin() + 2, corner.end(), cursor_view().pixels));
}

TEST_F(KitMouse, CursorIsLaidOverTheScreenNotIntoIt) {
    fill_screen(126);
    mouse_set_cursor(marked_shape(3, 5));
    sim::move(100, 200);
    mouse_show();
    const std::vector<std::uint8_t> shown = sim::screen_with_cursor();
    auto at = [&shown](int x, int y) { return shown[static_cast<std::size_t>(y * 640 + x)]; };
    EXPECT_EQ(at(97, 195), 10);
    EXPECT_EQ(at(112, 195), 11);
    EXPECT_EQ(at(97, 218), 12);
    EXPECT_EQ(at(112, 218), 13);
    EXPECT_EQ(at(100, 200), 14);
    EXPECT_EQ(at(104, 204), 0);
    // Everything else, transparent pixels included, shows the screen.
    int differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        differing += shown[i] != 126 ? 1 : 0;
    }
    EXPECT_EQ(differing, 6);
    // The framebuffer and read_point never see the cursor.
    EXPECT_EQ(test::count_colour(126), 640 * 480);
    EXPECT_EQ(read_point(100, 200), 126);
    EXPECT_EQ(read_point(97, 195), 126);
}

TEST_F(KitMouse, CursorIsClippedAtTheScreenEdges) {
    fill_screen(126);
    mouse_set_cursor(marked_shape(3, 5));
    mouse_show();
    auto not_background = [](const std::vector<std::uint8_t>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p != 126; });
    };
    // Top left at (-3, -5): the hotspot, the bottom right corner and the
    // black pixel at (7, 9) are on the screen.
    sim::move(0, 0);
    std::vector<std::uint8_t> shown = sim::screen_with_cursor();
    EXPECT_EQ(shown[0], 14);
    EXPECT_EQ(shown[18 * 640 + 12], 13);
    EXPECT_EQ(shown[4 * 640 + 4], 0);
    EXPECT_EQ(not_background(shown), 3);
    // Top left at (636, 474): only the top left corner and the hotspot.
    sim::move(639, 479);
    shown = sim::screen_with_cursor();
    EXPECT_EQ(shown[474 * 640 + 636], 10);
    EXPECT_EQ(shown[479 * 640 + 639], 14);
    EXPECT_EQ(not_background(shown), 2);
}

TEST_F(KitMouse, ShowAndHideAreAFlag) {
    fill_screen(126);
    sim::move(50, 50);
    mouse_show();
    mouse_show();
    mouse_hide();
    EXPECT_FALSE(cursor_view().visible);
    EXPECT_TRUE(sim::screen_with_cursor() == sim::screen());
    mouse_hide();
    mouse_hide();
    mouse_show();
    EXPECT_TRUE(cursor_view().visible);
    EXPECT_FALSE(sim::screen_with_cursor() == sim::screen());
}

TEST_F(KitMouse, EnterInstallsTheDefaultArrowAgain) {
    fill_screen(126);
    sim::move(300, 300);
    mouse_show();
    const std::vector<std::uint8_t> arrow = sim::screen_with_cursor();
    // The default cursor shows something at the pointer.
    EXPECT_NE(arrow[300 * 640 + 300], 126);
    mouse_set_cursor(marked_shape(3, 5));
    mouse_show();
    EXPECT_FALSE(sim::screen_with_cursor() == arrow);
    mouse_enter();
    EXPECT_FALSE(cursor_view().visible);
    mouse_show();
    EXPECT_TRUE(sim::screen_with_cursor() == arrow);
}

class KitModes : public test::SimTest {};

TEST_F(KitModes, EverySwitchEndsMouseHandlingAndClears) {
    struct Switch {
        const char* name;
        bool (*to)();
        VideoMode mode;
        int width, height;
    };
    const Switch switches[] = {
        {"640x480", set_mode_640x480, VideoMode::Graphics640x480, 640, 480},
        {"320x200", set_mode_320x200, VideoMode::Graphics320x200, 320, 200},
        {"text", set_text_mode, VideoMode::Text, 0, 0},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        set_mode_640x480();
        fill_screen(9);
        mouse_enter();
        mouse_show();
        console_write("left over", false);
        EXPECT_TRUE(s.to());
        EXPECT_FALSE(mouse_active());
        EXPECT_FALSE(cursor_view().visible);
        EXPECT_EQ(sim::mode(), s.mode);
        EXPECT_EQ(sim::width(), s.width);
        EXPECT_EQ(sim::height(), s.height);
        EXPECT_EQ(test::count_colour(0), s.width * s.height);
        if (s.mode == VideoMode::Text) {
            EXPECT_EQ(sim::text_row(1), std::string(80, ' '));
        }
    }
}

TEST_F(KitModes, DetectionAsksTheHost) {
    struct Machine {
        bool svga;
        bool mouse;
        int memory_kb;
    };
    for (const Machine m : {Machine{true, true, 1024}, Machine{false, false, 256}}) {
        sim::Config config;
        config.svga = m.svga;
        config.mouse = m.mouse;
        config.video_memory_kb = m.memory_kb;
        test::reset(config);
        set_mode_640x480();
        EXPECT_EQ(detect_svga(), m.svga ? 1 : 0);
        EXPECT_EQ(sim::mode(), VideoMode::Text);
        EXPECT_EQ(mouse_detect(), m.mouse ? 1 : 0);
        EXPECT_EQ(video_memory_kb(), m.memory_kb);
    }
}

class ScreenChanges : public test::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        set_mode_640x480();
        take_dirty();
    }
};

TEST_F(ScreenChanges, DrawingMarksTheUnionOfWhatChanged) {
    EXPECT_FALSE(screen_dirty());
    EXPECT_TRUE(take_dirty().empty());
    draw_point(1, 1, 5, 6);
    fill_box(1, 1, 20, 20, 10, 10);
    EXPECT_TRUE(screen_dirty());
    const Rect area = take_dirty();
    EXPECT_EQ(area.x1, 5);
    EXPECT_EQ(area.y1, 6);
    EXPECT_EQ(area.x2, 20);
    EXPECT_EQ(area.y2, 20);
    EXPECT_FALSE(screen_dirty());
    draw_point(1, 1, -1, 5);
    fill_box(1, 1, 700, 0, 800, 10);
    EXPECT_FALSE(screen_dirty());
}

TEST_F(ScreenChanges, CursorMovesMarkBothPlaces) {
    mouse_enter();
    mouse_set_cursor(marked_shape(3, 5));
    sim::move(100, 100);
    take_dirty();
    sim::move(200, 150); // hidden: nothing to show
    EXPECT_FALSE(screen_dirty());
    mouse_show();
    take_dirty();
    sim::move(300, 160);
    const Rect area = take_dirty();
    EXPECT_EQ(area.x1, 197);
    EXPECT_EQ(area.y1, 145);
    EXPECT_EQ(area.x2, 312);
    EXPECT_EQ(area.y2, 178);
    mouse_hide();
    EXPECT_TRUE(screen_dirty());
}

TEST_F(ScreenChanges, ModeSwitchMarksTheWholeScreen) {
    set_mode_320x200();
    const Rect area = take_dirty();
    EXPECT_EQ(area.x1, 0);
    EXPECT_EQ(area.y1, 0);
    EXPECT_EQ(area.x2, 319);
    EXPECT_EQ(area.y2, 199);
}

} // namespace
} // namespace pixmora
