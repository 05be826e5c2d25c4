// What the view shows for the drawing options, brought up to date once a
// pass: the outline of the cells the brush's tip would paint where the
// pointer is over the zoom box (with a tool that paints a tip, at a size
// above 1 or with the mirror on), the mirror axes, and a floating piece
// as the transparent paste and the mirror would place it. With every
// option at its default the view shows none of them.
#pragma once

namespace pixmora {

struct Editor;

void show_guides(Editor& editor);

// The brush's tip one size larger or smaller, within 1 to 8; its other
// shape.
void grow_tip(Editor& editor, int step);
void switch_tip_shape(Editor& editor);
// The vertical or the horizontal mirror axis on, or off.
void toggle_mirror(Editor& editor, bool vertical);

} // namespace pixmora
