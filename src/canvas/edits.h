// The changes of the picture as steps of its history: a stroke, a fill, a
// new picture, a load; and undo and redo, which repaint both views where
// the pixels differ and touch nothing else on the screen.
#pragma once

#include "canvas/editor_state.h"

namespace pixmora {

// The history begins afresh from the picture in memory.
void start_picture_history();

// A tool paints in the zoom box on this pass: the pixels it paints until no
// button is held there any more become one step.
void stroke_paints();
// The end of a pass: a stroke that did not paint on this pass is over.
// With no button held, the next press may fill again.
void finish_pass(const EditorState& state);

// A New, a load or a shape is about to paint the picture: an open stroke
// is kept as a step of its own, and what is painted until
// end_picture_change() becomes one step.
void begin_picture_change();
void end_picture_change();

// Ctrl+Z and Ctrl+Y: the last change taken back, or made again.
void undo_change();
void redo_change();

// A fill needs a press of its own: true, and the press held is used from
// now on, unless it has filled (or tried to) already or has painted with
// another tool.
bool take_press();

} // namespace pixmora
