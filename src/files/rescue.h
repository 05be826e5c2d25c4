// Keeping the user's unsaved work when the program ends any way but the
// quit prompt's Y: on the fatal-error path, when the window is closed, the
// X server goes away or the process is told to stop, the picture, every
// frame of it, goes to a new file in the picture file format, or for a PNG
// picture (one frame) as a PNG of its size and colours (uncompressed:
// files/stored_png.h) under the same name with .PNG after it. A rescue
// never replaces a file:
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

// The name of rescue n: PIXMORA.REC for 0, PIXMORA.R01 ... for 1 to 99;
// for a PNG picture PIXMORA.REC.PNG, PIXMORA.R01.PNG ...
std::string rescue_file_name(int n, bool png = false);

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
    // Puts aside the memory for the frames there are now, when that is
    // more than was put aside before.
    void make_room();
    // Keeps every frame as the views show them (a floating piece placed on
    // the frame shown; the frames from before a load under way, if any)
    // when they hold unsaved work, names the file written in one line on
    // standard error and puts it in the window's title; with nothing
    // unsaved (just saved, loaded and unchanged, or blank with no file) it
    // writes nothing and its line says so. Never raises; does nothing
    // before arm(), and nothing more once it has run.
    void write();
    // The page the program runs in was hidden, perhaps for good: keeps the
    // picture as write() does, but quietly (nothing when nothing is
    // unsaved), and the program goes on. The first keep of a run takes a
    // free rescue name; later ones, and a write() after them, replace that
    // file with the picture as it stands then.
    void keep_for_later();
    // The frames as the rescue would keep them, saved or blank as well, in
    // the picture file format, or a PNG picture as its PNG; empty before
    // arm().
    std::string picture_file() const;

    // What is put aside when the rescue is armed, so that it runs without
    // memory: the frame shown as shown; the file's bytes, with room for
    // the longest frames; the folders tried after the current one; the
    // path of the file, the line on standard error and the window's title.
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
        // The picture kept is a PNG picture.
        bool png = false;
    };

  private:
    // The frames to keep, encoded into the room put aside for them; false
    // when they hold no unsaved work.
    bool encode_kept_picture();
    // The frames in the picture file format, the one shown as given; a PNG
    // picture as its PNG.
    void append_frames(std::string& out, const Image& shown) const;

    const Document& document_;
    bool armed_ = false;
    Room room_;
};

} // namespace pixmora
