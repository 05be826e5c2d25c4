// The help and the preview reached from the running editor: what the main
// loop finds when they hand back to it.
#include "canvas/layout.h"
#include "files/picture_codec.h"
#include "files/rescue.h"
#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "platform/test_seam.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace pixmora {
namespace {

using test::settle;

// The colour the Actual Picture Box shows for cell (c, r).
int shown_at(Cell cell) {
    const test::Point point = test::picture_point(cell.c, cell.r);
    return sim::pixel(point.x, point.y);
}

// Whether cell (c, r)'s zoom cell shows the colour all over.
::testing::AssertionResult zoom_cell_is(Cell cell, int colour) {
    const Rect box = test::editor().view.zoom_rect(cell);
    return test::region_is(box.x1, box.y1, box.x2, box.y2, colour);
}

void click_cell(Cell cell, int button = 1) {
    test::click_at(test::cell_point(cell.c, cell.r), button);
}

// Where the pointer stands after the preview: the middle of its range,
// inside the zoom box.
constexpr int kCentreX = ScreenLayout::pointer_start_x;
constexpr int kCentreY = ScreenLayout::pointer_start_y;

// Anywhere on the preview's screen.
constexpr test::Point kOnThePreview{160, 100};

bool brush_cursor_shown() {
    const CursorView view = cursor_view();
    const CursorShape& brush = brush_cursor();
    return view.visible && std::equal(brush.begin() + 2, brush.end(), view.pixels);
}

class ScreensInEditor : public test::SimTest {
  protected:
    void SetUp() override { test::start_editor(); }

    static void open_preview() {
        test::click_at(test::button_point("320 Res"));
        settle(0.5);
        ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    }

    static void end_preview() {
        test::click_at(kOnThePreview);
        ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    }

    test::ScratchFolder folder_;
};

TEST_F(ScreensInEditor, PreviewStaysUntilTheNextClickWhichPaintsNothing) {
    const Cell cell{37, 37};
    click_cell(cell);
    ASSERT_EQ(shown_at(cell), 31);

    open_preview();
    settle(2.0);
    EXPECT_EQ(sim::mode(), VideoMode::Graphics320x200);
    EXPECT_EQ(sim::pixel(37, 50 + 37), 31);

    end_preview();
    settle(0.2);
    EXPECT_EQ(shown_at(cell), 31);
    EXPECT_TRUE(zoom_cell_is(cell, 31));
    int x = 0;
    int y = 0;
    mouse_position(x, y);
    EXPECT_EQ(x, kCentreX);
    EXPECT_EQ(y, kCentreY);
    const Cell centre = test::editor().view.cell_at(kCentreX, kCentreY);
    EXPECT_EQ(shown_at(centre), 0);
    EXPECT_TRUE(zoom_cell_is(centre, 0));
}

TEST_F(ScreensInEditor, HelpClosedOverTheZoomBoxPaintsNothing) {
    // A background colour that shows on the black zoom box.
    test::click_at(test::palette_point(25), 2);
    sim::key(Key::F1);
    settle(0.3);
    ASSERT_EQ(sim::pixel(528, 328), 33);

    const Cell cell{37, 37};
    click_cell(cell, 2);
    EXPECT_TRUE(test::region_is(528, 328, 572, 352, 126));
    EXPECT_EQ(shown_at(cell), 0);
    EXPECT_TRUE(zoom_cell_is(cell, 0));

    // The same right click, now in the editor, paints the cell.
    click_cell(cell, 2);
    EXPECT_EQ(shown_at(cell), 25);
}

TEST_F(ScreensInEditor, PreviewTakesAwayTheFileNameStrip) {
    sim::key(Key::S, kModCtrl);
    settle(0.2);
    sim::type("PIC1\r");
    settle(0.5);
    // The name runs down the columns left of x 35, one glyph height wide.
    const int strip_x1 = 35 - test::editor_font()[1];
    ASSERT_GT(test::count_colour(strip_x1, 27, 34, 27 + 4 * test::editor_font()[0] - 1, 43), 0);

    open_preview();
    end_preview();
    settle(0.2);
    EXPECT_TRUE(test::region_is(strip_x1, 27, 34, 350, 126));
}

TEST_F(ScreensInEditor, AfterThePreviewTheBrushAndTheDefaultColours) {
    test::click_at(test::button_point("Eraser"));
    sim::key(Key::Equals);
    test::click_at(test::palette_point(25), 2);
    settle(0.1);
    ASSERT_FALSE(brush_cursor_shown());

    open_preview();
    end_preview();
    settle(0.2);
    EXPECT_TRUE(brush_cursor_shown());
    EXPECT_EQ(sim::pixel(505, 170), 31);
    EXPECT_EQ(sim::pixel(505, 195), 0);

    // The left button paints the foreground, as the Brush does, and the
    // right button the background.
    const Cell cell{62, 12};
    click_cell(cell);
    EXPECT_EQ(shown_at(cell), 31);
    click_cell(cell, 2);
    EXPECT_EQ(shown_at(cell), 0);
}

// While the preview is up the picture is nowhere on the screen; closing the
// window then still keeps it.
TEST_F(ScreensInEditor, WindowClosedDuringThePreviewKeepsThePicture) {
    click_cell({10, 20});
    open_preview();
    sim::close_window();
    settle(0.5);
    ASSERT_TRUE(sim::exited());
    PictureRecords want{};
    want[static_cast<std::size_t>(record_index({10, 20}))] = 31;
    std::ifstream kept(std::string(kRescueFileName), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, encode_picture(want));
}

} // namespace
} // namespace pixmora
