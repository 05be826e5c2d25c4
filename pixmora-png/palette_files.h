// Palette files for palette-based pipelines: GIMP .gpl, JASC .pal and
// plain .hex lists, written from the editor's 256 colours and read back.
#pragma once

#include "platform/output_file.h"
#include "png_convert.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora::png {

enum class PaletteFormat { Gpl, Pal, Hex };

// The format an output name's ending asks for (any case), if it is one.
std::optional<PaletteFormat> palette_format_of(const std::string& path);

// The palette file's text. In a .gpl file every colour is named by its
// index, and those from 248 on are marked as not offered on the strip.
std::string palette_file_text(const Palette& palette, PaletteFormat format);

// Reads any of the three formats, told apart by their first line (after a
// UTF-8 byte-order mark, if there is one): 1 to 256 colours, or of a GIMP
// palette with more, the first 256. False with "line N: reason" in error.
bool parse_palette_file(std::string_view text, std::vector<Colour>& colours, std::string& error);

// pixmora-png palette OUT: the editor's colours into OUT, in the format its
// ending names.
bool write_palette_file(const std::string& path, std::string& error);

// The colours of a palette file on disk; error starts with the path.
bool read_palette_file(const std::string& path, std::vector<Colour>& colours,
                       FileIdentity& identity, std::string& error);

} // namespace pixmora::png
