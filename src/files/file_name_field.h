// The one place where the user types text: the name of a picture file.
#pragma once

#include <string>
#include <string_view>

namespace pixmora {

// Reads a file name from the keyboard on row y, slot k drawn at
// x0 + 8 * k, until Enter or Esc, and gives it; empty after Esc or an
// empty Enter. Beyond the DOS keys, Up brings back the recalled name (the
// name last saved or loaded) whole, in the field's form, Tab completes the typed start from the
// names in its folder, and a second Tab lists those names on the row
// below until the field ends.
std::string enter_file_name(int x0, int y, int text_colour, int background_colour,
                            std::string_view recalled = {});

} // namespace pixmora
