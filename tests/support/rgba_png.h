// An RGBA PNG through libpng's simplified writer, for inputs that
// pixmora-png itself would never produce.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

namespace pixmora::test {

inline std::vector<std::uint8_t> rgba_png(int width, int height,
                                          const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
    out.resize(size);
    return out;
}

} // namespace pixmora::test
