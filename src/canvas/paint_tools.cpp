#include "canvas/paint_tools.h"

#include "canvas/editor.h"
#include "canvas/layout.h"
#include "platform/kit.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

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
    // The 4-connected area of the old colour around the cell, a column's
    // run at a time: from a seed up and down while the colour lasts, then
    // a seed for every run of the old colour beside it in the columns left
    // and right.
    after_ = picture;
    seeds_.clear();
    seeds_.push_back(cell);
    while (!seeds_.empty()) {
        const Cell seed = seeds_.back();
        seeds_.pop_back();
        const std::span<std::uint8_t> column = after_.column(seed.c);
        if (column[static_cast<std::size_t>(seed.r)] != old_colour) {
            continue;
        }
        auto top = static_cast<std::size_t>(seed.r);
        auto bottom = top;
        while (top > 0 && column[top - 1] == old_colour) {
            --top;
        }
        while (bottom + 1 < column.size() && column[bottom + 1] == old_colour) {
            ++bottom;
        }
        std::fill(column.begin() + static_cast<std::ptrdiff_t>(top),
                  column.begin() + static_cast<std::ptrdiff_t>(bottom + 1), colour);
        for (const int next : {seed.c - 1, seed.c + 1}) {
            if (next < 0 || next >= after_.width()) {
                continue;
            }
            const std::span<const std::uint8_t> beside = std::as_const(after_).column(next);
            bool in_run = false;
            for (std::size_t r = top; r <= bottom; ++r) {
                const bool open = beside[r] == old_colour;
                if (open && !in_run) {
                    seeds_.push_back({next, static_cast<int>(r)});
                }
                in_run = open;
            }
        }
    }
    replace_picture(editor, after_);
    return false;
}

} // namespace pixmora
