/*
 * Makes up palette pictures from a few numbers, turns them into PNG bytes and back, and drives the
 * running editor's load and save by queued keys. Failures of the PNG calls come back as empty
 * results, so a test has to check for content.
 */
#include "support/png_pictures.h"

#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "png_convert.h"
#include "support/editor_session.h"

#include <algorithm>

namespace pixmora::test {

IndexedPicture made_up_picture(int width, int height, int colours, bool transparency) {
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < colours; ++i) {
        // An odd step in the red channel keeps all 256 apart.
        picture.colours.push_back({static_cast<std::uint8_t>(37 * i + 11),
                                   static_cast<std::uint8_t>(91 * i + 5),
                                   static_cast<std::uint8_t>((i * 4 + 2) | 1)});
    }
    if (transparency) {
        // Only the first colour, and the second where there is one, get an alpha entry.
        picture.alpha = {0};
        if (colours > 1) {
            picture.alpha.push_back(128);
        }
    }
    // Column by column: pixel (c, r) lands at c * height + r, and image_of copies that order
    // unchanged. With 5 colours, pixel (1, 1) is 10 % 5 = 0.
    for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) {
            picture.pixels.push_back(static_cast<std::uint8_t>((c * 7 + r * 3) % colours));
        }
    }
    return picture;
}

Image image_of(const IndexedPicture& picture) {
    Image image(picture.width, picture.height);
    std::copy(picture.pixels.begin(), picture.pixels.end(), image.begin());
    return image;
}

std::string png_of(const IndexedPicture& picture) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!png::encode_png_picture(picture, bytes, error)) {
        return {};
    }
    return {bytes.begin(), bytes.end()};
}

IndexedPicture read_png(const std::string& path) {
    return read_png_bytes(read_file(path));
}

IndexedPicture read_png_bytes(const std::string& bytes) {
    IndexedPicture picture;
    std::string error;
    if (!png::read_png_picture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                               picture, error)) {
        // A fresh picture, so nothing half read gets out.
        return {};
    }
    return picture;
}

void load_in_editor(const std::string& name) {
    sim::key(Key::L, kModCtrl);
    // The n turns down saving first; the name and Return follow in the same queue.
    sim::type("n" + name + "\r");
    settle(0.3);
}

void save_in_editor(const std::string& name) {
    sim::key(Key::S, kModCtrl);
    sim::type(name + "\r");
    settle(0.3);
}

} // namespace pixmora::test
