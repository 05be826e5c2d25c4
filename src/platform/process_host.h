// The hosts' request to end the program: the window was closed, the X
// server went away, or the process got a signal that ends a desktop
// program.
#pragma once

namespace pixmora {

// Runs the armed close handler (process.h) on the program's own thread,
// from inside an input poll. Never returns.
[[noreturn]] void request_close();

// Installs handlers for the signals that end a desktop program: SIGHUP,
// SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM only note that an
// ending was asked for, and the host's next poll then takes the close
// path. SIGPIPE is ignored, so a closed standard output never ends the
// program.
void watch_ending_signals();
// Whether one of those signals has arrived (since the last reset).
bool ending_signal_arrived();
// A descriptor that becomes readable when one arrives, for a host that
// waits on descriptors; -1 before watch_ending_signals.
int ending_signal_fd();

} // namespace pixmora
