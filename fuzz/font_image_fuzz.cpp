// Arbitrary bytes as the font file, then text drawn in it across and down
// at arbitrary places, on and off the screen, in either graphics mode.
// Every call must paint exactly the cells of its text as the glyph bits
// say (in the built-in font when the image cannot be drawn), touch no
// other pixel, and report all it changed as changed.
//
// Input: two bytes (little-endian) giving the length of the font file,
// that many bytes of it (fewer if the input ends), then the drawing calls.
#include "hosts/sim/sim.h"
#include "platform/font_data.h"
#include "platform/kit.h"
#include "platform/reset.h"
#include "platform/screen_host.h"
#include "screen_checks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

using pixmora::kFontImageSize;
using FontBytes = std::array<std::uint8_t, kFontImageSize>;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The font file as the program reads it: its first 4098 bytes, zero past
// the end of a shorter file.
FontBytes font_file_image(const std::uint8_t* data, std::size_t size) {
    FontBytes image{};
    std::copy_n(data, std::min(size, image.size()), image.begin());
    return image;
}

FontBytes built_in_font() {
    FontBytes image{};
    image[0] = 8;
    image[1] = 14;
    for (std::size_t c = 0; c < 256; ++c) {
        for (std::size_t r = 0; r < 14; ++r) {
            image[2 + 16 * c + r] = pixmora::kSystemFont8x14[14 * c + r];
        }
    }
    return image;
}

// The font a text is drawn in: the image when it can be drawn.
const FontBytes& drawn_font(const FontBytes& image) {
    static const FontBytes built_in = built_in_font();
    const bool drawable = image[0] >= 1 && image[0] <= 8 && image[1] >= 1 && image[1] <= 16;
    return drawable ? image : built_in;
}

// What one call must leave at screen pixel (px, py), or -1 where it does
// not draw.
int expected_pixel(const FontBytes& font, const std::string& text, bool down, int x, int y, int fg,
                   int bg, int px, int py) {
    const int w = font[0];
    const int h = font[1];
    int k = 0;
    int row = 0;
    int column = 0;
    if (!down) {
        if (py < y || py >= y + h || px < x) {
            return -1;
        }
        k = (px - x) / w;
        row = py - y;
        column = (px - x) % w;
    } else {
        // A quarter turn clockwise: glyph row r runs down column x - 1 - r.
        if (px >= x || px < x - h || py < y) {
            return -1;
        }
        k = (py - y) / w;
        row = x - 1 - px;
        column = (py - y) % w;
    }
    if (k >= static_cast<int>(text.size())) {
        return -1;
    }
    const auto ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(k)]);
    const int bits = font[static_cast<std::size_t>(2 + 16 * ch + row)];
    return (bits & (0x80 >> column)) != 0 ? fg : bg;
}

// Places that lie on an edge of either mode, or far off it, more often
// than chance would give them.
int place(FuzzedDataProvider& input) {
    static constexpr std::array<int, 14> kEdges = {0,   -1,  1,   -8,  -16, 199, 200,
                                                   319, 320, 479, 480, 639, 640, -32768};
    if (input.ConsumeBool()) {
        return kEdges[input.ConsumeIntegralInRange<std::size_t>(0, kEdges.size() - 1)] +
               input.ConsumeIntegralInRange(-3, 3);
    }
    // The program's coordinates are 16-bit integers.
    return input.ConsumeIntegral<std::int16_t>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t font_size = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const FontBytes image = font_file_image(data + 2, font_size);
    FuzzedDataProvider input(data + 2 + font_size, size - 2 - font_size);

    // The machine is set up once; each run starts the kit afresh, and the
    // mode switch clears the whole framebuffer.
    static const bool machine_ready = (pixmora::sim::reset(), true);
    (void)machine_ready;
    pixmora::kit_reset();
    const bool low_res = input.ConsumeBool();
    if (low_res) {
        pixmora::set_mode_320x200();
    } else {
        pixmora::set_mode_640x480();
    }
    pixmora::fill_screen(input.ConsumeIntegral<std::uint8_t>());
    pixmora::set_font(image);

    const int width = pixmora::screen_width();
    const int height = pixmora::screen_height();
    const std::uint8_t* screen = pixmora::framebuffer();
    const std::size_t area = static_cast<std::size_t>(width) * height;
    // One buffer for every run: a fresh one would cost more than the run.
    static std::vector<std::uint8_t> before(pixmora::kMaxScreenWidth * pixmora::kMaxScreenHeight);

    for (int call = 0; call < 4 && input.remaining_bytes() > 0; ++call) {
        const bool down = input.ConsumeBool();
        const bool built_in = input.ConsumeIntegralInRange(0, 3) == 0;
        const int x = place(input);
        const int y = place(input);
        // Colours keep only their low 8 bits.
        const int fg = input.ConsumeIntegral<std::int16_t>();
        const int bg = input.ConsumeIntegral<std::int16_t>();
        const std::string text = input.ConsumeRandomLengthString(80);

        pixmora::fuzzing::copy_bytes(before.data(), screen, area);
        pixmora::take_dirty();
        if (built_in) {
            // As the swatch numbers are drawn: the built-in font, then the
            // file's font again.
            pixmora::use_system_font();
        }
        if (down) {
            pixmora::draw_text_down(pixmora::kDrawReplace, fg, bg, text, x, y);
        } else {
            pixmora::draw_text(pixmora::kDrawReplace, fg, bg, text, x, y);
        }
        if (built_in) {
            pixmora::set_font(image);
        }
        const pixmora::Rect dirty = pixmora::take_dirty();

        const FontBytes& font = built_in ? drawn_font(FontBytes{}) : drawn_font(image);
        const int w = font[0];
        const int h = font[1];
        const int length = static_cast<int>(text.size());
        // The block the call paints: its cells side by side, or stacked.
        const int x1 = down ? x - h : x;
        const int x2 = down ? x - 1 : x + length * w - 1;
        const int y1 = y;
        const int y2 = down ? y + length * w - 1 : y + h - 1;
        // Pixel by pixel inside the block, whole runs outside it: the
        // comparisons are cheap where nothing may change.
        const int left = std::clamp(x1, 0, width);
        const int right = std::clamp(x2 + 1, left, width);
        for (int py = 0; py < height; ++py) {
            const std::size_t row = static_cast<std::size_t>(py) * width;
            if (py < y1 || py > y2) {
                require(pixmora::fuzzing::same_bytes(screen + row, before.data() + row, width));
                continue;
            }
            require(pixmora::fuzzing::same_bytes(screen + row, before.data() + row, left));
            require(pixmora::fuzzing::same_bytes(screen + row + right, before.data() + row + right,
                                                 width - right));
            for (int px = left; px < right; ++px) {
                const std::size_t i = row + px;
                const int want =
                    expected_pixel(font, text, down, x, y, fg & 0xFF, bg & 0xFF, px, py);
                require(screen[i] == (want < 0 ? before[i] : want));
                if (screen[i] != before[i]) {
                    require(px >= dirty.x1 && px <= dirty.x2 && py >= dirty.y1 && py <= dirty.y2);
                }
            }
        }
    }
    // The buffer beyond the low-resolution screen is never drawn into.
    if (low_res) {
        static const std::vector<std::uint8_t> zeros(
            pixmora::kMaxScreenWidth * pixmora::kMaxScreenHeight - area, 0);
        require(pixmora::fuzzing::same_bytes(screen + area, zeros.data(), zeros.size()));
    }
    return 0;
}
