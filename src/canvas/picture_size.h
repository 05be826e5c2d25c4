// The picture's size, the order its pixels are kept in, and the one type
// that holds a whole picture. Needs nothing else, so that the picture
// format and pixmora-png share it with the editor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

// A whole picture: 7500 colour indices, pixel (c, r) at
// picture_pixel_index(c, r). The editor's picture in memory, the history,
// save and load, the preview, the rescue and pixmora-png all hold this.
using PicturePixels = std::array<std::uint8_t, kPicturePixels>;

// Pixel (c, r) of a picture.
constexpr std::uint8_t& pixel_of(PicturePixels& pixels, int c, int r) {
    return pixels[static_cast<std::size_t>(picture_pixel_index(c, r))];
}
constexpr std::uint8_t pixel_of(const PicturePixels& pixels, int c, int r) {
    return pixels[static_cast<std::size_t>(picture_pixel_index(c, r))];
}

} // namespace pixmora
