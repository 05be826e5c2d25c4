// The two views of the picture on the editor screen, the zoom box, where
// a cell is a square of cell_size pixels, and the Actual Picture Box, where
// it is one pixel: the one place that maps cells to screen pixels and back.
// The zoom box shows the cells from its origin on, as many whole cells as
// it holds at the zoom; the Actual Picture Box shows at most 100 x 75 of
// them, the part around what the zoom box shows. What the views show is
// composed here: the picture with layers over it, a shape being dragged
// (the band), floating pieces, the dashed frame of a selection, and in the
// zoom box alone the brush's footprint outlined and the mirror axes as
// thin lines. Every change of the picture or of a layer marks the cells it
// may change; one diff against what the views show then repaints exactly
// the cells whose look changed, or both views at once when most of them
// did, or when the zoom or the origin changed. A flush hides the pointer
// while it draws; show_cell, made for drawing cell after cell, needs it
// hidden by the caller.
#pragma once

#include "canvas/brush_tip.h"
#include "canvas/document.h"
#include "canvas/image.h"
#include "platform/cell_grid.h"
#include "platform/kit.h"
#include "platform/onion_skin.h"
#include "platform/rect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pixmora {

// From this many changed cells on, both views are drawn whole.
inline constexpr std::size_t kWholeViewCells = 512;

// The zooms of the zoom box: screen pixels a cell, from the smallest.
inline constexpr std::array<int, 10> kZoomLevels{1, 2, 3, 4, 6, 8, 12, 16, 24, 32};

class ZoomView {
  public:
    // The views for a picture of that size at its opening zoom, from its
    // top-left cell.
    ZoomView(int columns, int rows);
    // A picture of another size (or the same) from now on, at its opening
    // zoom from its top-left cell: both views are drawn afresh at the
    // next flush.
    void show_picture_of(int columns, int rows);
    // The largest zoom at which the whole picture fits the zoom box (1
    // when none does): 4 for the 100 x 75 picture of a picture file.
    static int opening_zoom(int columns, int rows);

    // --- Where the cells stand -------------------------------------------
    int cell_size() const { return cell_size_; }
    // The first cell the zoom box shows, and how many columns and rows of
    // cells it shows.
    Cell origin() const { return origin_; }
    int shown_columns() const { return shown_columns_; }
    int shown_rows() const { return shown_rows_; }
    // The zoom box's pixels that show cells, and the Actual Picture Box's.
    Rect zoom_area() const;
    Rect picture_area() const;
    // The screen pixels of a cell in the zoom box (outside the zoom area
    // when the cell is not shown there).
    Rect zoom_rect(Cell cell) const;
    // The pixel of a cell in the Actual Picture Box (outside its area when
    // the cell is not shown there).
    ScreenPoint picture_point(Cell cell) const;
    // The cell the screen point is over, or would be over were the zoom box
    // endless: cells left of and above it have negative numbers.
    Cell cell_at(int x, int y) const;
    // The cell of the picture under the point when the point is in the
    // zoom area.
    std::optional<Cell> cell_under(int x, int y) const;
    // The cell under the point when the point is in either view.
    std::optional<Cell> cell_shown_at(int x, int y) const;
    // The lines the window draws between the zoom box's cells.
    CellGrid cell_grid() const;
    // Frames the window shows faintly over the zoom box: the one before
    // and the one after, each a picture of the view's size, or none.
    OnionSkin onion_skin(const Image* before, const Image* after) const;

    // --- Zoom and scroll ---------------------------------------------------
    // Each gives true when what the zoom box shows changes; both views are
    // then drawn afresh at the next flush. The origin stays within the
    // picture: the zoom box never shows less of it than it holds.
    // The zoom of that size (one of kZoomLevels) with the cell under the
    // screen point staying under it, as far as the picture's edges allow;
    // a point outside the zoom area stands for the middle of what it shows.
    bool zoom_around(int cell_size, int x, int y);
    // The next zoom in or out of kZoomLevels, around the point.
    bool zoom_step(bool in, int x, int y);
    // The zoom box's origin at that cell, or moved by so many cells.
    bool scroll_to(Cell origin);
    bool scroll_by(int columns, int rows);
    // Both views were drawn afresh since the last call: what they show of
    // the picture moved, or its areas changed.
    bool take_moved();

    // --- Reading the views back ----------------------------------------------
    // A cell's colour as the Actual Picture Box shows it, and the whole
    // picture read off that box: what the views show, for checking them
    // against the picture in memory (a picture the box shows whole).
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
    // show, or both views whole after a zoom or a scroll.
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
    bool in_zoom_box(Cell cell) const {
        return static_cast<unsigned>(cell.c - origin_.c) < static_cast<unsigned>(shown_columns_) &&
               static_cast<unsigned>(cell.r - origin_.r) < static_cast<unsigned>(shown_rows_);
    }
    bool in_picture_box(Cell cell) const {
        return static_cast<unsigned>(cell.c - box_origin_.c) <
                   static_cast<unsigned>(box_columns_) &&
               static_cast<unsigned>(cell.r - box_origin_.r) < static_cast<unsigned>(box_rows_);
    }
    // What both views show changes: the shown cells, the box's part, the
    // screen places of cell (0, 0).
    void place_views();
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
    // Paints a cell in both views where they show it (in the header: one
    // cell after another is what a load and a stroke do).
    void paint_cell(Cell cell, Look look) const {
        const int colour = look & kColour;
        if (in_zoom_box(cell)) {
            const int x = zoom_x_ + cell_size_ * cell.c;
            const int y = zoom_y_ + cell_size_ * cell.r;
            fill_box(kDrawReplace, colour, x, y, x + cell_size_ - 1, y + cell_size_ - 1);
        }
        if (in_picture_box(cell)) {
            draw_point(kDrawReplace, colour, picture_x_ + cell.c, picture_y_ + cell.r);
        }
        if ((look & kOverlays) != 0) {
            paint_overlays(cell, look);
        }
    }
    // The frame's dashes, the axes and the footprint's edges of a look.
    void paint_overlays(Cell cell, Look look) const;
    void invalidate_axes(Mirror axes);
    // The looks of every cell into looks_, and both views drawn from them.
    void compose_all(const Image& picture);
    void paint_whole(const std::vector<Look>& looks);
    // Both views drawn from the picture alone.
    void paint_whole_picture(const Image& picture);
    // The colours of the shown part of one view, column by column, for a
    // block drawn at once.
    template <typename Colour>
    void gather(const Colour* all, Cell from, int columns, int rows);
    void flush_all(const Image& picture);
    void flush_picture(const Image& picture);
    // After a zoom or a scroll, or a new size: both boxes' insides blank
    // and both views drawn whole.
    void redraw(const Image& picture);

    int columns_ = 0;
    int rows_ = 0;
    int cell_size_ = 1;
    Cell origin_;
    int shown_columns_ = 0;
    int shown_rows_ = 0;
    Cell box_origin_;
    int box_columns_ = 0;
    int box_rows_ = 0;
    int zoom_x_ = 0; // the screen pixel of cell (0, 0)'s top-left corner
    int zoom_y_ = 0;
    int picture_x_ = 0; // the Actual Picture Box's pixel of cell (0, 0)
    int picture_y_ = 0;
    // Both views are to be drawn afresh at the next flush; they were since
    // take_moved.
    bool redraw_pending_ = false;
    bool moved_ = false;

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
