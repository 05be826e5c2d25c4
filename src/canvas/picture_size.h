// The picture's size and the order its pixels are kept in. Needs nothing,
// so that the picture format and pixmora-png share it with the editor.
#pragma once

namespace pixmora {

constexpr int kPictureColumns = 100;
constexpr int kPictureRows = 75;
constexpr int kPicturePixels = kPictureColumns * kPictureRows;

// Pixel (c, r), column c and row r, stands at c * 75 + r: column by
// column, each from the top down, the order the editor reads the picture
// back in and its file holds it in.
constexpr int picture_pixel_index(int c, int r) {
    return c * kPictureRows + r;
}

} // namespace pixmora
