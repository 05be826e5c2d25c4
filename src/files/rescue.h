// Keeping the user's unsaved work when the program ends any way but the
// quit prompt's Y: on the fatal-error path, when the window is closed, the
// X server goes away or the process is told to stop, the picture goes to a
// new file in the picture file format. A rescue never replaces a file:
// PIXMORA.REC, or when that name is taken the first free one of
// PIXMORA.R01 ... PIXMORA.R99, in the current folder; when the current
// folder cannot take it (full, read-only, gone, every name taken), under
// the same names in the first of $XDG_STATE_HOME/pixmora,
// ~/.local/state/pixmora and a private folder of the user's in the
// system's temporary folder that takes it.
#pragma once

#include "canvas/document.h"
#include "canvas/image.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pixmora {

// The first name a picture is kept under.
constexpr std::string_view kRescueFileName = "PIXMORA.REC";
// How many more names there are: PIXMORA.R01 to PIXMORA.R99.
constexpr int kRescueSpareNames = 99;

// The name of rescue n: PIXMORA.REC for 0, PIXMORA.R01 ... for 1 to 99.
std::string rescue_file_name(int n);

// The rescue of a document's picture.
class Rescue {
  public:
    explicit Rescue(const Document& document);
    Rescue(const Rescue&) = delete;
    Rescue& operator=(const Rescue&) = delete;

    // From now on the editor screen is up and holds the picture. Puts
    // aside the memory the rescue needs, so that it works when memory is
    // exhausted, and chooses the folders it falls back on.
    void arm();
    // Keeps the picture as the views show it (a floating piece placed on
    // it; the picture from before a load under way, if any) when it holds
    // unsaved work, names the file written in one line on standard error
    // and puts it in the window's title; with nothing unsaved (just saved,
    // loaded and unchanged, or blank with no file) it writes nothing and
    // its line says so. Never raises; does nothing before arm(), and
    // nothing more once it has run.
    void write();
    // The page the program runs in was hidden, perhaps for good: keeps the
    // picture as write() does, but quietly (nothing when nothing is
    // unsaved), and the program goes on. The first keep of a run takes a
    // free rescue name; later ones, and a write() after them, replace that
    // file with the picture as it stands then.
    void keep_for_later();
    // The picture as the rescue would keep it, saved or blank as well, in
    // the picture file format; empty before arm().
    std::string picture_file() const;

    // What is put aside when the rescue is armed, so that it runs without
    // memory: the picture as shown; the file's bytes, with room for the
    // longest picture; the folders tried after the current one; the path
    // of the file, the line on standard error and the window's title.
    struct Room {
        Image shown;
        std::string encoded;
        std::array<std::string, 3> folders;
        std::size_t folder_count = 0;
        std::string path;
        std::string line;
        std::string title;
        // Where keep_for_later kept the picture this run.
        std::string kept_for_later;
    };

  private:
    // The picture to keep, encoded into the room put aside for it; false
    // when it holds no unsaved work.
    bool encode_kept_picture();

    const Document& document_;
    bool armed_ = false;
    Room room_;
};

} // namespace pixmora
