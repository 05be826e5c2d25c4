// The sprite shown at true size in the 320x200 mode.
#pragma once

namespace pixmora {

// Shows the picture in 320x200 until a click, then draws the editor screen
// afresh and paints the picture back into both views.
void show_preview();

// The paint-back of show_preview on its own: the picture in memory into the
// Actual Picture Box and the zoom box of the editor screen, column by
// column, with the progress text drawn after every pixel. The caller has
// hidden the cursor.
void paint_back_preview();
// One step of it for picture pixel (c, r): the pixel and its zoom cell
// unless its colour is 0, then the progress text with column c.
void paint_back_pixel(int c, int r);

} // namespace pixmora
