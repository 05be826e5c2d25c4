// What the editor remembers between runs: whether the zoom box shows its
// cell grid. Kept in the file "settings" of $XDG_CONFIG_HOME/pixmora/
// ($HOME/.config/pixmora/ when that is not an absolute path), a text file
// of "name = value" lines ("#" starts a comment line):
//
//     cell-grid = on
//
// Lines of another name or value are ignored, and kept as they are when
// the editor writes the file. A missing file, one that cannot be read or
// is longer than a settings file can be, and anything but a regular file
// (a symbolic link, a FIFO, a device, a folder) give the defaults; nothing
// of it is reported. The file is only ever replaced when it is a regular
// file of the user's own that could be read, or made when it is missing;
// otherwise, and when the folder cannot be written, settings last for the
// run only.
#pragma once

#include <string>

namespace pixmora {

struct Settings {
    bool cell_grid = false;
};

// The folder of the settings file; empty when no folder is known.
std::string settings_folder();

// Reads the settings file into the settings of the run.
void read_settings();
// The settings of the run: the defaults until read_settings.
const Settings& current_settings();
// Makes these the settings of the run and writes them to the settings
// file, making its folder when it is missing.
void keep_settings(const Settings& settings);

// Back to the defaults, nothing read; for a fresh run in the same process.
void settings_reset();

} // namespace pixmora
