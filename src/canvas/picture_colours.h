// The colours a picture's indices stand for: a palette of 1 to 256
// colours, with the alpha of the first ones (as a PNG's tRNS chunk has
// it; the others are opaque). A picture file's are the 256 VGA colours.
#pragma once

#include "platform/palette.h"

#include <cstdint>
#include <vector>

namespace pixmora {

struct PictureColours {
    std::vector<Rgb> colours;
    std::vector<std::uint8_t> alpha;
    int count() const { return static_cast<int>(colours.size()); }
    bool operator==(const PictureColours&) const = default;
};

// The 256 VGA colours, all opaque.
PictureColours vga_colours();

// The index of the colour nearest to a colour by squared RGB distance, the
// lowest of equally near ones.
int nearest_colour(const PictureColours& colours, const Rgb& colour);

} // namespace pixmora
