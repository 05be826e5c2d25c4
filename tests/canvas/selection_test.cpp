// The Select tool in the running editor: marking, copying, cutting,
// pasting and moving a floating piece, placing, deleting, flips and
// quarter turns against small fixtures, each change of the picture one
// undo step; Esc at each stage; a floating piece placed before a save or
// the rescue and the frame never in a file or the preview; the keys inert
// in modal states.
#include "canvas/editor.h"
#include "canvas/history.h"
#include "canvas/layout.h"
#include "canvas/selection.h"
#include "canvas/tools.h"
#include "files/picture_codec.h"
#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/screen.h"
#include "support/editor_session.h"
#include "support/picture_blocks.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {
namespace {

using test::type_key;
using test::zoom_cell_x;
using test::zoom_cell_y;

void settle() {
    test::settle(0.05);
}

// Anywhere on the preview's screen.
constexpr test::Point kOnThePreview{160, 100};

void press_cell(int c, int r) {
    sim::move(zoom_cell_x(c), zoom_cell_y(r));
    sim::press(1);
    settle();
}
void move_to_cell(int c, int r) {
    sim::move(zoom_cell_x(c), zoom_cell_y(r));
    settle();
}
void release() {
    sim::release(1);
    settle();
}
void drag_cells(int c1, int r1, int c2, int r2) {
    press_cell(c1, r1);
    move_to_cell(c2, r2);
    release();
}

using test::Block;
using test::picture_of;
using test::same_picture;
using test::views_show_the_picture;

// The frame's dashes alternate light and dark along the border cells of
// the rectangle in the Actual Picture Box.
bool frame_shown_at(const CellRect& rect) {
    for (const auto& [c, r] : {std::pair{rect.c1, rect.r1}, std::pair{rect.c2, rect.r2}}) {
        const int want = (c + r) % 2 == 0 ? 15 : 0;
        if (sim::pixel(ScreenLayout::picture_area.x1 + c, ScreenLayout::picture_area.y1 + r) !=
            want) {
            return false;
        }
    }
    // The zoom cell's top-left screen pixel is a dash of the frame.
    const int x = ScreenLayout::zoom_cells.x1 + 4 * rect.c1;
    const int y = ScreenLayout::zoom_cells.y1 + 4 * rect.r1;
    return sim::pixel(x, y) == ((x / 2 + y / 2) % 2 == 0 ? 15 : 0);
}

class Selections : public test::SimTest {
  protected:
    void SetUp() override {
        test::start_editor();
        ASSERT_TRUE(sim::running());
        // Background 5: the palette strip's band of colour 5, right button.
        test::move_to(test::palette_point(5));
        sim::press(2);
        settle();
        sim::release(2);
        settle();
    }
    void show(const Image& picture) { test::show_picture(picture); }
    test::ScratchFolder folder;
};

struct Case {
    const char* what;
    std::vector<Block> fixture;
    std::function<void()> act;
    std::vector<Block> want;
    int rest = 0; // the colour of the wanted picture outside its blocks
    std::size_t steps = 1;
};

// Each operation against a small fixture: the picture afterwards, both
// views showing it once the selection is dropped, the history's steps,
// and Ctrl+Z going back to the fixture.
TEST_F(Selections, OperationsOnSmallFixturesAreOneUndoStepEach) {
    const Case cases[] = {
        {"a band marks and changes nothing",
         {{10, 10, {"12", "34"}}},
         [] {
             type_key(Key::M);
             drag_cells(10, 10, 11, 11);
         },
         {{10, 10, {"12", "34"}}},
         0,
         0},
        {"H flips the whole picture with nothing selected",
         {{0, 0, {"12", "3."}}},
         [] { type_key(Key::H); },
         {{98, 0, {"21", ".3"}}}},
        {"V flips the whole picture",
         {{0, 0, {"12", "3."}}},
         [] { type_key(Key::V); },
         {{0, 73, {"3.", "12"}}}},
        {"Ctrl+A then H",
         {{0, 0, {"12"}}, {99, 74, {"7"}}},
         [] {
             type_key(Key::A, kModCtrl);
             type_key(Key::H);
         },
         {{98, 0, {"21"}}, {0, 74, {"7"}}}},
        {"H of a selection at the bottom-right edges",
         {{97, 72, {"123", "4..", "..5"}}},
         [] {
             type_key(Key::M);
             drag_cells(99, 74, 97, 72);
             type_key(Key::H);
         },
         {{97, 72, {"321", "..4", "5.."}}}},
        {"V of a selection at the top-left edges",
         {{0, 0, {"12", "34", "56"}}},
         [] {
             type_key(Key::M);
             drag_cells(0, 0, 1, 2);
             type_key(Key::V);
         },
         {{0, 0, {"56", "34", "12"}}}},
        {"a one-cell selection: flips and turns change nothing",
         {{20, 20, {"3"}}},
         [] {
             type_key(Key::M);
             drag_cells(20, 20, 20, 20);
             type_key(Key::H);
             type_key(Key::V);
             type_key(Key::R);
             type_key(Key::R, kModShift);
         },
         {{20, 20, {"3"}}},
         0,
         0},
        {"Delete fills a one-cell selection with the background",
         {{20, 20, {"3"}}},
         [] {
             type_key(Key::M);
             drag_cells(20, 20, 20, 20);
             type_key(Key::Delete);
         },
         {{20, 20, {"5"}}}},
        {"R turns a 3 x 2 selection clockwise about its centre",
         {{10, 10, {"123", "456"}}},
         [] {
             type_key(Key::M);
             drag_cells(10, 10, 12, 11);
             type_key(Key::R);
         },
         {{10, 9, {"41.", "525", "635"}}}},
        {"Shift+R turns it anticlockwise",
         {{10, 10, {"123", "456"}}},
         [] {
             type_key(Key::M);
             drag_cells(10, 10, 12, 11);
             type_key(Key::R, kModShift);
         },
         {{10, 9, {"36.", "255", "145"}}}},
        {"R then Shift+R brings a 2 x 2 back",
         {{30, 30, {"12", "34"}}},
         [] {
             type_key(Key::M);
             drag_cells(30, 30, 31, 31);
             type_key(Key::R);
             type_key(Key::R, kModShift);
         },
         {{30, 30, {"12", "34"}}},
         0,
         2},
        {"R of the whole picture is clipped to it",
         {{49, 36, {"12"}}, {0, 0, {"9"}}},
         [] { type_key(Key::R); },
         // Columns 12 to 86 take the turned picture; the strips left and
         // right of it the background; (0, 0) is turned off the picture.
         {{0, 0, {"555555555555"}}, {49, 36, {"01"}}, {50, 37, {"2"}}, {87, 40, {"5555555555555"}}},
         -1},
        {"Ctrl+X leaves the background",
         {{5, 5, {"12", "34"}}},
         [] {
             type_key(Key::M);
             drag_cells(5, 5, 6, 6);
             type_key(Key::X, kModCtrl);
         },
         {{5, 5, {"55", "55"}}}},
        {"Ctrl+C, Ctrl+V, a drag and Enter place a copy",
         {{0, 0, {"12", "34"}}},
         [] {
             type_key(Key::M);
             drag_cells(0, 0, 1, 1);
             type_key(Key::C, kModCtrl);
             type_key(Key::V, kModCtrl);
             drag_cells(1, 1, 11, 6);
             type_key(Key::Enter);
         },
         {{0, 0, {"12", "34"}}, {10, 5, {"12", "34"}}}},
        {"a floating piece flips and turns before a click outside places it",
         {{0, 0, {"123", "456"}}},
         [] {
             type_key(Key::M);
             drag_cells(0, 0, 2, 1);
             type_key(Key::C, kModCtrl);
             type_key(Key::V, kModCtrl);
             drag_cells(0, 0, 40, 30);
             type_key(Key::H);
             type_key(Key::R);
             press_cell(80, 60);
             release();
         },
         // Flipped to "321" / "654" at (40, 30), then turned clockwise:
         // 2 x 3 about the same centre, (40, 29) to (41, 31).
         {{0, 0, {"123", "456"}}, {40, 29, {"63", "52", "41"}}}},
        {"cut, paste, move and place: two steps",
         {{0, 0, {"12"}}},
         [] {
             type_key(Key::M);
             drag_cells(0, 0, 1, 0);
             type_key(Key::X, kModCtrl);
             type_key(Key::V, kModCtrl);
             drag_cells(0, 0, 3, 2);
             type_key(Key::Enter);
         },
         {{0, 0, {"55"}}, {3, 2, {"12"}}},
         0,
         2},
        {"a paste goes where the last selection stood",
         {{0, 0, {"12"}}},
         [] {
             type_key(Key::M);
             drag_cells(0, 0, 1, 0);
             type_key(Key::C, kModCtrl);
             type_key(Key::Escape);
             drag_cells(20, 20, 22, 22);
             type_key(Key::Escape);
             type_key(Key::V, kModCtrl);
             type_key(Key::Enter);
         },
         {{0, 0, {"12"}}, {20, 20, {"12"}}}},
        {"after New a paste goes to the top-left cell",
         {{5, 5, {"12"}}},
         [] {
             type_key(Key::M);
             drag_cells(5, 5, 6, 5);
             type_key(Key::C, kModCtrl);
             type_key(Key::N, kModCtrl);
             type_key(Key::Y);
             type_key(Key::V, kModCtrl);
             type_key(Key::Enter);
         },
         {{0, 0, {"12"}}},
         0,
         2},
        {"the whole picture pasted and moved is clipped on placing",
         {{0, 0, {"12"}}, {98, 74, {"34"}}},
         [] {
             type_key(Key::A, kModCtrl);
             type_key(Key::C, kModCtrl);
             type_key(Key::V, kModCtrl);
             drag_cells(50, 40, 51, 41);
             type_key(Key::Enter);
         },
         {{0, 0, {"12"}}, {1, 1, {"12"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Image fixture = picture_of(c.fixture);
        show(fixture);
        const std::size_t steps = test::editor().document.history.undo_steps();
        c.act();
        if (c.rest >= 0) {
            EXPECT_TRUE(same_picture(test::picture(), picture_of(c.want, c.rest)));
        } else {
            // Only the blocks given are checked.
            for (const Block& block : c.want) {
                const Image want = picture_of({block});
                for (std::size_t j = 0; j < block.rows.size(); ++j) {
                    for (std::size_t i = 0; i < block.rows[j].size(); ++i) {
                        const int col = block.c + static_cast<int>(i);
                        const int row = block.r + static_cast<int>(j);
                        EXPECT_EQ(test::picture().at({col, row}), want.at({col, row}))
                            << "(" << col << ", " << row << ")";
                    }
                }
            }
        }
        EXPECT_EQ(test::editor().document.history.undo_steps(), steps + c.steps);
        type_key(Key::Escape);
        EXPECT_TRUE(views_show_the_picture());
        for (std::size_t n = 0; n < c.steps; ++n) {
            type_key(Key::Z, kModCtrl);
        }
        EXPECT_TRUE(same_picture(test::picture(), fixture));
        EXPECT_TRUE(views_show_the_picture());
    }
}

// The frame and a floating piece show in both views over the picture,
// which stays as it was; moving the piece shows what was under it again.
TEST_F(Selections, FrameAndFloatingPieceAreShownOverThePicture) {
    const Image fixture = picture_of({{10, 10, {"12", "34"}}}, 7);
    show(fixture);
    type_key(Key::M);
    EXPECT_EQ(tool_name(Tool::Select), "Select");
    drag_cells(10, 10, 11, 11);
    EXPECT_TRUE(selection_marked(test::editor()));
    EXPECT_TRUE(frame_shown_at({10, 10, 11, 11}));
    EXPECT_TRUE(same_picture(test::picture(), fixture));
    type_key(Key::C, kModCtrl);
    type_key(Key::V, kModCtrl);
    ASSERT_TRUE(piece_floating(test::editor()));
    drag_cells(10, 10, 30, 20);
    EXPECT_EQ(selection_rect(test::editor()), (CellRect{30, 20, 31, 21}));
    EXPECT_TRUE(frame_shown_at({30, 20, 31, 21}));
    // Inside the frame's dashes the piece's own colours.
    EXPECT_TRUE(test::region_is(zoom_cell_x(31), zoom_cell_y(20), zoom_cell_x(31) + 1,
                                zoom_cell_y(20) + 1, 2));
    EXPECT_TRUE(same_picture(test::picture(), fixture));
    // Where the piece was pasted the picture shows again.
    EXPECT_EQ(sim::pixel(ScreenLayout::picture_area.x1 + 10, ScreenLayout::picture_area.y1 + 10),
              1);
    EXPECT_TRUE(test::region_is(zoom_cell_x(10) - 1, zoom_cell_y(10) - 1, zoom_cell_x(10) + 2,
                                zoom_cell_y(10) + 2, 1));
    // Choosing another tool places the piece.
    const std::size_t steps = test::editor().document.history.undo_steps();
    type_key(Key::B);
    EXPECT_FALSE(piece_floating(test::editor()));
    EXPECT_EQ(test::editor().document.history.undo_steps(), steps + 1);
    EXPECT_TRUE(same_picture(test::picture(),
                             picture_of({{10, 10, {"12", "34"}}, {30, 20, {"12", "34"}}}, 7)));
    EXPECT_TRUE(views_show_the_picture());
}

// Esc at each stage: during the band, with a selection, with a floating
// piece, and while the piece is dragged; none is a change of the picture.
TEST_F(Selections, EscDropsWhatIsUnderWayAtEachStage) {
    const Image fixture = picture_of({{0, 0, {"12"}}});
    show(fixture);
    const std::size_t steps = test::editor().document.history.undo_steps();
    type_key(Key::M);

    press_cell(0, 0);
    move_to_cell(5, 5);
    type_key(Key::Escape);
    EXPECT_FALSE(selection_marked(test::editor()));
    EXPECT_TRUE(views_show_the_picture());
    move_to_cell(8, 8);
    release();
    EXPECT_FALSE(selection_marked(test::editor())) << "the press is spent after Esc";
    EXPECT_TRUE(views_show_the_picture());

    drag_cells(0, 0, 1, 0);
    ASSERT_TRUE(selection_marked(test::editor()));
    type_key(Key::Escape);
    EXPECT_FALSE(selection_marked(test::editor()));
    EXPECT_TRUE(views_show_the_picture());

    drag_cells(0, 0, 1, 0);
    type_key(Key::C, kModCtrl);
    type_key(Key::V, kModCtrl);
    ASSERT_TRUE(piece_floating(test::editor()));
    type_key(Key::Escape);
    EXPECT_FALSE(piece_floating(test::editor()));
    EXPECT_TRUE(views_show_the_picture());

    type_key(Key::V, kModCtrl);
    press_cell(0, 0);
    move_to_cell(20, 20);
    type_key(Key::Escape);
    EXPECT_FALSE(piece_floating(test::editor()));
    release();
    EXPECT_TRUE(views_show_the_picture());

    // A click outside drops a selection and marks nothing new.
    drag_cells(0, 0, 1, 0);
    press_cell(50, 50);
    release();
    EXPECT_FALSE(selection_marked(test::editor()));
    EXPECT_TRUE(views_show_the_picture());

    // Ctrl+Z takes back a floating piece, not the last change.
    type_key(Key::V, kModCtrl);
    type_key(Key::Z, kModCtrl);
    EXPECT_FALSE(piece_floating(test::editor()));
    EXPECT_TRUE(same_picture(test::picture(), fixture));
    EXPECT_EQ(test::editor().document.history.undo_steps(), steps);
    EXPECT_TRUE(views_show_the_picture());
}

// The eye-dropper in the views takes the colour they show without the
// frame: the picture's under a marked selection, a floating piece's over
// the picture; elsewhere the screen's.
TEST_F(Selections, TheEyeDropperNeverPicksTheFrame) {
    show(picture_of({{20, 20, {"77", "77"}}}, 31));
    const Rect zoom = ScreenLayout::zoom_cells;
    const Rect box = ScreenLayout::picture_area;
    const auto pick = [](int x, int y) {
        type_key(Key::F2);
        test::settle(0.3);
        test::click_at({x, y});
        return test::editor().state.foreground;
    };
    // Light and dark dashes of the frame along cell (10, 10), in both views.
    type_key(Key::M);
    drag_cells(10, 10, 12, 12);
    const test::Point on_frame[] = {{zoom.x1 + 40, zoom.y1 + 40},
                                    {zoom.x1 + 42, zoom.y1 + 40},
                                    {box.x1 + 10, box.y1 + 10},
                                    {box.x1 + 11, box.y1 + 10}};
    std::vector<int> dashes;
    for (const test::Point p : on_frame) {
        dashes.push_back(sim::pixel(p.x, p.y));
    }
    ASSERT_TRUE(
        std::is_permutation(dashes.begin(), dashes.end(), std::vector<int>{15, 0, 15, 0}.begin()));
    for (const test::Point p : on_frame) {
        SCOPED_TRACE(::testing::Message() << "frame at " << p.x << ", " << p.y);
        EXPECT_EQ(pick(p.x, p.y), 31);
    }
    // The block of 7 copied and floating at (40, 40), over colour 31.
    type_key(Key::Escape);
    drag_cells(20, 20, 21, 21);
    type_key(Key::C, kModCtrl);
    type_key(Key::V, kModCtrl);
    drag_cells(20, 20, 40, 40);
    ASSERT_TRUE(piece_floating(test::editor()));
    for (const test::Point p :
         {test::Point{zoom.x1 + 160, zoom.y1 + 160}, test::Point{box.x1 + 41, box.y1 + 41}}) {
        SCOPED_TRACE(::testing::Message() << "piece at " << p.x << ", " << p.y);
        ASSERT_NE(sim::pixel(p.x, p.y), 7) << "the frame is not there";
        EXPECT_EQ(pick(p.x, p.y), 7);
    }
    const test::Point strip = test::palette_point(40);
    EXPECT_EQ(pick(strip.x, strip.y), 40);
    const test::Point bar = test::button_point("Load");
    EXPECT_EQ(pick(bar.x, bar.y), sim::pixel(bar.x, bar.y));
}

// Undo under a selection takes back the change and keeps the frame.
TEST_F(Selections, UndoUnderTheFrameKeepsIt) {
    show(picture_of({{0, 0, {"12"}}}));
    type_key(Key::M);
    drag_cells(0, 0, 1, 0);
    type_key(Key::H);
    EXPECT_EQ(test::picture().at({0, 0}), 2);
    type_key(Key::Z, kModCtrl);
    EXPECT_EQ(test::picture().at({0, 0}), 1);
    EXPECT_TRUE(selection_marked(test::editor()));
    EXPECT_TRUE(frame_shown_at({0, 0, 1, 0}));
    type_key(Key::Y, kModCtrl);
    EXPECT_EQ(test::picture().at({0, 0}), 2);
    EXPECT_TRUE(frame_shown_at({0, 0, 1, 0}));
}

// What the views show without the frame is what is written: a save, the
// offer to save before a load and the rescue place a floating piece first
// (a save keeps it selected, as Enter does); the frame never reaches a
// file, nor the preview.
TEST_F(Selections, FilesAndRescueHoldAFloatingPieceNeverTheFrame) {
    const Block digits{0, 0, {"12", "34"}};
    const auto at = [&digits](int c, int r) { return Block{c, r, digits.rows}; };
    const Image fixture = picture_of({digits}, 6);
    show(fixture);
    type_key(Key::M);
    drag_cells(0, 0, 1, 1);
    type_key(Key::C, kModCtrl);
    type_key(Key::V, kModCtrl);
    drag_cells(0, 0, 40, 40);
    ASSERT_TRUE(piece_floating(test::editor()));

    sim::key_and_run(Key::S, kModCtrl);
    sim::type("SEL.DAT\r");
    test::settle(2.0);
    const Image placed = picture_of({digits, at(40, 40)}, 6);
    EXPECT_EQ(test::read_file("SEL.DAT"), encode_picture(placed));
    EXPECT_FALSE(piece_floating(test::editor())) << "the save placed the piece";
    EXPECT_TRUE(same_picture(test::picture(), placed));
    EXPECT_TRUE(frame_shown_at({40, 40, 41, 41}));

    test::click_at(test::button_point("320 Res"));
    test::settle(0.5);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            ASSERT_EQ(sim::pixel(c, 50 + r), placed.at({c, r})) << c << ", " << r;
        }
    }
    test::click_at(kOnThePreview);
    test::settle(0.2);
    EXPECT_FALSE(selection_marked(test::editor())) << "the preview comes back to the Brush";
    EXPECT_TRUE(views_show_the_picture());

    // Load's offer to save first, answered Y; the load itself cancelled.
    type_key(Key::A, kModCtrl);
    type_key(Key::V, kModCtrl);
    drag_cells(0, 0, 10, 10);
    sim::key_and_run(Key::L, kModCtrl);
    sim::type("ySEL2.DAT\r");
    test::settle(2.0);
    sim::key(Key::Escape);
    test::settle(0.5);
    const Image offered = picture_of({digits, at(40, 40), at(10, 10)}, 6);
    EXPECT_EQ(test::read_file("SEL2.DAT"), encode_picture(offered));
    EXPECT_TRUE(same_picture(test::picture(), offered));
    EXPECT_FALSE(selection_marked(test::editor()) || piece_floating(test::editor()))
        << "Load drops the selection";
    EXPECT_TRUE(views_show_the_picture());

    // A piece floating over the picture just saved is work no file holds.
    type_key(Key::V, kModCtrl);
    drag_cells(10, 10, 20, 20);
    sim::close_window();
    test::settle(0.5);
    ASSERT_TRUE(sim::exited());
    EXPECT_EQ(test::read_file("PIXMORA.REC"),
              encode_picture(picture_of({digits, at(40, 40), at(10, 10), at(20, 20)}, 6)));
}

// The keys do nothing while a prompt, the name field, the help or the
// preview has them, nor afterwards.
TEST_F(Selections, KeysAreInertInModalStates) {
    const Image fixture = picture_of({{0, 0, {"12"}}});
    show(fixture);
    type_key(Key::M);
    drag_cells(0, 0, 1, 0);
    type_key(Key::C, kModCtrl);
    const std::size_t steps = test::editor().document.history.undo_steps();
    struct Press {
        Key key;
        unsigned mods;
    };
    const Press presses[] = {
        {Key::H, kModNone},  {Key::V, kModNone}, {Key::R, kModNone},
        {Key::R, kModShift}, {Key::M, kModNone}, {Key::Delete, kModNone},
        {Key::X, kModCtrl},  {Key::V, kModCtrl}, {Key::A, kModCtrl},
    };
    struct Modal {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
    };
    const Modal modals[] = {
        {"the quit prompt", [] { test::click_at(test::button_point("Exit")); }, [] {}},
        {"the new prompt", [] { type_key(Key::N, kModCtrl); }, [] {}},
        {"the name field", [] { type_key(Key::S, kModCtrl); }, [] { type_key(Key::Escape); }},
        {"the help", [] { type_key(Key::F1); },
         [] {
             test::click_at(test::cell_point(60, 40), 2);
             settle();
         }},
        {"the preview",
         [] {
             test::click_at(test::button_point("320 Res"));
             test::settle(0.5);
         },
         [] {
             test::click_at(kOnThePreview);
             test::settle(0.2);
         }},
    };
    for (const Modal& m : modals) {
        for (const Press& p : presses) {
            SCOPED_TRACE(::testing::Message()
                         << m.what << ", key " << static_cast<int>(p.key) << " mods " << p.mods);
            m.open();
            type_key(p.key, p.mods);
            m.close();
            settle();
            ASSERT_TRUE(sim::running());
            EXPECT_TRUE(same_picture(test::picture(), fixture));
            EXPECT_EQ(test::editor().document.history.undo_steps(), steps);
            EXPECT_FALSE(piece_floating(test::editor()));
            if (std::string_view{m.what} != "the preview") {
                // The preview comes back to the Brush, without a selection.
                EXPECT_TRUE(selection_marked(test::editor()));
                EXPECT_EQ(selection_rect(test::editor()), (CellRect{0, 0, 1, 0}));
            }
        }
    }
}

// A random run of selection work: off the selection's frame the views
// always show the picture in memory, inside a marked selection too, and
// Ctrl+Z goes all the way back.
TEST_F(Selections, RandomRunsKeepTheViewsOnThePicture) {
    std::mt19937 random(22);
    const auto any = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    Image start = blank_picture();
    for (std::size_t i = 0; i < start.size(); ++i) {
        start[i] = static_cast<std::uint8_t>(any(0, 3) == 0 ? any(1, 9) : 0);
    }
    show(start);
    type_key(Key::M);
    for (int n = 0; n < 200; ++n) {
        const int what = any(0, 11);
        SCOPED_TRACE(::testing::Message() << "step " << n << ", action " << what);
        switch (what) {
        case 0:
            drag_cells(any(0, 99), any(0, 74), any(0, 99), any(0, 74));
            break;
        case 1:
            if (piece_floating(test::editor())) {
                const CellRect rect = selection_rect(test::editor());
                const int c = std::clamp(rect.c1, 0, 99);
                const int r = std::clamp(rect.r1, 0, 74);
                drag_cells(c, r, any(0, 99), any(0, 74));
            }
            break;
        case 2:
            type_key(Key::A, kModCtrl);
            break;
        case 3:
            type_key(Key::C, kModCtrl);
            break;
        case 4:
            type_key(Key::X, kModCtrl);
            break;
        case 5:
            type_key(Key::V, kModCtrl);
            break;
        case 6:
            type_key(Key::Enter);
            break;
        case 7:
            type_key(Key::Escape);
            break;
        case 8:
            type_key(Key::Delete);
            break;
        case 9:
            type_key(any(0, 1) == 0 ? Key::H : Key::V);
            break;
        case 10:
            type_key(Key::R, any(0, 1) == 0 ? kModNone : kModShift);
            break;
        default:
            type_key(Key::Z, kModCtrl);
            break;
        }
        const bool framed = selection_marked(test::editor()) || piece_floating(test::editor());
        const CellRect rect = selection_rect(test::editor());
        const PictureRecords screen = test::picture_on_screen();
        int wrong = 0;
        for (int c = 0; c < kPictureColumns; ++c) {
            for (int r = 0; r < kPictureRows; ++r) {
                const bool inside = c >= rect.c1 && c <= rect.c2 && r >= rect.r1 && r <= rect.r2;
                const bool border = c == rect.c1 || c == rect.c2 || r == rect.r1 || r == rect.r2;
                if (framed && inside && (border || piece_floating(test::editor()))) {
                    continue;
                }
                const auto i = static_cast<std::size_t>(record_index({c, r}));
                wrong += screen[i] != test::picture()[i] ? 1 : 0;
            }
        }
        ASSERT_EQ(wrong, 0);
    }
    type_key(Key::Escape);
    type_key(Key::Escape);
    EXPECT_TRUE(views_show_the_picture());
    // Ctrl+Z in the run may have taken back the fixture too: all the way
    // back is the blank picture the editor started with.
    while (test::editor().document.history.undo_steps() > 0) {
        type_key(Key::Z, kModCtrl);
    }
    EXPECT_TRUE(same_picture(test::picture(), blank_picture()));
    EXPECT_TRUE(views_show_the_picture());
}

} // namespace
} // namespace pixmora
