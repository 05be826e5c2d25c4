// The images the program hands to the kit: its built-in cursor shapes
// and the font read from VUZAZU.FNT. Filled once at start-up and only read
// afterwards.
#pragma once

#include "platform/kit.h"

#include <array>
#include <cstdint>

namespace pixmora {

using CursorShape = std::array<std::uint8_t, kCursorShapeSize>;
using FontImage = std::array<std::uint8_t, kFontImageSize>;

const CursorShape& brush_cursor();
const CursorShape& eraser_cursor();
const CursorShape& idrop_cursor();
const CursorShape& fill_cursor();
// All zero until read_font_file() has run.
const FontImage& font_image_buffer();

// Fills the cursors from the built-in data, 386 numbers each, in the
// order Brush, Eraser, Idrop, Fill.
void read_cursor_shapes();
// Reads the first 4098 bytes of VUZAZU.FNT in the current folder into the
// FontImage buffer (zero past the end of a shorter file; a missing file is
// created empty) and installs it with set_font.
void read_font_file();
// Installs the FontImage buffer again, after text in the built-in font.
void restore_font();

} // namespace pixmora
