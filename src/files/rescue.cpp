// Keeping the picture on the way out: every frame in memory with a
// floating piece placed on the one shown, or the frames as they were
// before a load that is replacing them, when they hold work no file holds.
#include "files/rescue.h"

#include "files/picture_codec.h"
#include "platform/disk.h"
#include "platform/process.h"
#include "platform/window_title.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace pixmora {
namespace {

// The longest picture file of a frame: a record of 7 bytes for each pixel.
constexpr std::size_t kLongestPictureFile = 7 * kPictureRecords;
// Room for a folder's path, a rescue name and the line that names them.
constexpr std::size_t kPathRoom = PATH_MAX + 32;
constexpr std::string_view kKeptLine = "PIXMORA: picture kept in ";
constexpr std::string_view kLostLine =
    "PIXMORA: the picture could not be kept, neither here nor in ";
constexpr std::string_view kNothingLine = "PIXMORA: nothing unsaved, no picture kept";
constexpr std::string_view kKeptTitle = "PIXMORA \u2014 picture kept in ";

using Room = Rescue::Room;
constexpr std::size_t kFallbacks = std::tuple_size_v<decltype(Room::folders)>;

// Appends what fits into the room put aside, never more.
void append_within(std::string& out, std::string_view text) {
    out.append(text.substr(0, std::min(text.size(), out.capacity() - out.size())));
}

// Makes the folder and those above it that are missing, for the user
// only; done in place in the room put aside, which it leaves holding the
// folder's path.
bool make_folders(Room& state, const std::string& folder) {
    state.path.clear();
    append_within(state.path, folder);
    if (state.path.size() != folder.size()) {
        return false;
    }
    for (std::size_t slash = state.path.find('/', 1);; slash = state.path.find('/', slash + 1)) {
        if (slash != std::string::npos) {
            state.path[slash] = '\0';
        }
        const bool made = mkdir(state.path.c_str(), 0700) == 0 || errno == EEXIST;
        if (slash == std::string::npos) {
            return made;
        }
        state.path[slash] = '/';
        if (!made) {
            return false;
        }
    }
}

// The private folder in the system's temporary folder: one of the user's
// own, made for them and for nobody else, or, when that name is someone
// else's, a new one with a name of its own. Its path is left in the room
// put aside for it.
bool make_private_folder(std::string& folder) {
    struct stat info {};
    if ((mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) &&
        lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
        (info.st_mode & 077) == 0) {
        return true;
    }
    const std::size_t length = folder.size();
    append_within(folder, "-XXXXXX");
    if (mkdtemp(folder.data()) != nullptr) {
        return true;
    }
    folder.resize(length);
    return false;
}

// Writes the picture under the first free rescue name in folder (empty:
// the current folder); true with the path written left in state.path, or
// false when the folder cannot take it.
bool keep_in(Room& state, const std::string& folder) {
    if (!state.kept_for_later.empty() &&
        write_file_atomically(state.kept_for_later, state.encoded)) {
        state.path.clear();
        append_within(state.path, state.kept_for_later);
        return true;
    }
    for (int n = 0; n <= kRescueSpareNames; ++n) {
        state.path.clear();
        if (!folder.empty()) {
            append_within(state.path, folder);
            append_within(state.path, "/");
        }
        append_within(state.path, rescue_file_name(n));
        const int error = write_new_file(state.path, state.encoded);
        if (error == 0) {
            return true;
        }
        if (error != EEXIST) {
            return false;
        }
    }
    return false;
}

// The folders a rescue goes to, in turn, when the current one cannot take
// it: $XDG_STATE_HOME/pixmora (an absolute path only),
// $HOME/.local/state/pixmora, and the user's private folder in the
// system's temporary folder ($TMPDIR, else /tmp).
void choose_fallbacks(Room& state) {
    state.folder_count = 0;
    auto add = [&state](std::string folder) {
        for (std::size_t n = 0; n < state.folder_count; ++n) {
            if (state.folders[n] == folder) {
                return;
            }
        }
        state.folders[state.folder_count] = std::move(folder);
        state.folders[state.folder_count].reserve(kPathRoom);
        ++state.folder_count;
    };
    const char* state_home = std::getenv("XDG_STATE_HOME");
    if (state_home != nullptr && state_home[0] == '/') {
        add(std::string(state_home) + "/pixmora");
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        add(std::string(home) + "/.local/state/pixmora");
    }
    const char* temp = std::getenv("TMPDIR");
    const std::string temp_folder = temp != nullptr && temp[0] == '/' ? temp : "/tmp";
    add(temp_folder + "/pixmora-" + std::to_string(geteuid()));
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

Rescue::Rescue(const Document& document) : document_(document) {}

void Rescue::arm() {
    armed_ = true;
    room_.shown = Image(document_.picture.width(), document_.picture.height());
    make_room();
    choose_fallbacks(room_);
    room_.path.reserve(kPathRoom);
    room_.line.reserve(kLostLine.size() + kFallbacks * (kPathRoom + 2));
    room_.title.reserve(kKeptTitle.size() + kPathRoom);
}

void Rescue::make_room() {
    room_.encoded.reserve(kLongestPictureFile * static_cast<std::size_t>(document_.frame_count()));
}

bool Rescue::encode_kept_picture() {
    picture_as_shown(document_, room_.shown);
    if (!holds_unsaved_work(document_, room_.shown)) {
        return false;
    }
    // The file holds each frame's pixels in the order they are kept in.
    room_.encoded.clear();
    append_frames(room_.encoded, room_.shown);
    return true;
}

void Rescue::append_frames(std::string& out, const Image& shown) const {
    for (int k = 0; k < document_.frame_count(); ++k) {
        for (const std::uint8_t value : k == document_.frame ? shown : document_.frame_to_keep(k)) {
            append_picture_record(out, value);
        }
    }
}

void Rescue::write() {
    if (!armed_) {
        return;
    }
    armed_ = false;
    if (!encode_kept_picture()) {
        print_error_line(kNothingLine);
        return;
    }
    Room& state = room_;
    bool written = keep_in(state, {});
    for (std::size_t n = 0; !written && n < state.folder_count; ++n) {
        std::string& folder = state.folders[n];
        const bool last = n + 1 == state.folder_count;
        if (last ? make_private_folder(folder) : make_folders(state, folder)) {
            written = keep_in(state, folder);
        }
    }
    state.line.clear();
    if (!written) {
        append_within(state.line, kLostLine);
        for (std::size_t n = 0; n < state.folder_count; ++n) {
            append_within(state.line, n == 0 ? "" : n + 1 == state.folder_count ? " or " : ", ");
            append_within(state.line, state.folders[n]);
        }
        print_error_line(state.line);
        return;
    }
    append_within(state.line, kKeptLine);
    append_within(state.line, state.path);
    print_error_line(state.line);
    state.title.clear();
    append_within(state.title, kKeptTitle);
    append_within(state.title, state.path);
    set_window_title(state.title);
}

void Rescue::keep_for_later() {
    if (!armed_ || !encode_kept_picture()) {
        return;
    }
    if (keep_in(room_, {})) {
        room_.kept_for_later = room_.path;
    }
}

std::string Rescue::picture_file() const {
    if (!armed_) {
        return {};
    }
    Image shown;
    picture_as_shown(document_, shown);
    std::string bytes;
    append_frames(bytes, shown);
    return bytes;
}

} // namespace pixmora
