// Saving the editor's picture to a picture file and loading it back; a
// name ending in .PNG (any case) is a PNG picture's, one ending in .GPL,
// .PAL or .HEX a palette file's, which Load puts into a PNG picture's
// colours. A save writes what the views show: a floating piece is placed
// (and stays selected) once the name is entered. A load drops the
// selection once its offer to save first is answered.
#pragma once

#include "canvas/picture_colours.h"

#include <string>
#include <string_view>

namespace pixmora {

struct Editor;

// A name ending in .PNG, in any case.
bool is_png_name(std::string_view name);

void save_picture(Editor& editor);
void load_picture(Editor& editor);

// Loads the picture file of that name as Load does once the name is
// entered: both views painted, the name on the strip and in the title,
// and any failure ending on the fatal-error screen. For a picture named
// when the program is started.
void load_named_picture(Editor& editor, std::string_view name);

// A new blank PNG picture of that size in those colours in place of the
// picture, to be saved under the name: the name on the strip and in the
// title, marked as not saved yet.
void new_png_picture(Editor& editor, const std::string& name, int width, int height,
                     PictureColours colours);

} // namespace pixmora
