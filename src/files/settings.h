// What the editor remembers between runs: whether the zoom box shows its
// cell grid. Kept in the file "settings" of $XDG_CONFIG_HOME/pixmora/
// ($HOME/.config/pixmora/ when that is not an absolute path), a text file
// of "name = value" lines ("#" starts a comment line):
//
//     cell-grid = on
//
// A missing file, and one that cannot be read, holds a line of another
// name or value, or is longer than a settings file can be, gives the
// defaults; nothing of it is reported. When the folder cannot be written,
// settings last for the run only.
#pragma once

#include <string>

namespace pixmora {

struct Settings {
    bool cell_grid = false;
};

// The folder of the settings file; empty when no folder is known.
std::string settings_folder();

// The settings the settings file holds: the defaults when there is none.
Settings read_settings();
// Writes them to the settings file, making its folder when it is missing.
void keep_settings(const Settings& settings);

} // namespace pixmora
