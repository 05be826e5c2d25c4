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
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace pixmora {
namespace {

constexpr int kBoxLeft = ScreenLayout::picture_area.x1;
constexpr int kBoxTop = ScreenLayout::picture_area.y1;
// The longest picture file: 7500 records of 7 bytes.
constexpr std::size_t kLongestPictureFile = 7 * kPictureRecords;

struct RescueState {
    bool armed = false;
    bool holding = false;
    PictureRecords held{};
    // The file's bytes, with room for the longest picture put aside when
    // the rescue is armed.
    std::string encoded;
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
    state.encoded.clear();
    for (const std::int16_t value : records) {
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
    // Plain ASCII: the title reaches the window system in any locale.
    set_window_title("PIXMORA - picture kept in " + written);
}

void rescue_reset() {
    state.armed = false;
    state.holding = false;
    state.encoded.clear();
}

} // namespace pixmora
