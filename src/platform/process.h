// Ending the process: the program's own exit, the handler that runs when
// the user closes the window or the process is asked to terminate, and a
// line on standard error.
#pragma once

#include <string_view>

namespace pixmora {

// Closes every open file and ends the program with the given status.
// On the simulated host this ends the run, not the test process.
[[noreturn]] void exit_program(int status);

// Called (on the program's own thread, from inside an input poll) when the
// user closes the window or the process is asked to terminate. Without a
// handler the program leaves graphics mode and exits with status 0.
using CloseHandler = void (*)();
void arm_close_handler(CloseHandler handler);

// One line on standard error (the SDL host prints it; the simulated host
// records it).
void print_error_line(std::string_view line);

} // namespace pixmora
