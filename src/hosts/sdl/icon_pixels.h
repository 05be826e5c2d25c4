// The window's icon: a sprite of a zoom grid with a brush, as 0xRRGGBB
// pixels row by row, drawn by tools/make_icon.py like the desktop icons.
#pragma once

#include <array>
#include <cstdint>

namespace pixmora::sdl {

constexpr int kIconSide = 16;
extern const std::array<std::uint32_t, kIconSide * kIconSide> kIconPixels;

} // namespace pixmora::sdl
