// The tools' table and the shape tools: the cells of lines, rectangles and
// ellipses; each tool through its row in the running editor (press, drag,
// release, Esc, leaving the zoom box, both buttons, one undo step each);
// the tool keys and X; and the picture in memory against both views after
// every kind of change.
#include "canvas/editor.h"
#include "canvas/history.h"
#include "canvas/tools.h"
#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/screen_host.h"
#include "shell/key_map.h"
#include "shell/main_loop.h"
#include "support/editor_session.h"
#include "support/picture_blocks.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {
namespace {

// The cells of a mask as rows of '#' and '.', the top-left w x h of the
// picture.
std::vector<std::string> rows_of(const CellMask& mask, int w, int h) {
    std::vector<std::string> rows;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int c = 0; c < w; ++c) {
            row += mask[static_cast<std::size_t>(record_index({c, r}))] ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

int cells_of(const CellMask& mask) {
    return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

// A line's cells are the points draw_line puts on the screen for the same
// end points, over slopes of every octant, both directions, and a point.
TEST(ShapeCells, LineCellsAreDrawLinesPoints) {
    ASSERT_TRUE(sim::call([] {
        detect_svga();
        set_mode_640x480();
    }));
    const Cell ends[][2] = {
        {{10, 10}, {10, 10}}, {{0, 0}, {99, 0}},  {{0, 0}, {0, 74}},    {{0, 0}, {99, 74}},
        {{99, 74}, {0, 0}},   {{5, 40}, {93, 7}}, {{93, 7}, {5, 40}},   {{20, 3}, {27, 70}},
        {{27, 70}, {20, 3}},  {{0, 74}, {74, 0}}, {{50, 30}, {51, 60}}, {{50, 30}, {97, 31}},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(::testing::Message() << "(" << end[0].c << ", " << end[0].r << ") to ("
                                          << end[1].c << ", " << end[1].r << ")");
        CellMask mask = blank_picture();
        line_cells(end[0], end[1], false, mask);
        fill_screen(0);
        draw_line(kDrawReplace, 7, end[0].c, end[0].r, end[1].c, end[1].r);
        int wrong = 0;
        for (int c = 0; c < kPictureColumns; ++c) {
            for (int r = 0; r < kPictureRows; ++r) {
                const bool drawn = sim::pixel(c, r) == 7;
                wrong += drawn != mask[static_cast<std::size_t>(record_index({c, r}))];
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ShapeCells, RectanglesAndEllipsesMatchTheirFixtures) {
    struct Case {
        const char* what;
        ShapeCells cells;
        Cell from;
        Cell to;
        bool square;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"rectangle",
         rectangle_cells,
         {1, 1},
         {5, 3},
         false,
         {".......", ".#####.", ".#...#.", ".#####.", "......."}},
        {"rectangle, from the far corner",
         rectangle_cells,
         {5, 3},
         {1, 1},
         false,
         {".......", ".#####.", ".#...#.", ".#####.", "......."}},
        {"filled rectangle",
         filled_rectangle_cells,
         {1, 1},
         {5, 3},
         false,
         {".......", ".#####.", ".#####.", ".#####.", "......."}},
        {"square with Shift",
         rectangle_cells,
         {1, 1},
         {3, 4},
         true,
         {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}},
        {"filled square up and left",
         filled_rectangle_cells,
         {3, 3},
         {2, 1},
         true,
         {".......", ".###...", ".###...", ".###...", "......."}},
        {"circle",
         ellipse_cells,
         {0, 0},
         {4, 4},
         false,
         {".###..", "#...#.", "#...#.", "#...#.", ".###..", "......"}},
        {"filled circle",
         filled_ellipse_cells,
         {0, 0},
         {4, 4},
         false,
         {".###..", "#####.", "#####.", "#####.", ".###..", "......"}},
        {"ellipse, wide",
         ellipse_cells,
         {0, 0},
         {9, 2},
         false,
         {"..######...", "##......##.", "..######...", "..........."}},
        {"ellipse, two cells wide",
         ellipse_cells,
         {0, 0},
         {1, 4},
         false,
         {"##.", "##.", "##.", "##.", "##.", "..."}},
        {"circle with Shift",
         ellipse_cells,
         {0, 0},
         {4, 2},
         true,
         {".###..", "#...#.", "#...#.", "#...#.", ".###..", "......"}},
        {"filled ellipse 8 x 8",
         filled_ellipse_cells,
         {7, 7},
         {0, 0},
         false,
         {"..####..", ".######.", "########", "########", "########", "########", ".######.",
          "..####.."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CellMask mask = blank_picture();
        c.cells(c.from, c.to, c.square, mask);
        const int w = static_cast<int>(c.want.front().size());
        const int h = static_cast<int>(c.want.size());
        EXPECT_EQ(rows_of(mask, w, h), c.want);
        // Nothing beyond the fixture.
        int inside = 0;
        for (const std::string& row : c.want) {
            inside += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        }
        EXPECT_EQ(cells_of(mask), inside);
    }
}

// Shapes reaching past the picture keep the cells inside it, as far as the
// shape would have gone.
TEST(ShapeCells, ShapesAreClippedToThePicture) {
    CellMask line = blank_picture();
    line_cells({90, 70}, {120, 80}, false, line);
    // The line from (90, 70) toward (120, 80) climbs one row in three.
    EXPECT_TRUE(line[static_cast<std::size_t>(record_index({90, 70}))]);
    EXPECT_TRUE(line[static_cast<std::size_t>(record_index({99, 73}))]);
    EXPECT_EQ(cells_of(line), 10);

    CellMask filled = blank_picture();
    filled_rectangle_cells({-5, -5}, {2, 3}, false, filled);
    EXPECT_EQ(cells_of(filled), 3 * 4);
    CellMask outline = blank_picture();
    rectangle_cells({-5, -5}, {2, 3}, false, outline);
    EXPECT_EQ(rows_of(outline, 4, 5),
              (std::vector<std::string>{"..#.", "..#.", "..#.", "###.", "...."}));
    CellMask circle = blank_picture();
    filled_ellipse_cells({-50, -50}, {149, 124}, false, circle);
    EXPECT_EQ(cells_of(circle), kPicturePixels) << "the middle of a huge ellipse is all picture";
}

// --- The tools in the running editor ------------------------------------

using test::type_key;
int cell_x(int c) {
    return test::zoom_cell_x(c);
}
int cell_y(int r) {
    return test::zoom_cell_y(r);
}

void settle() {
    test::settle(0.05);
}

bool cursor_is(const CursorShape& shape) {
    const CursorView view = cursor_view();
    return view.visible && std::equal(view.pixels, view.pixels + 384, shape.begin() + 2);
}

using test::views_show_the_picture;

// The cells of the screen's views that show the colour, as a mask.
CellMask shown_in(int colour) {
    const PictureRecords shown = test::picture_on_screen();
    CellMask mask = blank_picture();
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = shown[i] == colour;
    }
    return mask;
}

class ToolRows : public test::SimTest {
  protected:
    void SetUp() override {
        test::start_editor();
        ASSERT_TRUE(sim::running());
    }

    void press_cell(int c, int r, int button = 1) {
        sim::move(cell_x(c), cell_y(r));
        sim::press(button);
        settle();
    }
    void move_to(int x, int y) {
        sim::move(x, y);
        settle();
    }
    void move_to_cell(int c, int r) { move_to(cell_x(c), cell_y(r)); }
    void release(int button = 1) {
        sim::release(button);
        settle();
    }
    test::ScratchFolder folder;
};

// Each shape tool through its row with either button: chosen by its key,
// shown while dragged and only then in memory, committed on the release as
// one undo step.
TEST_F(ToolRows, EveryShapeToolDragsCommitsAndUndoesInOneStep) {
    // Background 5: the palette strip's band of colour 5, right button.
    test::move_to(test::palette_point(5));
    sim::press(2);
    settle();
    release(2);
    struct Case {
        Key key;
        unsigned mods;
        Tool tool;
    };
    const Case cases[] = {
        {Key::L, kModNone, Tool::Line},
        {Key::U, kModNone, Tool::Rectangle},
        {Key::U, kModShift, Tool::FilledRectangle},
        {Key::O, kModNone, Tool::Ellipse},
        {Key::O, kModShift, Tool::FilledEllipse},
    };
    for (const Case& c : cases) {
        for (const int button : {1, 2}) {
            const ToolRow& row = tool_row(c.tool);
            SCOPED_TRACE(std::string(row.name) + ", button " + std::to_string(button));
            const int colour = button == 1 ? 31 : 5;
            type_key(c.key, c.mods);
            EXPECT_TRUE(cursor_is(row.cursor()));
            const std::size_t steps = test::editor().document.history.undo_steps();
            const Image before = test::picture();

            CellMask want = blank_picture();
            row.shape({10, 12}, {30, 40}, false, want);
            press_cell(10, 12, button);
            move_to_cell(50, 60);
            move_to_cell(30, 40);
            EXPECT_EQ(shown_in(colour), want) << "the band shows the shape to the pointer";
            EXPECT_TRUE(test::picture() == before) << "nothing is in memory before the release";
            release(button);
            EXPECT_TRUE(views_show_the_picture());
            EXPECT_EQ(shown_in(colour), want);
            EXPECT_EQ(test::editor().document.history.undo_steps(), steps + 1);

            type_key(Key::Z, kModCtrl);
            EXPECT_TRUE(test::picture() == before);
            EXPECT_TRUE(views_show_the_picture());
        }
    }
}

// Shift held during the drag makes a square; the band restores what was
// under it.
TEST_F(ToolRows, RightButtonShiftAndTheBandRestoringThePicture) {
    // Background 5: the palette strip's band of colour 5, right button.
    test::move_to(test::palette_point(5));
    sim::press(2);
    settle();
    release(2);
    press_cell(20, 25); // a foreground cell for the band to cross
    release();
    const Image under = test::picture();

    type_key(Key::U, kModShift);
    press_cell(10, 25, 2);
    move_to_cell(40, 28);
    EXPECT_EQ(shown_in(5)[static_cast<std::size_t>(record_index({20, 25}))], true);
    move_to_cell(15, 26); // back: the cell shows the picture again
    EXPECT_EQ(test::picture_on_screen()[static_cast<std::size_t>(record_index({20, 25}))], 31);
    sim::hold_shift(true);
    move_to_cell(13, 26);
    CellMask square = blank_picture();
    filled_rectangle_cells({10, 25}, {13, 28}, false, square);
    EXPECT_EQ(shown_in(5), square);
    release(2);
    sim::hold_shift(false);
    EXPECT_TRUE(views_show_the_picture());
    int changed = 0;
    for (std::size_t i = 0; i < under.size(); ++i) {
        changed += under[i] != test::picture()[i];
    }
    EXPECT_EQ(changed, 16);
}

// Esc during a drag drops it; a drag leaving the zoom box stays clipped to
// the picture and its release outside the box commits what is shown; menu
// buttons under a drag do not act.
TEST_F(ToolRows, EscCancelsAndADragOutsideTheBoxCommitsWhatIsShown) {
    type_key(Key::L);
    const Image blank = test::picture();
    press_cell(10, 10);
    move_to_cell(60, 60);
    type_key(Key::Escape);
    EXPECT_TRUE(views_show_the_picture());
    EXPECT_TRUE(test::picture() == blank);
    release();
    EXPECT_TRUE(test::picture() == blank) << "the release after Esc commits nothing";
    EXPECT_EQ(test::editor().document.history.undo_steps(), 0U);

    // Out past the right edge and over the Actual Picture Box.
    press_cell(90, 10);
    move_to(560, 90);
    CellMask want = blank_picture();
    line_cells({90, 10}, test::editor().view.cell_at(560, 90), false, want);
    EXPECT_EQ(shown_in(31), want);
    // Over the menu bar's Exit button and back: no prompt, still dragging.
    move_to(30, 15);
    move_to(560, 90);
    release();
    EXPECT_TRUE(views_show_the_picture());
    EXPECT_EQ(shown_in(31), want);
    EXPECT_EQ(test::editor().document.history.undo_steps(), 1U);
    EXPECT_TRUE(sim::running());
}

// B, E, G and F3, I, L, U, O choose their tools with their cursors; X
// swaps the colours and redraws both swatches.
TEST_F(ToolRows, ToolKeysAndTheSwap) {
    struct Case {
        Key key;
        unsigned mods;
        Tool tool;
    };
    const Case cases[] = {
        {Key::L, kModNone, Tool::Line},           {Key::E, kModNone, Tool::Eraser},
        {Key::G, kModNone, Tool::Fill},           {Key::B, kModShift, Tool::Brush},
        {Key::U, kModNone, Tool::Rectangle},      {Key::F3, kModNone, Tool::Fill},
        {Key::O, kModShift, Tool::FilledEllipse}, {Key::B, kModNone, Tool::Brush},
    };
    for (const Case& c : cases) {
        type_key(c.key, c.mods);
        EXPECT_TRUE(cursor_is(tool_row(c.tool).cursor())) << tool_name(c.tool);
    }
    // The tool's row does what its name says: Fill by G fills.
    type_key(Key::G);
    sim::move(cell_x(3), cell_y(3));
    sim::press(1);
    settle();
    release();
    EXPECT_EQ(std::count(test::picture().begin(), test::picture().end(), 31), kPicturePixels);

    type_key(Key::X);
    EXPECT_EQ(sim::pixel(502, 152), 0) << "foreground swatch";
    EXPECT_EQ(sim::pixel(502, 198), 31) << "background swatch";
    type_key(Key::X, kModShift);
    EXPECT_EQ(sim::pixel(502, 152), 31);
    EXPECT_EQ(sim::pixel(502, 198), 0);

    // I starts the eye-dropper as F2 and 1 do; after the pick the tool's
    // own cursor is back.
    type_key(Key::L);
    type_key(Key::I);
    EXPECT_TRUE(cursor_is(idrop_cursor()));
    test::settle(0.3);
    sim::move(620, 250);
    sim::press(1);
    settle();
    release();
    EXPECT_EQ(sim::pixel(502, 152), 126) << "the screen's background colour was picked";
    EXPECT_TRUE(cursor_is(line_cursor()));
}

// Keys and rows by name: every tool's keys set off its row and no other.
TEST(TriggerTable, EveryToolKeySetsOffItsOwnRow) {
    for (const KeyBinding& binding : kKeyMap) {
        if (binding.command == Command::ChooseTool) {
            const std::string_view name = tool_name(binding.tool);
            EXPECT_EQ(trigger_rows_for_key(binding.key), std::vector<std::string_view>{name})
                << name;
        }
    }
    EXPECT_EQ(trigger_rows_for_key("x"), std::vector<std::string_view>{"swap colours"});
    EXPECT_EQ(trigger_rows_for_key("i"), std::vector<std::string_view>{"Idrop"});
    EXPECT_EQ(trigger_rows_for_key("1"), std::vector<std::string_view>{"Idrop"});
}

// Random actions of every kind that changes the picture; after each one
// the picture in memory is what both views show.
TEST_F(ToolRows, PictureInMemoryEqualsBothViewsAfterEveryChange) {
    std::mt19937 random(2126);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const Key tool_keys[] = {Key::B, Key::E, Key::G, Key::L, Key::U, Key::O};
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        const int action = pick(9);
        if (action <= 3) {
            type_key(tool_keys[pick(6)], pick(2) == 0 ? kModNone : kModShift);
        }
        if (action <= 5) {
            const int button = pick(3) == 0 ? 2 : 1;
            press_cell(pick(100), pick(75), button);
            move_to(20 + pick(600), 20 + pick(450));
            move_to_cell(pick(100), pick(75));
            if (pick(6) == 0) {
                type_key(Key::Escape);
            }
            release(button);
        } else if (action == 6) {
            type_key(pick(2) == 0 ? Key::Z : Key::Y, kModCtrl);
        } else if (action == 7) {
            type_key(pick(2) == 0 ? Key::Equals : Key::X);
        } else {
            sim::move(50 + pick(495), 37); // a colour from the palette strip
            sim::press(1);
            settle();
            release();
        }
        ASSERT_TRUE(views_show_the_picture());
    }
}

} // namespace
} // namespace pixmora
