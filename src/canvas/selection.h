// The Select tool and what is done with a selection: a rectangle of cells
// marked by a press, a drag and a release, shown by a frame in both views
// over the picture; copying, cutting, pasting a floating piece that is
// dragged about and placed; filling with the background colour; flips and
// quarter turns. The frame and a floating piece are layers of the view,
// never in the picture in memory until a piece is placed. A piece is
// placed at its mirror places too, and shown there while it floats.
#pragma once

#include "canvas/brush_tip.h"
#include "canvas/image.h"
#include "canvas/tool.h"

namespace pixmora {

// The Select tool: a press on a cell starts a band (inside a floating
// piece it grabs the piece; outside the selection or the piece it drops
// the selection or places the piece, and the press is spent); the drag
// follows the pointer; the release marks the band's cells or leaves the
// piece where it was dragged. Esc during the drag drops the band or the
// piece. Leaving the tool places a floating piece and drops the frame.
class SelectTool final : public ToolObject {
  public:
    using ToolObject::ToolObject;
    bool press(Editor& editor, Cell cell, int button) override;
    void drag(Editor& editor, Cell cell) override;
    void release(Editor& editor) override;
    void cancel(Editor& editor) override;
    void leave(Editor& editor) override;

    // A band being dragged from the anchor to band_to, when there is one.
    bool banding = false;
    Cell anchor;
    Cell band_to;
    // A floating piece being dragged, grabbed at that cell.
    bool moving = false;
    Cell grab;
    Cell grab_at;
    // The background colour is transparent in a pasted or moved piece:
    // its cells of that colour show, and leave, what is under them.
    bool transparent = false;
    // What the view shows a floating piece with: the colour it leaves out
    // (-1 for none) and the mirror.
    struct PieceLook {
        int clear_colour = -1;
        Mirror mirror;
        bool operator==(const PieceLook&) const = default;
    };
    PieceLook shown_with;
};

// The operations of the selection's keys. Each that changes the picture
// is one step of the history.
void select_all(Editor& editor);
void copy_selection(Editor& editor);
void cut_selection(Editor& editor);
void paste_piece(Editor& editor);
void delete_selection(Editor& editor);
enum class FlipAxis { LeftRight, TopBottom };
void flip_selection(Editor& editor, FlipAxis axis);
enum class TurnDirection { Clockwise, Anticlockwise };
void turn_selection(Editor& editor, TurnDirection direction);
// Paints the floating piece into the picture; with keep_selected its cells
// in the picture stay selected.
void place_piece(Editor& editor, bool keep_selected);
// Esc: a floating piece dropped, else the selection; false when there was
// neither.
bool drop_selection(Editor& editor);

// T: the background colour transparent in a floating piece, or no longer.
void toggle_transparent_paste(Editor& editor);
bool transparent_paste(const Editor& editor);
// A floating piece shown again when the background colour, the
// transparency or the mirror it is shown with has changed.
void refresh_floating_piece(Editor& editor);

// The selection as it stands: marked or floating, and its cells.
bool selection_marked(const Editor& editor);
bool piece_floating(const Editor& editor);
CellRect selection_rect(const Editor& editor);

// The screen is drawn afresh from the picture (New, the preview): the
// frame, a floating piece and the guides go with it, without a repaint
// (the next pass shows the guides again); New forgets where the last
// selection stood as well. What was copied stays.
void forget_selection(Editor& editor, bool new_picture);

} // namespace pixmora
