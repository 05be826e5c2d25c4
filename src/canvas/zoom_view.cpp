// The views and their composition. What they show of a cell is its look,
// remembered per cell as shown; a change marks the cells it may touch, and
// a flush compares their new looks with the shown ones.
#include "canvas/zoom_view.h"

#include "canvas/layout.h"
#include "platform/kit.h"
#include "platform/palette.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pixmora {
namespace {

using L = ScreenLayout;

// The frame's edges along a cell.
constexpr std::uint16_t kLeftEdge = 1U << 8U;
constexpr std::uint16_t kTopEdge = 1U << 9U;
constexpr std::uint16_t kRightEdge = 1U << 10U;
constexpr std::uint16_t kBottomEdge = 1U << 11U;

// The frame's dashes: two screen pixels light, two dark.
constexpr int kFrameLight = 15;
constexpr int kFrameDark = 0;

// The dash a screen pixel of the zoom box's frame belongs to: pixels pair
// up from even coordinates, and neighbouring pairs alternate.
int dash(int x, int y) {
    // Taken from screen coordinates, not from the cell, so the dashes run on from one cell to the
    // next: at y = 10, x = 4 and 5 give 2 + 5 = 7, dark, and x = 6 and 7 give 8, light.
    const int pairs = (x / 2) + (y / 2);
    return pairs % 2 == 0 ? kFrameLight : kFrameDark;
}

// Rounds down where plain division rounds toward zero: with 8-pixel cells a point one pixel left
// of cell 0 gives -1, not 0. The divisor must be positive.
int floor_div(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// A line drawn over a cell's colour: white over dark colours, black over
// light ones.
int guide_colour(int colour) {
    const Rgb rgb = vga_palette()[static_cast<std::size_t>(colour & 0xFF)];
    // The weights add up to 1000, so the sum is compared with 128 * 1000 instead of being divided.
    // Blue 255 alone gives 29070 and takes the light line.
    const int light = 299 * rgb.r + 587 * rgb.g + 114 * rgb.b;
    return light < 128 * 1000 ? kFrameLight : kFrameDark;
}

// The edges of the frame that run along a cell of its border.
std::uint16_t frame_edges(const CellRect& frame, Cell cell) {
    if (!frame.holds(cell)) {
        return 0;
    }
    std::uint16_t edges = 0;
    edges |= cell.c == frame.c1 ? kLeftEdge : 0;
    edges |= cell.c == frame.c2 ? kRightEdge : 0;
    edges |= cell.r == frame.r1 ? kTopEdge : 0;
    edges |= cell.r == frame.r2 ? kBottomEdge : 0;
    return edges;
}

} // namespace

ZoomView::ZoomView(int columns, int rows) {
    show_picture_of(columns, rows);
    // The editor screen is drawn with both views blank before anything is
    // shown.
    redraw_pending_ = false;
}

// The last level that fits wins, so kZoomLevels must rise from small to large; a picture too large
// at every level gets the first one and is shown in part.
int ZoomView::opening_zoom(int columns, int rows) {
    const int width = L::zoom_cells.x2 - L::zoom_cells.x1 + 1;
    const int height = L::zoom_cells.y2 - L::zoom_cells.y1 + 1;
    int zoom = kZoomLevels.front();
    for (const int level : kZoomLevels) {
        if (columns * level <= width && rows * level <= height) {
            zoom = level;
        }
    }
    return zoom;
}

// Starts afresh for a picture of this size: the per-cell arrays are sized again and the band,
// pieces, frame and footprint go. The axes stay as they were set. Size, zoom and origin must be in
// place before place_views() works from them.
void ZoomView::show_picture_of(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    cell_size_ = opening_zoom(columns, rows);
    origin_ = {};
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    shown_.assign(cells, 0);
    marked_.assign(cells, 0);
    dirty_.clear();
    dirty_.reserve(cells);
    changed_.reserve(cells);
    looks_.reserve(cells);
    all_dirty_ = false;
    band_ = CellMask{};
    band_on_ = false;
    pieces_.clear();
    frame_.reset();
    footprint_ = CellMask{};
    footprint_cells_.clear();
    place_views();
    redraw_pending_ = true;
}

// Works out what depends on the zoom and the origin; whatever changes cell_size_ or origin_ must
// call it before the next drawing or hit test.
void ZoomView::place_views() {
    const Rect& zoom = L::zoom_cells;
    const Rect& box = L::picture_area;
    shown_columns_ = std::min(columns_, (zoom.x2 - zoom.x1 + 1) / cell_size_);
    shown_rows_ = std::min(rows_, (zoom.y2 - zoom.y1 + 1) / cell_size_);
    // The origin is pulled back until the last shown column and row exist. The upper limit cannot
    // be negative, since no more columns or rows are shown than there are.
    origin_ = {std::clamp(origin_.c, 0, columns_ - shown_columns_),
               std::clamp(origin_.r, 0, rows_ - shown_rows_)};
    // Where cell 0 would stand, even when it is scrolled out of sight. With the box at x = 10, a
    // zoom of 8 and origin column 3 this is -14, and column 3 lands at -14 + 24 = 10.
    zoom_x_ = zoom.x1 - cell_size_ * origin_.c;
    zoom_y_ = zoom.y1 - cell_size_ * origin_.r;
    // The box shows the part of a larger picture whose middle is the
    // middle of what the zoom box shows.
    box_columns_ = std::min(columns_, box.x2 - box.x1 + 1);
    box_rows_ = std::min(rows_, box.y2 - box.y1 + 1);
    box_origin_ = {
        std::clamp(origin_.c + shown_columns_ / 2 - box_columns_ / 2, 0, columns_ - box_columns_),
        std::clamp(origin_.r + shown_rows_ / 2 - box_rows_ / 2, 0, rows_ - box_rows_)};
    picture_x_ = box.x1 - box_origin_.c;
    picture_y_ = box.y1 - box_origin_.r;
}

Rect ZoomView::zoom_area() const {
    const Rect& zoom = L::zoom_cells;
    return {zoom.x1, zoom.y1, zoom.x1 + cell_size_ * shown_columns_ - 1,
            zoom.y1 + cell_size_ * shown_rows_ - 1};
}

Rect ZoomView::picture_area() const {
    const Rect& box = L::picture_area;
    return {box.x1, box.y1, box.x1 + box_columns_ - 1, box.y1 + box_rows_ - 1};
}

Rect ZoomView::zoom_rect(Cell cell) const {
    const int x = zoom_x_ + cell_size_ * cell.c;
    const int y = zoom_y_ + cell_size_ * cell.r;
    return {x, y, x + cell_size_ - 1, y + cell_size_ - 1};
}

ScreenPoint ZoomView::picture_point(Cell cell) const {
    return {picture_x_ + cell.c, picture_y_ + cell.r};
}

// The result is not held to the picture: a point beyond the edge gives a cell outside it, even a
// negative one. cell_under() is the checked form.
Cell ZoomView::cell_at(int x, int y) const {
    return {floor_div(x - zoom_x_, cell_size_), floor_div(y - zoom_y_, cell_size_)};
}

std::optional<Cell> ZoomView::cell_under(int x, int y) const {
    if (!zoom_area().holds(x, y)) {
        return std::nullopt;
    }
    return cell_at(x, y);
}

std::optional<Cell> ZoomView::cell_shown_at(int x, int y) const {
    const Rect box = picture_area();
    if (x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2) {
        return Cell{x - picture_x_, y - picture_y_};
    }
    return cell_under(x, y);
}

CellGrid ZoomView::cell_grid() const {
    return CellGrid{zoom_area(), cell_size_, cell_size_};
}

bool ZoomView::zoom_around(int cell_size, int x, int y) {
    if (cell_size == cell_size_ ||
        std::find(kZoomLevels.begin(), kZoomLevels.end(), cell_size) == kZoomLevels.end()) {
        return false;
    }
    const Rect area = zoom_area();
    if (!area.holds(x, y)) {
        x = area.x1 + (area.x2 - area.x1) / 2;
        y = area.y1 + (area.y2 - area.y1) / 2;
    }
    // Must be read before cell_size_ changes, since cell_at() works with the old zoom and the old
    // offsets.
    const Cell under = cell_at(x, y);
    const Rect& zoom = L::zoom_cells;
    cell_size_ = cell_size;
    // Puts the same cell under the point again: if cell 20 lies 80 pixels from the left, a zoom of
    // 16 puts 80 / 16 = 5 columns before it and the origin becomes 15. place_views() may still
    // shift this near the picture's edges.
    origin_ = {under.c - (x - zoom.x1) / cell_size, under.r - (y - zoom.y1) / cell_size};
    place_views();
    redraw_pending_ = true;
    return true;
}

bool ZoomView::zoom_step(bool in, int x, int y) {
    const auto at = std::find(kZoomLevels.begin(), kZoomLevels.end(), cell_size_);
    if (in) {
        return at + 1 < kZoomLevels.end() && zoom_around(*(at + 1), x, y);
    }
    return at > kZoomLevels.begin() && zoom_around(*(at - 1), x, y);
}

bool ZoomView::scroll_to(Cell origin) {
    const Cell before = origin_;
    origin_ = origin;
    place_views();
    // Compared after place_views() has limited the origin, so a scroll against the edge returns
    // false and costs no redraw.
    if (origin_ == before) {
        return false;
    }
    redraw_pending_ = true;
    return true;
}

bool ZoomView::scroll_by(int columns, int rows) {
    return scroll_to({origin_.c + columns, origin_.r + rows});
}

// Answers true once after a redraw() and clears the flag, so it is for a single caller; a second
// one would miss the move.
bool ZoomView::take_moved() {
    const bool moved = moved_;
    moved_ = false;
    return moved;
}

OnionSkin ZoomView::onion_skin(const Image* before, const Image* after) const {
    // Over the cells the zoom box shows, from its origin.
    OnionSkin skin{zoom_area(), cell_size_, cell_size_, shown_columns_, shown_rows_, {}, {}};
    const auto shown_part = [this](const Image& frame, std::vector<std::uint8_t>& out) {
        out.reserve(static_cast<std::size_t>(shown_columns_) *
                    static_cast<std::size_t>(shown_rows_));
        for (int c = origin_.c; c < origin_.c + shown_columns_; ++c) {
            // Pixels lie column by column, so the shown rows of a column are one unbroken run. The
            // frames must have the size of the view's picture, as index_of() is the view's own.
            const std::uint8_t* const column = frame.pixels().data() + index_of({c, origin_.r});
            out.insert(out.end(), column, column + shown_rows_);
        }
    };
    if (before != nullptr) {
        shown_part(*before, skin.before);
    }
    if (after != nullptr) {
        shown_part(*after, skin.after);
    }
    return skin;
}

int ZoomView::read_cell(Cell cell) const {
    const ScreenPoint at = picture_point(cell);
    return read_point(at.x, at.y);
}

void ZoomView::read_picture(Image& picture) const {
    for (const Cell cell : picture.cells()) {
        picture.at(cell) = static_cast<std::uint8_t>(read_cell(cell));
    }
}

// Searches from the last piece back, so a later piece lies over an earlier one, as it does in
// compose_all(). A cell in the clear colour lets the search go on to the piece below; nullopt
// leaves the picture's own colour. A clear colour of -1 matches no pixel.
std::optional<std::uint8_t> ZoomView::piece_colour(Cell cell) const {
    for (auto piece = pieces_.rbegin(); piece != pieces_.rend(); ++piece) {
        if (piece->rect().holds(cell)) {
            const std::uint8_t colour =
                piece->pixels.at({cell.c - piece->at.c, cell.r - piece->at.r});
            if (colour != clear_colour_) {
                return colour;
            }
        }
    }
    return std::nullopt;
}

ZoomView::Look ZoomView::guide_bits(Cell cell, std::size_t index) const {
    Look bits = 0;
    if (axes_.vertical && cell.c == columns_ / 2) {
        bits |= kAxisColumn;
    }
    if (axes_.horizontal && cell.r == rows_ / 2) {
        bits |= kAxisRow;
    }
    // footprint_ is empty after show_picture_of() until a footprint is set, so the list is tested
    // before the mask is indexed.
    if (!footprint_cells_.empty() && footprint_[index] != 0) {
        bits |= kFootprint;
    }
    return bits;
}

// A cell can be visited more than once, for instance where an axis crosses the frame, so the
// visitor must allow repeats: compose_all() just adds bits and paint_whole() paints the same lines
// again.
template <typename Visit>
void ZoomView::for_each_overlay_cell(Visit visit) const {
    if (frame_) {
        for_each_border_cell(*frame_, visit);
    }
    if (axes_.vertical) {
        for (int r = 0; r < rows_; ++r) {
            visit(Cell{columns_ / 2, r});
        }
    }
    if (axes_.horizontal) {
        for (int c = 0; c < columns_; ++c) {
            visit(Cell{c, rows_ / 2});
        }
    }
    for (const Cell cell : footprint_cells_) {
        visit(cell);
    }
}

std::optional<int> ZoomView::colour_shown_at(int x, int y) const {
    const std::optional<Cell> cell = cell_shown_at(x, y);
    if (!cell) {
        return std::nullopt;
    }
    return shown_colour(*cell);
}

// Builds one cell's look from the bottom up: the picture, the pieces, the band, then the frame and
// guide bits on top. compose_all() does the same for all cells, and the two must agree, because
// flush() may use either and compares with the same shown_.
ZoomView::Look ZoomView::look_of(const Image& picture, Cell cell, std::size_t index) const {
    Look look = picture[index];
    if (!pieces_.empty()) {
        look = piece_colour(cell).value_or(look);
    }
    if (band_on_ && band_[index] != 0) {
        look = static_cast<Look>(band_colour_ & kColour);
    }
    if (frame_) {
        look |= frame_edges(*frame_, cell);
    }
    return look | guide_bits(cell, index);
}

// Takes the new mask by swapping: on return the caller's mask holds the band shown until now and
// must be filled again before it is used. Cells that differ between the two are marked for the
// next flush.
void ZoomView::set_band(CellMask& mask, int colour) {
    if (band_.size() != mask.size()) {
        band_ = CellMask(mask.width(), mask.height());
    }
    const std::uint8_t* const next = mask.pixels().data();
    const std::uint8_t* const shown = band_.pixels().data();
    const int rows = mask.height();
    // Most cells stay as they were: a column is compared eight cells at a
    // time.
    for (int c = 0; c < mask.width(); ++c) {
        const std::uint8_t* const a = next + mask.index({c, 0});
        const std::uint8_t* const b = shown + mask.index({c, 0});
        int r = 0;
        for (; r + 8 <= rows; r += 8) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            // memcpy reads the eight bytes at any alignment. With 20 rows this loop covers rows 0
            // to 15 and the one below takes 16 to 19.
            std::memcpy(&x, a + r, sizeof x);
            std::memcpy(&y, b + r, sizeof y);
            if (x == y) {
                continue;
            }
            for (int k = r; k < r + 8; ++k) {
                if (a[k] != b[k]) {
                    invalidate({c, k});
                }
            }
        }
        for (; r < rows; ++r) {
            if (a[r] != b[r]) {
                invalidate({c, r});
            }
        }
    }
    // The comparison above misses cells set in both masks, which still change when the colour
    // does. This must run before the swap, while band_ is still the old band.
    if (band_on_ && colour != band_colour_) {
        std::size_t i = 0;
        for (const Cell cell : band_.cells()) {
            if (shown[i++] != 0) {
                invalidate(cell);
            }
        }
    }
    std::swap(band_, mask);
    band_colour_ = colour;
    band_on_ = true;
}

void ZoomView::clear_band() {
    std::uint8_t* const band = band_.pixels().data();
    std::size_t i = 0;
    for (int c = 0; c < band_.width(); ++c) {
        for (int r = 0; r < band_.height(); ++r, ++i) {
            if (band[i] != 0) {
                invalidate({c, r});
                // The mask is emptied too, because the next set_band() marks differences from it:
                // a cell left set would count as already shown and not be painted.
                band[i] = 0;
            }
        }
    }
    band_on_ = false;
}

void ZoomView::set_pieces(std::span<const FloatingPiece> pieces, int clear_colour) {
    if (clear_colour == clear_colour_ &&
        std::equal(pieces.begin(), pieces.end(), pieces_.begin(), pieces_.end())) {
        return;
    }
    for (const FloatingPiece& piece : pieces_) {
        invalidate_rect(piece.rect());
    }
    pieces_.assign(pieces.begin(), pieces.end());
    clear_colour_ = clear_colour;
    for (const FloatingPiece& piece : pieces_) {
        invalidate_rect(piece.rect());
    }
}

void ZoomView::set_frame(std::optional<CellRect> frame) {
    if (frame_ == frame) {
        return;
    }
    // Inside the frame no look changes, so the borders of the old and the new frame are enough.
    if (frame_) {
        invalidate_border(*frame_);
    }
    frame_ = frame;
    if (frame_) {
        invalidate_border(*frame_);
    }
}

void ZoomView::set_footprint(std::span<const Cell> cells) {
    if (std::equal(cells.begin(), cells.end(), footprint_cells_.begin(), footprint_cells_.end())) {
        return;
    }
    if (footprint_.size() != shown_.size()) {
        footprint_ = CellMask(columns_, rows_);
    }
    // A cell of both footprints keeps its look, but its edges may change
    // with its neighbours: every cell of either is painted again.
    const auto repaint = [this](Cell cell) {
        invalidate(cell);
        // kUnknown is a look no cell can have, so the flush finds a difference and paints the cell
        // even if its new look equals the old.
        shown_[index_of(cell)] = kUnknown;
    };
    // The old cells are cleared before the new ones are set; the other way round a cell in both
    // would end up 0. The cells must lie inside the picture.
    for (const Cell cell : footprint_cells_) {
        footprint_.at(cell) = 0;
        repaint(cell);
    }
    footprint_cells_.assign(cells.begin(), cells.end());
    for (const Cell cell : footprint_cells_) {
        footprint_.at(cell) = 1;
        repaint(cell);
    }
}

void ZoomView::invalidate_axes(Mirror axes) {
    if (axes.vertical) {
        invalidate_rect({columns_ / 2, 0, columns_ / 2, rows_ - 1});
    }
    if (axes.horizontal) {
        invalidate_rect({0, rows_ / 2, columns_ - 1, rows_ / 2});
    }
}

void ZoomView::set_axes(Mirror axes) {
    if (axes == axes_) {
        return;
    }
    // Turning an axis on or off needs the same repaint, so just the axes that differ are marked.
    invalidate_axes({axes.vertical != axes_.vertical, axes.horizontal != axes_.horizontal});
    axes_ = axes;
}

// Unlike clear_band() and set_frame(), this marks nothing, which suits a screen about to be drawn
// afresh. Otherwise the old layers stay visible until their cells are marked for another reason.
// The band's mask is zeroed for the next comparison in set_band().
void ZoomView::drop_layers() {
    std::fill(band_.begin(), band_.end(), std::uint8_t{0});
    band_on_ = false;
    pieces_.clear();
    frame_.reset();
    for (const Cell cell : footprint_cells_) {
        footprint_.at(cell) = 0;
    }
    footprint_cells_.clear();
    axes_ = Mirror{};
}

void ZoomView::invalidate(Cell cell) {
    const std::size_t index = index_of(cell);
    // marked_ lets a cell into the list once. When all cells are due the list stops growing, but
    // what it already holds stays until the flush, which clears those marks.
    if (!all_dirty_ && marked_[index] == 0) {
        marked_[index] = 1;
        dirty_.push_back(cell);
    }
}

void ZoomView::invalidate_all() {
    all_dirty_ = true;
}

void ZoomView::invalidate_rect(CellRect rect) {
    const CellRect inside = clipped(rect);
    const long area = static_cast<long>(inside.c2 - inside.c1 + 1) * (inside.r2 - inside.r1 + 1);
    // Both sides are tested since two negative lengths give a positive area: a 10 by 10 piece at
    // (-50, -50) is clipped to 0 to -41 each way, and -40 * -40 = 1600 would pass for a large one.
    if (inside.c1 <= inside.c2 && inside.r1 <= inside.r2 &&
        area >= static_cast<long>(kWholeViewCells)) {
        invalidate_all();
        return;
    }
    for (int c = inside.c1; c <= inside.c2; ++c) {
        for (int r = inside.r1; r <= inside.r2; ++r) {
            invalidate({c, r});
        }
    }
}

CellRect ZoomView::clipped(CellRect rect) const {
    return {std::max(rect.c1, 0), std::max(rect.r1, 0), std::min(rect.c2, columns_ - 1),
            std::min(rect.r2, rows_ - 1)};
}

template <typename Visit>
void ZoomView::for_each_border_cell(CellRect rect, Visit visit) const {
    // Only the border cells can hold an edge: the first and last column
    // whole, and the first and last row of those between.
    const CellRect inside = clipped(rect);
    for (int c = inside.c1; c <= inside.c2; ++c) {
        // Tested against rect, not the clipped part: with columns -2 to 5, column 0 is where the
        // picture cuts the frame and not one of its sides, so just its top and bottom cells are
        // visited.
        if (c == rect.c1 || c == rect.c2) {
            for (int r = inside.r1; r <= inside.r2; ++r) {
                visit(Cell{c, r});
            }
            continue;
        }
        if (rect.r1 >= inside.r1 && rect.r1 <= inside.r2) {
            visit(Cell{c, rect.r1});
        }
        if (rect.r2 != rect.r1 && rect.r2 >= inside.r1 && rect.r2 <= inside.r2) {
            visit(Cell{c, rect.r2});
        }
    }
}

void ZoomView::invalidate_border(CellRect rect) {
    for_each_border_cell(rect, [this](Cell cell) { invalidate(cell); });
}

void ZoomView::paint_overlays(Cell cell, Look look) const {
    static_assert((kLeftEdge | kTopEdge | kRightEdge | kBottomEdge) == kFrameEdges);
    static_assert((kFrameEdges | kFootprint | kAxisColumn | kAxisRow) == kOverlays);
    // kUnknown needs a bit that no real look uses, or set_footprint() could not force a repaint
    // with it.
    static_assert((kUnknown & ~(kOverlays | kColour)) != 0);
    if ((look & kFrameEdges) != 0 && in_picture_box(cell)) {
        draw_point(kDrawReplace, (cell.c + cell.r) % 2 == 0 ? kFrameLight : kFrameDark,
                   picture_x_ + cell.c, picture_y_ + cell.r);
    }
    // The rest are lines of the zoom box alone.
    if (!in_zoom_box(cell)) {
        return;
    }
    const Rect box = zoom_rect(cell);
    if ((look & kFrameEdges) != 0) {
        // Each edge of the frame is dashes of two pixels, the last one cut
        // short by the cell's end at an odd zoom.
        for (int i = 0; i < cell_size_; i += 2) {
            const int last = std::min(i + 1, cell_size_ - 1);
            if ((look & kLeftEdge) != 0) {
                fill_box(kDrawReplace, dash(box.x1, box.y1 + i), box.x1, box.y1 + i, box.x1,
                         box.y1 + last);
            }
            if ((look & kRightEdge) != 0) {
                fill_box(kDrawReplace, dash(box.x2, box.y1 + i), box.x2, box.y1 + i, box.x2,
                         box.y1 + last);
            }
            if ((look & kTopEdge) != 0) {
                fill_box(kDrawReplace, dash(box.x1 + i, box.y1), box.x1 + i, box.y1, box.x1 + last,
                         box.y1);
            }
            if ((look & kBottomEdge) != 0) {
                fill_box(kDrawReplace, dash(box.x1 + i, box.y2), box.x1 + i, box.y2, box.x1 + last,
                         box.y2);
            }
        }
    }
    // The axes and the footprint over the frame.
    const int line = guide_colour(static_cast<int>(look & kColour));
    if ((look & kAxisColumn) != 0) {
        // With an even number of columns the axis lies between two cells, on the left edge of
        // column columns_ / 2, which is 4 of 8. With an odd number it runs through the middle of
        // the middle column, 4 of 9.
        const int x = box.x1 + (columns_ % 2 == 0 ? 0 : cell_size_ / 2);
        fill_box(kDrawReplace, line, x, box.y1, x, box.y2);
    }
    if ((look & kAxisRow) != 0) {
        const int y = box.y1 + (rows_ % 2 == 0 ? 0 : cell_size_ / 2);
        fill_box(kDrawReplace, line, box.x1, y, box.x2, y);
    }
    if ((look & kFootprint) == 0) {
        return;
    }
    // The footprint's outline: the edges no other cell of it shares.
    const auto outside = [this](int c, int r) {
        // A place outside the picture counts as outside the footprint, so the outline is closed
        // along the picture's edge; contains() must come first, as at() needs a cell inside.
        return !footprint_.contains({c, r}) || footprint_.at({c, r}) == 0;
    };
    if (outside(cell.c - 1, cell.r)) {
        fill_box(kDrawReplace, line, box.x1, box.y1, box.x1, box.y2);
    }
    if (outside(cell.c + 1, cell.r)) {
        fill_box(kDrawReplace, line, box.x2, box.y1, box.x2, box.y2);
    }
    if (outside(cell.c, cell.r - 1)) {
        fill_box(kDrawReplace, line, box.x1, box.y1, box.x2, box.y1);
    }
    if (outside(cell.c, cell.r + 1)) {
        fill_box(kDrawReplace, line, box.x1, box.y2, box.x2, box.y2);
    }
}

void ZoomView::compose_all(const Image& picture) {
    // flush() uses looks_ as a short list of changed cells, so it is brought back to one entry per
    // cell here.
    looks_.resize(shown_.size());
    const std::uint8_t* const pixels = picture.pixels().data();
    Look* const looks = looks_.data();
    for (std::size_t i = 0; i < looks_.size(); ++i) {
        looks[i] = pixels[i];
    }
    for (const FloatingPiece& floating : pieces_) {
        const CellRect inside = clipped(floating.rect());
        const Image& piece = floating.pixels;
        for (int c = inside.c1; c <= inside.c2; ++c) {
            // Starts in the piece at its first visible cell: a piece placed at column -3 is read
            // from its own column 3. Both arrays run down a column, so from and to move on
            // together.
            const std::uint8_t* from =
                piece.pixels().data() + piece.index({c - floating.at.c, inside.r1 - floating.at.r});
            Look* to = looks + index_of({c, inside.r1});
            for (int r = inside.r1; r <= inside.r2; ++r, ++from, ++to) {
                if (*from != clear_colour_) {
                    *to = *from;
                }
            }
        }
    }
    if (band_on_) {
        const auto colour = static_cast<Look>(band_colour_ & kColour);
        const std::uint8_t* const band = band_.pixels().data();
        for (std::size_t i = 0; i < looks_.size(); ++i) {
            if (band[i] != 0) {
                looks[i] = colour;
            }
        }
    }
    // The bits come last because the steps above overwrite the whole look. Just the overlay cells
    // are visited; the others have no bits to add.
    for_each_overlay_cell([&](Cell cell) {
        const std::size_t index = index_of(cell);
        Look bits = guide_bits(cell, index);
        if (frame_) {
            bits |= frame_edges(*frame_, cell);
        }
        looks_[index] |= bits;
    });
}

// Copies a part of the picture into colours_ column by column, the order in which draw_block() is
// also given the picture's own pixels. The mask drops the overlay bits of a look.
template <typename Colour>
void ZoomView::gather(const Colour* all, Cell from, int columns, int rows) {
    colours_.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    std::uint8_t* out = colours_.data();
    for (int c = 0; c < columns; ++c) {
        const Colour* column = all + index_of({from.c + c, from.r});
        for (int r = 0; r < rows; ++r) {
            *out++ = static_cast<std::uint8_t>(column[r] & kColour);
        }
    }
}

void ZoomView::paint_whole(const std::vector<Look>& looks) {
    const Rect zoom = zoom_area();
    const Rect box = picture_area();
    gather(looks.data(), origin_, shown_columns_, shown_rows_);
    draw_block(kDrawReplace, zoom.x1, zoom.y1, shown_columns_, shown_rows_, cell_size_, colours_);
    // colours_ still holds the zoom box's part, which serves for the picture box as well when both
    // show the same cells.
    if (box_origin_ != origin_ || box_columns_ != shown_columns_ || box_rows_ != shown_rows_) {
        gather(looks.data(), box_origin_, box_columns_, box_rows_);
    }
    draw_block(kDrawReplace, box.x1, box.y1, box_columns_, box_rows_, 1, colours_);
    for_each_overlay_cell([&](Cell cell) {
        const Look look = looks[index_of(cell)];
        if ((look & kOverlays) != 0) {
            paint_overlays(cell, look);
        }
    });
}

void ZoomView::paint_whole_picture(const Image& picture) {
    const Rect zoom = zoom_area();
    const Rect box = picture_area();
    if (shown_columns_ == columns_ && shown_rows_ == rows_ && box_columns_ == columns_ &&
        box_rows_ == rows_) {
        draw_block(kDrawReplace, zoom.x1, zoom.y1, columns_, rows_, cell_size_, picture.pixels());
        draw_block(kDrawReplace, box.x1, box.y1, columns_, rows_, 1, picture.pixels());
        return;
    }
    gather(picture.pixels().data(), origin_, shown_columns_, shown_rows_);
    draw_block(kDrawReplace, zoom.x1, zoom.y1, shown_columns_, shown_rows_, cell_size_, colours_);
    gather(picture.pixels().data(), box_origin_, box_columns_, box_rows_);
    draw_block(kDrawReplace, box.x1, box.y1, box_columns_, box_rows_, 1, colours_);
}

void ZoomView::redraw(const Image& picture) {
    redraw_pending_ = false;
    moved_ = true;
    // Everything is painted below, so what was marked is dropped; the marks go too, or
    // invalidate() would keep these cells out of the list from then on.
    for (const Cell cell : dirty_) {
        marked_[index_of(cell)] = 0;
    }
    dirty_.clear();
    all_dirty_ = false;
    const CursorHidden hidden;
    // What the views showed before may lie beyond the cells they show now.
    fill_box(kDrawReplace, L::blank_colour, L::zoom_cells.x1, L::zoom_cells.y1, L::zoom_cells.x2,
             L::zoom_cells.y2);
    fill_box(kDrawReplace, L::blank_colour, L::picture_area.x1, L::picture_area.y1,
             L::picture_area.x2, L::picture_area.y2);
    if (layered()) {
        compose_all(picture);
        paint_whole(looks_);
        // The composed looks are now what the screen shows. looks_ gets the old array as scratch
        // space, which compose_all() overwrites in full.
        std::swap(shown_, looks_);
        return;
    }
    paint_whole_picture(picture);
    const std::uint8_t* const pixels = picture.pixels().data();
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        shown_[i] = pixels[i];
    }
}

// Brings the screen up to date with the picture and the layers. A pending redraw paints
// everything; otherwise the marked cells are compared with shown_, and those whose look differs
// are painted. With many marked cells flush_all() compares the whole picture instead.
void ZoomView::flush(const Image& picture) {
    if (redraw_pending_) {
        redraw(picture);
        return;
    }
    if (dirty_.empty() && !all_dirty_) {
        return;
    }
    for (const Cell cell : dirty_) {
        marked_[index_of(cell)] = 0;
    }
    if (all_dirty_ || dirty_.size() >= kWholeViewCells) {
        dirty_.clear();
        all_dirty_ = false;
        flush_all(picture);
        return;
    }
    changed_.clear();
    // Here looks_ runs parallel to changed_, one entry for each cell to paint, not one for each
    // cell of the picture.
    looks_.clear();
    const bool layers = layered();
    for (const Cell cell : dirty_) {
        const std::size_t index = index_of(cell);
        const Look look = layers ? look_of(picture, cell, index) : Look{picture[index]};
        if (look != shown_[index]) {
            changed_.push_back(cell);
            looks_.push_back(look);
        }
    }
    dirty_.clear();
    if (changed_.empty()) {
        return;
    }
    const CursorHidden hidden;
    for (std::size_t k = 0; k < changed_.size(); ++k) {
        paint_cell(changed_[k], looks_[k]);
        // shown_ must follow the painting, or later flushes would compare with a look that is not
        // on the screen.
        shown_[index_of(changed_[k])] = looks_[k];
    }
}

void ZoomView::flush_all(const Image& picture) {
    if (!layered()) {
        flush_picture(picture);
        return;
    }
    compose_all(picture);
    // Most looks stay as they were: a column is compared four cells at a
    // time.
    changed_.clear();
    const Look* const looks = looks_.data();
    const Look* const shown = shown_.data();
    for (int c = 0; c < columns_; ++c) {
        const std::size_t column = index_of({c, 0});
        int r = 0;
        for (; r + 4 <= rows_; r += 4) {
            // Compares the raw bytes of four looks at once; the loop after this one takes the up
            // to three rows left over.
            if (std::memcmp(looks + column + r, shown + column + r, 4 * sizeof(Look)) == 0) {
                continue;
            }
            for (int k = r; k < r + 4; ++k) {
                if (looks[column + k] != shown[column + k]) {
                    changed_.push_back({c, k});
                }
            }
        }
        for (; r < rows_; ++r) {
            if (looks[column + r] != shown[column + r]) {
                changed_.push_back({c, r});
            }
        }
    }
    if (changed_.empty()) {
        return;
    }
    const CursorHidden hidden;
    // From this many changed cells on, both views are painted as blocks instead of cell by cell.
    if (changed_.size() >= kWholeViewCells) {
        paint_whole(looks_);
        std::swap(shown_, looks_);
        return;
    }
    for (const Cell cell : changed_) {
        const std::size_t index = index_of(cell);
        paint_cell(cell, looks_[index]);
        shown_[index] = looks_[index];
    }
}

// The views show the picture alone: its pixels are the looks.
void ZoomView::flush_picture(const Image& picture) {
    const std::uint8_t* const pixels = picture.pixels().data();
    Look* const shown = shown_.data();
    // Counted first, so the way to paint is chosen before anything is drawn, and nothing is drawn
    // when the count is 0.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        changed += shown[i] != pixels[i] ? 1 : 0;
    }
    if (changed == 0) {
        return;
    }
    const CursorHidden hidden;
    if (changed >= kWholeViewCells) {
        paint_whole_picture(picture);
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            shown[i] = pixels[i];
        }
        return;
    }
    std::size_t i = 0;
    for (const Cell cell : picture.cells()) {
        if (shown_[i] != picture[i]) {
            paint_cell(cell, picture[i]);
            shown_[i] = picture[i];
        }
        ++i;
    }
}

// Look 0 stands for a blank cell, as in show_picture_of(). Nothing is marked here, so the picture
// comes back when its cells are next marked or a redraw is pending.
void ZoomView::screen_blanked() {
    std::fill(shown_.begin(), shown_.end(), Look{0});
}

} // namespace pixmora
