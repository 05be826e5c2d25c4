// Arbitrary bytes as a PNG for the importer: it must refuse or decode,
// never crash, hang or read out of bounds; as a whole picture, as a
// smaller image for --at (its scale found or given), and mapped through a
// palette file's colours with and without dithering.
#include "png_convert.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const pixmora::png::Palette palette = [] {
        pixmora::png::Palette p;
        for (std::size_t i = 0; i < p.size(); ++i) {
            p[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                    static_cast<std::uint8_t>(i * 7)};
        }
        return p;
    }();
    static const std::vector<pixmora::png::Colour> offered(palette.begin(), palette.end());
    pixmora::Image pixels = pixmora::blank_picture();
    std::string error;
    for (bool nearest : {false, true}) {
        // With nearest, transparent pixels also become an index of their own.
        const pixmora::png::TransparentIndex transparent =
            nearest ? pixmora::png::TransparentIndex(static_cast<std::uint8_t>(size))
                    : pixmora::png::TransparentIndex{};
        if (!pixmora::png::decode_png(data, size, nearest, palette, pixels, error, transparent) &&
            error.empty()) {
            __builtin_trap(); // a refusal always says why
        }
    }
    using pixmora::png::ColourMatch;
    using pixmora::png::PngSize;
    struct Rule {
        ColourMatch match;
        bool dither;
        int scale;
    };
    for (const Rule& r : {Rule{ColourMatch::Exact, false, 0}, Rule{ColourMatch::Offered, false, 0},
                          Rule{ColourMatch::Offered, true, 0},
                          Rule{ColourMatch::Nearest, false, int(size % 4) + 1}}) {
        pixmora::png::DecodeRule rule;
        rule.size = PngSize::Sprite;
        rule.match = r.match;
        rule.dither = r.dither;
        rule.offered_palette = &offered;
        rule.scale = r.scale;
        pixmora::png::DecodedImage image;
        error.clear();
        if (pixmora::png::decode_png_image(data, size, palette, rule, image, error)) {
            // A sprite fits a picture, and through a palette file every
            // index is one the strip offers.
            if (image.width < 1 || image.width > 100 || image.height < 1 || image.height > 75 ||
                image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) {
                __builtin_trap();
            }
            for (const std::uint8_t index : image.pixels) {
                if (r.match == ColourMatch::Offered && index >= 248) {
                    __builtin_trap();
                }
            }
        } else if (error.empty()) {
            __builtin_trap();
        }
    }
    return 0;
}
