// Strokes, fills, new pictures and loads become steps of the history by
// comparing the picture after them with the picture the history holds;
// undo and redo paint back only the pixels a step altered.
#include "canvas/edits.h"

#include "canvas/history.h"
#include "canvas/picture.h"
#include "canvas/tools.h"
#include "platform/kit.h"

#include <array>
#include <cstddef>

namespace pixmora {
namespace {

struct Edits {
    // The screen may hold pixels the history has not taken in yet.
    bool change_open = false;
    bool painted_this_pass = false;
    // The press that is held has filled (or tried to) already, or has
    // painted with another tool: a fill needs a press of its own.
    bool press_used = false;
    // Pixels still to look at during a fill.
    std::array<std::int16_t, kPicturePixels> fill_stack{};
};
Edits edits;

// The caller has hidden the cursor.
void take_in_screen() {
    PicturePixels picture{};
    read_picture(picture);
    history_commit(picture);
    edits.change_open = false;
}

void close_open_change() {
    if (edits.change_open) {
        take_in_screen();
    }
}

// Turns the 4-connected area of old_colour around the start pixel into
// new_colour, which differs from old_colour.
void flood(PicturePixels& pixels, int c, int r, std::uint8_t old_colour, std::uint8_t new_colour) {
    std::size_t count = 0;
    const auto visit = [&](int pixel) {
        std::uint8_t& colour = pixels[static_cast<std::size_t>(pixel)];
        if (colour == old_colour) {
            colour = new_colour;
            edits.fill_stack[count++] = static_cast<std::int16_t>(pixel);
        }
    };
    visit(picture_pixel_index(c, r));
    while (count > 0) {
        const int pixel = edits.fill_stack[--count];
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

} // namespace

void start_picture_history() {
    edits = Edits{};
    PicturePixels picture{};
    mouse_hide();
    read_picture(picture);
    mouse_show();
    history_start(picture);
}

void stroke_paints() {
    edits.change_open = true;
    edits.painted_this_pass = true;
    edits.press_used = true;
}

void finish_pass(const EditorState& state) {
    if (edits.change_open && !edits.painted_this_pass) {
        mouse_hide();
        take_in_screen();
        mouse_show();
    }
    edits.painted_this_pass = false;
    if (state.buttons == 0) {
        edits.press_used = false;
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
    history_undo(paint_picture_pixel);
    mouse_show();
}

void redo_change() {
    mouse_hide();
    close_open_change();
    history_redo(paint_picture_pixel);
    mouse_show();
}

void fill_area(EditorState& state, int button) {
    if (edits.press_used) {
        return;
    }
    edits.press_used = true;
    mouse_hide();
    close_open_change();

    const ZoomCell cell = zoom_cell_under_cursor(state);
    const auto colour =
        static_cast<std::uint8_t>(button == 2 ? state.background : state.foreground);
    const PicturePixels& before = history_picture();
    const std::uint8_t old_colour =
        before[static_cast<std::size_t>(picture_pixel_index(cell.c, cell.r))];
    if (old_colour != colour) {
        PicturePixels after = before;
        flood(after, cell.c, cell.r, old_colour, colour);
        for (int c = 0; c < kPictureColumns; ++c) {
            for (int r = 0; r < kPictureRows; ++r) {
                const auto i = static_cast<std::size_t>(picture_pixel_index(c, r));
                if (after[i] != before[i]) {
                    paint_picture_pixel(c, r, colour);
                }
            }
        }
        history_commit(after);
    }
    mouse_show();
}

} // namespace pixmora
