/*
 * Works out where a painted cell repeats under the mirror, and applies the same symmetry or a
 * wider tip to whole masks. The mask functions change the mask they are given, and growing also
 * needs a second mask, whose former content is lost.
 */
#include "canvas/brush_tip.h"

#include <algorithm>
#include <span>
#include <utility>

namespace pixmora {

// Gives one, two or four places. Duplicates are kept: in 5 columns, column 2 mirrors to 4 - 2 = 2
// and is listed twice.
MirrorPlaces mirror_places(Mirror mirror, Cell cell, int columns, int rows) {
    MirrorPlaces places;
    places.cells[places.count++] = cell;
    const Cell across{columns - 1 - cell.c, cell.r};
    const Cell down{cell.c, rows - 1 - cell.r};
    if (mirror.vertical) {
        places.cells[places.count++] = across;
    }
    if (mirror.horizontal) {
        places.cells[places.count++] = down;
    }
    if (mirror.vertical && mirror.horizontal) {
        places.cells[places.count++] = {across.c, down.r};
    }
    return places;
}

void add_mirror_images(CellMask& mask, Mirror mirror) {
    const int columns = mask.width();
    if (mirror.vertical) {
        // Stops short of the middle, so each pair is joined once: 5 columns pair 0 with 4 and 1
        // with 3.
        for (int c = 0; c < columns - 1 - c; ++c) {
            const std::span<std::uint8_t> left = mask.column(c);
            const std::span<std::uint8_t> right = mask.column(columns - 1 - c);
            for (std::size_t r = 0; r < left.size(); ++r) {
                const std::uint8_t either = left[r] | right[r];
                left[r] = either;
                right[r] = either;
            }
        }
    }
    // Runs on the result of the left-right pass, which is how diagonal images get set when both
    // axes are on.
    if (mirror.horizontal) {
        for (int c = 0; c < columns; ++c) {
            const std::span<std::uint8_t> column = mask.column(c);
            for (std::size_t r = 0, back = column.size() - 1; r < back; ++r, --back) {
                const std::uint8_t either = column[r] | column[back];
                column[r] = either;
                column[back] = either;
            }
        }
    }
}

void grow_by_tip(CellMask& mask, BrushTip tip, CellMask& scratch) {
    if (tip.size <= kSmallestTip) {
        return;
    }
    // Tips are added to the copy while mask is read unchanged; otherwise added cells would grow in
    // turn.
    scratch = mask;
    const auto set = [&mask](int c, int r) { return mask.contains({c, r}) && mask.at({c, r}); };
    for (const Cell cell : mask.cells()) {
        // A cell whose four neighbours are set adds nothing: every cell its
        // tip covers is covered by a neighbour's tip as well.
        if (!set(cell.c, cell.r) || (set(cell.c - 1, cell.r) && set(cell.c + 1, cell.r) &&
                                     set(cell.c, cell.r - 1) && set(cell.c, cell.r + 1))) {
            continue;
        }
        for_each_tip_cell(tip, cell, [&scratch](Cell covered) {
            if (scratch.contains(covered)) {
                scratch.at(covered) = 1;
            }
        });
    }
    std::swap(mask, scratch);
}

} // namespace pixmora
