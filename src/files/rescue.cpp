// Keeping the picture on the way out: the picture in memory, or the copy
// an operation that replaces it took before it began.
#include "files/rescue.h"

#include "canvas/picture.h"
#include "files/picture_codec.h"
#include "platform/disk.h"
#include "platform/process.h"
#include "platform/window_title.h"

#include <algorithm>
#include <cerrno>

namespace pixmora {
namespace {

// The longest picture file: 7500 records of 7 bytes.
constexpr std::size_t kLongestPictureFile = 7 * kPictureRecords;

struct RescueState {
    bool armed = false;
    bool holding = false;
    PicturePixels held{};
    // The file's bytes, with room for the longest picture put aside when
    // the rescue is armed.
    std::string encoded;
};
RescueState state;

// Writes the picture under the first free rescue name in folder (empty:
// the current folder); the path written, or empty when the folder cannot
// take it.
std::string keep_in(const std::string& folder) {
    for (int n = 0; n <= kRescueSpareNames; ++n) {
        const std::string path =
            folder.empty() ? rescue_file_name(n) : folder + "/" + rescue_file_name(n);
        const int error = write_new_file(path, state.encoded);
        if (error == 0) {
            return path;
        }
        if (error != EEXIST) {
            return {};
        }
    }
    return {};
}

} // namespace

std::string rescue_file_name(int n) {
    if (n == 0) {
        return std::string(kRescueFileName);
    }
    std::string name = "PIXMORA.R00";
    name[9] = static_cast<char>('0' + n / 10);
    name[10] = static_cast<char>('0' + n % 10);
    return name;
}

std::string rescue_state_folder() {
    const std::string state_home = user_folder("XDG_STATE_HOME", ".local/state");
    return state_home.empty() ? state_home : state_home + "/pixmora";
}

void rescue_arm() {
    state.armed = true;
    state.holding = false;
    state.encoded.reserve(kLongestPictureFile);
}

void rescue_hold_current_picture() {
    state.held = current_picture();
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
    const PicturePixels& pixels = state.holding ? state.held : current_picture();
    if (std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v == 0; })) {
        return;
    }
    // The file holds the pixels in the order they are kept in, encoded into
    // the room put aside for it.
    state.encoded.clear();
    for (const std::uint8_t value : pixels) {
        append_picture_record(state.encoded, value);
    }
    std::string written = keep_in({});
    if (written.empty()) {
        const std::string folder = rescue_state_folder();
        if (!folder.empty() && make_folders(folder)) {
            written = keep_in(folder);
        }
    }
    if (written.empty()) {
        print_error_line("PIXMORA: the picture could not be kept, neither here nor in " +
                         rescue_state_folder());
        return;
    }
    print_error_line("PIXMORA: picture kept in " + written);
    set_window_title("PIXMORA \u2014 picture kept in " + written);
}

void rescue_reset() {
    state.armed = false;
    state.holding = false;
    state.encoded.clear();
}

} // namespace pixmora
