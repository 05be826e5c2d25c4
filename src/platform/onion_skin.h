// Other frames of an animation shown faintly over the cells of one area of
// the 640x480 screen, which the window draws in its own pixels over what
// the screen shows there: the screen itself never changes, so nothing of
// it is ever in a file, a pick or a read of the screen. In another mode
// nothing shows.
#pragma once

#include "platform/rect.h"

#include <cstdint>
#include <vector>

namespace pixmora {

// The area (both corners included) in columns x rows cells of cell_width x
// cell_height screen pixels from its top-left corner, and for each cell,
// column by column and each column from the top, the colour index of the
// frame before and of the frame after that shows over it: 0 shows nothing,
// and an empty list none of that frame. The window tints the frame before
// and the frame after apart.
struct OnionSkin {
    Rect area{};
    int cell_width = 0;
    int cell_height = 0;
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;

    bool shown() const {
        return cell_width > 0 && cell_height > 0 && (!before.empty() || !after.empty());
    }
    bool operator==(const OnionSkin&) const = default;
};

// The onion skin the window draws from now on; OnionSkin{} takes it away.
void show_onion_skin(const OnionSkin& skin);

} // namespace pixmora
