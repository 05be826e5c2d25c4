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
    // The 4-connected area of the old colour around the cell. A cell takes
    // the colour as it goes on the stack, so the stack holds each at most
    // once; it holds a cell's index and row, which tells the edges apart.
    Image after = picture;
    if (stack_.size() < after.size()) {
        stack_.resize(after.size());
    }
    const auto rows = static_cast<std::uint32_t>(after.height());
    const auto size = static_cast<std::uint32_t>(after.size());
    std::uint8_t* const pixels = after.pixels().data();
    std::size_t count = 0;
    const auto visit = [&](std::uint32_t index, std::uint32_t row) {
        std::uint8_t& pixel = pixels[index];
        if (pixel == old_colour) {
            pixel = colour;
            stack_[count++] = {index, row};
        }
    };
    visit(static_cast<std::uint32_t>(after.index(cell)), static_cast<std::uint32_t>(cell.r));
    while (count > 0) {
        const StackEntry at = stack_[--count];
        if (at.row > 0) {
            visit(at.index - 1, at.row - 1);
        }
        if (at.row + 1 < rows) {
            visit(at.index + 1, at.row + 1);
        }
        if (at.index >= rows) {
            visit(at.index - rows, at.row);
        }
        if (at.index + rows < size) {
            visit(at.index + rows, at.row);
        }
    }
    replace_picture(editor, after);
    return false;
}

} // namespace pixmora
