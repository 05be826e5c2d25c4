// The two views of the picture on the editor screen, the zoom box, where
// a cell is a square of cell_size pixels, and the Actual Picture Box, where
// it is one pixel: the one place that maps cells to screen pixels and back.
// What the views show is composed here: the picture with layers over it,
// a shape being dragged (the band), a floating piece and the dashed frame
// of a selection. Every change of the picture or of a layer marks the
// cells it may change; one diff against what the views show then repaints
// exactly the cells whose look changed, or both views at once when most
// of them did. A flush hides the pointer while it draws; show_cell, made
// for drawing cell after cell, needs it hidden by the caller.
#pragma once

#include "canvas/document.h"
#include "canvas/image.h"
#include "platform/cell_grid.h"
#include "platform/kit.h"
#include "platform/onion_skin.h"
#include "platform/rect.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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
    // The colour a screen point of either view shows without the frame:
    // the picture's, or a floating piece's or a band's over it. None for a
    // point outside both views.
    std::optional<int> colour_shown_at(int x, int y) const;

    // --- The layers ---------------------------------------------------------------
    // The band of a shape being dragged: the mask's cells in the colour.
    // Takes the mask's cells; the mask holds the band shown before after
    // it.
    void set_band(CellMask& mask, int colour);
    void clear_band();
    // A floating piece over the picture, or none.
    void set_piece(const FloatingPiece* piece);
    // The dashed frame along the border cells of a rectangle, or none.
    void set_frame(std::optional<CellRect> frame);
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
    // A look: a colour in the low byte and the frame's edges along the cell
    // above it.
    using Look = std::uint16_t;
    static constexpr Look kColour = 0xFF;
    static constexpr Look kEdges = 0xF00;

    std::size_t index_of(Cell cell) const {
        return static_cast<std::size_t>(cell.c) * static_cast<std::size_t>(rows_) +
               static_cast<std::size_t>(cell.r);
    }
    Look look_of(const Image& picture, Cell cell, std::size_t index) const;
    bool layered() const { return piece_.has_value() || band_on_ || frame_.has_value(); }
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
        if ((look & kEdges) != 0) {
            paint_edges(cell, look);
        }
    }
    // The frame's dashes of a look with edges.
    void paint_edges(Cell cell, Look look) const;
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
    std::optional<FloatingPiece> piece_;
    std::optional<CellRect> frame_;
};

} // namespace pixmora
