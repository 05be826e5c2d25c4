// Ending the process, and the host's request to end it (window close,
// SIGINT, SIGTERM).
#pragma once

namespace pixmora {

// Closes every open file and ends the program with the given status.
// On the simulated host this ends the run, not the test process.
[[noreturn]] void exit_program(int status);

// Called (on the program's own thread, from inside an input poll) when the
// user closes the window or the process is asked to terminate. Without a
// handler the program leaves graphics mode and exits with status 0.
using CloseHandler = void (*)();
void arm_close_handler(CloseHandler handler);

// Used by the hosts: runs the armed close handler. Never returns.
[[noreturn]] void request_close();

} // namespace pixmora

#include <string_view>

namespace pixmora {
// One line on standard error (the SDL host prints it; the simulated host
// records it).
void print_error_line(std::string_view line);
} // namespace pixmora
