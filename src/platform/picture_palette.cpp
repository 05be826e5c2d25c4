/*
 * Hands the palette and its areas to the host unchanged.
 */
#include "platform/picture_palette.h"

#include "platform/host.h"

namespace pixmora {

void show_picture_palette(const PicturePalette& palette) {
    host::set_picture_palette(palette);
}

} // namespace pixmora
