// The picture's own colours on the screen: the areas of the 640x480
// screen whose colour indices stand for the picture's palette, not for
// the VGA colours the rest of the screen keeps. The screen itself keeps
// indices; the window shows those areas through the palette (the pointer
// over them keeps its VGA colours).
#pragma once

#include "platform/palette.h"
#include "platform/rect.h"

#include <array>

namespace pixmora {

struct PicturePalette {
    static constexpr int kMaxAreas = 8;
    std::array<Rgb, 256> colours{};
    std::array<Rect, kMaxAreas> areas{};
    int area_count = 0; // none: the whole screen is in the VGA colours
    bool operator==(const PicturePalette&) const = default;
};

// The palette and areas the window shows from now on; PicturePalette{}
// gives the whole screen back to the VGA colours.
void show_picture_palette(const PicturePalette& palette);

} // namespace pixmora
