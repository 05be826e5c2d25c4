// The window's title through a session: which picture file is open, and
// whether the picture differs from what its last save or load left.
#include "platform/keyboard_host.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

void click_at(int x, int y, int button = 1) {
    sim::move(x, y);
    sim::press(button);
    test::settle();
    sim::release(button);
    test::settle();
}

// A click on zoom cell (c, r).
void paint(int c, int r) {
    click_at(50 + 4 * c + 1, 50 + 4 * r + 1);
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
        {"start", [] {}, "PIXMORA"},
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
             click_at(480, 20);
             test::settle(0.2);
             click_at(100, 100);
             test::settle(1.0);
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

} // namespace
} // namespace pixmora
