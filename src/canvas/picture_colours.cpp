#include "canvas/picture_colours.h"

namespace pixmora {

PictureColours vga_colours() {
    const auto& vga = vga_palette();
    return PictureColours{{vga.begin(), vga.end()}, {}};
}

} // namespace pixmora
