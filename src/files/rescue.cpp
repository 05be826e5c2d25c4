// Keeping the picture on the way out. The picture normally lives only on
// the screen, so on the way out it is read back from the Actual Picture
// Box, unless an operation that changes the screen has taken a copy first.
#include "files/rescue.h"

#include "canvas/picture.h"
#include "files/picture_codec.h"
#include "platform/disk.h"
#include "platform/process.h"
#include "platform/screen.h"

#include <algorithm>
#include <string>

namespace pixmora {
namespace {

struct RescueState {
    bool armed = false;
    bool holding = false;
    PicturePixels held{};
};
RescueState state;

} // namespace

void rescue_arm() {
    state = RescueState{};
    state.armed = true;
}

void rescue_hold_current_picture() {
    if (video_mode() != VideoMode::Graphics640x480) {
        return;
    }
    read_picture(state.held);
    state.holding = true;
}

void rescue_release() {
    state.holding = false;
}

void rescue_write() {
    if (!state.armed) {
        return;
    }
    state.armed = false;
    PicturePixels pixels{};
    if (state.holding) {
        pixels = state.held;
    } else if (video_mode() == VideoMode::Graphics640x480) {
        read_picture(pixels);
    } else {
        return;
    }
    if (std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v == 0; })) {
        return;
    }
    // The file holds the pixels in the order they are kept in.
    PictureRecords records{};
    std::copy(pixels.begin(), pixels.end(), records.begin());
    const std::string name(kRescueFileName);
    if (write_file_atomically(name, encode_picture(records))) {
        print_error_line("PIXMORA: picture kept in " + name);
    } else {
        print_error_line("PIXMORA: the picture could not be kept in " + name);
    }
}

void rescue_reset() {
    state = RescueState{};
}

} // namespace pixmora
