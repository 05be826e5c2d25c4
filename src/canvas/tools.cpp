// The picture's tools and the colours. Tools read the picture in memory
// and change it through paint_picture_pixel; a shape being dragged is shown
// in both views over the picture and painted into it on its release. The
// eye-dropper alone reads the screen, since it picks from anywhere.
#include "canvas/tools.h"

#include "canvas/edits.h"
#include "canvas/layout.h"
#include "canvas/picture.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/line_walk.h"
#include "platform/resources.h"
#include "platform/text_rules.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace pixmora {
namespace {

using L = ScreenLayout;

// A swatch of the Selected Colours Box and where its number goes: the
// sign place first, so that the digits start where a fresh screen has them.
struct Swatch {
    Rect area;
    int text_x = 0;
    int text_y = 0;
};
constexpr Swatch kForegroundSwatch{L::foreground_swatch, L::signed_number_x,
                                   L::foreground_number_y};
constexpr Swatch kBackgroundSwatch{L::background_swatch, L::signed_number_x,
                                   L::background_number_y};

// The eye-dropper ignores the click that started it for this long.
constexpr float kPickDelay_s = 0.15F;

std::int16_t& colour_of(EditorState& state, WhichColour which) {
    return which == WhichColour::Foreground ? state.foreground : state.background;
}

const CursorShape& tool_cursor(const EditorState& state) {
    return tool_row(state.tool).cursor();
}

// The cursors of the shape tools, in the kit's format: a cross whose
// open centre is the hotspot, and below it a white box with the shape in
// black. Colour 255 leaves the screen as it is.
using ToolIcon = std::array<std::string_view, 8>;
constexpr std::array<std::string_view, 11> kCross{{
    "....#o#.........",
    "....#o#.........",
    "....#o#.........",
    "....#o#.........",
    "#####.#####.....",
    "ooooo.ooooo.....",
    "#####.#####.....",
    "....#o#.........",
    "....#o#.........",
    "....#o#.........",
    "....#o#.........",
}};
constexpr int kIconLeft = 5;
constexpr int kIconTop = 13;

constexpr CursorShape make_cursor(const ToolIcon& icon) {
    constexpr std::uint8_t clear = 255;
    CursorShape shape{};
    shape[0] = 5;
    shape[1] = 5;
    for (std::size_t i = 2; i < shape.size(); ++i) {
        shape[i] = clear;
    }
    const auto put = [&](int x, int y, std::uint8_t colour) {
        shape[static_cast<std::size_t>(2 + y * 16 + x)] = colour;
    };
    for (int y = 0; y < static_cast<int>(kCross.size()); ++y) {
        for (int x = 0; x < 16; ++x) {
            const char ch = kCross[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (ch != '.') {
                put(x, y, ch == '#' ? 0 : 15);
            }
        }
    }
    for (int y = -1; y <= 8; ++y) {
        for (int x = -1; x <= 8; ++x) {
            const bool border = x < 0 || y < 0 || x > 7 || y > 7;
            const bool ink =
                !border && icon[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
            put(kIconLeft + x, kIconTop + y, border || ink ? 0 : 15);
        }
    }
    return shape;
}

constexpr CursorShape kLineCursor = make_cursor({{
    ".......#",
    "......#.",
    ".....#..",
    "....#...",
    "...#....",
    "..#.....",
    ".#......",
    "#.......",
}});
constexpr CursorShape kRectangleCursor = make_cursor({{
    "########",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    "########",
}});
constexpr CursorShape kFilledRectangleCursor = make_cursor({{
    "........",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    ".######.",
    "........",
}});
constexpr CursorShape kEllipseCursor = make_cursor({{
    "..####..",
    ".#....#.",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    ".#....#.",
    "..####..",
}});
constexpr CursorShape kFilledEllipseCursor = make_cursor({{
    "..####..",
    ".######.",
    "########",
    "########",
    "########",
    "########",
    ".######.",
    "..####..",
}});

constexpr CursorShape kSelectCursor = make_cursor({{
    "##.##.##",
    "#......#",
    "........",
    "#......#",
    "#......#",
    "........",
    "#......#",
    "##.##.##",
}});

constexpr std::string_view kEsc = "\x1b";

// A drag of a shape tool, from its press to its release.
struct Drag {
    bool open = false;
    Tool tool = Tool::Line;
    int button = 0;
    int colour = 0;
    ZoomCell from;
    ZoomCell to;
    bool square = false;
    // The cells that show the shape's colour instead of the picture's.
    ShapeMask shown{};
    ShapeMask next{};
};

struct Tools {
    Drag drag;
    // A drag was cancelled while its button is still held: that press is
    // spent, so it opens no new drag until the buttons are released.
    bool press_spent = false;
    // Pixels still to look at during a fill.
    std::array<std::int16_t, kPicturePixels> fill_stack{};
};
Tools tools;

// Turns the 4-connected area of old_colour around the start pixel into
// new_colour, which differs from old_colour.
void flood(PicturePixels& pixels, int c, int r, std::uint8_t old_colour, std::uint8_t new_colour) {
    std::size_t count = 0;
    const auto visit = [&](int pixel) {
        std::uint8_t& colour = pixels[static_cast<std::size_t>(pixel)];
        if (colour == old_colour) {
            colour = new_colour;
            tools.fill_stack[count++] = static_cast<std::int16_t>(pixel);
        }
    };
    visit(picture_pixel_index(c, r));
    while (count > 0) {
        const int pixel = tools.fill_stack[--count];
        const int column = pixel / kPictureRows;
        const int row = pixel % kPictureRows;
        if (row > 0) {
            visit(pixel - 1);
        }
        if (row < kPictureRows - 1) {
            visit(pixel + 1);
        }
        if (column > 0) {
            visit(pixel - kPictureRows);
        }
        if (column < kPictureColumns - 1) {
            visit(pixel + kPictureRows);
        }
    }
}

int floor_div(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

void mark(ShapeMask& mask, int c, int r) {
    if (c >= 0 && c < kPictureColumns && r >= 0 && r < kPictureRows) {
        mask[static_cast<std::size_t>(picture_pixel_index(c, r))] = true;
    }
}

// Marks the cells from c1 to c2 (either order) of row r.
void mark_span(ShapeMask& mask, int c1, int c2, int r) {
    if (r < 0 || r >= kPictureRows) {
        return;
    }
    const int from = std::max(std::min(c1, c2), 0);
    const int to = std::min(std::max(c1, c2), kPictureColumns - 1);
    for (int c = from; c <= to; ++c) {
        mask[static_cast<std::size_t>(picture_pixel_index(c, r))] = true;
    }
}

// The far corner of the box from `from` to `to`, made a square when asked:
// both sides as long as the longer one, each toward the pointer.
ZoomCell far_corner(ZoomCell from, ZoomCell to, bool square) {
    if (!square) {
        return to;
    }
    const int side = std::max(std::abs(to.c - from.c), std::abs(to.r - from.r));
    return {from.c + (to.c < from.c ? -side : side), from.r + (to.r < from.r ? -side : side)};
}

// The cells of the ellipse inside the box from (x0, y0) to (x1, y1), by
// the midpoint rule that steps along the outline with an error term; with
// filled, the rows between its two sides as well.
void mark_ellipse(ShapeMask& mask, int x0, int y0, int x1, int y1, bool filled) {
    if (x0 > x1) {
        std::swap(x0, x1);
    }
    if (y0 > y1) {
        std::swap(y0, y1);
    }
    const int box_top = y0;
    const int box_bottom = y1;
    const std::int64_t a = x1 - x0;
    const std::int64_t b = y1 - y0;
    std::int64_t b1 = b & 1;
    std::int64_t dx = 4 * (1 - a) * b * b;
    std::int64_t dy = 4 * (b1 + 1) * a * a;
    std::int64_t error = dx + dy + b1 * a * a;
    const auto put = [&](int left, int right, int row) {
        if (filled) {
            mark_span(mask, left, right, row);
        } else {
            mark(mask, left, row);
            mark(mask, right, row);
        }
    };
    int top = y0 + static_cast<int>((b + 1) / 2);
    int bottom = top - static_cast<int>(b1);
    const std::int64_t step_a = 8 * a * a;
    b1 = 8 * b * b;
    do {
        put(x0, x1, top);
        put(x0, x1, bottom);
        const std::int64_t twice = 2 * error;
        if (twice <= dy) {
            ++top;
            --bottom;
            dy += step_a;
            error += dy;
        }
        if (twice >= dx || 2 * error > dy) {
            ++x0;
            --x1;
            dx += b1;
            error += dx;
        }
    } while (x0 <= x1);
    // A narrow ellipse ends before its tips are reached: the rows left go
    // straight up and down to the box's edges.
    while (top <= box_bottom) {
        put(x0 - 1, x1 + 1, top++);
    }
    while (bottom >= box_top) {
        put(x0 - 1, x1 + 1, bottom--);
    }
}

// Shows the drag's shape as it now stands: only the cells that differ from
// what the views showed are painted.
void show_drag() {
    Drag& drag = tools.drag;
    drag.next.fill(false);
    tool_row(drag.tool).shape(drag.from, drag.to, drag.square, drag.next);
    mouse_hide();
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            const auto i = static_cast<std::size_t>(picture_pixel_index(c, r));
            if (drag.next[i] != drag.shown[i]) {
                if (drag.next[i]) {
                    show_picture_cell(c, r, drag.colour);
                } else {
                    restore_picture_cell(c, r);
                }
            }
        }
    }
    mouse_show();
    drag.shown = drag.next;
}

} // namespace

void line_cells(ZoomCell from, ZoomCell to, bool /*square*/, ShapeMask& mask) {
    walk_line(from.c, from.r, to.c, to.r, [&](std::int64_t c, std::int64_t r) {
        mark(mask, static_cast<int>(c), static_cast<int>(r));
        return true;
    });
}

void rectangle_cells(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask) {
    const ZoomCell corner = far_corner(from, to, square);
    mark_span(mask, from.c, corner.c, from.r);
    mark_span(mask, from.c, corner.c, corner.r);
    for (int r = std::min(from.r, corner.r); r <= std::max(from.r, corner.r); ++r) {
        mark(mask, from.c, r);
        mark(mask, corner.c, r);
    }
}

void filled_rectangle_cells(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask) {
    const ZoomCell corner = far_corner(from, to, square);
    const int top = std::max(std::min(from.r, corner.r), 0);
    const int bottom = std::min(std::max(from.r, corner.r), kPictureRows - 1);
    for (int r = top; r <= bottom; ++r) {
        mark_span(mask, from.c, corner.c, r);
    }
}

void ellipse_cells(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask) {
    const ZoomCell corner = far_corner(from, to, square);
    mark_ellipse(mask, from.c, from.r, corner.c, corner.r, false);
}

void filled_ellipse_cells(ZoomCell from, ZoomCell to, bool square, ShapeMask& mask) {
    const ZoomCell corner = far_corner(from, to, square);
    mark_ellipse(mask, from.c, from.r, corner.c, corner.r, true);
}

const CursorShape& line_cursor() {
    return kLineCursor;
}
const CursorShape& rectangle_cursor() {
    return kRectangleCursor;
}
const CursorShape& filled_rectangle_cursor() {
    return kFilledRectangleCursor;
}
const CursorShape& ellipse_cursor() {
    return kEllipseCursor;
}
const CursorShape& filled_ellipse_cursor() {
    return kFilledEllipseCursor;
}
const CursorShape& select_cursor() {
    return kSelectCursor;
}

const ToolRow& tool_row(Tool tool) {
    for (const ToolRow& row : kToolRows) {
        if (row.tool == tool) {
            return row;
        }
    }
    return kToolRows.front();
}

Tool tool_named(std::string_view name) {
    for (const ToolRow& row : kToolRows) {
        if (row.name == name) {
            return row.tool;
        }
    }
    return Tool::Brush;
}

std::string_view tool_name(Tool tool) {
    return tool_row(tool).name;
}

void choose_tool(EditorState& state, Tool tool) {
    cancel_drag();
    if (tool != state.tool) {
        leave_selection();
    }
    state.tool = tool;
    mouse_set_cursor(tool_row(tool).cursor());
}

ZoomCell zoom_cell_at(int x, int y) {
    return {floor_div(x - kZoomArea.x1, kZoomCellSize), floor_div(y - kZoomArea.y1, kZoomCellSize)};
}

void shape_press(EditorState& state, int button) {
    Drag& drag = tools.drag;
    drag = Drag{};
    drag.open = true;
    drag.tool = state.tool;
    drag.button = button;
    drag.colour = button == 2 ? state.background : state.foreground;
    drag.from = zoom_cell_under_cursor(state);
    drag.to = drag.from;
    drag.square = shift_held();
    show_drag();
}

void shape_drag(EditorState& state) {
    Drag& drag = tools.drag;
    const ZoomCell to = zoom_cell_at(state.mouse_x, state.mouse_y);
    const bool square = shift_held();
    if (to == drag.to && square == drag.square) {
        return;
    }
    drag.to = to;
    drag.square = square;
    show_drag();
}

void shape_release(EditorState&) {
    Drag& drag = tools.drag;
    drag.open = false;
    mouse_hide();
    begin_picture_change();
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            if (drag.shown[static_cast<std::size_t>(picture_pixel_index(c, r))]) {
                paint_picture_pixel(c, r, drag.colour);
            }
        }
    }
    end_picture_change();
    mouse_show();
}

void paint_press(EditorState& state, int button) {
    const ZoomCell cell = zoom_cell_under_cursor(state);
    const bool eraser = state.tool == Tool::Eraser;
    const bool left = button != 2;

    int colour = left ? state.foreground : state.background;
    if (eraser) {
        // The left Eraser takes away only the foreground colour.
        if (left && picture_pixel(cell.c, cell.r) != state.foreground) {
            return;
        }
        colour = L::blank_colour;
    }
    mouse_hide();
    stroke_paints();
    paint_picture_pixel(cell.c, cell.r, colour);
    mouse_show();
}

void fill_press(EditorState& state, int button) {
    if (!take_press()) {
        return;
    }
    const ZoomCell cell = zoom_cell_under_cursor(state);
    const auto colour =
        static_cast<std::uint8_t>(button == 2 ? state.background : state.foreground);
    const std::uint8_t old_colour = pixel_of(current_picture(), cell.c, cell.r);
    mouse_hide();
    begin_picture_change();
    if (old_colour != colour) {
        PicturePixels after = current_picture();
        flood(after, cell.c, cell.r, old_colour, colour);
        paint_picture(after);
        end_picture_change();
    }
    mouse_show();
}

bool drag_open() {
    return tools.drag.open;
}

void open_tool_drag(Tool tool, int button) {
    Drag& drag = tools.drag;
    drag = Drag{};
    drag.open = true;
    drag.tool = tool;
    drag.button = button;
}

void cancel_drag() {
    Drag& drag = tools.drag;
    if (!drag.open) {
        return;
    }
    drag.open = false;
    if (const auto cancel = tool_row(drag.tool).cancel; cancel != nullptr) {
        cancel();
        return;
    }
    drag.next.fill(false);
    mouse_hide();
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            if (drag.shown[static_cast<std::size_t>(picture_pixel_index(c, r))]) {
                restore_picture_cell(c, r);
            }
        }
    }
    mouse_show();
    drag.shown.fill(false);
}

bool follow_drag(EditorState& state) {
    Drag& drag = tools.drag;
    if (state.buttons == 0) {
        tools.press_spent = false;
    }
    if (!drag.open) {
        return false;
    }
    const ToolRow& row = tool_row(drag.tool);
    if (state.key == kEsc) {
        cancel_drag();
        tools.press_spent = state.buttons != 0;
    } else if (state.buttons == drag.button) {
        row.drag(state);
    } else {
        drag.open = false;
        row.release(state);
    }
    return drag.open;
}

std::int16_t snap_to_grid(std::int16_t grid, std::int16_t offset) {
    return static_cast<std::int16_t>(grid * (offset / grid));
}

ZoomCell zoom_cell_under_cursor(const EditorState& state) {
    constexpr std::int16_t grid = kZoomCellSize;
    return ZoomCell{
        snap_to_grid(grid, static_cast<std::int16_t>(state.mouse_x - kZoomArea.x1)) / grid,
        snap_to_grid(grid, static_cast<std::int16_t>(state.mouse_y - kZoomArea.y1)) / grid,
    };
}

void zoom_box_click(EditorState& state, int button) {
    if (!drag_open() && !tools.press_spent) {
        tool_row(state.tool).press(state, button);
    }
}

void step_colour(EditorState& state, WhichColour which, StepDirection direction) {
    std::int16_t& colour = colour_of(state, which);
    // Each direction wraps at its own end only, so a picked colour above
    // the strip's steps up to 0 but down by one.
    int stepped = 0;
    if (direction == StepDirection::Up) {
        stepped = colour + 1;
        if (stepped >= L::palette_colours) {
            stepped = 0;
        }
    } else {
        stepped = colour - 1;
        if (stepped <= -1) {
            stepped = L::palette_colours - 1;
        }
    }
    colour = static_cast<std::int16_t>(stepped);

    mouse_hide();
    show_colour(state, which);
    mouse_show();
}

void swap_colours(EditorState& state) {
    std::swap(state.foreground, state.background);
    mouse_hide();
    show_colour(state, WhichColour::Foreground);
    show_colour(state, WhichColour::Background);
    mouse_show();
}

void show_colour(EditorState& state, WhichColour which) {
    const bool fore = which == WhichColour::Foreground;
    const Swatch& swatch = fore ? kForegroundSwatch : kBackgroundSwatch;
    const int colour = fore ? state.foreground : state.background;
    const int other = fore ? state.background : state.foreground;

    fill_box(kDrawReplace, colour, swatch.area.x1, swatch.area.y1, swatch.area.x2, swatch.area.y2);
    // The swatch numbers are in the kit's own font; everything else on the
    // screen stays in the loaded one.
    use_system_font();
    draw_text(kDrawReplace, other, colour, number_text(colour), swatch.text_x, swatch.text_y);
    restore_font();
}

void pick_from_screen(EditorState& state) {
    const ModalAction modal;
    mouse_set_cursor(idrop_cursor());
    mouse_show();

    // The click that started the pick (on the Idrop button) counts only
    // when it is still held after this wait, and so does any other click
    // made during it: the pick is a click made after the wait, or a button
    // still held when it ends.
    const double start_s = seconds_since_midnight();
    while (seconds_since(start_s) < kPickDelay_s) {
    }
    mouse_drop_readings();

    for (;;) {
        sample_mouse(state);

        if (state.buttons == 1 || state.buttons == 2) {
            const WhichColour which =
                state.buttons == 1 ? WhichColour::Foreground : WhichColour::Background;
            mouse_hide();
            colour_of(state, which) =
                static_cast<std::int16_t>(read_point(state.mouse_x, state.mouse_y));
            show_colour(state, which);
        }
        if (state.buttons != 0) {
            // The state keeps the click for the rows after the pick in this
            // pass; the button held on after it is the pick's, not a tool's.
            mouse_use_up_buttons();
            mouse_set_cursor(tool_cursor(state));
            mouse_show();
            return;
        }
    }
}

void pick_palette_colour(EditorState& state, WhichColour which) {
    mouse_hide();
    colour_of(state, which) = static_cast<std::int16_t>(read_point(state.mouse_x, state.mouse_y));
    show_colour(state, which);
    mouse_show();
}

} // namespace pixmora
