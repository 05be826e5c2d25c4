// The SDL host's own entry points, for the program's main() and for the
// host's tests and benchmarks.
#pragma once

struct SDL_Window;

namespace pixmora::sdl {

// Starts SDL video and opens the window, titled "PIXMORA", at the largest
// integer scale that fits the desktop. When no display can be opened it
// says why in one line on standard error, and the machine then has no
// card. Returns whether a display is there.
bool open_host();

// The window, or null when there is none.
SDL_Window* host_window();

// Draws and shows whatever changed since the last present, at once,
// whether or not a present is due.
void present_now();

// Destroys the window and stops SDL (used between tests).
void close_host();

} // namespace pixmora::sdl
