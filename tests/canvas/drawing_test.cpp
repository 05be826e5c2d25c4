// Drawing through the whole program on the simulated machine: drags, the
// eye-dropper handing its click on to the rest of the pass, and a small
// sprite drawn with every tool.
#include "canvas/editor_screen.h"
#include "canvas/tools.h"
#include "files/picture_codec.h"
#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "shell/main_loop.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace pixmora {
namespace {

using Picture = PictureRecords;

bool cursor_is(const CursorShape& shape) {
    const CursorView view = cursor_view();
    return view.visible && std::equal(shape.begin() + 2, shape.end(), view.pixels);
}

// The pointer over zoom cell (c, r).
int cell_x(int c) {
    return test::cell_point(c, 0).x;
}
int cell_y(int r) {
    return test::cell_point(0, r).y;
}

void click(int x, int y, int button = 1) {
    sim::click(x, y, button, 0.02, 0.05);
}
void click(test::Point point, int button = 1) {
    click(point.x, point.y, button);
}

using test::button_point;

// Holds the button and moves the pointer one pixel every few milliseconds
// along a row, as a hand does.
void drag_row(int x1, int x2, int y, int button = 1) {
    sim::move(x1, y);
    sim::press(button);
    const int step = x2 >= x1 ? 1 : -1;
    for (int x = x1; x != x2 + step; x += step) {
        sim::move(x, y);
        sim::run_for(0.003);
    }
    sim::release(button);
    test::settle();
}

using test::picture_on_screen;
using test::read_file;

class Drawing : public test::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        test::start_editor();
        ASSERT_TRUE(sim::running());
    }
    test::ScratchFolder folder;
};

TEST_F(Drawing, ADragPaintsEveryCellAlongItsWay) {
    drag_row(60, 300, 200);
    // x 60..300 covers cells 2..62 of row 37 and nothing beside them.
    Picture expected{};
    for (int c = 2; c <= 62; ++c) {
        expected[record_index({c, 37})] = 31;
    }
    EXPECT_EQ(picture_on_screen(), expected);
}

TEST_F(Drawing, ARightDragWithTheEraserBlanksItsWay) {
    drag_row(100, 200, 100);
    test::click_at(button_point("Eraser"));
    drag_row(150, 120, 100, 2); // cells 25..17 back to 0
    Picture expected{};
    for (int c = (100 - 50) / 4; c <= (200 - 50) / 4; ++c) {
        expected[record_index({c, 12})] = c >= (120 - 50) / 4 && c <= (150 - 50) / 4 ? 0 : 31;
    }
    EXPECT_EQ(picture_on_screen(), expected);
}

// Gives the program time until it has taken every mouse reading waiting.
void take_all_readings() {
    test::settle();
    for (int i = 0; i < 100 && mouse_readings_waiting(); ++i) {
        test::settle(0.01);
    }
    ASSERT_FALSE(mouse_readings_waiting());
    test::settle();
}

TEST_F(Drawing, QuickClicksDrainedTogetherEachPaintTheirCell) {
    struct Burst {
        const char* what;
        int clicks;
    };
    for (const Burst& burst : {Burst{"two clicks with a move between", 2},
                               Burst{"a thousand clicks on distinct cells", 1000}}) {
        SCOPED_TRACE(burst.what);
        sim::key_and_run(Key::N, kModCtrl);
        sim::type("y");
        ASSERT_EQ(picture_on_screen(), Picture{});
        // Cells in ten rows of the picture, all clicked before the program
        // reads the mouse once.
        Picture expected{};
        for (int i = 0; i < burst.clicks; ++i) {
            const int c = (i * 37) % kPictureColumns;
            const int r = (i / kPictureColumns) * 7 + 3;
            sim::move(cell_x(c) + 20, cell_y(r) + 9);
            sim::move(cell_x(c), cell_y(r));
            sim::press(1);
            sim::release(1);
            expected[record_index({c, r})] = 31;
        }
        take_all_readings();
        EXPECT_EQ(picture_on_screen(), expected);
    }
}

TEST_F(Drawing, OneLongMotionWithTheButtonHeldPaintsEveryCellOnItsWay) {
    sim::move(50, 200);
    sim::press(1);
    test::settle(0.2);
    sim::move(449, 200); // the whole width of the zoom box in one report
    test::settle(0.001);
    sim::release(1);
    take_all_readings();
    Picture expected{};
    for (int c = 0; c < kPictureColumns; ++c) {
        expected[record_index({c, 37})] = 31;
    }
    EXPECT_EQ(picture_on_screen(), expected);
}

// Moves the pointer a pixel at a time to (x, y) with whatever is held, as
// the window reports a hand's way, outside the window too.
void glide(int& x, int& y, int to_x, int to_y) {
    while (x != to_x || y != to_y) {
        x += (to_x > x) - (to_x < x);
        y += (to_y > y) - (to_y < y);
        sim::move(x, y);
        sim::run_for(0.0005);
    }
}

// A drag that leaves the window and comes back keeps its stroke: the way
// outside paints nothing, and painting resumes without a gap where the
// pointer comes back into the zoom box. A release outside ends the stroke.
TEST_F(Drawing, ADragOutOfTheWindowAndBackPaintsItsWholeWay) {
    int x = cell_x(3);
    int y = 200;
    sim::move(x, y);
    sim::press(1);
    // Out to the left, around below the window, in again from the right.
    glide(x, y, -30, 200);
    glide(x, y, -30, 510);
    glide(x, y, 670, 510);
    glide(x, y, 670, 200);
    glide(x, y, cell_x(73), 200);
    sim::release(1);
    take_all_readings();
    Picture expected{};
    for (int c = 0; c < kPictureColumns; ++c) {
        expected[record_index({c, 37})] = c <= 3 || c >= 73 ? 31 : 0;
    }
    EXPECT_EQ(picture_on_screen(), expected);

    // Down out of the window from cell (20, 10), let go there, and back in
    // along row 10 with no button held.
    x = cell_x(20);
    y = cell_y(10);
    sim::move(x, y);
    sim::press(1);
    glide(x, y, x, 500);
    sim::release(1);
    test::settle();
    glide(x, y, x, cell_y(10));
    glide(x, y, cell_x(45), cell_y(10));
    take_all_readings();
    for (int r = 10; r < kPictureRows; ++r) {
        expected[record_index({20, r})] = 31;
    }
    EXPECT_EQ(picture_on_screen(), expected);
}

// The click that ends an eye-dropper pick is the pick's own: held on over
// the zoom box, it paints and erases nothing.
TEST_F(Drawing, APickHeldOnLeavesThePictureAlone) {
    struct Hold {
        const char* tool;
        int button;
    };
    for (const Hold hold :
         {Hold{"Brush", 1}, Hold{"Brush", 2}, Hold{"Eraser", 1}, Hold{"Eraser", 2}}) {
        SCOPED_TRACE(std::string(hold.tool) + " " + std::to_string(hold.button));
        sim::key_and_run(Key::N, kModCtrl);
        sim::type("y");
        for (int c = 20; c <= 22; ++c) {
            click(cell_x(c), cell_y(20)); // 31 in front
        }
        if (std::string(hold.tool) == "Eraser") {
            test::click_at(button_point("Eraser"));
        }
        const Picture before = picture_on_screen();
        test::click_at(button_point("Idrop"));
        test::settle(0.2);
        sim::move(cell_x(21), cell_y(20));
        sim::press(hold.button);
        test::settle(0.1);
        const int swatch_y = hold.button == 1 ? 151 : 176;
        EXPECT_TRUE(test::region_is(501, swatch_y, 509, swatch_y + 23, 31))
            << "the pick took the cell's colour";
        // Held on, over painted and blank cells.
        for (int x = cell_x(21); x <= cell_x(30); ++x) {
            sim::move(x, cell_y(20));
            test::settle(0.003);
        }
        sim::move(cell_x(25), cell_y(40));
        test::settle(0.1);
        EXPECT_EQ(picture_on_screen(), before);
        sim::release(hold.button);
        take_all_readings();
        EXPECT_EQ(picture_on_screen(), before);
        EXPECT_TRUE(
            cursor_is(std::string(hold.tool) == "Eraser" ? eraser_cursor() : brush_cursor()));
    }
}

TEST_F(Drawing, AQuickPickOnTheEraserButtonSwitchesTheTool) {
    click(cell_x(5), cell_y(5)); // 31 with the Brush
    test::click_at(button_point("Idrop"));
    test::settle(0.2);
    click(button_point("Eraser")); // on the menu bar's colour, 34
    EXPECT_TRUE(test::region_is(501, 151, 509, 175, 34));
    EXPECT_TRUE(cursor_is(eraser_cursor()));
    // The left Eraser leaves a cell that is not the front colour; the
    // Brush would have painted it 34.
    click(cell_x(5), cell_y(5));
    EXPECT_TRUE(test::region_is(70, 70, 73, 73, 31));
    EXPECT_TRUE(sim::running());
}

// The pick's click stays in the state, so the rows after the eye-dropper
// act on it in the same pass: here the Eraser button.
class DrawingPass : public test::SimTest {};

TEST_F(DrawingPass, AnEyeDropperPickOnAMenuButtonRunsThatButton) {
    ASSERT_TRUE(test::bring_up_editor());
    const EditorState& state = test::editor().state;
    test::move_to(button_point("Idrop")); // held
    sim::press(1);
    sim::start([] { main_loop_pass(test::program()); });
    sim::run_for(0.05);
    ASSERT_TRUE(sim::running());
    EXPECT_TRUE(cursor_is(idrop_cursor()));
    test::move_to(button_point("Eraser")); // on the menu bar's colour, 34
    sim::run_for(0.2);
    ASSERT_FALSE(sim::running()) << "the pass did not end with the pick";
    EXPECT_EQ(state.foreground, 34);
    EXPECT_EQ(state.tool, Tool::Eraser);
    EXPECT_TRUE(cursor_is(eraser_cursor()));
}

// A small sprite with the brushes, the palette strip, the colour keys, the
// Eraser and the eye-dropper, checked pixel for pixel in both views, then
// saved, cleared with New and loaded back.
TEST_F(Drawing, ASmallSpriteEndToEnd) {
    Picture expected{};
    auto set = [&](int c, int r, int colour) {
        expected[record_index({c, r})] = static_cast<std::int16_t>(colour);
    };

    click(test::palette_point(40));              // 40 in front
    click(test::palette_point(100), 2);          // 100 behind
    drag_row(cell_x(10), cell_x(14), cell_y(5)); // cells 10..14 of row 5
    for (int c = 10; c <= 14; ++c) {
        set(c, 5, 40);
    }
    click(cell_x(12), cell_y(6), 2);
    set(12, 6, 100);

    sim::type("=="); // 42 in front
    click(cell_x(12), cell_y(7));
    set(12, 7, 42);
    sim::key_and_run(Key::Minus, kModAlt); // 99 behind
    click(cell_x(13), cell_y(7), 2);
    set(13, 7, 99);

    test::click_at(button_point("Eraser"));
    click(cell_x(12), cell_y(7));    // 42 is the front colour: erased
    click(cell_x(12), cell_y(6));    // 100 is not: kept
    click(cell_x(13), cell_y(7), 2); // any colour with the right button
    set(12, 7, 0);
    set(13, 7, 0);

    test::click_at(button_point("Idrop")); // then the picture pixel of cell (10, 5)
    test::settle(0.2);
    click(test::picture_point(10, 5));
    test::click_at(button_point("Brush"));
    click(cell_x(99), cell_y(74));
    set(99, 74, 40);

    EXPECT_EQ(picture_on_screen(), expected);
    EXPECT_TRUE(test::region_is(501, 151, 509, 175, 40)) << "the front swatch shows 40";
    EXPECT_TRUE(test::region_is(501, 176, 509, 199, 99)) << "the back swatch shows 99";
    EXPECT_TRUE(cursor_is(brush_cursor()));

    sim::key_and_run(Key::S, kModCtrl);
    sim::type("SPRITE.TXT\r");
    test::settle(2.0);
    EXPECT_EQ(read_file("SPRITE.TXT"), encode_picture(expected));

    sim::key_and_run(Key::N, kModCtrl);
    sim::type("y");
    ASSERT_EQ(picture_on_screen(), Picture{}) << "New left the picture";
    sim::key_and_run(Key::L, kModCtrl);
    sim::type("nSPRITE.TXT\r");
    test::settle(2.0);
    EXPECT_EQ(picture_on_screen(), expected);
}

} // namespace
} // namespace pixmora
