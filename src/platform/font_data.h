// Built-in bitmap fonts in code page 437 order: row bytes, bit 7 leftmost.
#pragma once

#include <array>
#include <cstdint>

namespace pixmora {

// The kit's system font, 8 x 14, as drawn by use_system_font.
extern const std::array<std::uint8_t, 256 * 14> kSystemFont8x14;
// The text screen's font, 8 x 16.
extern const std::array<std::uint8_t, 256 * 16> kTextFont8x16;

} // namespace pixmora
