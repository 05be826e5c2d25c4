// The two views of the picture on the editor screen, the zoom box, where
// a cell is a square of cell_size pixels, and the Actual Picture Box, where
// it is one pixel: the one place that maps cells to screen pixels and back.
// What the views show is composed here: the picture with layers over it,
// a shape being dragged (the band), floating pieces, the dashed frame of
// a selection, and in the zoom box alone the brush's footprint outlined
// and the mirror axes as thin lines. Every change of the picture or of a
// layer marks the cells it may change; one diff against what the views
// show then repaints exactly the cells whose look changed, or both views
// at once when most of them did. A flush hides the pointer while it
// draws; show_cell, made for drawing cell after cell, needs it hidden by
// the caller.
#pragma once

#include "canvas/brush_tip.h"
#include "canvas/document.h"
#include "canvas/image.h"
#include "platform/cell_grid.h"
#include "platform/kit.h"
#include "platform/onion_skin.h"
#include "platform/rect.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pixmora {

// From this many changed cells on, both views are drawn whole.
inline constexpr std::size_t kWholeViewCells = 512;

class ZoomView {
  public:
    // The views of the editor screen for a picture of that size.
    ZoomView(int columns, int rows);

    // --- Where the cells stand -------------------------------------------
    int cell_size() const { return cell_size_; }
    // The zoom box's pixels that show cells, and the Actual Picture Box's.
    Rect zoom_area() const;
    Rect picture_area() const;
    // The screen pixels of a cell in the zoom box.
    Rect zoom_rect(Cell cell) const;
    // The cell the screen point is over, or would be over were the zoom box
    // endless: cells left of and above it have negative numbers.
    Cell cell_at(int x, int y) const;
    // The cell under the point when the point is in the zoom box.
    std::optional<Cell> cell_under(int x, int y) const;
    // The cell under the point when the point is in either view.
    std::optional<Cell> cell_shown_at(int x, int y) const;
    // The lines the window draws between the zoom box's cells.
    CellGrid cell_grid() const;
    // Frames the window shows faintly over the zoom box: the one before
    // and the one after, each a picture of the view's size, or none.
    OnionSkin onion_skin(const Image* before, const Image* after) const;

    // --- Reading the views back ----------------------------------------------
    // A cell's colour as the Actual Picture Box shows it, and the whole
    // picture read off that box: what the views show, for checking them
    // against the picture in memory.
    int read_cell(Cell cell) const;
    void read_picture(Image& picture) const;
    // The colour a cell shows: the picture's, or a layer's over it, as the
    // views are drawn; the frame, the footprint and the axes left out.
    int shown_colour(Cell cell) const { return static_cast<int>(shown_[index_of(cell)] & kColour); }
    // The colour a screen point of either view shows without the frame,
    // the footprint or the axes: the picture's, or a floating piece's or a
    // band's over it. None for a point outside both views.
    std::optional<int> colour_shown_at(int x, int y) const;

    // --- The layers ---------------------------------------------------------------
    // The band of a shape being dragged: the mask's cells in the colour.
    // Takes the mask's cells; the mask holds the band shown before after
    // it.
    void set_band(CellMask& mask, int colour);
    void clear_band();
    // Floating pieces over the picture, each over the ones before it, or
    // none; their cells of the clear colour (0 to 255) show what is under
    // them, and with -1 every cell shows its own colour.
    void set_pieces(std::span<const FloatingPiece> pieces, int clear_colour = -1);
    // The dashed frame along the border cells of a rectangle, or none.
    void set_frame(std::optional<CellRect> frame);
    // The outline of the brush's footprint: the edges of these cells (of
    // the picture, in any order) that no other of them shares.
    void set_footprint(std::span<const Cell> cells);
    // The mirror axes through the picture's middle: on the boundary of its
    // two middle columns (rows), or through the middle of the middle one.
    void set_axes(Mirror axes);
    // The screen is about to be drawn afresh: the layers go without a
    // repaint.
    void drop_layers();

    // --- Repainting -------------------------------------------------------------
    // The picture may have changed at this cell, or anywhere.
    void invalidate(Cell cell);
    void invalidate_all();
    // Repaints every marked cell whose look differs from what the views
    // show.
    void flush(const Image& picture);
    // One cell of the picture changed: repainted at once, if its look did.
    // The caller has hidden the pointer.
    void show_cell(const Image& picture, Cell cell) {
        const std::size_t index = index_of(cell);
        const Look look = layered() ? look_of(picture, cell, index) : Look{picture[index]};
        if (look != shown_[index]) {
            paint_cell(cell, look);
            shown_[index] = look;
        }
    }
    // Both views were drawn blank (a fresh editor screen).
    void screen_blanked();

  private:
    // A look: a colour in the low byte, and above it the frame's edges
    // along the cell, whether it is a cell of the footprint (whose edges
    // follow from its neighbours) and the axes through it. No look is
    // kUnknown: a cell shown as that is painted at the next flush.
    using Look = std::uint16_t;
    static constexpr Look kColour = 0xFF;
    static constexpr Look kFrameEdges = 0xF00;
    static constexpr Look kFootprint = 1U << 12U;
    static constexpr Look kAxisColumn = 1U << 13U;
    static constexpr Look kAxisRow = 1U << 14U;
    static constexpr Look kOverlays = 0x7F00;
    static constexpr Look kUnknown = 0xFFFF;

    std::size_t index_of(Cell cell) const {
        return static_cast<std::size_t>(cell.c) * static_cast<std::size_t>(rows_) +
               static_cast<std::size_t>(cell.r);
    }
    Look look_of(const Image& picture, Cell cell, std::size_t index) const;
    // The colour of the topmost floating piece that shows one at the cell.
    std::optional<std::uint8_t> piece_colour(Cell cell) const;
    // The overlays' bits of a cell beside the frame's.
    Look guide_bits(Cell cell, std::size_t index) const;
    // Visits the cells that may show an overlay: the frame's border, the
    // axes, the footprint (a cell may come more than once).
    template <typename Visit>
    void for_each_overlay_cell(Visit visit) const;
    bool layered() const {
        return !pieces_.empty() || band_on_ || frame_.has_value() || !footprint_cells_.empty() ||
               axes_.any();
    }
    CellRect clipped(CellRect rect) const;
    template <typename Visit>
    void for_each_border_cell(CellRect rect, Visit visit) const;
    void invalidate_rect(CellRect rect);
    void invalidate_border(CellRect rect);
    // Paints a cell in both views (in the header: one cell after another
    // is what a load and a stroke do).
    void paint_cell(Cell cell, Look look) const {
        const int colour = look & kColour;
        const int x = zoom_x_ + cell_size_ * cell.c;
        const int y = zoom_y_ + cell_size_ * cell.r;
        fill_box(kDrawReplace, colour, x, y, x + cell_size_ - 1, y + cell_size_ - 1);
        draw_point(kDrawReplace, colour, picture_x_ + cell.c, picture_y_ + cell.r);
        if ((look & kOverlays) != 0) {
            paint_overlays(cell, look);
        }
    }
    // The frame's dashes, the axes and the footprint's edges of a look.
    void paint_overlays(Cell cell, Look look) const;
    void invalidate_axes(Mirror axes);
    // The looks of every cell into looks_, and both views drawn from them.
    void compose_all(const Image& picture);
    void paint_whole();
    void flush_all(const Image& picture);
    void flush_picture(const Image& picture);

    int columns_ = 0;
    int rows_ = 0;
    int cell_size_ = 1;
    int zoom_x_ = 0; // the screen pixel of cell (0, 0)'s top-left corner
    int zoom_y_ = 0;
    int picture_x_ = 0; // the Actual Picture Box's pixel of cell (0, 0)
    int picture_y_ = 0;
    Rect zoom_area_;

    std::vector<Look> shown_;
    std::vector<std::uint8_t> marked_;
    std::vector<Cell> dirty_;
    bool all_dirty_ = false;
    std::vector<Cell> changed_;
    std::vector<Look> looks_;
    std::vector<std::uint8_t> colours_;

    CellMask band_;
    int band_colour_ = 0;
    bool band_on_ = false;
    std::vector<FloatingPiece> pieces_;
    int clear_colour_ = -1;
    std::optional<CellRect> frame_;
    CellMask footprint_;
    std::vector<Cell> footprint_cells_;
    Mirror axes_;
};

} // namespace pixmora
