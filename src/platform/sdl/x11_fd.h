// The X server connection under an SDL window, for waiting on it directly
// and for noticing when it is lost.
#pragma once

#include <SDL.h>

namespace pixmora::sdl {

// The file descriptor of the window's X connection, or -1 when the window
// is not on X11.
int x11_connection_fd(SDL_Window* window);

// From now on a lost X connection (the server ended, the session closed)
// calls lost() instead of ending the process. lost() must not return and
// must not use the display again. Does nothing when Xlib is not loaded.
void watch_x11_connection(void (*lost)());

} // namespace pixmora::sdl
