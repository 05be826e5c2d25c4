// A picture in a palette of its own, as an indexed PNG holds it: the
// machine's PNG calls, the page's PNG module and pixmora-png hand it to
// each other. Needs nothing but the standard library and the palette's
// colour type.
#pragma once

#include "platform/palette.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pixmora {

// The largest picture of this kind: 256 pixels a side, 256 colours.
inline constexpr int kMaxIndexedSide = 256;
inline constexpr int kMaxIndexedColours = 256;

// Its colour indices column by column, each column from the top (the order
// the editor keeps a picture in), every index below the number of colours;
// the alpha of the first alpha.size() colours (a PNG's tRNS chunk), the
// others opaque.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<Rgb> colours;
    std::vector<std::uint8_t> alpha;
    bool operator==(const IndexedPicture&) const = default;
};

// The picture as one run of bytes, for handing it between two modules of
// the page (sizes and counts as two bytes each, low byte first, then the
// colours, the alpha and the pixels), and back; false for bytes that are
// no such picture.
std::vector<std::uint8_t> flattened(const IndexedPicture& picture);
bool unflatten(std::span<const std::uint8_t> bytes, IndexedPicture& picture);

} // namespace pixmora
