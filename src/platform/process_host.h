// The hosts' request to end the program: the window was closed, or the
// process got SIGINT or SIGTERM.
#pragma once

namespace pixmora {

// Runs the armed close handler (process.h) on the program's own thread,
// from inside an input poll. Never returns.
[[noreturn]] void request_close();

} // namespace pixmora
