// The selection, its floating piece and the clipboard. What the views show
// beyond the picture (the frame, a floating piece) is one overlay of cells:
// every change of it repaints only the cells whose look changes, and a cell
// it leaves is shown from the picture in memory again.
#include "canvas/selection.h"

#include "canvas/edits.h"
#include "canvas/picture.h"
#include "canvas/tools.h"
#include "platform/keyboard.h"
#include "platform/kit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace pixmora {
namespace {

// An overlay cell: kNothing, or a colour in the low byte and the edges of
// the frame that run along the cell above it.
constexpr std::uint16_t kNothing = 0xFFFF;
// The edges take bits 8 to 11, above the colour byte, so a used cell is at most 0x0FFF and can't
// be mistaken for kNothing.
constexpr std::uint16_t kLeftEdge = 1U << 8U;
constexpr std::uint16_t kTopEdge = 1U << 9U;
constexpr std::uint16_t kRightEdge = 1U << 10U;
constexpr std::uint16_t kBottomEdge = 1U << 11U;
constexpr std::uint16_t kEdges = kLeftEdge | kTopEdge | kRightEdge | kBottomEdge;

// The frame's dashes: two screen pixels light, two dark.
constexpr int kFrameLight = 15;
constexpr int kFrameDark = 0;

using Overlay = std::array<std::uint16_t, kPicturePixels>;

// A rectangle of colours, column by column like the picture.
struct Piece {
    int width = 0;
    int height = 0;
    std::array<std::uint8_t, kPicturePixels> pixels{};
    // The stride is the piece's own height, so width and height must be set before any cell is
    // reached. The array limits the area and not the sides: a whole picture turned to 75 x 100
    // still fits.
    std::uint8_t& at(int i, int j) { return pixels[static_cast<std::size_t>(i * height + j)]; }
    std::uint8_t at(int i, int j) const { return pixels[static_cast<std::size_t>(i * height + j)]; }
};

// The one selection of the editor. When it is shown, a floating piece goes before a band and a
// band before a marked rectangle, so at most one of the three is drawn.
struct Selection {
    bool marked = false;
    CellRect rect;
    // A band being dragged from the anchor to the pointer's cell.
    bool banding = false;
    ZoomCell anchor;
    ZoomCell band_to;
    // The floating piece, its top-left cell, and its grab while dragged.
    bool floating = false;
    Piece piece;
    int left = 0;
    int top = 0;
    bool moving = false;
    ZoomCell grab;
    int grab_left = 0;
    int grab_top = 0;
    bool clipboard_full = false;
    Piece clipboard;
    // The top-left cell of the last selection, where a paste goes.
    ZoomCell last_corner;
    // `shown` records what the screen has over the picture and may change only together with the
    // drawing; `next` is built anew in show_selection() and compared with it.
    Overlay shown{};
    Overlay next{};
};

// The overlays have to be filled with kNothing, since a zero cell would count as an overlay cell
// of colour 0.
Selection fresh_selection() {
    Selection fresh;
    fresh.shown.fill(kNothing);
    fresh.next.fill(kNothing);
    return fresh;
}
Selection selection = fresh_selection();

constexpr CellRect kWholePicture{0, 0, kPictureColumns - 1, kPictureRows - 1};

bool in_picture(int c, int r) {
    return c >= 0 && c < kPictureColumns && r >= 0 && r < kPictureRows;
}

// A rectangle wholly outside the picture comes out with its corners crossed, and loops over it
// then run no times.
CellRect clipped(CellRect rect) {
    return {std::max(rect.c1, 0), std::max(rect.r1, 0), std::min(rect.c2, kPictureColumns - 1),
            std::min(rect.r2, kPictureRows - 1)};
}

bool holds(const CellRect& rect, ZoomCell cell) {
    return cell.c >= rect.c1 && cell.c <= rect.c2 && cell.r >= rect.r1 && cell.r <= rect.r2;
}

ZoomCell clamped_to_picture(ZoomCell cell) {
    return {std::clamp(cell.c, 0, kPictureColumns - 1), std::clamp(cell.r, 0, kPictureRows - 1)};
}

// Worked out from the piece's corner and size alone, so it still holds after `floating` is
// cleared, which place_piece() relies on. It may reach beyond the picture.
CellRect piece_rect() {
    const Selection& s = selection;
    return {s.left, s.top, s.left + s.piece.width - 1, s.top + s.piece.height - 1};
}

// At least one cell of the piece stays in the picture, so it can be
// grabbed again.
void keep_piece_reachable() {
    Selection& s = selection;
    // A piece 10 cells wide may have its left anywhere from -9, where only its last column shows,
    // to 99, where only its first does.
    s.left = std::clamp(s.left, 1 - s.piece.width, kPictureColumns - 1);
    s.top = std::clamp(s.top, 1 - s.piece.height, kPictureRows - 1);
}

// Halves towards minus infinity, where plain division goes towards zero: -3 gives -2 and not -1.
// Positions left of or above the picture are thus rounded the same way as those inside it.
int floor_half(int value) {
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// The frame along the border cells of the rectangle, over what `next`
// holds there (or the picture).
void frame_into(Overlay& overlay, const CellRect& rect) {
    // Edges are tested against the unclipped rectangle, so a side that lies outside the picture is
    // left out rather than drawn along the picture's border.
    const CellRect inside = clipped(rect);
    const auto put = [&](int c, int r) {
        std::uint16_t edges = 0;
        edges |= c == rect.c1 ? kLeftEdge : 0;
        edges |= c == rect.c2 ? kRightEdge : 0;
        edges |= r == rect.r1 ? kTopEdge : 0;
        edges |= r == rect.r2 ? kBottomEdge : 0;
        if (edges == 0) {
            return;
        }
        std::uint16_t& cell = overlay[static_cast<std::size_t>(picture_pixel_index(c, r))];
        // A floating piece must be in the overlay before its frame, so that the border cells keep
        // the piece's colour. The mask drops edges set earlier, which lets the same cell be put
        // twice.
        const std::uint16_t colour =
            cell == kNothing ? static_cast<std::uint16_t>(picture_pixel(c, r)) : cell & 0xFFU;
        cell = static_cast<std::uint16_t>(colour | edges);
    };
    // Only the border cells can hold an edge: the first and last column
    // whole, and the first and last row of those between.
    for (int c = inside.c1; c <= inside.c2; ++c) {
        if (c == rect.c1 || c == rect.c2) {
            for (int r = inside.r1; r <= inside.r2; ++r) {
                put(c, r);
            }
            continue;
        }
        // In a rectangle one row high both values are the same row; the second put gives the same
        // cell again.
        for (const int r : {rect.r1, rect.r2}) {
            if (r >= inside.r1 && r <= inside.r2) {
                put(c, r);
            }
        }
    }
}

// The dash a screen pixel of the zoom box's frame belongs to: pixels pair
// up from even coordinates, and neighbouring pairs alternate.
int dash(int x, int y) {
    // Screen coordinates are used rather than places within the cell, so the dashes run on from
    // one cell to the next: (50, 50) gives 25 + 25, even and light, and (52, 50) gives 26 + 25,
    // odd and dark.
    const int pairs = (x / 2) + (y / 2);
    return pairs % 2 == 0 ? kFrameLight : kFrameDark;
}

// The frame's edges of an overlay cell over what its cell shows.
void show_frame_edges(int c, int r, std::uint16_t look) {
    if ((look & kEdges) == 0) {
        return;
    }
    const int x = kZoomArea.x1 + kZoomCellSize * c;
    const int y = kZoomArea.y1 + kZoomCellSize * r;
    // Each edge is two dashes of two pixels; cells start on even pixels.
    for (int i = 0; i < kZoomCellSize; i += 2) {
        if ((look & kLeftEdge) != 0) {
            fill_box(kDrawReplace, dash(x, y + i), x, y + i, x, y + i + 1);
        }
        if ((look & kRightEdge) != 0) {
            fill_box(kDrawReplace, dash(x + 3, y + i), x + 3, y + i, x + 3, y + i + 1);
        }
        if ((look & kTopEdge) != 0) {
            fill_box(kDrawReplace, dash(x + i, y), x + i, y, x + i + 1, y);
        }
        if ((look & kBottomEdge) != 0) {
            fill_box(kDrawReplace, dash(x + i, y + 3), x + i, y + 3, x + i + 1, y + 3);
        }
    }
    const int px = kPictureArea.x1 + c;
    const int py = kPictureArea.y1 + r;
    // A single pixel has no room for edges, so at true size the frame replaces the pixel's colour
    // and alternates from one pixel to the next.
    draw_point(kDrawReplace, (c + r) % 2 == 0 ? kFrameLight : kFrameDark, px, py);
}

void show_overlay_cell(int c, int r, std::uint16_t look) {
    // The cell goes first, because its fill covers all 4 x 4 pixels and would wipe out the edges.
    show_picture_cell(c, r, look & 0xFFU);
    show_frame_edges(c, r, look);
}

// Shows what the selection's state asks for, repainting only the cells
// whose look changes.
void show_selection() {
    Selection& s = selection;
    // The wanted overlay is built whole from the state and then compared with the shown one, so
    // callers just set the state and call this, without working out which cells to repaint.
    s.next.fill(kNothing);
    if (s.floating) {
        const CellRect rect = piece_rect();
        const CellRect inside = clipped(rect);
        for (int c = inside.c1; c <= inside.c2; ++c) {
            for (int r = inside.r1; r <= inside.r2; ++r) {
                // Storing the bare colour leaves the edge bits clear; frame_into() adds them
                // afterwards.
                s.next[static_cast<std::size_t>(picture_pixel_index(c, r))] =
                    s.piece.at(c - s.left, r - s.top);
            }
        }
        frame_into(s.next, rect);
    } else if (s.banding) {
        frame_into(s.next, {std::min(s.anchor.c, s.band_to.c), std::min(s.anchor.r, s.band_to.r),
                            std::max(s.anchor.c, s.band_to.c), std::max(s.anchor.r, s.band_to.r)});
    } else if (s.marked) {
        frame_into(s.next, s.rect);
    }
    // Counting first leaves the pointer alone when nothing changes. It also picks the way to draw:
    // a new 30 x 30 piece alters 900 cells and redraws both views, while a frame round the whole
    // picture alters 346 and goes cell by cell.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < s.next.size(); ++i) {
        changed += s.next[i] != s.shown[i] ? 1 : 0;
    }
    if (changed == 0) {
        return;
    }
    mouse_hide();
    if (changed >= kWholeViewCells) {
        // Most cells change (a big piece moved): both views drawn whole,
        // then the frame over them.
        PicturePixels look = current_picture();
        // Starting from the picture also restores the cells that the old overlay leaves, so they
        // need no pass of their own.
        for (std::size_t i = 0; i < look.size(); ++i) {
            if (s.next[i] != kNothing) {
                look[i] = static_cast<std::uint8_t>(s.next[i] & 0xFFU);
            }
        }
        show_picture_views(look);
        for (std::size_t i = 0; i < s.next.size(); ++i) {
            if (s.next[i] != kNothing) {
                // The index is taken apart the way picture_pixel_index() builds it: 160 is column
                // 2, row 10.
                show_frame_edges(static_cast<int>(i) / kPictureRows,
                                 static_cast<int>(i) % kPictureRows, s.next[i]);
            }
        }
        s.shown = s.next;
        mouse_show();
        return;
    }
    for (std::size_t i = 0; i < s.next.size(); ++i) {
        if (s.next[i] == s.shown[i]) {
            continue;
        }
        const int c = static_cast<int>(i) / kPictureRows;
        const int r = static_cast<int>(i) % kPictureRows;
        // A cell that has left the overlay gets its colour back from the picture; any other is
        // drawn with its new look.
        if (s.next[i] == kNothing) {
            restore_picture_cell(c, r);
        } else {
            show_overlay_cell(c, r, s.next[i]);
        }
        s.shown[i] = s.next[i];
    }
    mouse_show();
}

// Every overlay cell shown from the picture again, the state kept: for a
// change of the picture under it.
void hide_overlay() {
    // Clearing `shown` along with the screen makes the next show_selection() draw the whole
    // overlay again, with the frame over the picture's new colours.
    Selection& s = selection;
    bool hidden = false;
    for (std::size_t i = 0; i < s.shown.size(); ++i) {
        if (s.shown[i] == kNothing) {
            continue;
        }
        // The pointer is hidden at the first cell to restore, so an empty overlay doesn't touch
        // it, and is shown again just once.
        if (!hidden) {
            mouse_hide();
            hidden = true;
        }
        restore_picture_cell(static_cast<int>(i) / kPictureRows,
                             static_cast<int>(i) % kPictureRows);
        s.shown[i] = kNothing;
    }
    if (hidden) {
        mouse_show();
    }
}

// The corner is kept apart from the rectangle because it outlives the mark: after the selection is
// dropped, a paste still goes there.
void mark(const CellRect& rect) {
    selection.marked = true;
    selection.rect = rect;
    selection.last_corner = {rect.c1, rect.r1};
}

// Nothing is clipped here, so the rectangle must lie within the picture. Callers pass the marked
// rectangle or the whole picture.
Piece piece_of(const CellRect& rect) {
    Piece piece;
    piece.width = rect.c2 - rect.c1 + 1;
    piece.height = rect.r2 - rect.r1 + 1;
    const PicturePixels& picture = current_picture();
    for (int i = 0; i < piece.width; ++i) {
        for (int j = 0; j < piece.height; ++j) {
            piece.at(i, j) = pixel_of(picture, rect.c1 + i, rect.r1 + j);
        }
    }
    return piece;
}

Piece flipped(const Piece& from, FlipAxis axis) {
    // The copy is made for its size; every cell in use is then overwritten. Reading from `from`
    // and writing to `to` keeps a cell from being overwritten before its mirror has been read.
    Piece to = from;
    for (int i = 0; i < from.width; ++i) {
        for (int j = 0; j < from.height; ++j) {
            const int si = axis == FlipAxis::LeftRight ? from.width - 1 - i : i;
            const int sj = axis == FlipAxis::TopBottom ? from.height - 1 - j : j;
            to.at(i, j) = from.at(si, sj);
        }
    }
    return to;
}

// In a piece 3 wide and 2 high the top-left cell (0, 0) goes to (1, 0), the top right of the 2 x 3
// result, when turned clockwise, and to (0, 2), its bottom left, when turned anticlockwise.
Piece turned(const Piece& from, TurnDirection direction) {
    Piece to;
    to.width = from.height;
    to.height = from.width;
    for (int i = 0; i < from.width; ++i) {
        for (int j = 0; j < from.height; ++j) {
            const bool clockwise = direction == TurnDirection::Clockwise;
            const int ti = clockwise ? from.height - 1 - j : j;
            const int tj = clockwise ? i : from.width - 1 - i;
            to.at(ti, tj) = from.at(i, j);
        }
    }
    return to;
}

// The rectangle of a turned piece about the same centre as `rect`.
CellRect turned_rect(const CellRect& rect) {
    // Width and height change places here. Columns 10 to 19 and rows 10 to 13 become columns 13 to
    // 16 and rows 7 to 16.
    const int width = rect.r2 - rect.r1 + 1;
    const int height = rect.c2 - rect.c1 + 1;
    // The start can be negative: for the whole picture c1 is 25 halved to 12 and r1 is -25 halved
    // to -13, so rows at both ends fall outside the picture.
    const int c1 = floor_half(rect.c1 + rect.c2 - width + 1);
    const int r1 = floor_half(rect.r1 + rect.r2 - height + 1);
    return {c1, r1, c1 + width - 1, r1 + height - 1};
}

// Paints `after` into the picture as one step of the history, the overlay
// taken away meanwhile and shown again from the selection's new state.
void change_picture(const PicturePixels& after) {
    // The overlay must go first: paint_picture() repaints only cells that differ from the picture
    // in memory, so it could leave old overlay cells standing. It stays hidden on return, and each
    // caller follows with show_selection().
    hide_overlay();
    mouse_hide();
    // Closes a stroke that is still open before anything is painted, or the two would merge into
    // one undo step. If `after` equals the picture, the closing commit adds no step.
    begin_picture_change();
    paint_picture(after);
    end_picture_change();
    mouse_show();
}

void fill_cells(PicturePixels& pixels, const CellRect& rect, int colour) {
    const CellRect inside = clipped(rect);
    for (int c = inside.c1; c <= inside.c2; ++c) {
        for (int r = inside.r1; r <= inside.r2; ++r) {
            pixel_of(pixels, c, r) = static_cast<std::uint8_t>(colour & 0xFF);
        }
    }
}

void put_piece(PicturePixels& pixels, const Piece& piece, int left, int top) {
    for (int i = 0; i < piece.width; ++i) {
        for (int j = 0; j < piece.height; ++j) {
            // Cells beyond the picture are left out one by one, so a piece that overhangs the
            // border is cut off there, and what overhung is not painted.
            if (in_picture(left + i, top + j)) {
                pixel_of(pixels, left + i, top + j) = piece.at(i, j);
            }
        }
    }
}

// The piece is given up without being painted, so the picture and the history stay as they were.
// The cells it covered are shown from the picture again.
void drop_piece() {
    selection.floating = false;
    selection.moving = false;
    show_selection();
}

// A control key arrives as the letter's place in the alphabet: A is 1, C is 3, V is 22 and X is
// 24.
constexpr std::string_view kCtrlA = "\x01";
constexpr std::string_view kCtrlC = "\x03";
constexpr std::string_view kCtrlV = "\x16";
constexpr std::string_view kCtrlX = "\x18";
// The view over this array is given its length of 2, because one made from the pointer alone would
// end at the leading NUL and be empty.
constexpr char kDeleteCode[] = {'\0', 83};
constexpr std::string_view kEnter = "\r";
constexpr std::string_view kEsc = "\x1b";

// One action and up to two keys for it. A row with one key leaves the second view empty, and the
// loops over the table must skip it.
struct SelectionKey {
    std::array<std::string_view, 2> keys;
    void (*action)(EditorState&) = nullptr;
};

// clang-format off
constexpr std::array<SelectionKey, 11> kSelectionKeys{{
    {{kCtrlA}, select_all},
    {{kCtrlC}, [](EditorState&) { copy_selection(); }},
    {{kCtrlX}, [](EditorState& s) { cut_selection(s); }},
    {{kCtrlV}, paste_piece},
    {{std::string_view{kDeleteCode, 2}}, [](EditorState& s) { delete_selection(s); }},
    {{"h", "H"}, [](EditorState&) { flip_selection(FlipAxis::LeftRight); }},
    {{"v", "V"}, [](EditorState&) { flip_selection(FlipAxis::TopBottom); }},
    {{"r"}, [](EditorState& s) { turn_selection(s, TurnDirection::Clockwise); }},
    {{"R"}, [](EditorState& s) { turn_selection(s, TurnDirection::Anticlockwise); }},
    {{kEnter}, [](EditorState&) { place_piece(true); }},
    {{kEsc}, [](EditorState&) { drop_selection(); }},
}};
// clang-format on

} // namespace

void select_press(EditorState& state, int button) {
    // A held button acts once: without this, the press that puts a piece down would go on to start
    // a band on a later pass.
    if (!take_press()) {
        return;
    }
    Selection& s = selection;
    const ZoomCell cell = zoom_cell_under_cursor(state);
    if (s.floating) {
        if (holds(piece_rect(), cell)) {
            s.moving = true;
            s.grab = cell;
            // The piece's corner at the grab is kept, so that each drag step is reckoned from the
            // start of the drag and not from the step before.
            s.grab_left = s.left;
            s.grab_top = s.top;
            open_tool_drag(Tool::Select, button);
        } else {
            // A press beside the piece paints it into the picture and does no more; a new band
            // needs another press.
            place_piece(false);
        }
        return;
    }
    // A press outside the marked rectangle just clears it. One inside, or with nothing marked,
    // goes on to start a new band.
    if (s.marked && !holds(s.rect, cell)) {
        s.marked = false;
        show_selection();
        return;
    }
    // The old mark is given up as soon as the band starts, so cancelling the band doesn't bring it
    // back.
    s.marked = false;
    s.banding = true;
    s.anchor = cell;
    s.band_to = cell;
    open_tool_drag(Tool::Select, button);
    show_selection();
}

void select_drag(EditorState& state) {
    Selection& s = selection;
    const ZoomCell cell = zoom_cell_at(state.mouse_x, state.mouse_y);
    if (s.moving) {
        const int left = s.left;
        const int top = s.top;
        // With the piece at column 15 and grabbed at column 20, a pointer at column 23 puts it at
        // 18. Since the sum starts from the grab, being held at the limit does not shift the piece
        // under the pointer when it comes back.
        s.left = s.grab_left + cell.c - s.grab.c;
        s.top = s.grab_top + cell.r - s.grab.r;
        keep_piece_reachable();
        if (s.left != left || s.top != top) {
            show_selection();
        }
    } else if (s.banding) {
        // The band stops at the picture's border, so the rectangle marked on release needs no
        // clipping at this end.
        const ZoomCell to = clamped_to_picture(cell);
        if (to != s.band_to) {
            s.band_to = to;
            show_selection();
        }
    }
}

void select_release(EditorState&) {
    Selection& s = selection;
    // Letting go ends the drag but not the floating: the piece can be grabbed again, and the
    // picture is unchanged until place_piece().
    if (s.moving) {
        s.moving = false;
        return;
    }
    if (s.banding) {
        s.banding = false;
        // The band may have been drawn in any direction, so the corners are put in order here. A
        // press let go on the same cell marks that one cell.
        mark({std::min(s.anchor.c, s.band_to.c), std::min(s.anchor.r, s.band_to.r),
              std::max(s.anchor.c, s.band_to.c), std::max(s.anchor.r, s.band_to.r)});
        show_selection();
    }
}

void select_cancel() {
    Selection& s = selection;
    // Cancelling a move gives up the whole piece; it does not go back to where it was grabbed.
    if (s.moving) {
        drop_piece();
    } else if (s.banding) {
        s.banding = false;
        s.marked = false;
        show_selection();
    }
}

bool selection_key(EditorState& state) {
    for (const SelectionKey& row : kSelectionKeys) {
        for (const std::string_view key : row.keys) {
            // With no key on this pass state.key is empty and would match the unused second slot
            // of a row, hence the test. A key found counts as handled even when its action has
            // nothing to work on.
            if (!key.empty() && state.key == key) {
                row.action(state);
                return true;
            }
        }
    }
    return false;
}

void discard_selection_keys() {
    for (const SelectionKey& row : kSelectionKeys) {
        for (const std::string_view key : row.keys) {
            if (!key.empty()) {
                discard_waiting_keys(key);
            }
        }
    }
    // The keys that choose the tool stand in the tool's own row and not in kSelectionKeys, so they
    // take a second loop.
    for (const std::string_view key : tool_row(Tool::Select).keys) {
        if (!key.empty()) {
            discard_waiting_keys(key);
        }
    }
}

void select_all(EditorState& state) {
    choose_tool(state, Tool::Select);
    // A floating piece is painted first, because place_piece() clears the mark and would undo one
    // made before it.
    place_piece(false);
    mark(kWholePicture);
    show_selection();
}

// A floating piece is copied whole, including what overhangs the picture. With nothing selected
// the clipboard keeps what it had.
void copy_selection() {
    Selection& s = selection;
    if (s.floating) {
        s.clipboard = s.piece;
        s.clipboard_full = true;
    } else if (s.marked) {
        s.clipboard = piece_of(s.rect);
        s.clipboard_full = true;
    }
}

void cut_selection(const EditorState& state) {
    // The copy has to come first, since deleting gives up the floating piece or overwrites the
    // marked cells.
    copy_selection();
    delete_selection(state);
}

void paste_piece(EditorState& state) {
    Selection& s = selection;
    if (!s.clipboard_full) {
        return;
    }
    choose_tool(state, Tool::Select);
    // A piece still floating is painted before the new one takes its place. Passing false leaves
    // last_corner alone, so the paste below goes to the corner of the last marked rectangle.
    place_piece(false);
    s.marked = false;
    s.floating = true;
    // The clipboard is copied and stays full, so the same piece can be pasted again.
    s.piece = s.clipboard;
    s.left = s.last_corner.c;
    s.top = s.last_corner.r;
    keep_piece_reachable();
    show_selection();
}

void delete_selection(const EditorState& state) {
    Selection& s = selection;
    // A floating piece is not part of the picture, so deleting it makes no step in the history.
    // Marked cells take the background colour in one step and stay marked.
    if (s.floating) {
        drop_piece();
    } else if (s.marked) {
        PicturePixels after = current_picture();
        fill_cells(after, s.rect, state.background);
        change_picture(after);
        show_selection();
    }
}

void flip_selection(FlipAxis axis) {
    Selection& s = selection;
    if (s.floating) {
        s.piece = flipped(s.piece, axis);
        show_selection();
        return;
    }
    // With nothing marked the flip works on the whole picture. A flip keeps the size, so the mark
    // still fits afterwards.
    const CellRect rect = s.marked ? s.rect : kWholePicture;
    PicturePixels after = current_picture();
    put_piece(after, flipped(piece_of(rect), axis), rect.c1, rect.r1);
    change_picture(after);
    show_selection();
}

void turn_selection(const EditorState& state, TurnDirection direction) {
    Selection& s = selection;
    if (s.floating) {
        // The new place must be worked out before the piece is replaced, as piece_rect() reads its
        // present size.
        const CellRect rect = turned_rect(piece_rect());
        s.piece = turned(s.piece, direction);
        s.left = rect.c1;
        s.top = rect.r1;
        keep_piece_reachable();
        show_selection();
        return;
    }
    const CellRect rect = s.marked ? s.rect : kWholePicture;
    const CellRect to = turned_rect(rect);
    PicturePixels after = current_picture();
    // The old cells are blanked before the turned piece goes in, or the fill would wipe out the
    // part where the two overlap. The piece itself is read from the picture in memory, which the
    // fill does not touch.
    fill_cells(after, rect, state.background);
    put_piece(after, turned(piece_of(rect), direction), to.c1, to.r1);
    if (s.marked) {
        // The mark is clipped so that a later piece_of() stays within the picture.
        mark(clipped(to));
    }
    change_picture(after);
    show_selection();
}

void place_piece(bool keep_selected) {
    Selection& s = selection;
    if (!s.floating) {
        return;
    }
    PicturePixels after = current_picture();
    put_piece(after, s.piece, s.left, s.top);
    // The piece is in `after` by now, so the flags can go; left set, the closing show_selection()
    // would draw it as floating again.
    s.floating = false;
    s.moving = false;
    s.marked = false;
    if (keep_selected) {
        // Marks the part of the piece that landed in the picture, which also moves the corner
        // where the next paste goes.
        mark(clipped(piece_rect()));
    }
    change_picture(after);
    show_selection();
}

// Tells the caller whether there was anything to drop. A floating piece is lost unpainted, while a
// mark is merely removed.
bool drop_selection() {
    Selection& s = selection;
    if (s.floating) {
        drop_piece();
        return true;
    }
    if (s.marked) {
        s.marked = false;
        show_selection();
        return true;
    }
    return false;
}

bool selection_marked() {
    return selection.marked;
}

bool piece_floating() {
    return selection.floating;
}

// Means something only while a piece floats or a rectangle is marked; otherwise it returns the
// last marked rectangle. A floating piece's rectangle may reach outside the picture.
CellRect selection_rect() {
    return piece_floating() ? piece_rect() : selection.rect;
}

void leave_selection() {
    // A floating piece is painted and not lost. With none floating this call returns at once, so a
    // band or mark is cleared and taken off the screen by the lines below.
    place_piece(false);
    selection.banding = false;
    selection.marked = false;
    show_selection();
}

// Clears everything, the clipboard included, and draws nothing.
void start_selection() {
    selection = fresh_selection();
}

void forget_selection(bool new_picture) {
    Selection& s = selection;
    // The clipboard and, unless the picture is new, the paste corner are saved across the reset. A
    // floating piece is discarded unpainted, and the overlay is forgotten without any cell being
    // repainted.
    const Piece clipboard = s.clipboard;
    const bool clipboard_full = s.clipboard_full;
    const ZoomCell last_corner = new_picture ? ZoomCell{} : s.last_corner;
    s = fresh_selection();
    s.clipboard = clipboard;
    s.clipboard_full = clipboard_full;
    s.last_corner = last_corner;
}

// Together with the destructor this brackets a change of the picture: the overlay is off the
// screen while the object lives, and the selection's state is kept.
SelectionHidden::SelectionHidden() {
    hide_overlay();
}

SelectionHidden::~SelectionHidden() {
    // Draws from the state as it stands now, so a selection changed or cleared in the meantime
    // appears in its new form.
    show_selection();
}

} // namespace pixmora
