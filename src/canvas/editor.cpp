// The editor's picture changes, steps and drags. Strokes, fills, shapes,
// new pictures and loads become steps of the history by comparing the
// picture in memory after them with the picture the history holds; undo
// and redo paint back only the pixels a step altered.
#include "canvas/editor.h"

#include "canvas/layout.h"
#include "platform/keyboard.h"
#include "platform/kit.h"

#include <algorithm>
#include <utility>

namespace pixmora {
namespace {

using L = ScreenLayout;

// The picture in memory becomes the history's next step.
void take_in_picture(Editor& editor) {
    editor.document.history.commit(editor.document.picture);
}

void close_open_change(Editor& editor) {
    if (editor.document.history.change_open()) {
        take_in_picture(editor);
    }
}

// The history has altered pixels: the picture in memory follows it.
void follow_history(Editor& editor) {
    Document& document = editor.document;
    const std::span<const std::size_t> changed = document.history.changed();
    if (changed.size() >= kWholeViewCells) {
        document.picture = document.history.picture();
        editor.view.invalidate_all();
        editor.view.flush(document.picture);
        return;
    }
    for (const std::size_t index : changed) {
        document.picture[index] = document.history.picture()[index];
        editor.view.show_cell(document.picture, document.picture.cell(index));
    }
}

} // namespace

Editor::Editor(ToolSet tool_objects)
    : document(Image(L::picture_columns, L::picture_rows)),
      view(L::picture_columns, L::picture_rows), tools(std::move(tool_objects)) {}

void paint_cell(Editor& editor, Cell cell, int colour) {
    std::uint8_t& pixel = editor.document.picture.at(cell);
    const auto value = static_cast<std::uint8_t>(colour & 0xFF);
    if (pixel == value) {
        return;
    }
    pixel = value;
    editor.view.show_cell(editor.document.picture, cell);
    editor.document.history.note_change();
}

void replace_picture(Editor& editor, const Image& picture) {
    Image& mine = editor.document.picture;
    const std::uint8_t* const from = picture.pixels().data();
    std::uint8_t* const to = mine.pixels().data();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        changed += to[i] != from[i] ? 1 : 0;
    }
    if (changed >= kWholeViewCells) {
        std::copy_n(from, mine.size(), to);
        editor.view.invalidate_all();
    } else if (changed > 0) {
        std::size_t i = 0;
        for (const Cell cell : mine.cells()) {
            if (to[i] != from[i]) {
                to[i] = from[i];
                editor.view.invalidate(cell);
            }
            ++i;
        }
    }
    editor.view.flush(mine);
    if (changed > 0) {
        editor.document.history.note_change();
    }
}

void show_layers(Editor& editor) {
    editor.view.flush(editor.document.picture);
}

void start_history(Editor& editor) {
    editor.stroke = StrokeState{};
    editor.document.history.start(editor.document.picture);
}

UndoStep::UndoStep(Editor& editor) : editor_(editor) {
    close_open_change(editor_);
}

UndoStep::~UndoStep() {
    if (std::uncaught_exceptions() == exceptions_) {
        take_in_picture(editor_);
    }
}

void stroke_paints(Editor& editor) {
    editor.stroke.painted_this_pass = true;
    editor.stroke.press_used = true;
}

void finish_pass(Editor& editor) {
    if (editor.document.history.change_open() && !editor.stroke.painted_this_pass) {
        take_in_picture(editor);
    }
    editor.stroke.goes_on = editor.stroke.painted_this_pass;
    editor.stroke.painted_this_pass = false;
    if (editor.state.buttons == 0) {
        editor.stroke.press_used = false;
    }
}

bool take_press(Editor& editor) {
    if (editor.stroke.press_used) {
        return false;
    }
    editor.stroke.press_used = true;
    return true;
}

void undo_change(Editor& editor) {
    const CursorHidden hidden;
    close_open_change(editor);
    if (editor.document.history.undo()) {
        follow_history(editor);
    }
}

void redo_change(Editor& editor) {
    const CursorHidden hidden;
    close_open_change(editor);
    if (editor.document.history.redo()) {
        follow_history(editor);
    }
}

void choose_tool(Editor& editor, Tool tool) {
    cancel_drag(editor);
    if (tool != editor.state.tool) {
        editor.tool(editor.state.tool).leave(editor);
    }
    editor.state.tool = tool;
    mouse_set_cursor(editor.tool(tool).cursor());
}

const CursorShape& tool_cursor(const Editor& editor) {
    return editor.tool(editor.state.tool).cursor();
}

void zoom_box_press(Editor& editor, int button) {
    if (editor.drag.open || editor.drag.press_spent) {
        return;
    }
    const Tool tool = editor.state.tool;
    const Cell cell = editor.view.cell_at(editor.state.mouse_x, editor.state.mouse_y);
    if (editor.tool(tool).press(editor, cell, button)) {
        editor.drag.open = true;
        editor.drag.tool = tool;
        editor.drag.button = button;
    }
}

bool follow_drag(Editor& editor) {
    DragState& drag = editor.drag;
    const EditorState& state = editor.state;
    if (state.buttons == 0) {
        drag.press_spent = false;
    }
    if (!drag.open) {
        return false;
    }
    if (state.key == dos_key::kEsc) {
        cancel_drag(editor);
        drag.press_spent = state.buttons != 0;
    } else if (state.buttons == drag.button) {
        ToolObject& tool = editor.tool(drag.tool);
        for (const MouseStep& step : state.way) {
            tool.drag(editor, editor.view.cell_at(step.x, step.y));
        }
        tool.drag(editor, editor.view.cell_at(state.mouse_x, state.mouse_y));
    } else {
        drag.open = false;
        editor.tool(drag.tool).release(editor);
    }
    return drag.open;
}

bool drag_open(const Editor& editor) {
    return editor.drag.open;
}

void cancel_drag(Editor& editor) {
    if (!editor.drag.open) {
        return;
    }
    editor.drag.open = false;
    editor.tool(editor.drag.tool).cancel(editor);
}

std::optional<Cell> pointer_cell(const Editor& editor) {
    return editor.view.cell_under(editor.state.mouse_x, editor.state.mouse_y);
}

} // namespace pixmora
