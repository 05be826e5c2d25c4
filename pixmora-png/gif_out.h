// Animated GIFs of pictures, one frame each, in the exact VGA palette.
#pragma once

#include "png_convert.h"
#include "sprite.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pixmora::png {

// A GIF keeps a frame's delay in hundredths of a second, at most 65535.
constexpr int kMaxGifDelayMs = 655350;
// Browsers play a frame that asks for less than this as if it asked for
// 100 ms, so such delays are refused.
constexpr int kMinGifDelayMs = 20;
// Plays of the animation: 0 for ever, else 1 to this.
constexpr int kMaxGifPlays = 65536;

struct GifOptions {
    SpriteChoice choice; // one box for every frame
    int delay_ms = 100;  // a multiple of 10 from kMinGifDelayMs
    int plays = 0;       // 0: for ever
    int scale = 1;
    TransparentIndex transparent;
};

// The most bytes a GIF of frames frames, each width x height pixels as
// written (the enlargement done), can take: its header and global colour
// table, and for every frame its blocks and at most 12 bits a pixel of
// compressed data with a clear code now and then, in blocks of 255 bytes.
std::uint64_t gif_size_bound(std::uint64_t frames, int width, int height);

// The frames of a GIF, one at a time: true with the next one, false after
// the last one (error empty) or on a failure (error set).
using GifFrames = std::function<bool(Image& frame, std::string& error)>;
// Where a GIF's bytes go, a piece at a time; false with a message when
// they cannot.
using GifBytes =
    std::function<bool(const std::uint8_t* data, std::size_t size, std::string& error)>;

// The GIF of the frames, the box of each, encoded and handed to output as
// each is read, so that memory does not grow with their number or size.
bool write_gif(const Box& box, const GifOptions& options, const GifFrames& next,
               const GifBytes& output, std::string& error);

// pixmora-png gif OUT.gif PIC...: every frame is encoded and written as it
// is read, so that memory does not grow with the number of frames or
// their size; the GIF is put in place only once complete.
bool make_gif(const std::string& gif_path, const std::vector<std::string>& pictures,
              const GifOptions& options, std::string& error);

} // namespace pixmora::png
