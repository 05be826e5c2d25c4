// The program's entry and its two exits.
#pragma once

#include "platform/errors.h"

namespace pixmora {

// The program: hardware checks, resources, editor screen, main loop.
// Never returns; the program ends in shutdown or show_fatal_error.
[[noreturn]] void start_up();

// The part of start-up after its checks: the 640x480 mode, the help text,
// the cursors and VUZAZU.FNT read, the editor screen drawn and kept on
// the way out, the Brush pointer confined to its range and shown.
void open_editor();

// The program's own state back to what it is before start_up: no picture
// kept, no file name, no history, the help table and the preview's copy
// empty. With a fresh machine it lets runs of the program follow one
// another in one process.
void program_reset();

// Leaves graphics mode and ends the program with status 0.
[[noreturn]] void shutdown();

// The single handler of every failure: the "WARNING ERROR" text screen
// with the ErrorCode, then the end of the program with status 0.
[[noreturn]] void show_fatal_error(ErrorCode code);

} // namespace pixmora
