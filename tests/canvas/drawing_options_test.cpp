// The drawing options in the running editor on the simulated machine:
// strokes with a tip of every size, the footprint outlined in the zoom box
// and nowhere else, transparent paste, mirror drawing with every tool and
// both axes, Replace and Shade, each change one undo step.
#include "canvas/editor.h"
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

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using test::Block;
using test::picture_of;
using test::same_picture;
using test::type_key;
using test::views_show_the_picture;
using test::zoom_cell_x;
using test::zoom_cell_y;

constexpr int kForeground = 3;
constexpr int kBackground = 5;
// Where the editor screen shows only its background.
constexpr test::Point kPark{620, 250};

void settle() {
    test::settle(0.05);
}
void keys(const char* typed) {
    sim::type(typed);
    settle();
}
void move_to_cell(int c, int r) {
    sim::move(zoom_cell_x(c), zoom_cell_y(r));
    settle();
}
void press_cell(int c, int r, int button = 1) {
    move_to_cell(c, r);
    sim::press(button);
    settle();
}
void release(int button = 1) {
    sim::release(button);
    settle();
}
void click_cell(int c, int r, int button = 1) {
    press_cell(c, r, button);
    release(button);
}
void drag_cells(int c1, int r1, int c2, int r2, int button = 1) {
    press_cell(c1, r1, button);
    move_to_cell(c2, r2);
    release(button);
}
void park() {
    test::move_to(kPark);
    settle();
}
void pick_palette(int colour, int button) {
    test::move_to(test::palette_point(colour));
    sim::press(button);
    settle();
    sim::release(button);
    settle();
}

std::size_t undo_steps() {
    return test::editor().document.history.undo_steps();
}

class DrawingOptions : public test::SimTest {
  protected:
    void SetUp() override {
        test::start_editor();
        ASSERT_TRUE(sim::running());
        pick_palette(kForeground, 1);
        pick_palette(kBackground, 2);
    }
    test::ScratchFolder folder;
};

// A change through the program against a fixture: the picture it leaves,
// as one undo step, and Ctrl+Z back to the fixture, both views showing
// the picture each time.
struct Change {
    const char* what;
    std::vector<Block> fixture;
    std::function<void()> act;
    std::vector<Block> want;
    // Typed before the views are compared with the picture: the mirror's
    // axes off.
    const char* keys_after = "";
};

void check_change(const Change& change, int fixture_rest = 0) {
    SCOPED_TRACE(change.what);
    const Image fixture = picture_of(change.fixture, fixture_rest);
    test::show_picture(fixture);
    const std::size_t steps = undo_steps();
    change.act();
    park();
    EXPECT_TRUE(same_picture(test::picture(), picture_of(change.want, fixture_rest)));
    EXPECT_EQ(undo_steps(), steps + 1);
    type_key(Key::Escape);
    keys(change.keys_after);
    EXPECT_TRUE(views_show_the_picture());
    type_key(Key::Z, kModCtrl);
    EXPECT_TRUE(same_picture(test::picture(), fixture));
    EXPECT_TRUE(views_show_the_picture());
}

TEST_F(DrawingOptions, StrokesPaintTheTipClippedAtThePicturesEdges) {
    const Change changes[] = {
        {"a round tip of 4",
         {},
         [] {
             keys("]]]}");
             click_cell(10, 10);
         },
         {{9, 9, {".33.", "3333", "3333", ".33."}}}},
        {"a square tip of 3 at the top-left corner, the right button",
         {},
         [] {
             keys("]]");
             click_cell(0, 0, 2);
         },
         {{0, 0, {"55", "55"}}}},
        {"a round tip of 5 at the bottom-right corner",
         {},
         [] {
             keys("]]]]}");
             click_cell(99, 74);
         },
         {{97, 72, {".33", "333", "333"}}}},
        {"the Eraser's left button takes only the foreground's cells",
         {{20, 20, {"343", "434", "343"}}},
         [] {
             keys("e]]");
             click_cell(21, 21);
         },
         {{20, 20, {".4.", "4.4", ".4."}}}},
        {"the Eraser's right button takes every cell",
         {{20, 20, {"343", "434", "343"}}},
         [] {
             keys("e]]");
             click_cell(21, 21, 2);
         },
         {}},
        {"a square tip of 2 along a stroke",
         {},
         [] {
             keys("]");
             drag_cells(30, 30, 33, 30);
         },
         {{30, 30, {"33333", "33333"}}}},
    };
    for (const Change& change : changes) {
        SetUp();
        check_change(change);
    }
}

// The pointer crosses the picture in one report with the button held: at
// size 5 the stroke is a band without a gap.
TEST_F(DrawingOptions, AFastStrokeAtSizeFiveLeavesNoGap) {
    keys("]]]]");
    struct Way {
        Cell from;
        Cell to;
    };
    for (const Way way : {Way{{5, 30}, {90, 30}}, Way{{10, 10}, {60, 60}}}) {
        SCOPED_TRACE(::testing::Message() << way.to.c << "," << way.to.r);
        test::show_picture(picture_of({}));
        press_cell(way.from.c, way.from.r);
        test::move_to(test::cell_point(way.to.c, way.to.r)); // one report
        test::settle(1.0);
        release();
        // Every cell within two cells of the way's line, and no other.
        Image want = picture_of({});
        const int steps = std::max(way.to.c - way.from.c, way.to.r - way.from.r);
        for (int k = 0; k <= steps; ++k) {
            const int c = way.from.c + (way.to.c - way.from.c) * k / steps;
            const int r = way.from.r + (way.to.r - way.from.r) * k / steps;
            for (int dc = -2; dc <= 2; ++dc) {
                for (int dr = -2; dr <= 2; ++dr) {
                    want.at({c + dc, r + dr}) = kForeground;
                }
            }
        }
        EXPECT_TRUE(same_picture(test::picture(), want));
    }
}

// The zoom box's pixels along the left edge of a cell, its corners left
// out.
::testing::AssertionResult left_edge_is(int c, int r, int colour) {
    const Rect cell = test::editor().view.zoom_rect({c, r});
    return test::region_is(cell.x1, cell.y1 + 1, cell.x1, cell.y2 - 1, colour);
}

// The footprint is outlined in the zoom box while the pointer is over it,
// in white over dark cells and black over light ones, and never reaches
// the Actual Picture Box, a save, the eye-dropper, the preview or the
// rescue.
TEST_F(DrawingOptions, TheFootprintIsOutlinedInTheZoomBoxAlone) {
    const Image fixture = picture_of({{19, 19, {"...", ".9.", "..."}}, {40, 40, {"7"}}}, 0);
    test::show_picture(fixture);
    move_to_cell(20, 20);
    EXPECT_TRUE(views_show_the_picture()) << "a tip of 1 is not outlined";

    keys("]]");
    move_to_cell(20, 20);
    EXPECT_TRUE(left_edge_is(19, 19, 15));
    EXPECT_TRUE(left_edge_is(19, 21, 15));
    EXPECT_TRUE(left_edge_is(21, 21, 0)) << "inside the footprint no edge";
    const Rect centre = test::editor().view.zoom_rect({20, 20});
    EXPECT_TRUE(test::region_is(centre.x1, centre.y1, centre.x2, centre.y2, 9));
    // The Actual Picture Box and the picture in memory are the picture's.
    for (const Cell cell : fixture.cells()) {
        const test::Point point = test::picture_point(cell.c, cell.r);
        ASSERT_EQ(sim::pixel(point.x, point.y), fixture.at(cell));
    }
    EXPECT_TRUE(same_picture(test::picture(), fixture));
    // It follows the pointer and the tip: round, of 5, and over a light
    // cell its edge is black.
    keys("}]]");
    move_to_cell(40, 40);
    EXPECT_TRUE(left_edge_is(20, 20, 9)) << "gone from where the pointer was";
    const Rect light = test::editor().view.zoom_rect({40, 40});
    EXPECT_TRUE(test::region_is(light.x1, light.y1 + 1, light.x2, light.y1 + 1, 7));
    EXPECT_TRUE(left_edge_is(38, 40, 15));
    EXPECT_TRUE(left_edge_is(38, 38, 0)) << "a corner the round tip leaves out";
    park();
    EXPECT_TRUE(views_show_the_picture()) << "off the zoom box no outline";

    // The eye-dropper's pick on an edge of the outline takes the cell's
    // colour.
    move_to_cell(20, 20);
    sim::key(Key::F2);
    test::settle(0.3);
    const Rect edge = test::editor().view.zoom_rect({18, 20});
    ASSERT_EQ(sim::pixel(edge.x1, edge.y1 + 1), 15);
    sim::move(edge.x1, edge.y1 + 1);
    sim::press(1);
    settle();
    sim::release(1);
    settle();
    EXPECT_EQ(test::editor().state.foreground, 0);

    move_to_cell(20, 20);
    sim::key_and_run(Key::S, kModCtrl);
    sim::type("TIP.DAT\r");
    test::settle(2.0);
    EXPECT_EQ(test::read_file("TIP.DAT"), encode_picture(fixture));

    test::click_at(test::button_point("320 Res"));
    test::settle(0.5);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    for (const Cell cell : fixture.cells()) {
        ASSERT_EQ(sim::pixel(cell.c, 50 + cell.r), fixture.at(cell)) << cell.c << ", " << cell.r;
    }
    test::click_at({160, 100});
    test::settle(0.5);
    move_to_cell(20, 20);
    EXPECT_TRUE(left_edge_is(18, 20, 15)) << "outlined again after the preview";

    // The rescue keeps unsaved work alone: a dab in the next colour up
    // makes some.
    keys("=");
    const auto dab = static_cast<std::uint8_t>(test::editor().state.foreground);
    ASSERT_NE(dab, 0);
    Image dabbed = fixture;
    for_each_tip_cell(BrushTip{5, TipShape::Round}, {60, 10},
                      [&](Cell cell) { dabbed.at(cell) = dab; });
    move_to_cell(60, 10);
    sim::press(1);
    settle();
    sim::release(1);
    settle();
    ASSERT_TRUE(same_picture(test::picture(), dabbed));
    move_to_cell(20, 20);
    ASSERT_TRUE(left_edge_is(18, 20, 15));

    sim::close_window();
    test::settle(0.5);
    ASSERT_TRUE(sim::exited());
    EXPECT_EQ(test::read_file("PIXMORA.REC"), encode_picture(dabbed));
}

// What a floating piece shows is what placing it writes: with transparent
// paste on, its cells of the background colour show the body under them
// and leave it; off, the piece covers the body as it always has.
TEST_F(DrawingOptions, TransparentPasteOverAFixture) {
    struct Case {
        const char* what;
        const char* keys;
        int background; // chosen while the piece floats
        std::vector<std::string> placed;
    };
    const Case cases[] = {
        {"off", "", kBackground, {"1544", "5144", "4444"}},
        {"on", "t", kBackground, {"1444", "4144", "4444"}},
        {"on, then off", "tT", kBackground, {"1544", "5144", "4444"}},
        {"on, the background changed while it floats", "t", 1, {"4544", "5444", "4444"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Image fixture =
            picture_of({{0, 0, {"15", "51"}}, {20, 20, {"4444", "4444", "4444"}}});
        test::show_picture(fixture);
        type_key(Key::M);
        drag_cells(0, 0, 1, 1);
        type_key(Key::C, kModCtrl);
        keys(c.keys);
        type_key(Key::V, kModCtrl);
        drag_cells(0, 0, 20, 20);
        pick_palette(c.background, 2);
        park();
        ASSERT_TRUE(piece_floating(test::editor()));
        EXPECT_TRUE(same_picture(test::picture(), fixture)) << "nothing placed yet";
        // Inside the frame's dashes each zoom cell shows one colour.
        std::vector<int> floating;
        for (const Cell cell : {Cell{20, 20}, Cell{21, 20}, Cell{20, 21}, Cell{21, 21}}) {
            const test::Point point = test::cell_point(cell.c, cell.r);
            floating.push_back(sim::pixel(point.x + 1, point.y + 1));
        }
        const std::size_t steps = undo_steps();
        type_key(Key::Enter);
        EXPECT_EQ(undo_steps(), steps + 1);
        const Image want = picture_of({{0, 0, {"15", "51"}}, {20, 20, c.placed}});
        EXPECT_TRUE(same_picture(test::picture(), want));
        EXPECT_EQ(floating, (std::vector<int>{want.at({20, 20}), want.at({21, 20}),
                                              want.at({20, 21}), want.at({21, 21})}))
            << "the floating piece showed what placing wrote";
        type_key(Key::Escape);
        EXPECT_TRUE(views_show_the_picture());
        type_key(Key::Z, kModCtrl);
        EXPECT_TRUE(same_picture(test::picture(), fixture));
    }
}

// A save and the rescue write a floating piece as the views show it: its
// mirror image placed too, its cells of the background colour left out.
TEST_F(DrawingOptions, AFloatingPieceIsWrittenAsShown) {
    const Image fixture = picture_of({{0, 0, {"15", "51"}}, {20, 20, {"4444", "4444", "4444"}}});
    const Image want = picture_of({{0, 0, {"15", "51"}},
                                   {20, 20, {"1444", "4144", "4444"}},
                                   {79, 20, {"1"}},
                                   {78, 21, {"1"}}});
    for (const bool rescued : {false, true}) {
        SCOPED_TRACE(rescued ? "rescued" : "saved");
        SetUp();
        test::show_picture(fixture);
        type_key(Key::M);
        drag_cells(0, 0, 1, 1);
        type_key(Key::C, kModCtrl);
        keys("ts");
        type_key(Key::V, kModCtrl);
        drag_cells(0, 0, 20, 20);
        park();
        ASSERT_TRUE(piece_floating(test::editor()));
        if (rescued) {
            sim::close_window();
            test::settle(0.5);
            ASSERT_TRUE(sim::exited());
            EXPECT_EQ(test::read_file("PIXMORA.REC"), encode_picture(want));
        } else {
            sim::key_and_run(Key::S, kModCtrl);
            sim::type("PIECE.DAT\r");
            test::settle(2.0);
            EXPECT_EQ(test::read_file("PIECE.DAT"), encode_picture(want));
            EXPECT_TRUE(same_picture(test::picture(), want));
        }
    }
}

// Every tool paints at its mirror places too, as one undo step; with an
// odd height the middle row is its own mirror place.
TEST_F(DrawingOptions, MirrorWithEveryToolAndBothAxes) {
    const Change changes[] = {
        {"Brush, S",
         {},
         [] {
             keys("s");
             click_cell(10, 10);
         },
         {{10, 10, {"3"}}, {89, 10, {"3"}}},
         "s"},
        {"Brush, Shift+S",
         {},
         [] {
             keys("S");
             click_cell(10, 10);
         },
         {{10, 10, {"3"}}, {10, 64, {"3"}}},
         "S"},
        {"Brush, both axes",
         {},
         [] {
             keys("sS");
             click_cell(10, 10);
         },
         {{10, 10, {"3"}}, {89, 10, {"3"}}, {10, 64, {"3"}}, {89, 64, {"3"}}},
         "sS"},
        {"Brush on the middle row, Shift+S",
         {},
         [] {
             keys("S");
             click_cell(10, 37);
         },
         {{10, 37, {"3"}}},
         "S"},
        {"Brush, a square tip of 2, S",
         {},
         [] {
             keys("s]");
             click_cell(10, 10);
         },
         {{10, 10, {"33"}}, {10, 11, {"33"}}, {88, 10, {"33"}}, {88, 11, {"33"}}},
         "s"},
        {"Eraser, right button, S",
         {{10, 10, {"4"}}, {89, 10, {"4"}}, {50, 50, {"4"}}},
         [] {
             keys("se");
             click_cell(10, 10, 2);
         },
         {{50, 50, {"4"}}},
         "s"},
        {"Shade, both axes",
         {{10, 10, {"4"}}, {89, 10, {"4"}}, {10, 64, {"4"}}, {89, 64, {"6"}}},
         [] {
             keys("sSd");
             click_cell(10, 10);
         },
         {{10, 10, {"5"}}, {89, 10, {"5"}}, {10, 64, {"5"}}, {89, 64, {"7"}}},
         "sS"},
        {"Shade on the middle row steps its cell once",
         {{10, 37, {"4"}}},
         [] {
             keys("Sd");
             click_cell(10, 37);
         },
         {{10, 37, {"5"}}},
         "S"},
        {"Fill, S: a fill at the mirror place, in its own area",
         {{5, 5, {"99999", "9...9", "99999"}}, {87, 5, {"9999999", "9.....9", "9999999"}}},
         [] {
             keys("sg");
             click_cell(7, 6);
         },
         {{5, 5, {"99999", "93339", "99999"}}, {87, 5, {"9999999", "9333339", "9999999"}}},
         "s"},
        {"Replace, S: the whole picture already",
         {{10, 10, {"4"}}, {89, 10, {"6"}}, {30, 30, {"4"}}},
         [] {
             keys("sG");
             click_cell(10, 10);
         },
         {{10, 10, {"3"}}, {89, 10, {"6"}}, {30, 30, {"3"}}},
         "s"},
        {"Line, both axes",
         {},
         [] {
             keys("sSl");
             drag_cells(10, 10, 13, 10);
         },
         {{10, 10, {"3333"}}, {86, 10, {"3333"}}, {10, 64, {"3333"}}, {86, 64, {"3333"}}},
         "sS"},
        {"Rectangle, S",
         {},
         [] {
             keys("su");
             drag_cells(10, 10, 12, 12);
         },
         {{10, 10, {"333", "3.3", "333"}}, {87, 10, {"333", "3.3", "333"}}},
         "s"},
        {"Filled ellipse, Shift+S",
         {},
         [] {
             keys("SO");
             drag_cells(10, 10, 12, 12);
         },
         {{10, 10, {".3.", "333", ".3."}}, {10, 62, {".3.", "333", ".3."}}},
         "S"},
        {"Filled rectangle with a round tip of 3, S",
         {},
         [] {
             keys("s]]}U");
             drag_cells(10, 10, 11, 10);
         },
         {{9, 9, {".33.", "3333", ".33."}}, {87, 9, {".33.", "3333", ".33."}}},
         "s"},
        {"a placed piece, S: its mirror image at the mirror place",
         {{0, 0, {"12", "3."}}},
         [] {
             keys("s");
             type_key(Key::M);
             drag_cells(0, 0, 1, 1);
             type_key(Key::C, kModCtrl);
             type_key(Key::V, kModCtrl);
             drag_cells(0, 0, 10, 10);
             type_key(Key::Enter);
         },
         {{0, 0, {"12", "3."}}, {10, 10, {"12", "3."}}, {88, 10, {"21", ".3"}}},
         "s"},
    };
    for (const Change& change : changes) {
        SetUp();
        check_change(change);
    }
}

// The axes are thin lines through the picture's middle in the zoom box:
// on the boundary of the two middle columns of an even width, through the
// middle of the middle row of an odd height. The views show the picture
// again once they are off.
TEST_F(DrawingOptions, TheAxesAreThinLinesInTheZoomBox) {
    const Image fixture = picture_of({{50, 30, {"7"}}});
    test::show_picture(fixture);
    const Rect middle = test::editor().view.zoom_rect({50, 37});
    keys("s");
    park();
    // Down the first pixel column of column 50: white over black, black
    // over the light cell.
    for (int r = 0; r < kPictureRows; ++r) {
        EXPECT_TRUE(left_edge_is(50, r, r == 30 ? 0 : 15)) << "row " << r;
    }
    EXPECT_TRUE(test::region_is(middle.x1 + 1, middle.y1, middle.x2, middle.y2, 0));
    keys("S");
    park();
    const int row_y = middle.y1 + 2;
    EXPECT_TRUE(test::region_is(50, row_y, 449, row_y, 15));
    EXPECT_TRUE(test::region_is(50, middle.y1, middle.x1 - 1, middle.y1 + 1, 0))
        << "one pixel thin";
    EXPECT_TRUE(test::region_is(middle.x1 + 1, middle.y1 + 3, 449, middle.y2, 0));
    for (const Cell cell : fixture.cells()) {
        const test::Point point = test::picture_point(cell.c, cell.r);
        ASSERT_EQ(sim::pixel(point.x, point.y), fixture.at(cell)) << "the Actual Picture Box";
    }
    keys("sS");
    park();
    EXPECT_TRUE(views_show_the_picture());
}

// In a picture of any size: through the middle of the middle column of an
// odd width, on the boundary of the two middle rows of an even height,
// and the other way round.
class MirrorAxes : public test::SimTest {};
TEST_F(MirrorAxes, LieThroughTheMiddleOfAnyPicture) {
    struct Case {
        int columns;
        int rows;
        Cell middle; // the cell both axes cross
        int x;       // the axes' pixels within that cell
        int y;
    };
    for (const Case c : {Case{5, 4, {2, 2}, 2, 0}, Case{4, 3, {2, 1}, 0, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows);
        test::reset();
        ASSERT_TRUE(test::bring_up_editor());
        ZoomView view(c.columns, c.rows);
        // At the zoom box's zoom of a picture file, four pixels a cell.
        view.zoom_around(4, 0, 0);
        view.set_axes({true, true});
        view.flush(Image(c.columns, c.rows));
        const Rect first = view.zoom_rect({0, 0});
        const Rect last = view.zoom_rect({c.columns - 1, c.rows - 1});
        const Rect middle = view.zoom_rect(c.middle);
        const int x = middle.x1 + c.x;
        const int y = middle.y1 + c.y;
        EXPECT_TRUE(test::region_is(x, first.y1, x, last.y2, 15));
        EXPECT_TRUE(test::region_is(first.x1, y, last.x2, y, 15));
        EXPECT_EQ(test::count_colour(first.x1, first.y1, last.x2, last.y2, 15),
                  (last.y2 - first.y1 + 1) + (last.x2 - first.x1 + 1) - 1);
    }
}

// Replace turns every cell of the clicked colour, connected or not, into
// the foreground (left) or the background (right) colour; Fill only the
// connected area.
TEST_F(DrawingOptions, ReplaceReachesUnconnectedAreas) {
    const std::vector<Block> fixture{
        {0, 0, {"44.", "4.4"}}, {50, 30, {"646", "464"}}, {99, 74, {"4"}}};
    const Change changes[] = {
        {"Replace, left",
         fixture,
         [] {
             keys("G");
             click_cell(0, 0);
         },
         {{0, 0, {"33.", "3.3"}}, {50, 30, {"636", "363"}}, {99, 74, {"3"}}}},
        {"Replace, right",
         fixture,
         [] {
             keys("G");
             click_cell(99, 74, 2);
         },
         {{0, 0, {"55.", "5.5"}}, {50, 30, {"656", "565"}}, {99, 74, {"5"}}}},
        {"Fill, left: the connected area alone",
         fixture,
         [] {
             keys("g");
             click_cell(0, 0);
         },
         {{0, 0, {"33.", "3.4"}}, {50, 30, {"646", "464"}}, {99, 74, {"4"}}}},
    };
    for (const Change& change : changes) {
        SetUp();
        check_change(change);
    }
}

// Shade steps each cell a stroke crosses once, up its ramp with the left
// button and down with the right, and no further than the ramp's ends:
// the sixteen first colours, the greys 16 to 31, runs of 24 hues from 32
// on; a colour the strip does not offer stays.
TEST_F(DrawingOptions, ShadeStepsAlongTheRampsAndStopsAtTheirEnds) {
    const std::vector<int> colours{0, 15, 16, 31, 32, 55, 56, 247, 250};
    struct Case {
        int button;
        std::vector<int> shaded;
    };
    const Case cases[] = {
        {1, {1, 15, 17, 31, 33, 55, 57, 247, 250}},
        {2, {0, 14, 16, 30, 32, 54, 56, 246, 250}},
    };
    keys("d");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Image fixture = picture_of({});
        for (std::size_t i = 0; i < colours.size(); ++i) {
            fixture.at({10 + static_cast<int>(i), 10}) = static_cast<std::uint8_t>(colours[i]);
        }
        test::show_picture(fixture);
        const std::size_t steps = undo_steps();
        // There, back and there again: each cell once.
        press_cell(10, 10, c.button);
        for (const int to : {18, 10, 18}) {
            move_to_cell(to, 10);
        }
        release(c.button);
        park();
        for (std::size_t i = 0; i < colours.size(); ++i) {
            EXPECT_EQ(test::picture().at({10 + static_cast<int>(i), 10}), c.shaded[i])
                << "colour " << colours[i];
        }
        EXPECT_EQ(test::picture().at({9, 10}), 0) << "a cell the stroke did not cross";
        EXPECT_EQ(undo_steps(), steps + 1);
        EXPECT_TRUE(views_show_the_picture());
        type_key(Key::Z, kModCtrl);
        EXPECT_TRUE(same_picture(test::picture(), fixture));
    }
}

} // namespace
} // namespace pixmora
