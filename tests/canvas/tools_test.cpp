// The drawing tools against a freshly drawn editor screen on the simulated
// machine: the zoom cells, the Brush and the Eraser, colour stepping, the
// swatch numbers, the palette strip and the eye-dropper.
#include "canvas/colours.h"
#include "canvas/editor.h"
#include "canvas/editor_screen.h"
#include "canvas/tools.h"
#include "hosts/sim/sim.h"
#include "platform/font_data.h"
#include "platform/keyboard.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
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

// A screen is one run of bytes, row after row, so a pixel's index is y * 640 + x. Index 32500
// turns back into x = 32500 % 640 = 500 and y = 32500 / 640 = 50.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The comparison is what lets EXPECT_EQ match whole lists of points. This is a different type from
// test::Point, which cell_point() hands out.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The pixels that differ between two screens, in reading order.
std::vector<Point> changed_pixels(const std::vector<std::uint8_t>& before,
                                  const std::vector<std::uint8_t>& after) {
    std::vector<Point> changed;
    // Stops at the end of the shorter screen, so a difference in size alone does not show up as
    // changed pixels.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) {
            changed.push_back({static_cast<int>(i % kWidth), static_cast<int>(i / kWidth)});
        }
    }
    return changed;
}

// Compares the shape from its third element on with the pixels on view. The null test has to come
// before std::equal, which reads shape.size() - 2 values through that pointer.
bool shows_cursor(const CursorShape& shape) {
    const CursorView view = cursor_view();
    return view.visible && view.pixels != nullptr &&
           std::equal(shape.begin() + 2, shape.end(), view.pixels);
}

// The font table holds 14 bytes a character, one for each row from the top: '5' is character 53,
// so its rows are bytes 742 to 755. The row must be 0 to 13, or the byte belongs to a neighbouring
// character.
int system_glyph_row(unsigned char ch, int row) {
    return kSystemFont8x14[ch * 14 + row];
}

// A glyph without ink would let expect_swatch() pass on a swatch with no number in it, so the
// swatch number test asks this first.
bool system_glyph_has_ink(unsigned char ch) {
    for (int row = 0; row < 14; ++row) {
        if (system_glyph_row(ch, row) != 0) {
            return true;
        }
    }
    return false;
}

// The swatch as it must look: its colour all over, and at (510, y) the
// sign blank and the digits in the built-in font, ink in the other colour.
void expect_swatch(WhichColour which, int colour, int other) {
    // The two swatches meet without a gap: rows 151 to 175 for the foreground and 176 to 199 for
    // the background, both 49 pixels wide. In each the text starts four rows below the top.
    const bool fore = which == WhichColour::Foreground;
    const int y1 = fore ? 151 : 176;
    const int y2 = fore ? 175 : 199;
    const int text_y = fore ? 155 : 180;
    // The blank fills the cell at x 510 to 517, so the first digit starts at 518. Three digits end
    // at 541, still inside the swatch, whose last column is 549.
    const std::string text = std::string(" ").append(std::to_string(colour));
    int wrong = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = 501; x <= 549; ++x) {
            int expected = colour;
            // Division rounds towards zero, so x 503 to 509 gives k = 0 as well. The test for x >=
            // 510 below keeps that margin out of the text and must stay ahead of the use of
            // text[k].
            const int k = (x - 510) / 8;
            if (x >= 510 && k < static_cast<int>(text.size()) && y >= text_y && y < text_y + 14) {
                const int bits = system_glyph_row(static_cast<unsigned char>(text[k]), y - text_y);
                // The top bit is the leftmost pixel. At x 520, k is 1 and the column is 10 % 8 =
                // 2, so the mask is 0x20.
                if ((bits & (0x80 >> ((x - 510) % 8))) != 0) {
                    expected = other;
                }
            }
            // Every wrong pixel is counted, but just the first five are printed, so a swatch that
            // is wrong all over does not flood the log.
            if (sim::pixel(x, y) != expected && ++wrong <= 5) {
                ADD_FAILURE() << "swatch pixel (" << x << ", " << y << ") is "
                              << int{sim::pixel(x, y)} << ", not " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

class Tools : public test::SimTest {
  protected:
    // A fatal failure here keeps the test body from running, so each test can count on a drawn
    // editor and the full mouse range.
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_TRUE(test::bring_up_editor());
        // The eye-dropper reads the whole screen, its frame included.
        ASSERT_TRUE(sim::call([] { mouse_set_range(0, 0, 639, 479); }));
    }

    // Runs fn on the simulated machine and waits for it to finish. A failed assertion leaves this
    // helper, not the test that called it.
    void run(const std::function<void()>& fn) { ASSERT_TRUE(sim::call(fn)); }

    // Sets the tool and its cursor together, as the tests later compare the cursor with the tool.
    // Any name but "Eraser" gets the brush cursor.
    void use_tool(const std::string& tool) {
        state.tool = tool_named(tool);
        run([&] { mouse_set_cursor(tool == "Eraser" ? eraser_cursor() : brush_cursor()); });
    }

    // Unlike run(), this returns while the pick is still going on. The test then moves time on
    // with sim::run_for() and feeds in the mouse, and sim::running() tells whether the pick has
    // ended.
    void start_pick() {
        sim::start([] { pick_from_screen(test::editor()); });
    }

    // The left button goes down at (x, y) and the pass that will start the
    // pick reads it.
    void press_seen_by_the_pass(int x, int y) {
        sim::move(x, y);
        sim::press(1);
        run([] {
            // The values read are dropped; the reading is what counts. It uses up the press, so
            // that the pick started next does not find it as a new one.
            int mx = 0, my = 0, buttons = 0;
            mouse_status(mx, my, buttons);
        });
    }

    test::ScratchFolder folder;
    // Bound when the fixture is built, before SetUp() runs, so a test can set colours and the
    // pointer through it and see what the tools write back.
    EditorState& state = test::editor().state;
};

// --- Zoom cells ------------------------------------------------------------

struct CellCase {
    int mouse_x, mouse_y;
    int cell_x, cell_y; // top-left pixel of the 4 x 4 zoom cell
    int picture_x, picture_y;
};

class ToolsCells : public Tools, public ::testing::WithParamInterface<CellCase> {};

TEST_P(ToolsCells, ABrushClickPaintsTheCellUnderThePointerAndItsPicturePixelOnly) {
    const CellCase cell = GetParam();
    state.foreground = 77;
    // The simulated mouse is not moved here: the press has to find its cell from the position kept
    // in the state.
    state.mouse_x = static_cast<std::int16_t>(cell.mouse_x);
    state.mouse_y = static_cast<std::int16_t>(cell.mouse_y);
    const std::vector<std::uint8_t> before = sim::screen();
    run([&] { zoom_box_press(test::editor(), 1); });

    std::vector<Point> expected;
    // Goes row by row, the order in which changed_pixels() lists its points, so the two lists
    // compare without sorting. Each case expects 17 points: 16 in the zoom cell and one in the
    // picture.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool in_cell = x >= cell.cell_x && x <= cell.cell_x + 3 && y >= cell.cell_y &&
                                 y <= cell.cell_y + 3;
            if (in_cell || (x == cell.picture_x && y == cell.picture_y)) {
                expected.push_back({x, y});
            }
        }
    }
    const std::vector<std::uint8_t> after = sim::screen();
    EXPECT_EQ(changed_pixels(before, after), expected);
    for (const Point& p : expected) {
        EXPECT_EQ(after[p.y * kWidth + p.x], 77) << p.x << ", " << p.y;
    }
    EXPECT_TRUE(shows_cursor(brush_cursor()));
}

// A cell is four pixels wide from x 50, and its picture pixel counts from x 500. Pointer x 249 is
// column 199 / 4 = 49, so the cell starts at 50 + 196 = 246 and the picture pixel is 549. The last
// case is the bottom-right cell, column 99 and row 74.
INSTANTIATE_TEST_SUITE_P(ZoomBox, ToolsCells,
                         ::testing::Values(CellCase{50, 50, 50, 50, 500, 50},
                                           CellCase{53, 53, 50, 50, 500, 50},
                                           CellCase{54, 50, 54, 50, 501, 50},
                                           CellCase{249, 201, 246, 198, 549, 87},
                                           CellCase{449, 349, 446, 346, 599, 124}));

// --- Brush and Eraser ------------------------------------------------------

struct ToolCase {
    const char* tool;
    int button;
    int cell_before;    // the zoom cell under the pointer
    int picture_before; // its picture pixel
    int cell_after;
    int picture_after;
};

class ToolsBrushAndEraser : public Tools, public ::testing::WithParamInterface<ToolCase> {};

// The pointer stands on cell (20, 20): zoom pixels (130..133, 130..133),
// picture pixel (520, 70); foreground 7, background 9.
TEST_P(ToolsBrushAndEraser, PaintOrLeaveTheCellUnderThePointer) {
    const ToolCase tc = GetParam();
    use_tool(tc.tool);
    state.foreground = 7;
    state.background = 9;
    const test::Point cell = test::cell_point(20, 20);
    state.mouse_x = static_cast<std::int16_t>(cell.x);
    state.mouse_y = static_cast<std::int16_t>(cell.y);
    test::move_to(cell);
    run([&] {
        const CursorHidden hidden;
        // paint_cell() colours the picture pixel too, so draw_point() must come second. In the
        // other order the cases with different colours in the two views would start with the same
        // one.
        paint_cell(test::editor(), {20, 20}, tc.cell_before);
        draw_point(kDrawReplace, tc.picture_before, 520, 70);
    });

    run([&] { zoom_box_press(test::editor(), tc.button); });

    for (int y = 130; y <= 133; ++y) {
        for (int x = 130; x <= 133; ++x) {
            EXPECT_EQ(sim::pixel(x, y), tc.cell_after) << x << ", " << y;
        }
    }
    EXPECT_EQ(sim::pixel(520, 70), tc.picture_after);
    EXPECT_EQ(sim::pixel(129, 131), 0) << "the cell to the left is untouched";
    EXPECT_TRUE(shows_cursor(state.tool == Tool::Eraser ? eraser_cursor() : brush_cursor()));
    // Painting with either button must leave both chosen colours as they were.
    EXPECT_EQ(state.foreground, 7);
    EXPECT_EQ(state.background, 9);
}

// Two Eraser cases give the views different colours to show which one decides. With zoom 5 and
// picture 7 nothing changes, though the picture holds the foreground colour; with zoom 7 and
// picture 5 both go to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolsBrushAndEraser,
    ::testing::Values(ToolCase{"Brush", 1, 0, 0, 7, 7}, ToolCase{"Brush", 2, 5, 5, 9, 9},
                      ToolCase{"Brush", 1, 9, 9, 7, 7},
                      // The left Eraser takes away the foreground colour only,
                      // judged by the zoom pixel under the pointer.
                      ToolCase{"Eraser", 1, 7, 7, 0, 0}, ToolCase{"Eraser", 1, 5, 5, 5, 5},
                      ToolCase{"Eraser", 1, 9, 9, 9, 9}, ToolCase{"Eraser", 1, 5, 7, 5, 7},
                      ToolCase{"Eraser", 1, 7, 5, 0, 0},
                      // The right Eraser blanks any cell.
                      ToolCase{"Eraser", 2, 5, 5, 0, 0}, ToolCase{"Eraser", 2, 7, 7, 0, 0}));

// --- Colour stepping -------------------------------------------------------

struct StepCase {
    WhichColour which;
    StepDirection direction;
    int from;
    int to;
};

class ToolsStepping : public Tools, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ToolsStepping, StepsWithinTheStripColoursAndRedrawsTheSwatch) {
    const StepCase sc = GetParam();
    const bool fore = sc.which == WhichColour::Foreground;
    // The colour that is not stepped is 12, which no case steps to. It shows that the other colour
    // is left alone, and as the ink it stays distinct from the swatch.
    state.foreground = static_cast<std::int16_t>(fore ? sc.from : 12);
    state.background = static_cast<std::int16_t>(fore ? 12 : sc.from);
    run([&] { step_colour(state, sc.which, sc.direction); });

    EXPECT_EQ(fore ? state.foreground : state.background, sc.to);
    EXPECT_EQ(fore ? state.background : state.foreground, 12);
    expect_swatch(sc.which, sc.to, 12);
    EXPECT_TRUE(shows_cursor(brush_cursor()));
}

constexpr WhichColour kFg = WhichColour::Foreground;
constexpr WhichColour kBg = WhichColour::Background;
constexpr StepDirection kUp = StepDirection::Up;
constexpr StepDirection kDown = StepDirection::Down;

// Stepping up goes to 0 from 247 or anything above it, so 250 also gives 0. Stepping down goes to
// 247 from 0 alone; 250 simply gives 249.
INSTANTIATE_TEST_SUITE_P(Table, ToolsStepping,
                         ::testing::Values(StepCase{kFg, kUp, 0, 1}, StepCase{kFg, kUp, 246, 247},
                                           StepCase{kFg, kUp, 247, 0}, StepCase{kFg, kUp, 250, 0},
                                           StepCase{kFg, kDown, 1, 0}, StepCase{kFg, kDown, 0, 247},
                                           StepCase{kFg, kDown, 247, 246},
                                           StepCase{kFg, kDown, 250, 249}, StepCase{kBg, kUp, 0, 1},
                                           StepCase{kBg, kUp, 247, 0}, StepCase{kBg, kUp, 250, 0},
                                           StepCase{kBg, kDown, 0, 247},
                                           StepCase{kBg, kDown, 250, 249},
                                           StepCase{kBg, kDown, 100, 99}));

// --- The Selected Colours Box ----------------------------------------------

TEST_F(Tools, SwatchNumbersAreABlankAndDigitsInTheBuiltInFont) {
    ASSERT_TRUE(system_glyph_has_ink('5') && system_glyph_has_ink('3') && system_glyph_has_ink('1'))
        << "the built-in font has no digits";
    // A longer number first, so that the shorter one must wipe it.
    state.foreground = 247;
    state.background = 31;
    run([&] {
        show_colour(state, WhichColour::Foreground);
        // The number 247 covered x 518 to 541 and 5 covers just 518 to 525. Digits left over from
        // 526 on would fail expect_swatch() below.
        state.foreground = 5;
        show_colour(state, WhichColour::Foreground);
        show_colour(state, WhichColour::Background);
    });
    expect_swatch(WhichColour::Foreground, 5, 31);
    expect_swatch(WhichColour::Background, 31, 5);

    // The digit of 5 begins at x 518; the sign cell before it is all swatch.
    int ink_left_of_518 = 0;
    // Counted apart from expect_swatch(), so that a number drawn in the wrong cell, or not at all,
    // is caught without relying on the font table.
    int ink_from_518 = 0;
    for (int y = 155; y < 169; ++y) {
        for (int x = 510; x < 518; ++x) {
            ink_left_of_518 += sim::pixel(x, y) != 5;
        }
        for (int x = 518; x < 526; ++x) {
            ink_from_518 += sim::pixel(x, y) == 31;
        }
    }
    EXPECT_EQ(ink_left_of_518, 0);
    EXPECT_GT(ink_from_518, 0);
}

// The number is drawn in the built-in font, so show_colour() has to put the editor's own font
// back. Text drawn straight after it shows whether it did.
TEST_F(Tools, TheLoadedFontIsBackAfterASwatchNumber) {
    run([&] {
        const CursorHidden hidden;
        show_colour(state, WhichColour::Background);
        draw_text(kDrawReplace, 40, 41, "A", 20, 400);
    });
    EXPECT_TRUE(test::text_drawn(test::editor_font(), "A", 20, 400, 40, 41));
}

// --- The palette strip -----------------------------------------------------

struct PaletteCase {
    WhichColour which;
    int x, y;
    int colour;
};

class ToolsPalette : public Tools, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(ToolsPalette, TakesTheBandUnderThePointer) {
    const PaletteCase pc = GetParam();
    state.mouse_x = static_cast<std::int16_t>(pc.x);
    state.mouse_y = static_cast<std::int16_t>(pc.y);
    // The two colours start out different, so a pick that wrote to the wrong one, or to both,
    // would show.
    state.foreground = 100;
    state.background = 200;
    sim::move(pc.x, pc.y);
    run([&] { pick_palette_colour(state, pc.which); });

    const bool fore = pc.which == WhichColour::Foreground;
    EXPECT_EQ(fore ? state.foreground : state.background, pc.colour);
    EXPECT_EQ(fore ? state.background : state.foreground, fore ? 200 : 100);
    expect_swatch(pc.which, pc.colour, fore ? 200 : 100);
    EXPECT_TRUE(shows_cursor(brush_cursor()));
}

// The cases fit (x - 50) / 2 rounded to the nearest whole number, a half going to the even one: 53
// gives 1.5 and so 2, while 55 gives 2.5 and also 2. At 545 the result, 247.5, is held at 247
// rather than going to 248.
INSTANTIATE_TEST_SUITE_P(BandEdges, ToolsPalette,
                         ::testing::Values(PaletteCase{kFg, 50, 30, 0}, PaletteCase{kFg, 51, 45, 0},
                                           PaletteCase{kFg, 52, 30, 1}, PaletteCase{kFg, 53, 30, 2},
                                           PaletteCase{kFg, 55, 40, 2}, PaletteCase{kFg, 56, 40, 3},
                                           PaletteCase{kBg, 540, 30, 245},
                                           PaletteCase{kBg, 541, 30, 246},
                                           PaletteCase{kBg, 543, 45, 246},
                                           PaletteCase{kBg, 544, 30, 247},
                                           PaletteCase{kFg, 545, 30, 247}));

// --- The eye-dropper -------------------------------------------------------

struct PickCase {
    const char* where;
    const char* tool;
    int x, y;
    int buttons;
    int foreground; // after the pick; 31 and 0 before
    int background;
};

class ToolsEyeDropper : public Tools, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ToolsEyeDropper, TakesThePixelUnderTheClickAndRestoresTheToolCursor) {
    const PickCase pc = GetParam();
    use_tool(pc.tool);
    run([] {
        const CursorHidden hidden;
        paint_cell(test::editor(), {10, 10}, 77); // zoom (90..93, 90..93), picture (510, 60)
    });
    sim::move(300, 300);
    start_pick();
    // Longer than the 0.15 s wait at the start of a pick, so the press below counts as a fresh
    // click. With no button down the pick must still be going on.
    sim::run_for(0.2);
    ASSERT_TRUE(sim::running());
    EXPECT_TRUE(shows_cursor(idrop_cursor()));

    sim::move(pc.x, pc.y);
    // Adds up the buttons bit by bit: 1 is left, 2 right, 4 middle. For 3 both go down with no
    // time passing between them, so neither is held alone for any simulated time.
    for (int bit : {1, 2, 4}) {
        if ((pc.buttons & bit) != 0) {
            sim::press(bit);
        }
    }
    sim::run_for(0.05);
    ASSERT_FALSE(sim::running());

    // Both buttons together, or the middle one, end the pick without taking a colour: 31 and 0
    // stay, though the position and the buttons are still recorded.
    EXPECT_EQ(state.foreground, pc.foreground);
    EXPECT_EQ(state.background, pc.background);
    EXPECT_EQ(state.mouse_x, pc.x);
    EXPECT_EQ(state.mouse_y, pc.y);
    EXPECT_EQ(state.buttons, pc.buttons);
    // Only the picked swatch is drawn again; the other keeps its number in
    // the ink it had on the fresh screen.
    expect_swatch(WhichColour::Foreground, pc.foreground, pc.buttons == 1 ? pc.background : 0);
    // With buttons 3 or 4 neither swatch is redrawn, so each keeps the ink of the fresh screen: 0
    // on the foreground swatch and 31 on the background one.
    expect_swatch(WhichColour::Background, pc.background, pc.buttons == 2 ? pc.foreground : 31);
    EXPECT_TRUE(shows_cursor(state.tool == Tool::Eraser ? eraser_cursor() : brush_cursor()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToolsEyeDropper,
    ::testing::Values(PickCase{"menu bar", "Brush", 63, 15, 1, 34, 0},
                      PickCase{"screen background", "Brush", 20, 400, 2, 31, 126},
                      PickCase{"picture", "Eraser", 510, 60, 1, 77, 0},
                      PickCase{"zoom cell", "Brush", 92, 91, 2, 31, 77},
                      PickCase{"palette strip", "Brush", 56, 40, 1, 3, 0},
                      PickCase{"frame", "Brush", 0, 200, 2, 31, 35},
                      PickCase{"both buttons", "Brush", 63, 15, 3, 31, 0},
                      PickCase{"both buttons, Eraser", "Eraser", 20, 400, 3, 31, 0},
                      PickCase{"middle button", "Eraser", 510, 60, 4, 31, 0}),
    [](const ::testing::TestParamInfo<PickCase>& param_info) {
        // Test names may hold letters, digits and underscores, so each other character becomes an
        // underscore: "both buttons, Eraser" turns into "both_buttons__Eraser". Two cases must not
        // end up with the same name.
        std::string name = param_info.param.where;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST_F(Tools, TheStartingClickCountsOnlyWhenStillHeldAfterTheWait) {
    // Held through the wait: taken where it stands.
    sim::move(63, 15);
    sim::press(1);
    start_pick();
    // Two runs of 0.1 s stand on either side of the 0.15 s wait: the pick must still be going
    // after the first and be over after the second.
    sim::run_for(0.1);
    EXPECT_TRUE(sim::running()) << "the pick ended inside its wait";
    sim::run_for(0.1);
    ASSERT_FALSE(sim::running());
    EXPECT_EQ(state.foreground, 34);
    sim::release(1);

    // Let go within the wait: the pick goes on to the next click. The
    // press was seen by the pass that started the pick.
    press_seen_by_the_pass(20, 400);
    start_pick();
    sim::run_for(0.1);
    sim::release(1);
    sim::run_for(0.5);
    ASSERT_TRUE(sim::running());
    // Still the 34 of the first pick: the left press let go during the wait must not have taken
    // the 126 under the pointer.
    EXPECT_EQ(state.foreground, 34);
    sim::click(20, 400, 2);
    ASSERT_FALSE(sim::running());
    EXPECT_EQ(state.background, 126);
    EXPECT_EQ(state.foreground, 34);
}

// A double-click on Idrop: the pass that starts the pick sees the first
// press; the rest of that click and a second click come during the wait.
struct WaitCase {
    // Also the name of the test case, so letters, digits and underscores only.
    const char* what;
    double press_at_s;   // second press, from the start of the pick
    double release_at_s; // of the second press; 0 while still held
    bool picks_at_once;
};

class ToolsPickWait : public Tools, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ToolsPickWait, OnlyAClickAfterTheWaitOrAButtonStillHeldIsThePick) {
    const WaitCase wc = GetParam();
    press_seen_by_the_pass(280, 15);
    start_pick();
    sim::run_for(0.01);
    sim::release(1);
    // Takes off the 0.01 s already run, so that press_at_s counts from the start of the pick.
    sim::run_for(wc.press_at_s - 0.01);
    sim::move(63, 15); // the menu bar, 34
    sim::press(1);
    if (wc.release_at_s > 0.0) {
        sim::run_for(wc.release_at_s - wc.press_at_s);
        sim::release(1);
    } else {
        // Runs to 0.14 s, just short of the end of the wait, and then moves the held button. A
        // pick of 34 would mean the colour was taken at the press; 126 means it was taken when the
        // wait ended.
        sim::run_for(0.14 - wc.press_at_s);
        sim::move(20, 400); // held on, onto the screen background, 126
    }
    sim::run_for(0.3);
    if (wc.picks_at_once) {
        ASSERT_FALSE(sim::running());
        // Taken when the wait ends, where the pointer is then.
        EXPECT_EQ(state.foreground, 126);
        EXPECT_EQ(state.mouse_x, 20);
        EXPECT_EQ(state.buttons, 1);
        sim::release(1);
        return;
    }
    ASSERT_TRUE(sim::running()) << "a click inside the wait ended the pick";
    // Still the starting foreground: the whole click on the menu bar fell inside the wait and took
    // nothing, so the next click has to do the picking.
    EXPECT_EQ(state.foreground, 31);
    sim::click(510, 60, 1, 0.02, 0.05); // the picture, blank
    ASSERT_FALSE(sim::running());
    EXPECT_EQ(state.foreground, 0);
    EXPECT_EQ(state.mouse_x, 510);
}

INSTANTIATE_TEST_SUITE_P(DoubleClick, ToolsPickWait,
                         ::testing::Values(WaitCase{"at_0_02", 0.02, 0.025, false},
                                           WaitCase{"at_0_09", 0.09, 0.095, false},
                                           WaitCase{"at_0_14", 0.14, 0.145, false},
                                           WaitCase{"held_through", 0.12, 0.0, true}),
                         [](const ::testing::TestParamInfo<WaitCase>& param_info) {
                             return std::string(param_info.param.what);
                         });

TEST_F(Tools, APickTakesThePixelWhereTheButtonWentDown) {
    run([] {
        const CursorHidden hidden;
        paint_cell(test::editor(), {10, 10}, 77); // zoom x 90..93
    });
    start_pick();
    sim::run_for(0.2);
    // The pointer sweeps on as the button goes down at the cell's last
    // column, and the program reads it all at once.
    sim::move(60, 91);
    sim::move(93, 91);
    sim::press(1);
    // No simulated time passes between these moves, so the program finds the pointer already at
    // 200. It must use the place of the press, x 93, where the cell still shows 77; one pixel
    // further is the next cell.
    sim::move(94, 91);
    sim::move(200, 91);
    sim::run_for(0.02);
    ASSERT_FALSE(sim::running());
    EXPECT_EQ(state.foreground, 77);
    EXPECT_EQ(state.mouse_x, 93);
    sim::release(1);
}

TEST_F(Tools, TheEyeDropperLeavesTheKeyboardAlone) {
    start_pick();
    sim::run_for(0.2);
    // Pressed while the pick is going on. The pick must neither end on it nor swallow it, so
    // poll_key() still finds it afterwards.
    sim::key(Key::Minus);
    sim::run_for(0.1);
    sim::click(20, 400, 1);
    ASSERT_FALSE(sim::running());
    EXPECT_EQ(state.foreground, 126);
    std::string key;
    run([&] { key = poll_key(); });
    EXPECT_EQ(key, "-");
}

class ToolsAtMidnight : public Tools {
  protected:
    sim::Config config() const override {
        sim::Config config;
        // Starts the clock 0.05 s before 86400, the number of seconds in a day. A wait that took
        // the plain difference of two readings across the wrap would get a large negative time.
        config.start_seconds = 86400.0 - 0.05;
        return config;
    }
};

TEST_F(ToolsAtMidnight, TheEyeDroppersWaitEndsAcrossTheWrap) {
    sim::move(20, 400);
    sim::press(1);
    start_pick();
    sim::run_for(0.1);
    EXPECT_TRUE(sim::running()) << "the wait ended at the wrap instead of after 0.15 s";
    // Brings the time since the start of the pick to 0.3 s, well past the wait, so a pick still
    // going on here would have lost its end at the wrap.
    sim::run_for(0.2);
    ASSERT_FALSE(sim::running());
    EXPECT_EQ(state.foreground, 126);
}

} // namespace
} // namespace pixmora
