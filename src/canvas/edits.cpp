// Strokes, fills, new pictures and loads become steps of the history by
// comparing the picture after them with the picture the history holds;
// undo and redo paint back only the cells a step altered.
#include "canvas/edits.h"

#include "canvas/history.h"
#include "canvas/layout.h"
#include "platform/kit.h"

#include <array>

namespace pixmora {
namespace {

using L = ScreenLayout;

struct Edits {
    // The screen may hold cells the history has not taken in yet.
    bool change_open = false;
    bool painted_this_pass = false;
    // The press that is held has filled (or tried to) already.
    bool press_filled = false;
    // Cells still to look at during a fill.
    std::array<std::int16_t, kPictureCellCount> fill_stack{};
};
Edits edits;

PictureCells picture_on_screen() {
    PictureCells cells{};
    for (int r = 0; r < L::picture_height; ++r) {
        for (int c = 0; c < L::picture_width; ++c) {
            cells[static_cast<std::size_t>(c + L::picture_width * r)] = static_cast<std::uint8_t>(
                read_point(L::picture_area.x1 + c, L::picture_area.y1 + r));
        }
    }
    return cells;
}

// The caller has hidden the cursor.
void take_in_screen() {
    history_commit(picture_on_screen());
    edits.change_open = false;
}

void close_open_change() {
    if (edits.change_open) {
        take_in_screen();
    }
}

// Marks the 4-connected area of old_colour around the start cell as
// new_colour; new_colour differs from old_colour.
void flood(PictureCells& cells, int start, std::uint8_t old_colour, std::uint8_t new_colour) {
    constexpr int w = L::picture_width;
    std::size_t count = 0;
    const auto visit = [&](int cell) {
        std::uint8_t& colour = cells[static_cast<std::size_t>(cell)];
        if (colour == old_colour) {
            colour = new_colour;
            edits.fill_stack[count++] = static_cast<std::int16_t>(cell);
        }
    };
    visit(start);
    while (count > 0) {
        const int cell = edits.fill_stack[--count];
        const int c = cell % w;
        if (c > 0) {
            visit(cell - 1);
        }
        if (c < w - 1) {
            visit(cell + 1);
        }
        if (cell >= w) {
            visit(cell - w);
        }
        if (cell + w < kPictureCellCount) {
            visit(cell + w);
        }
    }
}

} // namespace

void start_picture_history() {
    edits = Edits{};
    history_start(picture_on_screen());
}

void stroke_paints() {
    edits.change_open = true;
    edits.painted_this_pass = true;
}

void finish_pass(const EditorState& state) {
    if (edits.change_open && !edits.painted_this_pass) {
        mouse_hide();
        take_in_screen();
        mouse_show();
    }
    edits.painted_this_pass = false;
    if (state.buttons == 0) {
        edits.press_filled = false;
    }
}

void begin_picture_change() {
    close_open_change();
    edits.change_open = true;
}

void end_picture_change() {
    take_in_screen();
}

void undo_change() {
    mouse_hide();
    close_open_change();
    history_undo(paint_cell);
    mouse_show();
}

void redo_change() {
    mouse_hide();
    close_open_change();
    history_redo(paint_cell);
    mouse_show();
}

void fill_area(EditorState& state, int button) {
    if (edits.press_filled) {
        return;
    }
    edits.press_filled = true;
    mouse_hide();
    close_open_change();

    const ZoomCell cell = zoom_cell_under_cursor(state);
    const int start = cell.c + L::picture_width * cell.r;
    const auto colour =
        static_cast<std::uint8_t>(button == 2 ? state.background : state.foreground);
    const PictureCells& before = history_picture();
    const std::uint8_t old_colour = before[static_cast<std::size_t>(start)];
    if (old_colour == colour) {
        mouse_show();
        return;
    }
    PictureCells after = before;
    flood(after, start, old_colour, colour);
    for (int i = 0; i < kPictureCellCount; ++i) {
        if (after[static_cast<std::size_t>(i)] != before[static_cast<std::size_t>(i)]) {
            paint_cell(colour, i % L::picture_width, i / L::picture_width);
        }
    }
    mouse_show();
    history_commit(after);
}

} // namespace pixmora
