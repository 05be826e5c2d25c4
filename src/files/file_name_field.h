// The one place where the user types text: the name of a picture file.
#pragma once

#include <string>

namespace pixmora {

// The name the field yielded last; empty after Esc or an empty Enter.
extern std::string picture_file_name;

// Reads a file name from the keyboard on row y, slot k drawn at
// x0 + 8 * k, until Enter or Esc, and leaves it in picture_file_name.
void enter_file_name(int x0, int y, int text_colour, int background_colour);

} // namespace pixmora
