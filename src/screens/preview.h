// The sprite shown at true size in the 320x200 mode.
#pragma once

#include "canvas/image.h"

namespace pixmora {

struct Editor;

// Shows the picture in 320x200 until a click, then draws the editor screen
// afresh, without the selection's frame or a floating piece, and paints
// the picture back into both views.
void show_preview(Editor& editor);

// The paint-back of show_preview on its own: the picture in memory into the
// Actual Picture Box and the zoom box of the editor screen, column by
// column, with the progress text drawn after every pixel. The caller has
// hidden the cursor.
void paint_back_preview(Editor& editor);
// One step of it for a cell: the pixel and its zoom cell unless its colour
// is 0, then the progress text with the cell's column.
void paint_back_pixel(Editor& editor, Cell cell);

} // namespace pixmora
