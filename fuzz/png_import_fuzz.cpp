// Arbitrary bytes as a PNG for the importer: it must refuse or decode,
// never crash, hang or read out of bounds.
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
    pixmora::PicturePixels pixels{};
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
    return 0;
}
