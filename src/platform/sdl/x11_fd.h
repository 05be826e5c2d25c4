// The X server connection under an SDL window, for waiting on it directly.
#pragma once

#include <SDL.h>

namespace pixmora::sdl {

// The file descriptor of the window's X connection, or -1 when the window
// is not on X11.
int x11_connection_fd(SDL_Window* window);

} // namespace pixmora::sdl
