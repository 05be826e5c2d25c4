// The palette line (F4) through the whole program on the simulated
// machine: each change shown at once, Enter one step of the history, Esc
// nothing, the colour saved; a picture file's VGA colours never edited.
#include "canvas/layout.h"
#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "support/editor_session.h"
#include "support/png_pictures.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using namespace test;
using L = ScreenLayout;

class PaletteLine : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        start_editor();
        ASSERT_TRUE(sim::running());
    }
    // The colour the window shows for cell (c, r) of the zoom box and of
    // the Actual Picture Box.
    static Rgb zoom_colour(Cell cell) {
        const Rect rect = editor().view.zoom_rect(cell);
        return sim::shown_colour(rect.x1, rect.y1);
    }
    static Rgb box_colour(Cell cell) {
        const ScreenPoint point = editor().view.picture_point(cell);
        return sim::shown_colour(point.x, point.y);
    }
    ScratchFolder folder;
};

TEST_F(PaletteLine, AChangeShowsAtOnceIsOneUndoStepAndIsSaved) {
    IndexedPicture made = made_up_picture(16, 16, 8, true);
    write_file("P.PNG", png_of(made));
    load_in_editor("p.png");
    // Colour 1 as the foreground: up from the last colour, 7, round to 0
    // and on.
    ASSERT_EQ(editor().state.foreground, 7);
    sim::key(Key::Equals);
    sim::key(Key::Equals);
    settle();
    ASSERT_EQ(editor().state.foreground, 1);
    const Cell one{1, 2}; // (1 * 7 + 2 * 3) % 8 is 5: painted with colour 1 first
    click_at(cell_point(one.c, one.r));
    ASSERT_EQ(picture().at(one), 1);
    const Rgb old = made.colours[1];
    ASSERT_EQ(zoom_colour(one), old);

    struct Keys {
        const char* what;
        std::vector<Key> keys;
        std::string typed;
        Rgb shown; // while the line is open
    };
    const Rgb red{255, 0, 0};
    // Red typed in, green's channel by one key at a time, blue's by 16.
    const Keys steps[] = {
        {"red typed", {}, "255", {255, old.g, old.b}},
        {"green down to 0", {Key::Right}, "0", {255, 0, old.b}},
        {"blue down by 16, no further", {Key::Right, Key::PageDown, Key::Down}, "", red},
    };
    sim::key(Key::F4);
    settle();
    EXPECT_TRUE(text_drawn(editor_font(), "Colour   1 : [R", L::prompt_x, L::prompt_y, 31, 126));
    for (const Keys& step : steps) {
        SCOPED_TRACE(step.what);
        for (const Key key : step.keys) {
            sim::key(key);
        }
        sim::type(step.typed);
        settle();
        EXPECT_EQ(zoom_colour(one), step.shown);
        EXPECT_EQ(box_colour(one), step.shown);
    }
    sim::key(Key::Enter);
    settle();
    EXPECT_FALSE(text_drawn(editor_font(), "Colour", L::prompt_x, L::prompt_y, 31, 126));
    EXPECT_EQ(editor().document.colours.colours[1], red);
    EXPECT_EQ(zoom_colour(one), red);
    // Only colour 1 changed, its alpha as it was.
    std::vector<Rgb> want = made.colours;
    want[1] = red;
    EXPECT_EQ(editor().document.colours.colours, want);
    EXPECT_EQ(editor().document.colours.alpha, made.alpha);

    // Undone in one step (the painted cell stays), and done again.
    sim::key(Key::Z, kModCtrl);
    settle();
    EXPECT_EQ(zoom_colour(one), old);
    EXPECT_EQ(picture().at(one), 1);
    sim::key(Key::Y, kModCtrl);
    settle();
    EXPECT_EQ(zoom_colour(one), red);

    // Esc drops a change: nothing to undo of it.
    sim::key(Key::F4);
    sim::type("9");
    settle();
    EXPECT_EQ(zoom_colour(one), (Rgb{9, 0, 0}));
    sim::key(Key::Escape);
    settle();
    EXPECT_EQ(zoom_colour(one), red);
    sim::key(Key::Z, kModCtrl);
    settle();
    EXPECT_EQ(zoom_colour(one), old);
    sim::key(Key::Y, kModCtrl);
    settle();

    save_in_editor("red.png");
    IndexedPicture saved = made;
    saved.colours = want;
    saved.pixels[std::size_t(one.c * 16 + one.r)] = 1;
    EXPECT_EQ(read_png("RED.PNG"), saved);
}

TEST_F(PaletteLine, APictureFilesColoursAreNotEdited) {
    const std::vector<std::uint8_t> before = sim::screen();
    sim::key(Key::F4);
    settle();
    EXPECT_TRUE(text_drawn(editor_font(), "A picture file keeps the VGA colours", L::prompt_x,
                           L::prompt_y, 43, 126));
    sim::type("255");
    sim::key(Key::Enter);
    settle();
    EXPECT_EQ(editor().document.colours, vga_colours());
    EXPECT_EQ(sim::picture_palette().area_count, 0);
    EXPECT_TRUE(sim::screen() == before);
}

} // namespace
} // namespace pixmora
