// What the editor remembers between runs: whether the zoom box shows its
// cell grid, and which other frames it shows as an onion skin. Kept in the
// file "settings" of $XDG_CONFIG_HOME/pixmora/ ($HOME/.config/pixmora/ when
// that is not an absolute path), a text file of "name = value" lines ("#"
// starts a comment line):
//
//     cell-grid = on
//     onion-skin = before
//
// (onion-skin is off, before or before-after).
// Lines of another name or value are ignored, and kept as they are when
// the editor writes the file. A missing file, one that cannot be read or
// is longer than a settings file can be, and anything but a regular file
// (a symbolic link, a FIFO, a device, a folder) give the defaults; nothing
// of it is reported. The file is only ever replaced when it is a regular
// file of the user's own that could be read, or made when it is missing;
// otherwise, and when the folder cannot be written, settings last for the
// run only.
#pragma once

#include "canvas/editor_state.h"

#include <string>

namespace pixmora {

struct Settings {
    bool cell_grid = false;
    OnionMode onion = OnionMode::Off;
};

// The folder of the settings file; empty when no folder is known.
std::string settings_folder();

// The settings the settings file holds: the defaults when there is none.
Settings read_settings();

// The settings of one run: the defaults until read() reads the file.
class RunSettings {
  public:
    void read() { current_ = read_settings(); }
    const Settings& current() const { return current_; }
    // Makes these the settings of the run and writes them to the settings
    // file, making its folder when it is missing.
    void keep(const Settings& settings);

  private:
    Settings current_;
};

} // namespace pixmora
