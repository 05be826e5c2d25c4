// The window's title through a session: which picture file is open,
// whether the picture differs from what its last save or load left, the
// tool, and the cell and colour under the pointer.
#include "platform/keyboard_host.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

void click_on(test::Point point, int button = 1) {
    const auto [x, y] = point;
    sim::move(x, y);
    sim::press(button);
    test::settle();
    sim::release(button);
    test::settle();
}

// Where the editor screen shows only its background, off the zoom box.
constexpr int kParkX = 620;
constexpr int kParkY = 250;
constexpr test::Point kPark{kParkX, kParkY};

// A click on zoom cell (c, r), the pointer taken off the zoom box after
// it, so that the title shows no cell.
void paint(int c, int r) {
    click_on(test::cell_point(c, r));
    sim::move(kParkX, kParkY);
    test::settle();
}

void ctrl(Key key) {
    sim::key(key, kModCtrl);
    test::settle();
}

void save_as(const char* typed) {
    ctrl(Key::S);
    sim::type(typed);
    test::settle(0.5);
}

void load_from(const char* typed) {
    ctrl(Key::L);
    sim::type("n");
    sim::type(typed);
    test::settle(0.5);
}

TEST(PictureTitle, FollowsSavesLoadsChangesAndUndo) {
    test::ScratchFolder folder;
    test::start_editor();
    ASSERT_TRUE(sim::running());

    const std::string dash = " \u2014 ";
    const std::string brush = dash + "Brush";
    struct Step {
        const char* what;
        void (*act)();
        std::string title;
    };
    const Step steps[] = {
        {"start, the pointer off the zoom box",
         [] {
             sim::move(kParkX, kParkY);
             test::settle();
         },
         "PIXMORA" + brush},
        {"a change with no file", [] { paint(1, 1); }, "PIXMORA" + brush},
        {"save, typed in lower case", [] { save_as("cat.pic\r"); },
         "PIXMORA" + dash + "CAT.PIC" + brush},
        {"a cell painted", [] { paint(2, 2); }, "PIXMORA" + dash + "CAT.PIC *" + brush},
        {"undo back to the saved picture", [] { ctrl(Key::Z); },
         "PIXMORA" + dash + "CAT.PIC" + brush},
        {"redo", [] { ctrl(Key::Y); }, "PIXMORA" + dash + "CAT.PIC *" + brush},
        {"a cancelled save", [] { save_as("\x1b"); }, "PIXMORA" + dash + "CAT.PIC *" + brush},
        {"save under another name", [] { save_as("DOG.PIC\r"); },
         "PIXMORA" + dash + "DOG.PIC" + brush},
        {"a click that changes no cell", [] { paint(2, 2); }, "PIXMORA" + dash + "DOG.PIC" + brush},
        {"the preview and back",
         [] {
             click_on(test::button_point("320 Res"));
             test::settle(0.2);
             click_on(kPark);
             test::settle(1.0);
             // The pointer comes back to the middle of its range.
             sim::move(kParkX, kParkY);
             test::settle();
         },
         "PIXMORA" + dash + "DOG.PIC" + brush},
        {"load the first one", [] { load_from("CAT.PIC\r"); },
         "PIXMORA" + dash + "CAT.PIC" + brush},
        {"undo of the load", [] { ctrl(Key::Z); }, "PIXMORA" + dash + "CAT.PIC *" + brush},
        {"redo of the load", [] { ctrl(Key::Y); }, "PIXMORA" + dash + "CAT.PIC" + brush},
        {"a fill",
         [] {
             sim::key(Key::F3);
             paint(50, 50);
         },
         "PIXMORA" + dash + "CAT.PIC *" + dash + "Fill"},
        {"a new picture",
         [] {
             ctrl(Key::N);
             sim::type("y");
         },
         "PIXMORA" + brush},
        {"undo of the new picture", [] { ctrl(Key::Z); }, "PIXMORA" + brush},
        {"a load cancelled in its name field", [] { load_from("\x1b"); }, "PIXMORA" + brush},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_TRUE(sim::running());
        EXPECT_EQ(sim::window_title(), step.title);
    }
}

TEST(PictureTitle, EndsWithTheCellAndItsColourWhileThePointerIsOverAView) {
    test::ScratchFolder folder;
    test::start_editor();
    ASSERT_TRUE(sim::running());
    const std::string dash = " \u2014 ";
    const std::string start = "PIXMORA" + dash + "HERO.DAT *" + dash + "Brush";
    save_as("HERO.DAT\r");
    paint(1, 1);
    ASSERT_EQ(sim::window_title(), start);

    // Each step moves the pointer; calls counts the titles set by it.
    struct Step {
        int x;
        int y;
        std::string ending;
        int calls;
    };
    const Step steps[] = {
        {50 + 4 * 12 + 1, 50 + 4 * 40 + 2, dash + "12,40 #0", 1},
        {50 + 4 * 12 + 3, 50 + 4 * 40 + 3, dash + "12,40 #0", 0}, // the same cell
        {50 + 4 * 12, 50 + 4 * 40, dash + "12,40 #0", 0},
        {50 + 4 * 13, 50 + 4 * 40, dash + "13,40 #0", 1},
        {50 + 4 * 1, 50 + 4 * 1, dash + "1,1 #31", 1},
        {50, 50, dash + "0,0 #0", 1},
        {449, 349, dash + "99,74 #0", 1},
        {450, 349, "", 1}, // the zoom box's outline
        {451, 349, "", 0},
        {449, 350, "", 0},
        {49, 100, "", 0},
        {50, 100, dash + "0,12 #0", 1},
        // The Actual Picture Box, its cell (1, 1) and its corners.
        {500 + 1, 50 + 1, dash + "1,1 #31", 1},
        {500, 50, dash + "0,0 #0", 1},
        {599, 124, dash + "99,74 #0", 1},
        {600, 124, "", 1},
        {kParkX, kParkY, "", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
        const int before = sim::window_title_calls();
        sim::move(step.x, step.y);
        test::settle();
        EXPECT_EQ(sim::window_title(), start + step.ending);
        EXPECT_EQ(sim::window_title_calls() - before, step.calls);
    }

    // Painting under the pointer: the mark, the cell and its colour
    // together, and a new picture keeps the cell.
    test::move_to(test::cell_point(1, 1));
    test::settle();
    ctrl(Key::Z);
    EXPECT_EQ(sim::window_title(),
              "PIXMORA" + dash + "HERO.DAT" + dash + "Brush" + dash + "1,1 #0");
    ctrl(Key::Y);
    EXPECT_EQ(sim::window_title(), start + dash + "1,1 #31");
    ctrl(Key::N);
    sim::type("y");
    EXPECT_EQ(sim::window_title(), "PIXMORA" + dash + "Brush" + dash + "1,1 #0");
}

TEST(PictureTitle, NamesTheToolWithTheBrushSizeAndTheTransparentPaste) {
    test::ScratchFolder folder;
    test::start_editor();
    ASSERT_TRUE(sim::running());
    sim::move(kParkX, kParkY);
    test::settle();
    // Each step types its keys; the title's tool part follows.
    struct Step {
        const char* keys;
        const char* tool;
    };
    const Step steps[] = {
        {"", "Brush"},
        {"]", "Brush 2"},
        {"]]]]]]", "Brush 8"},
        {"]", "Brush 8"}, // 8 is the largest
        {"}", "Brush 8"}, // the shape is not named
        {"e", "Eraser 8"},
        {"g", "Fill"},
        {"G", "Replace"},
        {"d", "Shade 8"},
        {"l", "Line 8"},
        {"u", "Rectangle 8"},
        {"U", "Filled rectangle 8"},
        {"o", "Ellipse 8"},
        {"O", "Filled ellipse 8"},
        {"m", "Select"},
        {"t", "Select, transparent paste"},
        {"b", "Brush 8, transparent paste"},
        {"T", "Brush 8"},
        {"[[[[[[", "Brush 2"},
        {"[", "Brush"},
        {"[", "Brush"}, // 1 is the smallest
        {"sS", "Brush"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        sim::type(step.keys);
        test::settle();
        EXPECT_EQ(sim::window_title(), std::string("PIXMORA \u2014 ") + step.tool);
    }
}

TEST(PictureTitle, StaysWhileOthersHaveTheKeyboard) {
    test::ScratchFolder folder;
    test::start_editor();
    ASSERT_TRUE(sim::running());
    // Each opens something that has the keys, then the pointer goes over
    // the zoom box; the title is left alone until it is closed.
    struct Case {
        const char* name;
        void (*open)();
        void (*close)();
    };
    const Case cases[] = {
        {"the quit prompt", [] { click_on(test::button_point("Exit")); }, [] { sim::type("n"); }},
        {"the name field", [] { ctrl(Key::S); }, [] { sim::type("\x1b"); }},
        {"the help", [] { sim::key(Key::F1); },
         [] {
             click_on(kPark, 2);
             test::settle(0.3);
         }},
        {"the preview", [] { click_on(test::button_point("320 Res")); },
         [] {
             click_on(kPark);
             test::settle(1.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::move(kParkX, kParkY);
        test::settle();
        ASSERT_EQ(sim::window_title(), "PIXMORA \u2014 Brush");
        const int calls = sim::window_title_calls();
        c.open();
        test::settle(0.3);
        sim::move(200, 200);
        test::settle(0.3);
        EXPECT_EQ(sim::window_title(), "PIXMORA \u2014 Brush");
        EXPECT_EQ(sim::window_title_calls(), calls);
        sim::move(kParkX, kParkY);
        test::settle();
        c.close();
        test::settle();
        ASSERT_TRUE(sim::running());
    }
}

} // namespace
} // namespace pixmora
