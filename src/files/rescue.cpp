// Keeping the picture on the way out: every frame in memory with a
// floating piece placed on the one shown, or the frames as they were
// before a load that is replacing them, when they hold work no file holds.
#include "files/rescue.h"

#include "files/picture_codec.h"
#include "files/stored_png.h"
#include "platform/disk.h"
#include "platform/indexed_picture.h"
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
        append_within(state.path, rescue_file_name(n, state.png));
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

std::string rescue_file_name(int n, bool png) {
    std::string name = "PIXMORA.R00";
    if (n == 0) {
        name = kRescueFileName;
    } else {
        name[9] = static_cast<char>('0' + n / 10);
        name[10] = static_cast<char>('0' + n % 10);
    }
    return png ? name + ".PNG" : name;
}

Rescue::Rescue(const Document& document) : document_(document) {}

void Rescue::arm() {
    armed_ = true;
    // Room for the largest picture, which a copy into it then reuses.
    room_.shown = Image(kMaxIndexedSide, kMaxIndexedSide);
    make_room();
    choose_fallbacks(room_);
    room_.path.reserve(kPathRoom);
    room_.line.reserve(kLostLine.size() + kFallbacks * (kPathRoom + 2));
    room_.title.reserve(kKeptTitle.size() + kPathRoom);
}

void Rescue::make_room() {
    room_.encoded.reserve(
        std::max(longest_stored_png(),
                 kLongestPictureFile * static_cast<std::size_t>(document_.frame_count())));
}

bool Rescue::encode_kept_picture() {
    picture_as_shown(document_, room_.shown);
    if (!holds_unsaved_work(document_, room_.shown)) {
        return false;
    }
    // A keep for later of the same run is replaced only by a file of its
    // own kind.
    const bool png = document_.kind_to_keep() == PictureKind::Png;
    if (png != room_.png) {
        room_.kept_for_later.clear();
    }
    room_.png = png;
    room_.encoded.clear();
    append_frames(room_.encoded, room_.shown);
    return true;
}

void Rescue::append_frames(std::string& out, const Image& shown) const {
    // A PNG picture is one frame, as its PNG.
    if (document_.kind_to_keep() == PictureKind::Png) {
        append_stored_png(out, shown, document_.colours_to_keep());
        return;
    }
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
    bytes.reserve(room_.encoded.capacity());
    append_frames(bytes, shown);
    return bytes;
}

} // namespace pixmora
