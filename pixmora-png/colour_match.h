// Colours to the nearest of the colours the editor's palette strip offers,
// by how different they look: the distance in CIELAB (CIE76, D65 white),
// with Floyd-Steinberg error diffusion on request.
#pragma once

#include "png_convert.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmora::png {

// The strip offers colours 0 to 247; 248 to 255 can only be read from the
// screen.
constexpr int kOfferedColours = 248;

struct Lab {
    float l = 0;
    float a = 0;
    float b = 0;
};

Lab to_lab(Colour c);

// The candidates: the first count (at most 248) colours of a palette.
struct OfferedColours {
    int count = 0;
    std::array<Colour, kOfferedColours> rgb{};
    std::array<Lab, kOfferedColours> lab{};
    // The same, one array per component, for a search the compiler can
    // run several candidates at a time.
    std::array<float, kOfferedColours> l{};
    std::array<float, kOfferedColours> a{};
    std::array<float, kOfferedColours> b{};
};
OfferedColours offered_colours(const std::vector<Colour>& palette);

// The index of the nearest candidate; the lowest index of equally near ones.
std::uint8_t nearest_offered(const OfferedColours& offered, Colour c);

// Maps width x height RGBA pixels to candidate indices in out (row by
// row). A fully transparent pixel becomes clear_index and neither takes
// nor passes on any error of its neighbours.
void map_to_offered(const std::uint8_t* rgba, int width, int height, const OfferedColours& offered,
                    bool dither, std::uint8_t clear_index, std::uint8_t* out);

} // namespace pixmora::png
