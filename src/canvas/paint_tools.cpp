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

// One pass of a stroke on the cell under the pointer (the main loop's
// passes follow the pointer's way a pixel at a time): `paint` is given
// every cell the tip paints there and tells whether it painted the cell;
// the pass paints when any cell was painted.
template <typename Paint>
void stroke_pass(Editor& editor, Cell cell, Paint paint) {
    const CursorHidden hidden;
    bool painted = false;
    for_each_painted_cell(editor, cell, [&](Cell place) { painted = paint(place) || painted; });
    if (painted) {
        stroke_paints(editor);
    }
}

} // namespace

bool BrushTool::press(Editor& editor, Cell cell, int button) {
    const int colour = colour_of_button(editor.state, button);
    stroke_pass(editor, cell, [&](Cell place) {
        paint_cell(editor, place, colour);
        return true;
    });
    return false;
}

bool EraserTool::press(Editor& editor, Cell cell, int button) {
    const int foreground = editor.state.foreground;
    stroke_pass(editor, cell, [&](Cell place) {
        if (button != 2 && editor.document.picture.at(place) != foreground) {
            return false;
        }
        paint_cell(editor, place, ScreenLayout::blank_colour);
        return true;
    });
    return false;
}

bool ShadeTool::press(Editor& editor, Cell cell, int button) {
    const Image& picture = editor.document.picture;
    if (shaded_.size() != picture.size()) {
        shaded_ = CellMask(picture.width(), picture.height());
    }
    if (!editor.stroke.goes_on) {
        shaded_.fill(0);
    }
    const int step = button == 2 ? -1 : 1;
    stroke_pass(editor, cell, [&](Cell place) {
        std::uint8_t& done = shaded_.at(place);
        if (done == 0) {
            done = 1;
            const int colour = picture.at(place);
            const ColourRamp ramp = palette_ramp(colour);
            paint_cell(editor, place, std::clamp(colour + step, ramp.first, ramp.last));
        }
        return true;
    });
    return false;
}

void fill_area(Image& picture, Cell cell, std::uint8_t colour, std::vector<Cell>& seeds) {
    const std::uint8_t old_colour = picture.at(cell);
    if (old_colour == colour) {
        return;
    }
    // The area, a column's run at a time: from a seed up and down while the
    // colour lasts, then a seed for every run of the old colour beside it
    // in the columns left and right.
    seeds.clear();
    seeds.push_back(cell);
    while (!seeds.empty()) {
        const Cell seed = seeds.back();
        seeds.pop_back();
        const std::span<std::uint8_t> column = picture.column(seed.c);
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
            if (next < 0 || next >= picture.width()) {
                continue;
            }
            const std::span<const std::uint8_t> beside = std::as_const(picture).column(next);
            bool in_run = false;
            for (std::size_t r = top; r <= bottom; ++r) {
                const bool open = beside[r] == old_colour;
                if (open && !in_run) {
                    seeds.push_back({next, static_cast<int>(r)});
                }
                in_run = open;
            }
        }
    }
}

bool FillTool::press(Editor& editor, Cell cell, int button) {
    if (!take_press(editor)) {
        return false;
    }
    const auto colour = static_cast<std::uint8_t>(colour_of_button(editor.state, button));
    const Image& picture = editor.document.picture;
    const CursorHidden hidden;
    const UndoStep step(editor);
    after_ = picture;
    if (reach_ == FillReach::WholePicture) {
        // The whole picture is its own mirror place: the mirror adds nothing.
        const std::uint8_t old_colour = picture.at(cell);
        std::replace(after_.begin(), after_.end(), old_colour, colour);
    } else {
        // A fill at each mirror place as well, each in the picture the
        // fills before it left.
        for (const Cell place :
             mirror_places(editor.mirror, cell, picture.width(), picture.height())) {
            fill_area(after_, place, colour, seeds_);
        }
    }
    replace_picture(editor, after_);
    return false;
}

} // namespace pixmora
