// Keeping the picture on the way out. The picture normally lives only on
// the screen, so on the way out it is read back from the Actual Picture
// Box, unless an operation that changes the screen has taken a copy first.
#include "files/rescue.h"

#include "canvas/layout.h"
#include "files/picture_codec.h"
#include "platform/disk.h"
#include "platform/kit.h"
#include "platform/process.h"
#include "platform/screen.h"

#include <algorithm>
#include <string>

namespace pixmora {
namespace {

constexpr int kBoxLeft = ScreenLayout::picture_area.x1;
constexpr int kBoxTop = ScreenLayout::picture_area.y1;

struct RescueState {
    bool armed = false;
    bool holding = false;
    PictureRecords held{};
};
RescueState state;

PictureRecords read_picture_from_screen() {
    PictureRecords records{};
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            records[static_cast<std::size_t>(picture_record_index(c, r))] =
                static_cast<std::int16_t>(read_point(kBoxLeft + c, kBoxTop + r));
        }
    }
    return records;
}

} // namespace

void rescue_arm() {
    state = RescueState{};
    state.armed = true;
}

void rescue_hold_current_picture() {
    if (video_mode() != VideoMode::Graphics640x480) {
        return;
    }
    state.held = read_picture_from_screen();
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
    PictureRecords records{};
    if (state.holding) {
        records = state.held;
    } else if (video_mode() == VideoMode::Graphics640x480) {
        records = read_picture_from_screen();
    } else {
        return;
    }
    if (std::all_of(records.begin(), records.end(), [](std::int16_t v) { return v == 0; })) {
        return;
    }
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
