// The zoom box at every zoom, through the whole program on the simulated
// machine: the opening zoom of a picture's size, zooming around the
// pointer, scrolling to the picture's edges with the keys and the middle
// button, the tools, the selection and the eye-dropper at zooms 1, 3 and
// 16, and a picture file's zoom box that never moves.
#include "canvas/layout.h"
#include "canvas/zoom_view.h"
#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "support/editor_session.h"
#include "support/png_pictures.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using namespace test;
using L = ScreenLayout;

TEST(OpeningZoom, IsTheLargestAtWhichTheWholePictureFits) {
    struct Case {
        int columns;
        int rows;
        int zoom;
    };
    const Case cases[] = {
        {100, 75, 4}, {16, 16, 16},  {256, 256, 1}, {1, 1, 32},    {37, 200, 1},  {12, 9, 32},
        {13, 9, 24},  {20, 15, 16},  {34, 25, 8},   {50, 37, 8},   {51, 37, 6},   {66, 50, 6},
        {67, 50, 4},  {133, 100, 3}, {134, 100, 2}, {200, 150, 2}, {201, 150, 1}, {256, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomView::opening_zoom(c.columns, c.rows), c.zoom) << c.columns << "x" << c.rows;
    }
}

// A picture of that size in 40 colours of its own, all colour 0, in the
// running editor.
void open_blank_png(int width, int height) {
    IndexedPicture blank = made_up_picture(width, height, 40, false);
    std::fill(blank.pixels.begin(), blank.pixels.end(), 0);
    write_file("BLANK.PNG", png_of(blank));
    load_in_editor("blank.png");
    ASSERT_EQ(editor().document.picture, Image(width, height));
}

class Zoom : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        start_editor();
        ASSERT_TRUE(sim::running());
    }
    void zoom_by_keys(int steps) {
        for (int i = 0; i < std::abs(steps); ++i) {
            sim::key(steps > 0 ? Key::Equals : Key::Minus, kModCtrl);
        }
        settle();
    }
    ScratchFolder folder;
};

TEST_F(Zoom, KeysAndTheWheelZoomAroundThePointer) {
    write_file("BIG.PNG", png_of(made_up_picture(256, 256, 256, false)));
    load_in_editor("big.png");
    ASSERT_EQ(editor().view.cell_size(), 1);
    struct Step {
        const char* what;
        Cell under;  // the cell the pointer is over
        int notches; // of the wheel; Ctrl+= or Ctrl+- when 0
        bool in;
        int zoom;
    };
    const Step steps[] = {
        {"Ctrl+=", {100, 100}, 0, true, 2},           {"the wheel", {110, 120}, 1, true, 3},
        {"the wheel twice", {115, 118}, 2, true, 6},  {"Ctrl+-", {118, 121}, 0, false, 4},
        {"the wheel back", {120, 120}, -1, false, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const Point at = cell_point(step.under.c, step.under.r);
        ASSERT_TRUE(editor().view.zoom_area().holds(at.x, at.y));
        sim::move(at.x, at.y);
        settle();
        if (step.notches == 0) {
            zoom_by_keys(step.in ? 1 : -1);
        } else {
            sim::wheel(step.notches);
            settle();
        }
        const ZoomView& view = editor().view;
        EXPECT_EQ(view.cell_size(), step.zoom);
        EXPECT_EQ(view.cell_at(at.x, at.y), step.under);
        EXPECT_TRUE(region_is(view.zoom_area().x1, view.zoom_area().y1, view.zoom_area().x1,
                              view.zoom_area().y1, picture().at(view.origin())));
    }

    // By the picture's edge the zoom keeps as much of it in the zoom box
    // as the box holds: the origin stops short.
    const Point edge = cell_point(editor().view.origin().c + 1, editor().view.origin().r + 1);
    sim::move(edge.x, edge.y);
    zoom_by_keys(-2);
    EXPECT_EQ(editor().view.cell_size(), 1);
    EXPECT_EQ(editor().view.shown_columns(), 256);
    EXPECT_EQ(editor().view.origin(), (Cell{0, 0}));

    // At either end the zoom stays, and so does the screen.
    for (const bool in : {true, false}) {
        zoom_by_keys(in ? 12 : -12);
        EXPECT_EQ(editor().view.cell_size(), in ? 32 : 1);
        const std::vector<std::uint8_t> before = sim::screen();
        zoom_by_keys(in ? 1 : -1);
        EXPECT_EQ(editor().view.cell_size(), in ? 32 : 1);
        EXPECT_TRUE(sim::screen() == before);
    }
}

TEST_F(Zoom, ArrowsAndTheMiddleButtonScrollToTheEdgesAndNoFurther) {
    IndexedPicture made = made_up_picture(256, 256, 256, false);
    write_file("BIG.PNG", png_of(made));
    load_in_editor("big.png");
    sim::move(600, 450);
    zoom_by_keys(3);
    const ZoomView& view = editor().view;
    ASSERT_EQ(view.cell_size(), 4);
    ASSERT_EQ(view.shown_columns(), 100);
    ASSERT_EQ(view.shown_rows(), 75);
    const Image& picture = editor().document.picture;

    struct Way {
        const char* what;
        Key key;
        Cell end;
    };
    // A quarter of what the zoom box shows a press: 25 columns, 18 rows.
    const Way ways[] = {
        {"up from the middle", Key::Up, {-1, 0}}, {"left", Key::Left, {0, 0}},
        {"right", Key::Right, {156, 0}},          {"down", Key::Down, {156, 181}},
        {"left again", Key::Left, {0, 181}},      {"up again", Key::Up, {0, 0}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const bool across = way.key == Key::Left || way.key == Key::Right;
        const auto at_end = [&] {
            return across ? view.origin().c == way.end.c : view.origin().r == way.end.r;
        };
        Cell last = view.origin();
        for (int i = 0; i < 20 && !at_end(); ++i) {
            sim::key(way.key);
            settle();
            EXPECT_NE(view.origin(), last) << "press " << i << " moved nothing";
            last = view.origin();
        }
        EXPECT_TRUE(at_end());
        if (way.end.c >= 0) {
            EXPECT_EQ(view.origin(), way.end);
        }
        const std::vector<std::uint8_t> before = sim::screen();
        sim::key(way.key);
        settle();
        EXPECT_EQ(view.origin(), last);
        EXPECT_TRUE(sim::screen() == before) << "a press past the edge changed the screen";
    }

    // The middle button dragged up and left by 40 pixels moves the picture
    // with it: ten cells of four pixels, to the bottom-right corner and
    // no further.
    for (int drag = 0; drag < 19; ++drag) {
        sim::move(400, 300);
        sim::press(4);
        for (int d = 1; d <= 40; ++d) {
            sim::move(400 - d, 300 - d);
            sim::run_for(0.003);
        }
        sim::release(4);
        settle();
        EXPECT_EQ(view.origin(),
                  (Cell{std::min(156, 10 * (drag + 1)), std::min(181, 10 * (drag + 1))}));
    }
    // The corner in both views: the zoom box's last cell is the
    // picture's, and the Actual Picture Box shows the part around it.
    const Point corner = cell_point(255, 255);
    EXPECT_TRUE(view.zoom_area().holds(corner.x, corner.y));
    EXPECT_EQ(view.zoom_rect({255, 255}).x2, view.zoom_area().x2);
    EXPECT_EQ(view.zoom_rect({255, 255}).y2, view.zoom_area().y2);
    const ScreenPoint box_corner = view.picture_point({255, 255});
    EXPECT_EQ(box_corner.x, L::picture_area.x2);
    EXPECT_EQ(box_corner.y, L::picture_area.y2);
    EXPECT_EQ(sim::pixel(corner.x, corner.y), picture.at({255, 255}));
    EXPECT_EQ(sim::pixel(box_corner.x, box_corner.y), picture.at({255, 255}));
    for (const Cell cell : {Cell{156, 181}, Cell{200, 220}, Cell{156, 255}, Cell{255, 181}}) {
        const Rect rect = view.zoom_rect(cell);
        EXPECT_TRUE(region_is(rect.x1, rect.y1, rect.x2, rect.y2, picture.at(cell)));
        const ScreenPoint point = view.picture_point(cell);
        EXPECT_EQ(sim::pixel(point.x, point.y), picture.at(cell));
    }

    // A click then paints the cell it is over.
    click_at(cell_point(250, 250));
    EXPECT_EQ(picture.at({250, 250}), editor().state.foreground);
}

TEST_F(Zoom, APictureFilesZoomBoxNeverMoves) {
    click_at(cell_point(50, 40));
    const Point at = cell_point(50, 40);
    sim::move(at.x, at.y);
    settle();
    const std::vector<std::uint8_t> before = sim::screen();
    zoom_by_keys(2);
    zoom_by_keys(-2);
    sim::wheel(3);
    sim::wheel(-1);
    for (const Key key : {Key::Right, Key::Down, Key::Left, Key::Up}) {
        sim::key(key);
    }
    sim::press(4);
    sim::move(at.x - 30, at.y - 30);
    settle();
    sim::release(4);
    sim::move(at.x, at.y);
    settle();
    EXPECT_EQ(editor().view.cell_size(), 4);
    EXPECT_EQ(editor().view.origin(), (Cell{0, 0}));
    EXPECT_TRUE(sim::screen() == before);
}

// The picture's top-left 12 x 7 as rows of '.' for colour 0 and '#' for
// any other.
std::vector<std::string> corner_rows(const Image& picture) {
    std::vector<std::string> rows;
    for (int r = 0; r < 7; ++r) {
        std::string row;
        for (int c = 0; c < 12; ++c) {
            row += picture.at({c, r}) == 0 ? '.' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

// Holds the left button from one cell's middle to another's, a pixel at a
// time along the way, as a hand does.
void drag_cells(Cell from, Cell to) {
    const Point a = cell_point(from.c, from.r);
    const Point b = cell_point(to.c, to.r);
    sim::move(a.x, a.y);
    sim::press(1);
    sim::run_for(0.02);
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 1; i <= steps; ++i) {
        sim::move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
        sim::run_for(0.002);
    }
    sim::release(1);
    settle();
}

struct ToolCase {
    const char* what;
    std::string keys;       // the tool's key
    std::vector<Cell> ends; // a click, or a drag between two cells
    std::vector<std::string> after;
};

// What each tool does on a blank picture, after what the tools before it
// in the list did (the fill and the eraser act on the rectangle).
const std::vector<ToolCase>& tool_cases() {
    static const std::vector<ToolCase> cases = {
        {"brush stroke",
         "b",
         {{2, 1}, {7, 1}},
         {"............", "..######....", "............", "............", "............",
          "............", "............"}},
        {"rectangle",
         "u",
         {{1, 2}, {6, 5}},
         {"............", "..######....", ".######.....", ".#....#.....", ".#....#.....",
          ".######.....", "............"}},
        {"fill inside it",
         "g",
         {{3, 3}},
         {"............", "..######....", ".######.....", ".######.....", ".######.....",
          ".######.....", "............"}},
        {"eraser",
         "e",
         {{3, 4}},
         {"............", "..######....", ".######.....", ".######.....", ".##.###.....",
          ".######.....", "............"}},
        {"filled rectangle",
         "U",
         {{8, 3}, {11, 6}},
         {"............", "..######....", ".######.....", ".######.####", ".##.###.####",
          ".######.####", "........####"}},
    };
    return cases;
}

TEST_F(Zoom, EveryToolPaintsTheSameCellsAtZoomsOneThreeAndSixteen) {
    // Lines and ellipses as a picture file's zoom box at four draws them.
    struct Shape {
        std::string key;
        Cell from;
        Cell to;
    };
    const Shape shapes[] = {{"l", {1, 1}, {10, 5}}, {"o", {1, 0}, {11, 6}}, {"O", {2, 1}, {9, 6}}};
    std::vector<std::vector<std::string>> drawn;
    for (const Shape& shape : shapes) {
        sim::key(Key::N, kModCtrl);
        sim::type("y");
        settle();
        sim::type(shape.key);
        drag_cells(shape.from, shape.to);
        drawn.push_back(corner_rows(picture()));
        EXPECT_NE(drawn.back(), corner_rows(Image(12, 7))) << shape.key << " drew nothing";
    }

    open_blank_png(20, 12);
    ASSERT_EQ(editor().view.cell_size(), 16);
    sim::move(600, 450);
    for (const int zoom : {16, 3, 1}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        while (editor().view.cell_size() > zoom) {
            zoom_by_keys(-1);
        }
        ASSERT_EQ(editor().view.cell_size(), zoom);
        sim::key(Key::N, kModCtrl);
        sim::type("y");
        settle();
        ASSERT_EQ(editor().view.cell_size(), zoom);
        for (const ToolCase& c : tool_cases()) {
            SCOPED_TRACE(c.what);
            sim::type(c.keys);
            if (c.ends.size() == 1) {
                click_at(cell_point(c.ends[0].c, c.ends[0].r));
            } else {
                drag_cells(c.ends[0], c.ends[1]);
            }
            EXPECT_EQ(corner_rows(picture()), c.after);
        }
        for (std::size_t n = 0; n < std::size(shapes); ++n) {
            SCOPED_TRACE(shapes[n].key);
            sim::key(Key::N, kModCtrl);
            sim::type("y");
            settle();
            sim::type(shapes[n].key);
            drag_cells(shapes[n].from, shapes[n].to);
            EXPECT_EQ(corner_rows(picture()), drawn[n]);
        }
        // The selection: marked by a drag, emptied by Delete.
        sim::type("m");
        drag_cells({0, 0}, {11, 6});
        sim::key(Key::Delete);
        settle();
        EXPECT_EQ(corner_rows(picture()), corner_rows(Image(12, 7)));
        sim::key(Key::Escape);
        // The eye-dropper takes the colour of the cell clicked.
        sim::type("b");
        click_at(cell_point(4, 3));
        const int painted = picture().at({4, 3});
        sim::key(Key::Minus);
        settle();
        ASSERT_NE(editor().state.foreground, painted);
        sim::type("i");
        settle(0.3);
        click_at(cell_point(4, 3));
        settle();
        EXPECT_EQ(editor().state.foreground, painted);
        // Whatever the zoom, the views show the picture.
        for (const Cell cell : picture().cells()) {
            const Rect rect = editor().view.zoom_rect(cell);
            ASSERT_TRUE(region_is(rect.x1, rect.y1, rect.x2, rect.y2, picture().at(cell)))
                << cell.c << ", " << cell.r;
        }
    }
}

// The brush's footprint and the mirror axis are drawn at the zoom box's
// zoom and origin: along the edges of the cells they stand on.
TEST_F(Zoom, TheFootprintAndTheMirrorAxisFollowTheZoom) {
    open_blank_png(16, 16);
    ASSERT_EQ(editor().view.cell_size(), 16);
    sim::type("]]"); // a brush three cells wide
    const Point at = cell_point(5, 5);
    sim::move(at.x, at.y);
    settle();
    const ZoomView& view = editor().view;
    const Rect first = view.zoom_rect({4, 4});
    const Rect middle = view.zoom_rect({5, 5});
    // The outline on the footprint's outer edges, nothing inside it.
    EXPECT_NE(sim::pixel(first.x1, first.y1 + 8), 0);
    EXPECT_EQ(sim::pixel(first.x1 + 1, first.y1 + 8), 0);
    EXPECT_EQ(sim::pixel(middle.x1, middle.y1 + 8), 0);
    // Zoomed out to 12, the outline stands on the cells' edges there.
    sim::key(Key::Minus, kModCtrl);
    sim::move(at.x + 1, at.y);
    settle();
    ASSERT_EQ(view.cell_size(), 12);
    const Cell under = view.cell_at(at.x + 1, at.y);
    const Rect moved = view.zoom_rect({under.c - 1, under.r - 1});
    EXPECT_NE(sim::pixel(moved.x1, moved.y1 + 6), 0);
    EXPECT_EQ(sim::pixel(moved.x1 + 1, moved.y1 + 6), 0);
    EXPECT_EQ(sim::pixel(view.zoom_rect(under).x1, moved.y1 + 18), 0);

    // The mirror's axis between columns 7 and 8 of the 16.
    sim::type("[[");
    sim::move(600, 450);
    sim::type("s");
    settle();
    const Rect axis = view.zoom_rect({8, 3});
    EXPECT_NE(sim::pixel(axis.x1, axis.y1 + 6), 0);
    EXPECT_EQ(sim::pixel(axis.x1 + 1, axis.y1 + 6), 0);
    EXPECT_EQ(sim::pixel(axis.x1 - 1, axis.y1 + 6), 0);
}

} // namespace
} // namespace pixmora
