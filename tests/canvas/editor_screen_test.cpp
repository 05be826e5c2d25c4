/*
 * Checks what the editor draws when it comes up on the simulated machine. The fixture starts the
 * editor before each test, and the tests read single pixels or compare drawn text against a font's
 * glyphs. Apart from the last test, which draws a string of its own, they only read the screen, so
 * the expected colours are those of a freshly opened editor.
 */
#include "canvas/editor_screen.h"
#include "canvas/layout.h"
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>

namespace pixmora {
namespace {

class EditorScreen : public test::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        // A failed ASSERT here makes GoogleTest skip the test body, so no pixels are read from an
        // editor that did not start.
        ASSERT_TRUE(test::bring_up_editor());
    }
    // As a member it exists before SetUp runs and outlives TearDown.
    test::ScratchFolder folder;
};

TEST_F(EditorScreen, ShapesAtTheirPlaces) {
    struct Case {
        int x;
        int y;
        int colour;
        const char* what;
    };
    // Corners are inclusive, and neighbouring points pin each edge: at the zoom box's lower right,
    // 449 is inside, 450 the inner outline and 451 the outer. The two frames are offset by one
    // pixel, which leaves background 126 at (639, 0) and (0, 479).
    const Case cases[] = {
        {0, 0, 35, "outer frame"},
        {638, 478, 35, "outer frame corner"},
        {1, 1, 36, "inner frame over the outer"},
        {639, 479, 36, "inner frame corner"},
        {639, 0, 126, "right of the outer frame, above the inner"},
        {0, 479, 126, "below the outer frame, left of the inner"},
        {2, 2, 126, "screen background"},
        {5, 5, 32, "menu bar outline"},
        {634, 25, 32, "menu bar outline corner"},
        {6, 15, 34, "menu bar"},
        {62, 15, 34, "menu bar between Exit and New"},
        {600, 15, 34, "menu bar left of Help"},
        {48, 48, 36, "zoom box outer outline"},
        {451, 351, 36, "zoom box outer outline corner"},
        {49, 49, 35, "zoom box inner outline"},
        {450, 350, 35, "zoom box inner outline corner"},
        {50, 50, 0, "zoom box inside"},
        {449, 349, 0, "zoom box inside corner"},
        {47, 200, 126, "left of the zoom box"},
        {498, 49, 36, "picture box top edge, outer colour"},
        {600, 49, 36, "picture box top edge, outer colour"},
        {498, 48, 126, "no line above the picture box"},
        {499, 50, 35, "picture box inner left edge"},
        {600, 125, 35, "picture box inner corner"},
        {498, 126, 36, "picture box outer corner"},
        {601, 126, 36, "picture box outer corner"},
        {500, 50, 0, "picture area"},
        {599, 124, 0, "picture area corner"},
        {502, 152, 31, "foreground swatch"},
        {549, 175, 31, "foreground swatch corner"},
        {502, 198, 0, "background swatch"},
        {549, 199, 0, "background swatch corner"},
        {500, 150, 34, "swatch inner outline"},
        {550, 200, 34, "swatch inner outline corner"},
        {499, 149, 35, "swatch outer outline"},
        {499, 200, 35, "swatch outer outline left edge"},
        {50, 28, 126, "above the palette strip"},
        {50, 46, 126, "below the palette strip"},
        {546, 37, 126, "right of the palette strip"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::pixel(c.x, c.y), c.colour) << c.what << " (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(EditorScreen, PaletteStripRoundsHalvesToEven) {
    struct Case {
        int x;
        int colour;
    };
    // The colour is (x - 50) / 2 with halves going to the even neighbour: 51 gives 0.5, so 0; 53
    // gives 1.5, so 2; 55 gives 2.5, so 2 again. Column 545 gives 247.5, which would round to 248,
    // but the strip stops at 247.
    const Case cases[] = {{50, 0}, {51, 0}, {52, 1}, {53, 2},    {54, 2},    {55, 2},   {56, 3},
                          {57, 4}, {59, 4}, {60, 5}, {543, 246}, {544, 247}, {545, 247}};
    for (const Case& c : cases) {
        for (int y = 29; y <= 45; ++y) {
            ASSERT_EQ(sim::pixel(c.x, y), c.colour) << "(" << c.x << ", " << y << ")";
        }
    }
    // Every colour 0..247 appears at column 50 + 2k, and nothing above 247.
    for (int k = 0; k < ScreenLayout::palette_colours; ++k) {
        ASSERT_EQ(sim::pixel(50 + 2 * k, 37), k);
    }
    // Ties the drawn strip to palette_colour_at in every column, including the odd ones that the
    // loop above skips.
    for (int x = 50; x <= 545; ++x) {
        ASSERT_EQ(sim::pixel(x, 37), palette_colour_at(x)) << x;
    }
}

TEST_F(EditorScreen, MenuButtonsInTheLoadedFont) {
    for (const MenuButton& b : menu_buttons) {
        SCOPED_TRACE(std::string(b.label));
        const Rect& r = b.outline;
        EXPECT_EQ(sim::pixel(r.x1, r.y1), 54);
        EXPECT_EQ(sim::pixel(r.x2, r.y2), 54);
        EXPECT_EQ(sim::pixel(r.x1, r.y2), 54);
        EXPECT_EQ(sim::pixel(r.x2, (r.y1 + r.y2) / 2), 54);
        EXPECT_TRUE(test::text_drawn(test::editor_font(), b.label, b.label_x, b.label_y, 31, 34));
    }
    // Four letters of 7 pixels from 580 end at 607, so 608 must still be bar colour 34.
    EXPECT_EQ(sim::pixel(580 + 4 * 7, 7), 34); // just right of the Help label
}

TEST_F(EditorScreen, SelectedColoursBoxTextsInTheBuiltInFont) {
    const FontImage system = test::system_font_image();
    EXPECT_TRUE(test::text_drawn(system, "Forground", 488, 133, 43, 126));
    // Each swatch carries its own colour number written in the other swatch's colour.
    EXPECT_TRUE(test::text_drawn(system, "31", 518, 155, 0, 31));
    EXPECT_TRUE(test::text_drawn(system, "0", 518, 180, 31, 0));
    // The BackGround label is drawn last and covers the bottom edge of the
    // outer outline where they overlap.
    EXPECT_TRUE(test::text_drawn(system, "BackGround", 485, 201, 43, 126));
}

TEST_F(EditorScreen, LeavesTheLoadedFontCurrentAndThePictureBlank) {
    EXPECT_TRUE(test::region_is(500, 50, 599, 124, 0));
    // draw_text is given no font, so a match with the editor font shows which one was left current
    // after the built-in font was used for the colours box.
    ASSERT_TRUE(sim::call([] { draw_text(kDrawReplace, 31, 126, "Ab", 10, 355); }));
    EXPECT_TRUE(test::text_drawn(test::editor_font(), "Ab", 10, 355, 31, 126));
}

} // namespace
} // namespace pixmora
