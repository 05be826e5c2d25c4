/*
 * Rebuilds the footprint only when the pointer's cell, tip or mirror differs from the last pass;
 * the option changes below touch editor state alone and show at the next show_guides.
 */
#include "canvas/guides.h"

#include "canvas/editor.h"
#include "canvas/selection.h"
#include "canvas/tools.h"

#include <algorithm>
#include <vector>

namespace pixmora {

void show_guides(Editor& editor) {
    editor.view.set_axes(editor.mirror);
    refresh_floating_piece(editor);
    const bool outlined =
        tool_row(editor.state.tool).tip && (editor.tip.size > kSmallestTip || editor.mirror.any());
    // Without an outline the cell is nullopt, so pointer moves alone cause no rebuild.
    const GuidesShown guides{outlined ? pointer_cell(editor) : std::nullopt, editor.tip,
                             editor.mirror};
    if (guides != editor.guides) {
        std::vector<Cell> cells;
        if (guides.at) {
            for_each_painted_cell(editor, *guides.at, [&](Cell cell) { cells.push_back(cell); });
        }
        // Still empty when there is no cell, so a former outline goes.
        editor.view.set_footprint(cells);
        editor.guides = guides;
    }
    show_layers(editor);
}

void grow_tip(Editor& editor, int step) {
    editor.tip.size = std::clamp(editor.tip.size + step, kSmallestTip, kLargestTip);
}

void switch_tip_shape(Editor& editor) {
    editor.tip.shape = editor.tip.shape == TipShape::Square ? TipShape::Round : TipShape::Square;
}

void toggle_mirror(Editor& editor, bool vertical) {
    // A reference, so the flip reaches the editor's own mirror.
    bool& axis = vertical ? editor.mirror.vertical : editor.mirror.horizontal;
    axis = !axis;
}

} // namespace pixmora
