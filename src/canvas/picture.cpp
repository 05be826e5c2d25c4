#include "canvas/picture.h"

#include "platform/kit.h"

#include <cstddef>

namespace pixmora {

void paint_picture_pixel(int c, int r, int colour) {
    const int x = kZoomArea.x1 + kZoomCellSize * c;
    const int y = kZoomArea.y1 + kZoomCellSize * r;
    fill_box(kDrawReplace, colour, x, y, x + kZoomCellSize - 1, y + kZoomCellSize - 1);
    draw_point(kDrawReplace, colour, kPictureArea.x1 + c, kPictureArea.y1 + r);
}

int read_picture_pixel(int c, int r) {
    return read_point(kPictureArea.x1 + c, kPictureArea.y1 + r);
}

void read_picture(PicturePixels& pixels) {
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            pixels[static_cast<std::size_t>(picture_pixel_index(c, r))] =
                static_cast<std::uint8_t>(read_picture_pixel(c, r));
        }
    }
}

void paint_picture(const PicturePixels& pixels) {
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            paint_picture_pixel(c, r, pixels[static_cast<std::size_t>(picture_pixel_index(c, r))]);
        }
    }
}

} // namespace pixmora
