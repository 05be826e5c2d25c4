// The 320x200 preview run on its own against a prepared editor screen,
// driven through the simulated machine.
#include "canvas/editor.h"
#include "canvas/editor_screen.h"
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "platform/test_seam.h"
#include "screens/preview.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using test::shows_text;

using test::Picture;

int every_colour(int c, int r) {
    return (c + 100 * r + 7) % 256;
}
int all_zero(int, int) {
    return 0;
}

// The editor screen with the picture in both views, an Eraser pointer shown
// and, when asked, a file name down the left of the zoom box; texts in the
// kit's built-in font.
void prepare(const Picture& picture, bool file_name) {
    ASSERT_TRUE(test::bring_up_editor(test::system_font_image()));
    test::paint_picture_of(picture);
    ASSERT_TRUE(sim::call([&] {
        const CursorHidden hidden;
        if (file_name) {
            draw_text_down(kDrawReplace, 43, 126, "SPRITE.PIC", 35, 27);
        }
        mouse_set_cursor(eraser_cursor());
    }));
}

class Preview : public test::SimTest {
  protected:
    test::ScratchFolder folder;
};

// The editor screen as it must look after the preview: fresh, with the
// picture painted back.
std::vector<std::uint8_t> expected_editor_screen(const Picture& picture) {
    prepare(picture, false);
    return sim::screen();
}

bool cursor_is(const CursorShape& shape) {
    const CursorView view = cursor_view();
    return view.visible && view.pixels != nullptr &&
           std::equal(shape.begin() + 2, shape.end(), view.pixels);
}

// The click on "320 Res" is still held when the preview starts.
void start_preview_with_button_held() {
    sim::press(1);
    sim::start([] { show_preview(test::editor()); }, 0.2);
    ASSERT_TRUE(sim::running());
}

TEST_F(Preview, ShowsThePictureUntilANewClickAndPaintsItBack) {
    const std::vector<std::uint8_t> expected = expected_editor_screen(every_colour);
    prepare(every_colour, true);
    start_preview_with_button_held();

    ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    const std::vector<std::uint8_t> low = sim::screen();
    for (int c = 0; c < 100; ++c) {
        for (int r = 0; r < 75; ++r) {
            ASSERT_EQ(low[static_cast<std::size_t>((50 + r) * 320 + c)], every_colour(c, r))
                << c << "," << r;
        }
    }
    EXPECT_TRUE(shows_text(low, 1, 150, "Click To Continue", 31, 0));
    EXPECT_TRUE(cursor_is(brush_cursor()));

    // Letting go of the first click does not end the preview.
    sim::release(1);
    sim::run_for(0.5);
    EXPECT_EQ(sim::mode(), VideoMode::Graphics320x200);

    // The next press does; the preview keeps it until it is let go.
    sim::move(100, 100);
    sim::press(1);
    sim::run_for(0.1);
    EXPECT_EQ(sim::mode(), VideoMode::Graphics640x480);
    EXPECT_TRUE(sim::running());
    sim::release(1);
    sim::run_for(0.05);
    EXPECT_FALSE(sim::running());

    // Both views, every colour 0..255, and nothing else: the file name and
    // the progress text are gone.
    EXPECT_TRUE(sim::screen() == expected);
    EXPECT_TRUE(cursor_is(brush_cursor()));
    int x = 0;
    int y = 0;
    mouse_position(x, y);
    EXPECT_EQ(x, 313);
    EXPECT_EQ(y, 247);
    sim::move(0, 479);
    sim::run_for(0.05);
    mouse_position(x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 477);
}

TEST_F(Preview, AnyButtonEndsIt) {
    for (int bit : {1, 2, 4}) {
        SCOPED_TRACE(bit);
        prepare(all_zero, false);
        sim::start([] { show_preview(test::editor()); }, 0.2);
        ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
        sim::click(50, 50, bit);
        EXPECT_FALSE(sim::running());
        EXPECT_EQ(sim::mode(), VideoMode::Graphics640x480);
    }
}

TEST_F(Preview, AllBlankPictureLeavesTheFreshEditorScreen) {
    const std::vector<std::uint8_t> expected = expected_editor_screen(all_zero);
    prepare(all_zero, false);
    sim::start([] { show_preview(test::editor()); }, 0.2);
    sim::click(50, 50);
    ASSERT_FALSE(sim::running());
    EXPECT_TRUE(sim::screen() == expected);
    EXPECT_TRUE(test::picture() == blank_picture());
}

// The progress text counts the columns as they are painted back, drawn
// after every pixel whether the pixel is painted or not.
TEST_F(Preview, ProgressCountsTheColumnsOfABlankPicture) {
    const std::vector<std::uint8_t> blank_editor = expected_editor_screen(all_zero);
    ASSERT_TRUE(test::picture() == blank_picture());
    for (int c : {0, 1, 9, 10, 73, 99}) {
        for (int r : {0, 74}) {
            ASSERT_TRUE(sim::call([=] { paint_back_pixel(test::editor(), {c, r}); }));
            EXPECT_TRUE(shows_text(sim::screen(), 25, 360,
                                   "Percent Loaded :  " + std::to_string(c) + "%", 31, 126))
                << c << "," << r;
        }
    }
    ASSERT_TRUE(sim::call([] { paint_back_preview(test::editor()); }));
    EXPECT_TRUE(shows_text(sim::screen(), 25, 360, "Percent Loaded :  99%", 31, 126));
    // Nothing but the progress text changed.
    std::vector<std::uint8_t> screen = sim::screen();
    for (int y = 360; y < 374; ++y) {
        for (int x = 25; x < 25 + 21 * 8; ++x) {
            screen[static_cast<std::size_t>(y * 640 + x)] = 126;
        }
    }
    EXPECT_TRUE(screen == blank_editor);
}

} // namespace
} // namespace pixmora
