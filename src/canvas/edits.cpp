// Strokes, fills, new pictures and loads become steps of the history by
// comparing the picture in memory after them with the picture the history
// holds; undo and redo paint back only the pixels a step altered.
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
    bool painted_this_pass = false;
    // The press that is held has filled (or tried to) already, or has
    // painted with another tool: a fill needs a press of its own.
    bool press_used = false;
    // Pixels still to look at during a fill.
    std::array<std::int16_t, kPicturePixels> fill_stack{};
};
Edits edits;

// The picture in memory becomes the history's next step.
void take_in_picture() {
    history_commit(current_picture());
}

void close_open_change() {
    if (history_change_open()) {
        take_in_picture();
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
    history_start(current_picture());
}

void stroke_paints() {
    edits.painted_this_pass = true;
    edits.press_used = true;
}

void finish_pass(const EditorState& state) {
    if (history_change_open() && !edits.painted_this_pass) {
        take_in_picture();
    }
    edits.painted_this_pass = false;
    if (state.buttons == 0) {
        edits.press_used = false;
    }
}

void begin_picture_change() {
    close_open_change();
}

void end_picture_change() {
    take_in_picture();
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
    const std::uint8_t old_colour = pixel_of(current_picture(), cell.c, cell.r);
    if (old_colour != colour) {
        PicturePixels after = current_picture();
        flood(after, cell.c, cell.r, old_colour, colour);
        paint_picture(after);
        take_in_picture();
    }
    mouse_show();
}

} // namespace pixmora
