// The help and the preview reached from the running editor: what the main
// loop finds when they hand back to it.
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

// Zoom-box point (x, y) and the picture pixel of its cell.
int picture_pixel_under(int x, int y) {
    return sim::pixel(500 + (x - 50) / 4, 50 + (y - 50) / 4);
}

// Where the pointer stands after the preview: the middle of its range,
// inside the zoom box.
constexpr int kCentreX = 313;
constexpr int kCentreY = 247;

bool brush_cursor_shown() {
    const CursorView view = cursor_view();
    const CursorShape& brush = brush_cursor();
    return view.visible && std::equal(brush.begin() + 2, brush.end(), view.pixels);
}

class ScreensInEditor : public test::SimTest {
  protected:
    void SetUp() override { test::start_editor(); }

    static void open_preview() {
        sim::click(486, 20);
        settle(0.5);
        ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    }

    static void end_preview() {
        sim::click(160, 100);
        ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    }

    test::ScratchFolder folder_;
};

TEST_F(ScreensInEditor, PreviewStaysUntilTheNextClickWhichPaintsNothing) {
    sim::click(200, 200);
    ASSERT_EQ(picture_pixel_under(200, 200), 31);

    open_preview();
    settle(2.0);
    EXPECT_EQ(sim::mode(), VideoMode::Graphics320x200);
    EXPECT_EQ(sim::pixel(37, 50 + 37), 31);

    end_preview();
    settle(0.2);
    EXPECT_EQ(picture_pixel_under(200, 200), 31);
    EXPECT_TRUE(test::region_is(50 + 4 * 37, 50 + 4 * 37, 53 + 4 * 37, 53 + 4 * 37, 31));
    int x = 0;
    int y = 0;
    mouse_position(x, y);
    EXPECT_EQ(x, kCentreX);
    EXPECT_EQ(y, kCentreY);
    EXPECT_EQ(picture_pixel_under(kCentreX, kCentreY), 0);
    EXPECT_TRUE(test::region_is(310, 246, 313, 249, 0));
}

TEST_F(ScreensInEditor, HelpClosedOverTheZoomBoxPaintsNothing) {
    // A background colour that shows on the black zoom box.
    sim::click(100, 40, 2);
    sim::key(Key::F1);
    settle(0.3);
    ASSERT_EQ(sim::pixel(528, 328), 33);

    sim::click(200, 200, 2);
    EXPECT_TRUE(test::region_is(528, 328, 572, 352, 126));
    EXPECT_EQ(picture_pixel_under(200, 200), 0);
    EXPECT_TRUE(test::region_is(198, 198, 201, 201, 0));

    // The same right click, now in the editor, paints the cell.
    sim::click(200, 200, 2);
    EXPECT_EQ(picture_pixel_under(200, 200), 25);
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
    sim::click(420, 20); // Eraser
    sim::key(Key::Equals);
    sim::click(100, 40, 2);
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
    sim::click(300, 100);
    EXPECT_EQ(picture_pixel_under(300, 100), 31);
    sim::click(300, 100, 2);
    EXPECT_EQ(picture_pixel_under(300, 100), 0);
}

// While the preview is up the picture is nowhere on the screen; closing the
// window then still keeps it.
TEST_F(ScreensInEditor, WindowClosedDuringThePreviewKeepsThePicture) {
    sim::click(50 + 4 * 10 + 1, 50 + 4 * 20 + 2);
    open_preview();
    sim::close_window();
    settle(0.5);
    ASSERT_TRUE(sim::exited());
    PictureRecords want{};
    want[static_cast<std::size_t>(picture_pixel_index(10, 20))] = 31;
    std::ifstream kept(std::string(kRescueFileName), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, encode_picture(want));
}

} // namespace
} // namespace pixmora
