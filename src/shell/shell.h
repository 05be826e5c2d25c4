// The program's entry and its two exits.
#pragma once

#include "platform/errors.h"

#include <string>
#include <vector>

namespace pixmora {

// The program's arguments, its own name left out. "--help" and
// "--version" print on standard output and end the program with status 0;
// one NAME is the picture start_up loads as soon as the editor is up; any
// other option, an empty name or a second one prints the usage on
// standard error and ends with status 2. With none, nothing changes.
void take_arguments(const std::vector<std::string>& arguments);
// Loads the picture the arguments named, if any, as Load would.
void load_start_picture();
// No picture named, as before take_arguments.
void command_line_reset();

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
