// The one place where the user types text: the name of a picture file.
#pragma once

#include <string>

namespace pixmora {

// The name the field yielded last; empty after Esc or an empty Enter.
extern std::string picture_file_name;

// Reads a file name from the keyboard on row y, slot k drawn at
// x0 + 8 * k, until Enter or Esc, and leaves it in picture_file_name.
// Beyond the DOS keys, Up brings back the name last saved or loaded, Tab
// completes the typed start from the names in its folder, and a second
// Tab lists those names on the row below until the field ends.
void enter_file_name(int x0, int y, int text_colour, int background_colour);

// The name in picture_file_name was saved or loaded: Up gives it back.
void remember_file_name();
// A new run of the program: no name to give back.
void forget_file_name();

} // namespace pixmora
