// Animated GIFs of pictures, one frame each, in the exact VGA palette.
#pragma once

#include "png_convert.h"
#include "sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pixmora::png {

// A GIF keeps a frame's delay in hundredths of a second, at most 65535.
constexpr int kMaxGifDelayMs = 655350;
// Plays of the animation: 0 for ever, else 1 to this.
constexpr int kMaxGifPlays = 65536;

struct GifOptions {
    SpriteChoice choice; // one box for every frame
    int delay_ms = 100;  // a multiple of 10
    int plays = 0;       // 0: for ever
    int scale = 1;
    TransparentIndex transparent;
};

// Encodes the frames, all of one size, as a GIF89a with the palette as
// its global colour table.
bool encode_gif(const std::vector<Sprite>& frames, const Palette& palette,
                const GifOptions& options, std::vector<std::uint8_t>& out, std::string& error);

// pixmora-png gif OUT.gif PIC...
bool make_gif(const std::string& gif_path, const std::vector<std::string>& pictures,
              const GifOptions& options, std::string& error);

} // namespace pixmora::png
