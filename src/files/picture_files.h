// Saving the editor's picture to a picture file and loading it back. A
// save writes what the views show: a floating piece is placed (and stays
// selected) once the name is entered. A load drops the selection once its
// offer to save first is answered.
#pragma once

#include <string_view>

namespace pixmora {

struct Editor;

void save_picture(Editor& editor);
void load_picture(Editor& editor);

// Loads the picture file of that name as Load does once the name is
// entered: both views painted, the name on the strip and in the title,
// and any failure ending on the fatal-error screen. For a picture named
// when the program is started.
void load_named_picture(Editor& editor, std::string_view name);

} // namespace pixmora
