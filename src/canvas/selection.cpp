// The selection, its floating piece and the clipboard. What the views show
// beyond the picture (the frame, a floating piece) are layers of the view:
// every change of them repaints only the cells whose look changes.
#include "canvas/selection.h"

#include "canvas/editor.h"
#include "platform/kit.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace pixmora {
namespace {

// The cast is unchecked: the editor must hold a SelectTool under Tool::Select.
SelectTool& select_tool(Editor& editor) {
    return static_cast<SelectTool&>(editor.tool(Tool::Select));
}
const SelectTool& select_tool(const Editor& editor) {
    return static_cast<const SelectTool&>(editor.tool(Tool::Select));
}

Cell clamped_to_picture(const Image& picture, Cell cell) {
    return {std::clamp(cell.c, 0, picture.width() - 1),
            std::clamp(cell.r, 0, picture.height() - 1)};
}

// At least one cell of the piece stays in the picture, so it can be
// grabbed again.
void keep_piece_reachable(const Image& picture, FloatingPiece& piece) {
    // A piece 10 wide in a picture 100 wide may stand from column -9 to column 99, which leaves
    // one of its columns showing at either end.
    piece.at.c = std::clamp(piece.at.c, 1 - piece.pixels.width(), picture.width() - 1);
    piece.at.r = std::clamp(piece.at.r, 1 - piece.pixels.height(), picture.height() - 1);
}

int floor_half(int value) {
    // Plain division rounds towards zero, so -3 / 2 would give -1; this gives -(4 / 2) = -2.
    // Rounding down throughout keeps turned_rect even-handed on both sides of zero.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

Image flipped(const Image& from, FlipAxis axis);

// The colour a floating piece leaves out, or -1 for none.
int clear_colour(const Editor& editor) {
    // The mask brings the colour into a pixel's range of 0 to 255, so that it can match one; -1
    // never can.
    return select_tool(editor).transparent ? editor.state.background & 0xFF : -1;
}

// What placing the floating piece writes, in the order it is written: its
// mirror images at the mirror places of its rectangle, then the piece.
std::vector<FloatingPiece> pieces_to_place(const Editor& editor) {
    const FloatingPiece& piece = editor.document.selection.piece;
    const Image& picture = editor.document.picture;
    const Mirror mirror = editor.mirror;
    // The mirror image stands as far from the right edge as the piece does from the left: 10 wide
    // at column 5 of 100, the piece covers 5 to 14 and its image, at 100 - 5 - 10 = 85, covers 85
    // to 94.
    const int across = picture.width() - piece.at.c - piece.pixels.width();
    const int down = picture.height() - piece.at.r - piece.pixels.height();
    std::vector<FloatingPiece> pieces;
    if (mirror.vertical && mirror.horizontal) {
        pieces.push_back({flipped(flipped(piece.pixels, FlipAxis::LeftRight), FlipAxis::TopBottom),
                          {across, down}});
    }
    if (mirror.horizontal) {
        pieces.push_back({flipped(piece.pixels, FlipAxis::TopBottom), {piece.at.c, down}});
    }
    if (mirror.vertical) {
        pieces.push_back({flipped(piece.pixels, FlipAxis::LeftRight), {across, piece.at.r}});
    }
    // The piece has to stay last: it is written over its images where they overlap, and set_layers
    // takes the last entry off as the piece itself.
    pieces.push_back(piece);
    return pieces;
}

// Sets the view's layers to what the selection's state asks for.
void set_layers(Editor& editor) {
    Selection& s = editor.document.selection;
    SelectTool& tool = select_tool(editor);
    ZoomView& view = editor.view;
    // Reset before the cases are told apart, so that images and a clear colour from an earlier
    // piece don't outlast it.
    s.images.clear();
    s.clear_colour = -1;
    if (s.floating) {
        // Records the options this look was made with; refresh_floating_piece compares against
        // them to see whether it is out of date.
        tool.shown_with = {clear_colour(editor), editor.mirror};
        std::vector<FloatingPiece> pieces = pieces_to_place(editor);
        view.set_pieces(pieces, tool.shown_with.clear_colour);
        view.set_frame(s.piece.rect());
        // The document keeps what placing writes, as shown.
        pieces.pop_back();
        // Only the mirror images are kept here, since the document already holds the piece itself
        // in s.piece.
        s.images = std::move(pieces);
        s.clear_colour = tool.shown_with.clear_colour;
    } else if (tool.banding) {
        view.set_pieces({});
        view.set_frame(spanning(tool.anchor, tool.band_to));
    } else if (s.marked) {
        view.set_pieces({});
        view.set_frame(s.rect);
    } else {
        view.set_pieces({});
        view.set_frame(std::nullopt);
    }
}

// Shows what the selection's state asks for, repainting only the cells
// whose look changes.
void show_selection(Editor& editor) {
    set_layers(editor);
    show_layers(editor);
}

void mark(Selection& s, const CellRect& rect) {
    s.marked = true;
    s.rect = rect;
    // paste_piece puts its piece at this corner, so marking a rectangle also chooses where a later
    // paste lands, even after the mark is gone.
    s.last_corner = {rect.c1, rect.r1};
}

// The pictures here run column by column, so these copy whole columns.
Image piece_of(const Image& picture, const CellRect& rect) {
    // Both corners belong to the rectangle, hence the + 1. Nothing is clipped here, so the
    // rectangle must lie wholly inside the picture.
    Image piece(rect.c2 - rect.c1 + 1, rect.r2 - rect.r1 + 1);
    for (int c = 0; c < piece.width(); ++c) {
        std::copy_n(
            picture.begin() + static_cast<std::ptrdiff_t>(picture.index({rect.c1 + c, rect.r1})),
            piece.height(), piece.begin() + static_cast<std::ptrdiff_t>(piece.index({c, 0})));
    }
    return piece;
}

Image flipped(const Image& from, FlipAxis axis) {
    Image to(from.width(), from.height());
    for (int c = 0; c < from.width(); ++c) {
        // Left to right, whole columns change places and keep their order inside; top to bottom,
        // each column stays where it is and is reversed.
        const int source = axis == FlipAxis::LeftRight ? from.width() - 1 - c : c;
        const auto column = from.begin() + static_cast<std::ptrdiff_t>(from.index({source, 0}));
        const auto out = to.begin() + static_cast<std::ptrdiff_t>(to.index({c, 0}));
        if (axis == FlipAxis::TopBottom) {
            std::reverse_copy(column, column + from.height(), out);
        } else {
            std::copy_n(column, from.height(), out);
        }
    }
    return to;
}

// Column k of the piece turned clockwise is row height - 1 - k of the
// piece, from its left; anticlockwise, row k from its right.
Image turned(const Image& from, TurnDirection direction) {
    Image to(from.height(), from.width());
    const bool clockwise = direction == TurnDirection::Clockwise;
    const auto rows = static_cast<std::ptrdiff_t>(from.height());
    const std::uint8_t* const in = from.pixels().data();
    std::uint8_t* out = to.pixels().data();
    for (int k = 0; k < to.width(); ++k) {
        const int row = clockwise ? from.height() - 1 - k : k;
        const std::ptrdiff_t step = clockwise ? rows : -rows;
        // One step along a row is a whole column in memory. A piece 3 wide and 2 high holds the
        // rows 0 2 4 and 1 3 5, numbered by position: clockwise starts at 1 and reads 1 3 5, then
        // 0 2 4; anticlockwise starts at 2 * 2 + 0 = 4 and reads 4 2 0, then 5 3 1.
        std::ptrdiff_t at = clockwise ? row : (from.width() - 1) * rows + row;
        for (int n = 0; n < to.height(); ++n, at += step) {
            *out++ = in[at];
        }
    }
    return to;
}

// The rectangle of a turned piece about the same centre as `rect`.
CellRect turned_rect(const CellRect& rect) {
    const int width = rect.r2 - rect.r1 + 1;
    const int height = rect.c2 - rect.c1 + 1;
    // The sum of both edges is twice the centre, so no half cell is lost before the halving. A
    // whole picture of 100 by 75 turns to 75 by 100 with c1 = floor_half(25) = 12 and r1 =
    // floor_half(-25) = -13, so the result can reach outside the picture.
    const int c1 = floor_half(rect.c1 + rect.c2 - width + 1);
    const int r1 = floor_half(rect.r1 + rect.r2 - height + 1);
    return {c1, r1, c1 + width - 1, r1 + height - 1};
}

// Paints `after` into the picture as one step of the history, under the
// layers the selection now asks for.
void change_picture(Editor& editor, const Image& after) {
    const CursorHidden hidden;
    const UndoStep step(editor);
    // Reads the selection's state as it is now, so callers must have marked or unmarked before
    // they call.
    set_layers(editor);
    replace_picture(editor, after);
}

void fill_cells(Image& pixels, const CellRect& rect, int colour) {
    const CellRect inside = pixels.clipped(rect);
    for (int c = inside.c1; c <= inside.c2; ++c) {
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(pixels.index({c, inside.r1})),
                    inside.r2 - inside.r1 + 1, static_cast<std::uint8_t>(colour & 0xFF));
    }
}

void drop_piece(Editor& editor) {
    // A floating piece has not been written into the picture, so dropping it needs no step of the
    // history.
    editor.document.selection.floating = false;
    select_tool(editor).moving = false;
    show_selection(editor);
}

} // namespace

// With a piece floating, a press on it grabs it and one beside it places it. Otherwise a press
// outside a marked rectangle only unmarks, and any other starts a new band. True is returned just
// where moving or banding was set, the state that drag and release go on from.
bool SelectTool::press(Editor& editor, Cell cell, int /*button*/) {
    if (!take_press(editor)) {
        return false;
    }
    Selection& s = editor.document.selection;
    if (s.floating) {
        if (s.piece.rect().holds(cell)) {
            moving = true;
            grab = cell;
            grab_at = s.piece.at;
            return true;
        }
        place_piece(editor, false);
        return false;
    }
    if (s.marked && !s.rect.holds(cell)) {
        s.marked = false;
        show_selection(editor);
        return false;
    }
    s.marked = false;
    banding = true;
    anchor = cell;
    band_to = cell;
    show_selection(editor);
    return true;
}

void SelectTool::drag(Editor& editor, Cell cell) {
    Selection& s = editor.document.selection;
    const Image& picture = editor.document.picture;
    if (moving) {
        const Cell before = s.piece.at;
        // Reckoned from the grab and not from the last drag, so a piece held back at the limit is
        // under the pointer again once that returns. Grabbed at column 20 while at 15, it goes to
        // 15 + 26 - 20 = 21 when the pointer reaches 26.
        s.piece.at = {grab_at.c + cell.c - grab.c, grab_at.r + cell.r - grab.r};
        keep_piece_reachable(picture, s.piece);
        if (s.piece.at != before) {
            show_selection(editor);
        }
    } else if (banding) {
        // Keeps the moving corner inside the picture, which piece_of relies on when the marked
        // rectangle is copied later.
        const Cell to = clamped_to_picture(picture, cell);
        if (to != band_to) {
            band_to = to;
            show_selection(editor);
        }
    }
}

void SelectTool::release(Editor& editor) {
    if (moving) {
        // The piece goes on floating where it was let go; place_piece is what writes it.
        moving = false;
        return;
    }
    if (banding) {
        // Cleared before show_selection, because set_layers looks at banding ahead of marked.
        banding = false;
        mark(editor.document.selection, spanning(anchor, band_to));
        show_selection(editor);
    }
}

void SelectTool::cancel(Editor& editor) {
    if (moving) {
        // Cancelling a move gives up the whole piece; it does not go back to where it was grabbed.
        drop_piece(editor);
    } else if (banding) {
        banding = false;
        editor.document.selection.marked = false;
        show_selection(editor);
    }
}

void SelectTool::leave(Editor& editor) {
    // Leaving the tool writes a floating piece into the picture instead of losing it.
    place_piece(editor, false);
    banding = false;
    editor.document.selection.marked = false;
    show_selection(editor);
}

void select_all(Editor& editor) {
    choose_tool(editor, Tool::Select);
    place_piece(editor, false);
    mark(editor.document.selection, editor.document.picture.whole());
    show_selection(editor);
}

void copy_selection(Editor& editor) {
    const Selection& s = editor.document.selection;
    // A floating piece is copied whole, cells of the clear colour included. With nothing selected
    // the clipboard keeps what it had.
    if (s.floating) {
        editor.clipboard = s.piece.pixels;
    } else if (s.marked) {
        editor.clipboard = piece_of(editor.document.picture, s.rect);
    }
}

void cut_selection(Editor& editor) {
    // The copy has to come first, as deleting drops the floating piece or overwrites the marked
    // cells.
    copy_selection(editor);
    delete_selection(editor);
}

void paste_piece(Editor& editor) {
    if (!editor.clipboard) {
        return;
    }
    choose_tool(editor, Tool::Select);
    // A piece still floating is placed before s.piece is overwritten. This does not move
    // last_corner, so repeated pastes start from the same corner.
    place_piece(editor, false);
    Selection& s = editor.document.selection;
    s.marked = false;
    s.floating = true;
    s.piece = FloatingPiece{*editor.clipboard, s.last_corner};
    keep_piece_reachable(editor.document.picture, s.piece);
    show_selection(editor);
}

void delete_selection(Editor& editor) {
    const Selection& s = editor.document.selection;
    if (s.floating) {
        drop_piece(editor);
    } else if (s.marked) {
        Image after = editor.document.picture;
        // Works on a copy, so that the change reaches the picture as a single step; the rectangle
        // stays marked afterwards.
        fill_cells(after, s.rect, editor.state.background);
        change_picture(editor, after);
        show_selection(editor);
    }
}

void flip_selection(Editor& editor, FlipAxis axis) {
    Selection& s = editor.document.selection;
    if (s.floating) {
        s.piece.pixels = flipped(s.piece.pixels, axis);
        show_selection(editor);
        return;
    }
    const Image& picture = editor.document.picture;
    // With nothing marked the whole picture is flipped.
    const CellRect rect = s.marked ? s.rect : picture.whole();
    Image after = picture;
    put_piece(after, flipped(piece_of(picture, rect), axis), {rect.c1, rect.r1});
    change_picture(editor, after);
    show_selection(editor);
}

void turn_selection(Editor& editor, TurnDirection direction) {
    Selection& s = editor.document.selection;
    const Image& picture = editor.document.picture;
    if (s.floating) {
        // Taken before the pixels are turned, since the piece's rectangle depends on its width and
        // height.
        const CellRect rect = turned_rect(s.piece.rect());
        s.piece.pixels = turned(s.piece.pixels, direction);
        s.piece.at = {rect.c1, rect.r1};
        keep_piece_reachable(picture, s.piece);
        show_selection(editor);
        return;
    }
    const CellRect rect = s.marked ? s.rect : picture.whole();
    const CellRect to = turned_rect(rect);
    Image after = picture;
    // The turned piece need not cover all the old cells, so they are blanked first. Its pixels
    // come from the untouched picture, not from this copy.
    fill_cells(after, rect, editor.state.background);
    put_piece(after, turned(piece_of(picture, rect), direction), {to.c1, to.r1});
    if (s.marked) {
        // Clipped because the turned rectangle may hang over an edge, and marked before
        // change_picture so that the new frame is among the layers.
        mark(s, picture.clipped(to));
    }
    change_picture(editor, after);
    show_selection(editor);
}

void place_piece(Editor& editor, bool keep_selected) {
    Selection& s = editor.document.selection;
    if (!s.floating) {
        return;
    }
    Image after = editor.document.picture;
    // What is placed is what the views show with the options as they are.
    set_layers(editor);
    // Must run while floating is still set: set_layers has just filled the images and the clear
    // colour, and the set_layers inside change_picture empties them again.
    s.place_onto(after);
    s.floating = false;
    select_tool(editor).moving = false;
    s.marked = false;
    if (keep_selected) {
        // The piece may hang over the edge, so only its part inside the picture is marked.
        mark(s, after.clipped(s.piece.rect()));
    }
    change_picture(editor, after);
    show_selection(editor);
}

bool drop_selection(Editor& editor) {
    Selection& s = editor.document.selection;
    if (s.floating) {
        drop_piece(editor);
        return true;
    }
    if (s.marked) {
        s.marked = false;
        show_selection(editor);
        return true;
    }
    // A band still being drawn ends here too: it is neither floating nor marked until release.
    return false;
}

void refresh_floating_piece(Editor& editor) {
    // A new background colour repaints nothing while transparent is off, since clear_colour is
    // then -1 before and after.
    if (piece_floating(editor) && select_tool(editor).shown_with !=
                                      SelectTool::PieceLook{clear_colour(editor), editor.mirror}) {
        show_selection(editor);
    }
}

void toggle_transparent_paste(Editor& editor) {
    SelectTool& tool = select_tool(editor);
    tool.transparent = !tool.transparent;
    refresh_floating_piece(editor);
}

bool transparent_paste(const Editor& editor) {
    return select_tool(editor).transparent;
}

bool selection_marked(const Editor& editor) {
    return editor.document.selection.marked;
}

bool piece_floating(const Editor& editor) {
    return editor.document.selection.floating;
}

CellRect selection_rect(const Editor& editor) {
    const Selection& s = editor.document.selection;
    // With nothing selected this is the rectangle last marked, so ask selection_marked or
    // piece_floating first.
    return s.floating ? s.piece.rect() : s.rect;
}

void forget_selection(Editor& editor, bool new_picture) {
    Selection& s = editor.document.selection;
    // Saved before the reset wipes it, so that the next paste in the same picture still lands
    // there. A floating piece is discarded, not placed.
    const Cell last_corner = new_picture ? Cell{} : s.last_corner;
    s = Selection{};
    s.last_corner = last_corner;
    SelectTool& tool = select_tool(editor);
    tool.banding = false;
    tool.moving = false;
    editor.view.drop_layers();
    editor.guides.reset();
}

} // namespace pixmora
