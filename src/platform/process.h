// Ending the process, and the host's request to end it (the window closed,
// the X server gone, or a signal that ends a desktop program).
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

// Used by the hosts: runs the armed close handler. Never returns.
[[noreturn]] void request_close();

// Installs handlers for the signals that end a desktop program: SIGHUP,
// SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM only note that an
// ending was asked for, and the next input poll then takes the close path.
// SIGPIPE is ignored, so a closed standard output never ends the program.
void watch_ending_signals();
// Whether one of those signals has arrived (since the last reset).
bool ending_signal_arrived();
// A descriptor that becomes readable when one arrives, for a host that
// waits on descriptors; -1 before watch_ending_signals.
int ending_signal_fd();

// A long operation (a save, a load) calls this now and then: the host shows
// what is due at the display's refresh and honours a close or an ending
// signal, which never returns. Costs a clock read when nothing is due.
void keep_alive();

// The window's title, for what the user should know once the program ends;
// a host without a window ignores it.
void set_window_title(std::string_view title);

// One line on standard error (the SDL host prints it; the simulated host
// records it).
void print_error_line(std::string_view line);
} // namespace pixmora
