// A fresh program knows nothing of the run before it: what a run leaves
// behind, taken to the end of that run, is gone in the next one.
#include "canvas/editor.h"
#include "canvas/selection.h"
#include "platform/keyboard_host.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using test::type_key;

// Where the editor screen shows only its background, off the zoom box.
constexpr test::Point kPark{620, 250};

void press_cell(int c, int r) {
    test::move_to(test::cell_point(c, r));
    sim::press(1);
    test::settle();
}

void move_to_cell(int c, int r) {
    test::move_to(test::cell_point(c, r));
    test::settle();
}

void release() {
    sim::release(1);
    test::settle();
}

class FreshProgram : public test::SimTest {
  protected:
    test::ScratchFolder folder;
};

TEST_F(FreshProgram, AfterAnOpenLineDragNoDragIsOpen) {
    test::start_editor();
    type_key(Key::L);
    press_cell(10, 10);
    move_to_cell(40, 20);
    ASSERT_TRUE(drag_open(test::editor()));

    test::start_editor();
    EXPECT_FALSE(drag_open(test::editor()));
    EXPECT_EQ(test::editor().state.tool, Tool::Brush);
    // A press paints its own cell with the Brush: no line follows it.
    press_cell(5, 5);
    move_to_cell(6, 5);
    release();
    PictureRecords want{};
    want[record_index({5, 5})] = 31;
    want[record_index({6, 5})] = 31;
    EXPECT_EQ(test::picture_on_screen(), want);
}

TEST_F(FreshProgram, AfterAFloatingPieceNothingIsSelectedOrCopied) {
    test::start_editor();
    press_cell(1, 1);
    release();
    type_key(Key::M);
    press_cell(0, 0);
    move_to_cell(2, 2);
    release();
    type_key(Key::C, kModCtrl);
    type_key(Key::V, kModCtrl);
    ASSERT_TRUE(piece_floating(test::editor()));

    test::start_editor();
    EXPECT_FALSE(piece_floating(test::editor()));
    EXPECT_FALSE(selection_marked(test::editor()));
    // Nothing was copied in this run: a paste has nothing to float.
    type_key(Key::V, kModCtrl);
    EXPECT_FALSE(piece_floating(test::editor()));
    EXPECT_EQ(test::picture_on_screen(), PictureRecords{});
}

TEST_F(FreshProgram, AfterASaveTheNameFieldRecallsNothing) {
    test::start_editor();
    type_key(Key::S, kModCtrl);
    sim::type("FIRST.DAT\r");
    test::settle(0.5);
    ASSERT_TRUE(std::filesystem::exists("FIRST.DAT"));

    test::start_editor();
    type_key(Key::S, kModCtrl);
    sim::key_and_run(Key::Up);
    sim::type("\r");
    test::settle(0.5);
    // Up found no name to give back, and an empty name saves nothing.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST.DAT", "VUZAZU.FNT"}));
    EXPECT_TRUE(sim::running());
}

TEST_F(FreshProgram, AfterAChangedTitleNoFileIsOpen) {
    test::start_editor();
    type_key(Key::S, kModCtrl);
    sim::type("CAT.PIC\r");
    test::settle(0.5);
    press_cell(3, 3);
    release();
    test::move_to(kPark);
    test::settle();
    ASSERT_EQ(sim::window_title(), "PIXMORA \u2014 CAT.PIC * \u2014 Brush");

    test::start_editor();
    press_cell(3, 3);
    release();
    test::move_to(kPark);
    test::settle();
    // A change in a picture of no file changes nothing in the title.
    EXPECT_EQ(sim::window_title(), "PIXMORA \u2014 Brush");
}

} // namespace
} // namespace pixmora
