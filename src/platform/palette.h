// The default 256-colour palette the video BIOS loads at every mode
// switch, as 8-bit red, green and blue.
#pragma once

#include <array>
#include <cstdint>

namespace pixmora {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};
const std::array<Rgb, 256>& vga_palette();

} // namespace pixmora
