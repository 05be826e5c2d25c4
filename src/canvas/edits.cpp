// Strokes, fills, shapes, new pictures and loads become steps of the history by
// comparing the picture in memory after them with the picture the history
// holds; undo and redo paint back only the pixels a step altered.
#include "canvas/edits.h"

#include "canvas/history.h"
#include "canvas/picture.h"
#include "platform/kit.h"

#include <cstddef>

namespace pixmora {
namespace {

struct Edits {
    bool painted_this_pass = false;
    // The press that is held has filled (or tried to) already, or has
    // painted with another tool: a fill needs a press of its own.
    bool press_used = false;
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

bool take_press() {
    if (edits.press_used) {
        return false;
    }
    edits.press_used = true;
    return true;
}

} // namespace pixmora
