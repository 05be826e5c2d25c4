// The cell grid as the window draws it: a pass of its own over what a
// present has just drawn of the 640x480 screen. Each line is one window
// pixel wide and lies on the first window column (or row) of the first
// screen pixel of every cell but the first of its row (or column), so the
// line stands on the boundary between two cells; the screen pixel there
// keeps the rest of its window pixels in its own colour, and every other
// window pixel of a cell is left as drawn. A line pixel shows the colour
// of the screen pixel under it made lighter (dark colours) or darker
// (light ones), so a line shows over every colour, and the pointer is
// drawn over the lines. Where a screen pixel is narrower than two window
// pixels (scale 1) no line is drawn.
#pragma once

#include "hosts/draw/present.h"
#include "platform/cell_grid.h"
#include "platform/palette.h"
#include "platform/screen_host.h"

#include <cstdint>

namespace pixmora::draw {

// The colour of a line pixel over a pixel of the colour; it always
// differs from it.
Rgb grid_line_rgb(const Rgb& under);

// Draws the grid's lines that lie in the area of screen pixels (the area
// a present has just drawn), over the framebuffer's colours through
// line_colours (indexed like the framebuffer), leaving out the pointer's
// opaque pixels.
void draw_grid_lines(const WindowPixels& dest, const FrameSpans& spans, const CellGrid& grid,
                     const std::uint8_t* framebuffer, int fb_width, const CursorView& cursor,
                     Rect area, const ColourTable& line_colours);

} // namespace pixmora::draw
