// The brush's tip and the mirror, in cells alone: the cells a tip of a
// size and shape covers where the pointer is, the mirror places of a cell
// in a picture, and masks grown by a tip or made symmetric. The tools
// paint what these give; the view outlines it.
#pragma once

#include "canvas/image.h"

#include <array>
#include <cstdint>

namespace pixmora {

enum class TipShape : std::uint8_t { Square, Round };

inline constexpr int kSmallestTip = 1;
inline constexpr int kLargestTip = 8;

// Size 1 is one cell, whatever the shape.
struct BrushTip {
    int size = kSmallestTip;
    TipShape shape = TipShape::Square;
    bool operator==(const BrushTip&) const = default;
};

// Visits the cells the tip covers with the pointer on cell `at`: a square
// of size cells with `at` at its middle (left of and above the middle for
// an even size), or the cells of that square whose centres lie within
// the circle it holds. Cells may lie outside any picture.
template <typename Visit>
void for_each_tip_cell(BrushTip tip, Cell at, Visit visit) {
    const int n = tip.size;
    const int low = -((n - 1) / 2);
    for (int dc = low; dc < low + n; ++dc) {
        for (int dr = low; dr < low + n; ++dr) {
            if (tip.shape == TipShape::Round && n > 1) {
                // Twice the distance from the square's centre to the cell's.
                const int x = 2 * (dc - low) + 1 - n;
                const int y = 2 * (dr - low) + 1 - n;
                if (x * x + y * y > n * n - 2) {
                    continue;
                }
            }
            visit(Cell{at.c + dc, at.r + dr});
        }
    }
}

// A vertical axis mirrors left and right, a horizontal one top and
// bottom; both may be on.
struct Mirror {
    bool vertical = false;
    bool horizontal = false;
    bool any() const { return vertical || horizontal; }
    bool operator==(const Mirror&) const = default;
};

// A cell and its mirror places in a picture of that size: the cell first.
// With an odd width the middle column is its own mirror place, and so is
// the middle row of an odd height.
struct MirrorPlaces {
    std::array<Cell, 4> cells{};
    int count = 0;
    const Cell* begin() const { return cells.data(); }
    const Cell* end() const { return cells.data() + count; }
};
MirrorPlaces mirror_places(Mirror mirror, Cell cell, int columns, int rows);

// Every set cell's mirror places set as well.
void add_mirror_images(CellMask& mask, Mirror mirror);
// Every cell the tip covers on a set cell set as well, clipped to the
// mask; scratch is the mask's room to work in.
void grow_by_tip(CellMask& mask, BrushTip tip, CellMask& scratch);

} // namespace pixmora
