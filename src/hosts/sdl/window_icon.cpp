#include "hosts/sdl/window_icon.h"

#include "hosts/sdl/icon_pixels.h"

#include <cstddef>
#include <cstdint>

namespace pixmora::sdl {

namespace {

constexpr int kIconScale = 4;
constexpr std::uint32_t kOpaque = 0xFF000000u;

} // namespace

void set_window_icon(SDL_Window* window) {
    constexpr int side = kIconSide * kIconScale;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        return;
    }
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * icon->pitch);
        for (int x = 0; x < side; ++x) {
            row[x] = kOpaque | kIconPixels[static_cast<std::size_t>((y / kIconScale) * kIconSide +
                                                                    x / kIconScale)];
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

} // namespace pixmora::sdl
