// The text screen as the hosts show it, and what the kit does to it at a
// mode switch.
#pragma once

#include "platform/console.h"

#include <array>
#include <cstdint>
#include <string>

namespace pixmora {

// One cell: a code page 437 character and its attribute, the background
// colour in the high nibble and the foreground colour in the low nibble.
struct TextCell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
};

const std::array<TextCell, kTextColumns * kTextRows>& console_cells();
int console_cursor_row();    // 1..25
int console_cursor_column(); // 1..80 (81 after the last column was written)
int console_border();
// The non-blank rows of the text screen as UTF-8, one line each, with
// trailing blanks removed; rows before the first and after the last
// non-blank row are left out.
std::string console_dump_utf8();

// What a switch to the text mode does to the console: every cell becomes
// a blank in grey on black; the colours, the border and the cursor
// position are kept.
void console_mode_switch();

} // namespace pixmora
