#include "canvas/paint_tools.h"

#include "canvas/editor.h"
#include "canvas/layout.h"
#include "platform/kit.h"

namespace pixmora {
namespace {

int colour_of_button(const EditorState& state, int button) {
    return button == 2 ? state.background : state.foreground;
}

// Paints the cell as one pass of a stroke.
void stroke_cell(Editor& editor, Cell cell, int colour) {
    const CursorHidden hidden;
    stroke_paints(editor);
    paint_cell(editor, cell, colour);
}

} // namespace

bool BrushTool::press(Editor& editor, Cell cell, int button) {
    stroke_cell(editor, cell, colour_of_button(editor.state, button));
    return false;
}

bool EraserTool::press(Editor& editor, Cell cell, int button) {
    if (button != 2 && editor.document.picture.at(cell) != editor.state.foreground) {
        return false;
    }
    stroke_cell(editor, cell, ScreenLayout::blank_colour);
    return false;
}

bool FillTool::press(Editor& editor, Cell cell, int button) {
    if (!take_press(editor)) {
        return false;
    }
    const auto colour = static_cast<std::uint8_t>(colour_of_button(editor.state, button));
    const Image& picture = editor.document.picture;
    const std::uint8_t old_colour = picture.at(cell);
    const CursorHidden hidden;
    const UndoStep step(editor);
    if (old_colour == colour) {
        return false;
    }
    // The 4-connected area of the old colour around the cell.
    Image after = picture;
    stack_.clear();
    const auto visit = [&](Cell next) {
        std::uint8_t& pixel = after.at(next);
        if (pixel == old_colour) {
            pixel = colour;
            stack_.push_back(next);
        }
    };
    visit(cell);
    while (!stack_.empty()) {
        const Cell at = stack_.back();
        stack_.pop_back();
        if (at.r > 0) {
            visit({at.c, at.r - 1});
        }
        if (at.r < after.height() - 1) {
            visit({at.c, at.r + 1});
        }
        if (at.c > 0) {
            visit({at.c - 1, at.r});
        }
        if (at.c < after.width() - 1) {
            visit({at.c + 1, at.r});
        }
    }
    replace_picture(editor, after);
    return false;
}

} // namespace pixmora
