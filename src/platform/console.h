// The 80 x 25 colour text screen and its console services: colours,
// clearing, cursor placement, writing, numbers, the bell and a timed wait.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pixmora {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// One cell: a code page 437 character and its attribute, the background
// colour in the high nibble and the foreground colour in the low nibble.
struct TextCell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
};

// Sets the colours of what is written and cleared next (0..15).
void console_colours(int fg, int bg);
void console_colours(int fg, int bg, int border);
// Fills the screen with blanks in the current colours; cursor to (1, 1).
void console_clear();
// Places the cursor at row 1..25, column 1..80.
void console_locate(int row, int column);
// Writes a text at the cursor. A line breaks only before a character that
// no longer fits on the row; writing the last cell of the last row does
// not scroll. With end_line the cursor then goes to column 1 of the next
// row, scrolling the screen up when it was on the last row.
void console_write(std::string_view text, bool end_line);
// A number as "Number text": a sign (blank or "-"), the digits, one blank.
void console_print_number(int value, bool end_line);
// Writes character 7: sounds the bell.
void console_bell();
// Waits seconds, or until a key (a modifier key alone included) is
// pressed during the wait; the key stays in the keyboard queue.
void console_wait(double seconds);

// --- Observed by the hosts and tests -------------------------------------
const std::array<TextCell, kTextColumns * kTextRows>& console_cells();
int console_cursor_row();    // 1..25
int console_cursor_column(); // 1..80 (81 after the last column was written)
int console_border();
int console_foreground();
int console_background();
// The non-blank rows of the text screen as UTF-8, one line each, with
// trailing blanks removed; rows before the first and after the last
// non-blank row are left out.
std::string console_dump_utf8();

// What a switch to the text mode does to the console: every cell becomes
// a blank in grey on black; the colours, the border and the cursor
// position are kept.
void console_mode_switch();

// Power-on state: blank screen, colours 7 on 0, border 0, cursor (1, 1).
void console_reset();

} // namespace pixmora
