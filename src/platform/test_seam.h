// The machine's inner state as tests observe and drive it. Neither the
// program nor the hosts use these; they exist so that tests can check
// what the machine keeps to itself.
#pragma once

#include "platform/disk.h"

#include <cstdint>
#include <string>

namespace pixmora {

// True while mouse handling is active (between mouse_enter and mouse_exit).
bool mouse_active();
// Where the kit draws its pointer now: the host's last pointer position,
// within the range, even while mouse_status still hands out older
// readings. Asks the host nothing.
void mouse_position(int& x, int& y);

// The colours the console writes and clears in next.
int console_foreground();
int console_background();

// The next byte of a file opened for input, or -1 at its end; the program
// reads files a piece at a time (file_read_bytes), tests a byte at a time.
int file_read_char(FileHandle file);

// Queues one keyboard entry (one character, or NUL plus scan code) as it
// stands, as a key press does once it is translated.
void keyboard_push(const std::string& entry);

// A 6-bit DAC value (0..63) as an 8-bit display value, as the palette
// widens it.
std::uint8_t dac_to_8bit(int dac_value);

} // namespace pixmora
