// Pictures to and from PNG: an indexed PNG in the default VGA palette on
// the way out, and any PNG libpng reads on the way in, mapped back to
// colour indices.
#pragma once

#include "canvas/picture_size.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pixmora::png {

constexpr int kMaxScale = 16;
// The largest enlargement import takes: 6400x4800, whose pixels as RGBA
// take 123 MB.
constexpr int kMaxImportScale = 64;

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Colour&) const = default;
};
using Palette = std::array<Colour, 256>;

// The index that stands for "no pixel here" in the PNG, if any.
using TransparentIndex = std::optional<std::uint8_t>;

// Encodes the picture as an 8-bit palette PNG carrying all 256 palette
// entries in index order, each pixel repeated scale x scale times; with a
// transparent index, a tRNS chunk makes that index fully transparent and
// every other one opaque. Returns false with a message in error when
// libpng fails.
bool encode_png(const PicturePixels& pixels, int scale, const Palette& palette,
                std::vector<std::uint8_t>& out, std::string& error,
                TransparentIndex transparent = {});

// Decodes a PNG of 100 x 75 pixels, or an exact N-times enlargement of
// one. A palette PNG whose palette is the given one keeps its indices;
// otherwise every colour must be a palette colour (the lowest index with
// that colour wins) or, with nearest, becomes the nearest palette colour
// by squared RGB distance. Fully transparent pixels become the transparent
// index when one is given, and otherwise index 0 (or, in a palette PNG
// whose indices are kept, their own index). Returns false with a message
// in error on anything else.
bool decode_png(const std::uint8_t* data, std::size_t size, bool nearest, const Palette& palette,
                PicturePixels& out, std::string& error, TransparentIndex transparent = {});

} // namespace pixmora::png
