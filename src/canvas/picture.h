// The picture: 100 x 75 colour indices held in memory, and its two views
// on the editor screen, the picture area of the Actual Picture Box at true
// size and the zoom box, where every pixel is a zoom cell of 4 x 4 pixels.
// The views are painted from the picture; the functions that draw or read
// the 640x480 screen need the pointer hidden by the caller.
#pragma once

#include "canvas/layout.h"
#include "canvas/picture_size.h"

#include <array>
#include <cstdint>

namespace pixmora {

// Where pixel (c, r) stands: (x1 + c, y1 + r) of the picture area, and the
// zoom cell from (x1 + 4c, y1 + 4r) of the zoom area.
inline constexpr Rect kPictureArea{500, 50, 500 + kPictureColumns - 1, 50 + kPictureRows - 1};
inline constexpr int kZoomCellSize = 4;
inline constexpr Rect kZoomArea{50, 50, 50 + kZoomCellSize* kPictureColumns - 1,
                                50 + kZoomCellSize* kPictureRows - 1};

// Both lie within the black inside of their boxes.
static_assert(kPictureArea.x1 > ScreenLayout::picture_box.x1 &&
              kPictureArea.x2 < ScreenLayout::picture_box.x2 &&
              kPictureArea.y1 > ScreenLayout::picture_box.y1 &&
              kPictureArea.y2 < ScreenLayout::picture_box.y2);
static_assert(kZoomArea.x1 > ScreenLayout::zoom_box_outline_inner.x1 &&
              kZoomArea.x2 < ScreenLayout::zoom_box_outline_inner.x2 &&
              kZoomArea.y1 > ScreenLayout::zoom_box_outline_inner.y1 &&
              kZoomArea.y2 < ScreenLayout::zoom_box_outline_inner.y2);

// The picture in memory, the one copy every part reads.
const PicturePixels& current_picture();
// Its pixel (c, r).
int picture_pixel(int c, int r);

// The one way the picture changes: pixel (c, r) takes the colour (its low
// 8 bits). When that differs from what it was, its zoom cell and then the
// pixel itself are repainted, and the history hears of an open change.
void paint_picture_pixel(int c, int r, int colour);
// Every pixel of the given picture, column by column, as paint_picture_pixel
// does: only the cells that differ are repainted, or both views at once
// when most of them do.
void paint_picture(const PicturePixels& pixels);

// A fresh editor screen shows a blank picture: the picture in memory
// becomes blank as well, with no change for the history. For the start of
// a run.
void start_blank_picture();

// Shows a colour in pixel (c, r)'s zoom cell and picture pixel without
// changing the picture: what a tool shows before it commits.
void show_picture_cell(int c, int r, int colour);
// Shows pixel (c, r) as the picture has it.
void restore_picture_cell(int c, int r);
// Shows the given pixels in both views at once, the picture unchanged: a
// change of most cells is quicker drawn whole.
void show_picture_views(const PicturePixels& pixels);
// From this many changed cells on, both views are drawn whole.
inline constexpr std::size_t kWholeViewCells = 512;

// The colour of pixel (c, r) as the Actual Picture Box shows it, and the
// whole picture read off that box column by column: what the views show,
// for checking them against the picture in memory.
int read_picture_pixel(int c, int r);
void read_picture(PicturePixels& pixels);

} // namespace pixmora
