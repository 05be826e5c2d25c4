// Undo, redo and the Fill tool in the running editor on the simulated
// machine: what becomes one step, what makes none, and that both views and
// nothing else follow.
#include "canvas/editor.h"
#include "canvas/tools.h"
#include "files/picture_codec.h"
#include "platform/keyboard_host.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

// A point of zoom cell (c, r) on the screen.
int cell_x(int c) {
    return test::cell_point(c, 0).x;
}
int cell_y(int r) {
    return test::cell_point(0, r).y;
}

// A point of the text space below the zoom box, off both views, and a
// point anywhere on the preview's screen.
constexpr test::Point kTextSpace{300, 400};
constexpr test::Point kOnThePreview{100, 100};

// The picture as both views show it (-1 where they disagree).
PictureRecords picture() {
    return test::picture_on_screen();
}

int cell(const PictureRecords& pixels, int c, int r) {
    return pixels[static_cast<std::size_t>(record_index({c, r}))];
}

PictureRecords uniform_picture(int colour) {
    PictureRecords pixels{};
    pixels.fill(static_cast<std::int16_t>(colour));
    return pixels;
}

PictureRecords blank_picture() {
    return uniform_picture(0);
}

// The screen outside both views of the picture, as a list of pixels.
std::vector<std::uint8_t> around_picture() {
    std::vector<std::uint8_t> out;
    const std::vector<std::uint8_t> screen = sim::screen();
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool zoom = x >= 50 && x <= 449 && y >= 50 && y <= 349;
            const bool actual = x >= 500 && x <= 599 && y >= 50 && y <= 124;
            if (!zoom && !actual) {
                out.push_back(screen[static_cast<std::size_t>(y * 640 + x)]);
            }
        }
    }
    return out;
}

bool cursor_is(const CursorShape& shape) {
    const CursorView view = cursor_view();
    return view.visible && std::equal(view.pixels, view.pixels + 384, shape.begin() + 2);
}

void press_at(int x, int y, int button = 1) {
    sim::move(x, y);
    sim::press(button);
    test::settle();
}

void release(int button = 1) {
    sim::release(button);
    test::settle();
}

void click_at(int x, int y, int button = 1) {
    press_at(x, y, button);
    release(button);
}

void click_on(test::Point point, int button = 1) {
    click_at(point.x, point.y, button);
}

void click_cell(int c, int r, int button = 1) {
    click_at(cell_x(c), cell_y(r), button);
}

// One stroke along a row of cells, from c1 to c2.
void drag_row(int r, int c1, int c2, int button = 1) {
    press_at(cell_x(c1), cell_y(r), button);
    for (int c = c1; c <= c2; ++c) {
        sim::move(cell_x(c), cell_y(r));
        test::settle(0.01);
    }
    release(button);
}

void ctrl(Key key) {
    sim::key(key, kModCtrl);
    test::settle();
}
void undo() {
    ctrl(Key::Z);
}
void redo() {
    ctrl(Key::Y);
}

void choose_fill() {
    sim::key(Key::F3);
    test::settle();
}

// A closed square outline of cells in the foreground, corners (c1, r1)
// and (c2, r2).
void draw_square(int c1, int r1, int c2, int r2) {
    drag_row(r1, c1, c2);
    drag_row(r2, c1, c2);
    for (int r = r1 + 1; r < r2; ++r) {
        click_cell(c1, r);
        click_cell(c2, r);
    }
}

class Edits : public test::SimTest {
  protected:
    void SetUp() override {
        test::start_editor();
        ASSERT_TRUE(sim::running());
        ASSERT_EQ(picture(), blank_picture());
    }
    test::ScratchFolder folder;
};

TEST_F(Edits, AStrokeIsOneStepInBothViews) {
    drag_row(10, 5, 40);
    const PictureRecords stroke = picture();
    for (int c = 5; c <= 40; ++c) {
        ASSERT_EQ(cell(stroke, c, 10), 31) << "cell " << c;
    }

    undo();
    EXPECT_EQ(picture(), blank_picture());
    redo();
    EXPECT_EQ(picture(), stroke);
    // Redo has nothing more; undo again takes the whole stroke.
    redo();
    EXPECT_EQ(picture(), stroke);
    undo();
    EXPECT_EQ(picture(), blank_picture());
}

TEST_F(Edits, EachStrokeItsOwnStepWhicheverToolAndButton) {
    drag_row(3, 0, 9); // Brush, left
    const PictureRecords first = picture();
    click_on(test::button_point("Eraser"));
    drag_row(3, 4, 6, 2); // right Eraser: any colour
    const PictureRecords erased = picture();
    EXPECT_EQ(cell(erased, 5, 3), 0);
    sim::type("=");    // foreground 32: the left Eraser
    drag_row(3, 0, 9); // takes only 32, none here
    EXPECT_EQ(picture(), erased);

    undo();
    EXPECT_EQ(picture(), first) << "the left Eraser that erased nothing made no step";
    undo();
    EXPECT_EQ(picture(), blank_picture());
}

TEST_F(Edits, ANewStrokeDropsTheRedo) {
    drag_row(1, 0, 3);
    undo();
    drag_row(2, 0, 3);
    const PictureRecords second = picture();
    redo();
    EXPECT_EQ(picture(), second);
    EXPECT_EQ(cell(second, 0, 1), 0);
    undo();
    EXPECT_EQ(picture(), blank_picture());
}

TEST_F(Edits, UndoAndRedoOfANewPicture) {
    drag_row(20, 10, 30);
    const PictureRecords drawn = picture();
    ctrl(Key::N);
    sim::type("y");
    ASSERT_EQ(picture(), blank_picture());

    undo();
    EXPECT_EQ(picture(), drawn);
    redo();
    EXPECT_EQ(picture(), blank_picture());

    // A New that was not confirmed makes no step.
    undo();
    ctrl(Key::N);
    sim::type("n");
    undo();
    EXPECT_EQ(picture(), blank_picture()) << "the undo took the stroke";
}

TEST_F(Edits, UndoAndRedoOfALoad) {
    PictureRecords records{};
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            records[static_cast<std::size_t>(record_index({c, r}))] =
                static_cast<std::int16_t>((c * 7 + r * 3) % 256);
        }
    }
    test::write_file("OTHER.PIC", encode_picture(records));

    drag_row(0, 0, 99);
    const PictureRecords drawn = picture();
    ctrl(Key::L);
    sim::type("nOTHER.PIC\r", 0.05);
    test::settle(0.5);
    const PictureRecords loaded = picture();
    ASSERT_EQ(cell(loaded, 10, 20), (10 * 7 + 20 * 3) % 256);

    undo();
    EXPECT_EQ(picture(), drawn);
    redo();
    EXPECT_EQ(picture(), loaded);
    undo();
    undo();
    EXPECT_EQ(picture(), blank_picture());

    // A load cancelled in its name field makes no step.
    redo();
    ctrl(Key::L);
    sim::type("n\x1b");
    undo();
    EXPECT_EQ(picture(), blank_picture());
}

TEST_F(Edits, TheOldestStepGoesFirst) {
    // 1001 clicks on cells 0, 1, 2, ...: each one a step.
    for (int k = 0; k <= 1000; ++k) {
        press_at(cell_x(k % kPictureColumns), cell_y(k / kPictureColumns));
        sim::release(1);
        test::settle(0.005);
    }
    for (int k = 0; k < 1010; ++k) {
        sim::key(Key::Z, kModCtrl);
        test::settle(0.002);
    }
    PictureRecords want = blank_picture();
    want[0] = 31;
    EXPECT_EQ(picture(), want);
}

// A burst of keys far beyond the type-ahead queue's fifteen places, all
// come before the program takes one: every one of them acts, in order.
TEST_F(Edits, EveryKeyOfABurstActs) {
    for (int k = 0; k < 300; ++k) {
        press_at(cell_x(k % kPictureColumns), cell_y(k / kPictureColumns));
        sim::release(1);
        test::settle(0.005);
    }
    for (int k = 0; k < 250; ++k) {
        sim::key(Key::Z, kModCtrl);
    }
    test::settle(5.0);
    PictureRecords want = blank_picture();
    for (int k = 0; k < 50; ++k) {
        want[static_cast<std::size_t>(record_index({k % kPictureColumns, k / kPictureColumns}))] =
            31;
    }
    EXPECT_EQ(picture(), want);
    // And so does a burst of redos after it, up to the last change.
    for (int k = 0; k < 260; ++k) {
        sim::key(Key::Y, kModCtrl);
    }
    test::settle(5.0);
    for (int k = 0; k < 300; ++k) {
        want[static_cast<std::size_t>(record_index({k % kPictureColumns, k / kPictureColumns}))] =
            31;
    }
    EXPECT_EQ(picture(), want);
}

TEST_F(Edits, UndoAndRedoGoByTheLettersOnTheKeys) {
    // German QWERTZ: Z and Y swap places, and AltGr with U and I types the
    // arrows that code page 437 keeps at the codes of Ctrl+Y and Ctrl+Z.
    const auto key = [](KeyPress press) {
        sim::key_press(press);
        test::settle();
    };
    const auto altgr = [](Key place, char32_t own, char32_t typed) {
        KeyPress press{place, kModNone, own, typed};
        press.through_altgr = true;
        return press;
    };
    const KeyPress ctrl_z{Key::Y, kModCtrl, U'z'};
    const KeyPress ctrl_y{Key::Z, kModCtrl, U'y'};
    click_cell(3, 4);
    PictureRecords painted = blank_picture();
    painted[static_cast<std::size_t>(record_index({3, 4}))] = 31;
    key(altgr(Key::I, U'i', U'\u2192'));
    key(altgr(Key::U, U'u', U'\u2193'));
    EXPECT_EQ(picture(), painted) << "AltGr+I or AltGr+U undid the click";
    key(ctrl_z);
    EXPECT_EQ(picture(), blank_picture());
    key(altgr(Key::U, U'u', U'\u2193'));
    key(altgr(Key::I, U'i', U'\u2192'));
    EXPECT_EQ(picture(), blank_picture()) << "AltGr+U or AltGr+I redid the click";
    key(ctrl_y);
    EXPECT_EQ(picture(), painted);
    // Russian: the key labelled Z and Я undoes.
    key(KeyPress{Key::Z, kModCtrl, U'\u044F'});
    EXPECT_EQ(picture(), blank_picture());
    // Ctrl+Shift+Z redoes, as in other editors, wherever Z is; Shift with
    // Ctrl+Y still redoes.
    struct Redo {
        const char* what;
        KeyPress press;
    };
    for (const Redo& r : {Redo{"US", {Key::Z, kModCtrl | kModShift, U'z', 0, true}},
                          Redo{"German", {Key::Y, kModCtrl | kModShift, U'z', 0, true}},
                          Redo{"Russian", {Key::Z, kModCtrl | kModShift, U'\u044F', 0, true}},
                          Redo{"Ctrl+Shift+Y", {Key::Y, kModCtrl | kModShift, U'y', 0, true}}}) {
        SCOPED_TRACE(r.what);
        key(r.press);
        EXPECT_EQ(picture(), painted);
        key(ctrl_z);
        EXPECT_EQ(picture(), blank_picture());
    }
}

TEST_F(Edits, UndoLeavesColoursToolCursorAndNameAsTheyAre) {
    drag_row(30, 0, 50);
    ctrl(Key::S);
    sim::type("SKETCH.PIC\r");
    test::settle(0.5);
    sim::type("==");
    sim::key(Key::Equals, kModAlt);
    click_on(test::button_point("Eraser"));
    test::settle();
    test::move_to(kTextSpace);
    test::settle();
    const std::vector<std::uint8_t> before = around_picture();

    undo();
    EXPECT_EQ(picture(), blank_picture());
    EXPECT_EQ(around_picture(), before);
    EXPECT_TRUE(cursor_is(eraser_cursor()));
    redo();
    EXPECT_EQ(around_picture(), before);

    // The state behind the screen is as it was: the right Eraser still
    // erases, and the foreground is still 33.
    drag_row(30, 0, 0, 2);
    EXPECT_EQ(cell(picture(), 0, 30), 0);
    click_on(test::button_point("Brush"));
    click_cell(0, 0);
    EXPECT_EQ(cell(picture(), 0, 0), 33);
}

TEST_F(Edits, TheKeysDoNothingWhereOthersHaveTheKeyboard) {
    drag_row(5, 0, 9);
    const PictureRecords drawn = picture();

    // The name field of a save: the key is no character of a name.
    ctrl(Key::S);
    ctrl(Key::Z);
    sim::type("A.PIC\r");
    test::settle(0.5);
    EXPECT_EQ(picture(), drawn);
    EXPECT_TRUE(std::filesystem::exists("A.PIC"));

    // The help, open while the key is pressed.
    sim::key(Key::F1);
    test::settle(0.3);
    ctrl(Key::Z);
    test::move_to(kTextSpace);
    test::settle(0.2);
    click_on(kTextSpace, 2);
    test::settle(0.3);
    EXPECT_EQ(picture(), drawn);

    // The preview.
    click_on(test::button_point("320 Res"));
    ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    ctrl(Key::Z);
    test::settle(0.2);
    click_on(kOnThePreview);
    test::settle(1.0);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    EXPECT_EQ(picture(), drawn);

    // The answer to the quit and the new prompt.
    click_on(test::button_point("Exit"));
    ctrl(Key::Z);
    ctrl(Key::N);
    ctrl(Key::Z);
    ASSERT_TRUE(sim::running());
    EXPECT_EQ(picture(), drawn);

    // And in the editor, once more, it works.
    undo();
    EXPECT_EQ(picture(), blank_picture());
}

TEST_F(Edits, FillTakesTheAreaOfTheClickedColour) {
    draw_square(10, 10, 20, 18);    // foreground 31
    sim::key(Key::Equals, kModAlt); // background 1
    sim::key(Key::Equals, kModAlt); // background 2
    choose_fill();
    const PictureRecords outline = picture();

    struct Case {
        const char* name;
        int c;
        int r;
        int button;
        int inside;  // what the square's inside becomes
        int outside; // what the cells around the square become
        int line;    // what the outline becomes
    };
    const Case cases[] = {
        {"left inside", 15, 14, 1, 31, 0, 31},
        {"right inside", 15, 14, 2, 2, 0, 31},
        {"left outside", 0, 0, 1, 0, 31, 31},
        {"right on the outline", 10, 10, 2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click_cell(c.c, c.r, c.button);
        const PictureRecords filled = picture();
        EXPECT_EQ(cell(filled, 15, 14), c.inside);
        EXPECT_EQ(cell(filled, 11, 11), c.inside);
        EXPECT_EQ(cell(filled, 19, 17), c.inside);
        EXPECT_EQ(cell(filled, 0, 0), c.outside);
        EXPECT_EQ(cell(filled, 99, 74), c.outside);
        EXPECT_EQ(cell(filled, 9, 14), c.outside);
        EXPECT_EQ(cell(filled, 10, 10), c.line);
        EXPECT_EQ(cell(filled, 20, 18), c.line);
        undo();
        EXPECT_EQ(picture(), outline);
    }
}

TEST_F(Edits, FillFollowsSidesNotCorners) {
    // A blank cell whose four sides are painted and whose corners are
    // not: a fill there stays in that one cell.
    click_cell(5, 4);
    click_cell(4, 5);
    click_cell(6, 5);
    click_cell(5, 6);
    sim::type("=");
    choose_fill();
    click_cell(5, 5);
    const PictureRecords filled = picture();
    EXPECT_EQ(cell(filled, 5, 5), 32);
    EXPECT_EQ(cell(filled, 4, 4), 0);
    EXPECT_EQ(cell(filled, 6, 6), 0);
    EXPECT_EQ(std::count(filled.begin(), filled.end(), 32), 1);
}

TEST_F(Edits, FillTurnsBackIntoAPocket) {
    // A square outline with, once it is opened, a gap in its right side
    // low down: from outside, the fill passes the square, turns in at the
    // gap and comes back leftwards to fill the inside.
    constexpr int c1 = 20;
    constexpr int r1 = 10;
    constexpr int c2 = 40;
    constexpr int r2 = 30;
    constexpr int gap_from = 26; // rows of the gap in column c2
    constexpr int gap_to = 29;
    draw_square(c1, r1, c2, r2); // foreground 31
    sim::type("=");              // foreground 32
    const auto outline = [](int c, int r, bool open) {
        const bool on =
            (c == c1 || c == c2) ? r >= r1 && r <= r2 : (r == r1 || r == r2) && c > c1 && c < c2;
        return on && !(open && c == c2 && r >= gap_from && r <= gap_to);
    };
    const auto inside = [](int c, int r) { return c > c1 && c < c2 && r > r1 && r < r2; };

    struct Case {
        const char* name;
        bool open;
        int c;
        int r;
        bool fills_outside;
        bool fills_inside;
    };
    const Case cases[] = {
        {"closed, from outside", false, 0, 0, true, false},
        {"closed, from inside", false, 30, 20, false, true},
        {"open, from outside", true, 0, 0, true, true},
        {"open, from inside", true, 30, 20, true, true},
        {"open, from the far corner", true, 99, 74, true, true},
    };
    bool opened = false;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.open && !opened) {
            click_on(test::button_point("Eraser"));
            for (int r = gap_from; r <= gap_to; ++r) {
                click_cell(c2, r, 2); // the right Eraser: any colour
            }
            opened = true;
        }
        const PictureRecords before =
            test::records_of([&](int c, int r) { return outline(c, r, opened) ? 31 : 0; });
        ASSERT_EQ(picture(), before);
        choose_fill();
        click_cell(k.c, k.r);
        EXPECT_EQ(picture(), test::records_of([&](int c, int r) {
                      if (outline(c, r, k.open)) {
                          return 31;
                      }
                      return (inside(c, r) ? k.fills_inside : k.fills_outside) ? 32 : 0;
                  }));
        undo();
    }
}

TEST_F(Edits, FillOfTheWholePictureAndItsUndo) {
    choose_fill();
    click_cell(50, 40);
    EXPECT_EQ(picture(), uniform_picture(31));
    undo();
    EXPECT_EQ(picture(), blank_picture());
    redo();
    EXPECT_EQ(picture(), uniform_picture(31));
}

TEST_F(Edits, OneFillPerPressHoweverLongItIsHeld) {
    draw_square(10, 10, 20, 18);
    const PictureRecords outline = picture();
    choose_fill();
    sim::type("=="); // foreground 33
    press_at(cell_x(15), cell_y(14));
    test::settle(0.3);
    // Still held: a new colour, and a move onto the blank outside.
    sim::type("==");
    sim::move(cell_x(0), cell_y(0));
    test::settle(0.3);
    release();
    const PictureRecords filled = picture();
    EXPECT_EQ(cell(filled, 15, 14), 33);
    EXPECT_EQ(cell(filled, 0, 0), 0);

    undo();
    EXPECT_EQ(picture(), outline);
}

// Passes of the main loop made one by one: the tool changes to Fill
// between two passes of one press, the second one over a blank cell.
TEST(EditPasses, AFillNeedsAPressOfItsOwn) {
    test::ScratchFolder folder;
    ASSERT_TRUE(test::bring_up_editor());
    Editor& editor = test::editor();
    EditorState& state = editor.state;
    state.buttons = 1;
    state.mouse_x = static_cast<std::int16_t>(cell_x(5));
    state.mouse_y = static_cast<std::int16_t>(cell_y(5));
    const auto pass = [&] {
        if (state.buttons == 1) {
            zoom_box_press(editor, 1);
        }
        finish_pass(editor);
    };
    pass(); // the Brush paints cell (5, 5)
    state.tool = Tool::Fill;
    state.mouse_x = static_cast<std::int16_t>(cell_x(6));
    pass(); // the same press, now over a blank cell
    PictureRecords dot = blank_picture();
    dot[static_cast<std::size_t>(record_index({5, 5}))] = 31;
    EXPECT_EQ(picture(), dot);

    state.buttons = 0;
    pass();
    state.buttons = 1;
    pass(); // a new press fills
    EXPECT_EQ(cell(picture(), 6, 5), 31);
    EXPECT_EQ(cell(picture(), 99, 74), 31);
}

TEST_F(Edits, AFillOnTheFillColourMakesNoStep) {
    drag_row(0, 0, 5);
    choose_fill();
    click_cell(2, 0); // already 31
    EXPECT_EQ(cell(picture(), 6, 0), 0);
    undo();
    EXPECT_EQ(picture(), blank_picture()) << "the undo took the stroke";
}

TEST_F(Edits, TheFillToolAndItsCursor) {
    choose_fill();
    EXPECT_TRUE(cursor_is(fill_cursor()));
    // The eye-dropper comes back to the tool's own cursor.
    sim::key(Key::F2);
    test::settle(0.3);
    click_on(kTextSpace);
    test::settle();
    EXPECT_TRUE(cursor_is(fill_cursor()));

    struct Case {
        const char* name;
        void (*choose)();
        const CursorShape& (*cursor)();
    };
    const Case cases[] = {
        {"Brush button", [] { click_on(test::button_point("Brush")); }, brush_cursor},
        {"Eraser button", [] { click_on(test::button_point("Eraser")); }, eraser_cursor},
        {"New",
         [] {
             ctrl(Key::N);
             sim::type("y");
         },
         brush_cursor},
        {"preview",
         [] {
             click_on(test::button_point("320 Res"));
             test::settle(0.2);
             click_on(kOnThePreview);
             test::settle(1.0);
         },
         brush_cursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose_fill();
        c.choose();
        test::move_to(kTextSpace);
        test::settle();
        EXPECT_TRUE(cursor_is(c.cursor()));
        // A click in the zoom box paints or erases one cell, never fills.
        click_cell(30, 30);
        const PictureRecords after = picture();
        EXPECT_EQ(std::count_if(after.begin(), after.end(), [](int v) { return v != 0; }),
                  c.cursor == eraser_cursor ? 0 : 1);
        ctrl(Key::N);
        sim::type("y");
    }
}

TEST_F(Edits, TheKeptPictureIsThePictureAsItStands) {
    drag_row(1, 0, 9);
    drag_row(2, 0, 9);
    undo();
    sim::close_window();
    test::settle(0.5);
    ASSERT_TRUE(sim::exited());
    PictureRecords want{};
    for (int c = 0; c <= 9; ++c) {
        want[static_cast<std::size_t>(record_index({c, 1}))] = 31;
    }
    EXPECT_EQ(test::read_file("PIXMORA.REC"), encode_picture(want));
}

} // namespace
} // namespace pixmora
