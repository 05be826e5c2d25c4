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
#include <cstdlib>
#include <sys/stat.h>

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
    // Where rescue_keep_for_later kept the picture this run.
    std::string kept_for_later;
};
RescueState state;

// Makes the folder and those above it that are missing, for the user only.
bool make_folders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// Writes the picture under the first free rescue name in folder (empty:
// the current folder); the path written, or empty when the folder cannot
// take it.
std::string keep_in(const std::string& folder) {
    if (!state.kept_for_later.empty() &&
        write_file_atomically(state.kept_for_later, state.encoded)) {
        return state.kept_for_later;
    }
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
    const char* state_home = std::getenv("XDG_STATE_HOME");
    if (state_home != nullptr && state_home[0] == '/') {
        return std::string(state_home) + "/pixmora";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/state/pixmora";
    }
    return {};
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

namespace {

// The picture to keep, encoded; false when it is all colour 0.
bool encode_kept_picture() {
    const PicturePixels& pixels = state.holding ? state.held : current_picture();
    if (std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v == 0; })) {
        return false;
    }
    // The file holds the pixels in the order they are kept in, encoded into
    // the room put aside for it.
    state.encoded.clear();
    for (const std::uint8_t value : pixels) {
        append_picture_record(state.encoded, value);
    }
    return true;
}

} // namespace

void rescue_write() {
    if (!state.armed) {
        return;
    }
    state.armed = false;
    if (!encode_kept_picture()) {
        return;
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

void rescue_keep_for_later() {
    if (!state.armed || !encode_kept_picture()) {
        return;
    }
    state.kept_for_later = keep_in({});
}

std::string rescue_picture_file() {
    if (!state.armed) {
        return {};
    }
    const PicturePixels& pixels = state.holding ? state.held : current_picture();
    std::string bytes;
    for (const std::uint8_t value : pixels) {
        append_picture_record(bytes, value);
    }
    return bytes;
}

void rescue_reset() {
    state.armed = false;
    state.holding = false;
    state.encoded.clear();
    state.kept_for_later.clear();
}

} // namespace pixmora
