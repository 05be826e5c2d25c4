// The program's entry and its two exits.
#pragma once

#include "platform/errors.h"

namespace pixmora {

// The program: hardware checks, resources, editor screen, main loop.
// Never returns; the program ends in shutdown or show_fatal_error.
[[noreturn]] void start_up();

// Leaves graphics mode and ends the program with status 0.
[[noreturn]] void shutdown();

// The single handler of every failure: the "WARNING ERROR" text screen
// with the ErrorCode, then the end of the program with status 0.
[[noreturn]] void show_fatal_error(ErrorCode code);

} // namespace pixmora
