// The 80 x 25 colour text screen and its console services: colours,
// clearing, cursor placement, writing, numbers, the bell and a timed wait.
#pragma once

#include <string_view>

namespace pixmora {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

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

} // namespace pixmora
