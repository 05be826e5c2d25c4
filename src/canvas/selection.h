// The Select tool and what is done with a selection: a rectangle of cells
// marked by a press, a drag and a release, shown by a frame in both views
// over the picture; copying, cutting, pasting a floating piece that is
// dragged about and placed; filling with the background colour; flips and
// quarter turns. The frame and a floating piece are never in the picture
// in memory until a piece is placed.
#pragma once

#include "canvas/editor_state.h"

#include <string_view>

namespace pixmora {

// The cells from (c1, r1) to (c2, r2), both corners included, c1 <= c2
// and r1 <= r2. A floating piece may stand partly outside the picture.
struct CellRect {
    int c1 = 0;
    int r1 = 0;
    int c2 = 0;
    int r2 = 0;
    bool operator==(const CellRect&) const = default;
};

// The Select tool's row: a press on a cell starts a band (inside a
// floating piece it grabs the piece; outside the selection or the piece it
// drops the selection or places the piece, and the press is spent); the
// drag follows the pointer; the release marks the band's cells or leaves
// the piece where it was dragged. Esc during the drag drops the band or the
// piece.
void select_press(EditorState& state, int button);
void select_drag(EditorState& state);
void select_release(EditorState& state);
void select_cancel();

// The keys of the selection, on the key the pass itself read (never the
// answer to a prompt): Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Delete, H, V, R
// (Shift+R anticlockwise), Enter and Esc. True when the key was one of
// them.
bool selection_key(EditorState& state);
// Drops those keys and M from the keyboard queue: pressed while the help
// or the preview was shown, they do nothing afterwards.
void discard_selection_keys();

// The operations behind the keys. Each that changes the picture is one
// step of the history.
void select_all(EditorState& state);
void copy_selection();
void cut_selection(const EditorState& state);
void paste_piece(EditorState& state);
void delete_selection(const EditorState& state);
enum class FlipAxis { LeftRight, TopBottom };
void flip_selection(FlipAxis axis);
enum class TurnDirection { Clockwise, Anticlockwise };
void turn_selection(const EditorState& state, TurnDirection direction);
// Paints the floating piece into the picture; with keep_selected its cells
// in the picture stay selected.
void place_piece(bool keep_selected);
// Esc: a floating piece dropped, else the selection; false when there was
// neither.
bool drop_selection();

// The selection as it stands: marked or floating, and its cells.
bool selection_marked();
bool piece_floating();
CellRect selection_rect();

// No selection, no floating piece, an empty clipboard: for the start of a
// run.
void start_selection();
// Leaving the Select tool: a floating piece is placed and the frame goes.
void leave_selection();
// The screen was drawn afresh from the picture (New, the preview): the
// frame and a floating piece are gone with it; New forgets where the last
// selection stood as well.
void forget_selection(bool new_picture);

// Undo and redo repaint the picture under the frame: it is taken away for
// the time and shown again after.
struct SelectionHidden {
    SelectionHidden();
    ~SelectionHidden();
    SelectionHidden(const SelectionHidden&) = delete;
    SelectionHidden& operator=(const SelectionHidden&) = delete;
};

} // namespace pixmora
