// The window's title through a session: which picture file is open, and
// whether the picture differs from what its last save or load left.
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
         "PIXMORA"},
        {"a change with no file", [] { paint(1, 1); }, "PIXMORA"},
        {"save, typed in lower case", [] { save_as("cat.pic\r"); }, "PIXMORA" + dash + "CAT.PIC"},
        {"a cell painted", [] { paint(2, 2); }, "PIXMORA" + dash + "CAT.PIC *"},
        {"undo back to the saved picture", [] { ctrl(Key::Z); }, "PIXMORA" + dash + "CAT.PIC"},
        {"redo", [] { ctrl(Key::Y); }, "PIXMORA" + dash + "CAT.PIC *"},
        {"a cancelled save", [] { save_as("\x1b"); }, "PIXMORA" + dash + "CAT.PIC *"},
        {"save under another name", [] { save_as("DOG.PIC\r"); }, "PIXMORA" + dash + "DOG.PIC"},
        {"a click that changes no cell", [] { paint(2, 2); }, "PIXMORA" + dash + "DOG.PIC"},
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
         "PIXMORA" + dash + "DOG.PIC"},
        {"load the first one", [] { load_from("CAT.PIC\r"); }, "PIXMORA" + dash + "CAT.PIC"},
        {"undo of the load", [] { ctrl(Key::Z); }, "PIXMORA" + dash + "CAT.PIC *"},
        {"redo of the load", [] { ctrl(Key::Y); }, "PIXMORA" + dash + "CAT.PIC"},
        {"a fill",
         [] {
             sim::key(Key::F3);
             paint(50, 50);
         },
         "PIXMORA" + dash + "CAT.PIC *"},
        {"a new picture",
         [] {
             ctrl(Key::N);
             sim::type("y");
         },
         "PIXMORA"},
        {"undo of the new picture", [] { ctrl(Key::Z); }, "PIXMORA"},
        {"a load cancelled in its name field", [] { load_from("\x1b"); }, "PIXMORA"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_TRUE(sim::running());
        EXPECT_EQ(sim::window_title(), step.title);
    }
}

TEST(PictureTitle, EndsWithThePointersCellWhileItIsInTheZoomBox) {
    test::ScratchFolder folder;
    test::start_editor();
    ASSERT_TRUE(sim::running());
    const std::string dash = " \u2014 ";
    save_as("HERO.DAT\r");
    paint(1, 1);
    ASSERT_EQ(sim::window_title(), "PIXMORA" + dash + "HERO.DAT *");

    // Each step moves the pointer; calls counts the titles set by it.
    struct Step {
        int x;
        int y;
        std::string ending;
        int calls;
    };
    const Step steps[] = {
        {50 + 4 * 12 + 1, 50 + 4 * 40 + 2, dash + "12,40", 1},
        {50 + 4 * 12 + 3, 50 + 4 * 40 + 3, dash + "12,40", 0}, // the same cell
        {50 + 4 * 12, 50 + 4 * 40, dash + "12,40", 0},
        {50 + 4 * 13, 50 + 4 * 40, dash + "13,40", 1},
        {50, 50, dash + "0,0", 1},
        {449, 349, dash + "99,74", 1},
        {450, 349, "", 1}, // the zoom box's outline
        {451, 349, "", 0},
        {449, 350, "", 0},
        {49, 100, "", 0},
        {50, 100, dash + "0,12", 1},
        {kParkX, kParkY, "", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
        const int before = sim::window_title_calls();
        sim::move(step.x, step.y);
        test::settle();
        EXPECT_EQ(sim::window_title(), "PIXMORA" + dash + "HERO.DAT *" + step.ending);
        EXPECT_EQ(sim::window_title_calls() - before, step.calls);
    }

    // Painting under the pointer: the mark and the cell together, and a
    // new picture keeps the cell.
    test::move_to(test::cell_point(12, 40));
    test::settle();
    ctrl(Key::Z);
    EXPECT_EQ(sim::window_title(), "PIXMORA" + dash + "HERO.DAT" + dash + "12,40");
    ctrl(Key::N);
    sim::type("y");
    EXPECT_EQ(sim::window_title(), "PIXMORA" + dash + "12,40");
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
        ASSERT_EQ(sim::window_title(), "PIXMORA");
        const int calls = sim::window_title_calls();
        c.open();
        test::settle(0.3);
        sim::move(200, 200);
        test::settle(0.3);
        EXPECT_EQ(sim::window_title(), "PIXMORA");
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
