// Palette files as text: GIMP .gpl, JASC .pal and plain .hex lists, read
// into colours. No machine behind it, so that the editor and pixmora-png
// read exactly the same files.
#pragma once

#include "platform/palette.h"

#include <string>
#include <string_view>
#include <vector>

namespace pixmora {

// Reads any of the three formats, told apart by their first line (after a
// UTF-8 byte-order mark, if there is one): 1 to 256 colours, or of a GIMP
// palette with more, the first 256. False with "line N: reason" in error.
bool parse_palette_text(std::string_view text, std::vector<Rgb>& colours, std::string& error);

} // namespace pixmora
