// The picture in memory and its two views. Every change passes through
// paint_picture_pixel, so the views never show anything else than the
// picture but for what a tool shows on purpose (show_picture_cell).
#include "canvas/picture.h"

#include "canvas/history.h"
#include "platform/kit.h"

#include <cstddef>

namespace pixmora {
namespace {

struct PictureModel {
    PicturePixels pixels{};
};
PictureModel model;

} // namespace

const PicturePixels& current_picture() {
    return model.pixels;
}

int picture_pixel(int c, int r) {
    return pixel_of(model.pixels, c, r);
}

// A pixel that already has the colour leaves the screen and the history untouched. Undo and redo
// paint through here too; the change note this leaves is cleared again once their record is
// applied.
void paint_picture_pixel(int c, int r, int colour) {
    std::uint8_t& pixel = pixel_of(model.pixels, c, r);
    const auto value = static_cast<std::uint8_t>(colour & 0xFF);
    if (pixel == value) {
        return;
    }
    pixel = value;
    show_picture_cell(c, r, value);
    history_note_change();
}

void paint_picture(const PicturePixels& pixels) {
    // Counting first decides how to draw: 511 differing cells are repainted one at a time, 512
    // redraw both views at once. With a count of zero the loop below paints nothing.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        changed += pixels[i] != model.pixels[i] ? 1 : 0;
    }
    if (changed >= kWholeViewCells) {
        model.pixels = pixels;
        show_picture_views(model.pixels);
        // This branch bypasses paint_picture_pixel, so it has to report the change itself.
        history_note_change();
        return;
    }
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            paint_picture_pixel(c, r, pixel_of(pixels, c, r));
        }
    }
}

// Neither the screen nor the history is told, so the history holds its old picture until
// start_picture_history() runs.
void start_blank_picture() {
    model.pixels.fill(0);
}

void show_picture_cell(int c, int r, int colour) {
    // Pixel (2, 3) fills the zoom cell from (58, 62) to (61, 65) and sets the point (502, 53).
    const int x = kZoomArea.x1 + kZoomCellSize * c;
    const int y = kZoomArea.y1 + kZoomCellSize * r;
    fill_box(kDrawReplace, colour, x, y, x + kZoomCellSize - 1, y + kZoomCellSize - 1);
    draw_point(kDrawReplace, colour, kPictureArea.x1 + c, kPictureArea.y1 + r);
}

void restore_picture_cell(int c, int r) {
    show_picture_cell(c, r, picture_pixel(c, r));
}

void show_picture_views(const PicturePixels& pixels) {
    draw_block(kDrawReplace, kZoomArea.x1, kZoomArea.y1, kPictureColumns, kPictureRows,
               kZoomCellSize, pixels);
    draw_block(kDrawReplace, kPictureArea.x1, kPictureArea.y1, kPictureColumns, kPictureRows, 1,
               pixels);
}

int read_picture_pixel(int c, int r) {
    return read_point(kPictureArea.x1 + c, kPictureArea.y1 + r);
}

void read_picture(PicturePixels& pixels) {
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            pixel_of(pixels, c, r) = static_cast<std::uint8_t>(read_picture_pixel(c, r));
        }
    }
}

} // namespace pixmora
