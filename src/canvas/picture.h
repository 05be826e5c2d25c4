// The picture: 100 x 75 colour indices, with no copy in memory. The picture
// area of the Actual Picture Box on the editor screen is the picture; the
// zoom box shows every pixel again as a zoom cell of 4 x 4 pixels. Every
// function here draws on or reads the 640x480 screen, so the caller has
// hidden the pointer.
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

// The whole picture, pixel (c, r) at picture_pixel_index(c, r).
using PicturePixels = std::array<std::uint8_t, kPicturePixels>;

// Paints pixel (c, r) in the colour: its zoom cell, then the pixel itself.
void paint_picture_pixel(int c, int r, int colour);
// The colour of pixel (c, r), read from the picture area.
int read_picture_pixel(int c, int r);

// Reads all the pixels, column by column.
void read_picture(PicturePixels& pixels);
// Paints all the pixels into both views, column by column.
void paint_picture(const PicturePixels& pixels);

} // namespace pixmora
