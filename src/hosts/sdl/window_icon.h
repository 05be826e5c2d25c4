// The window's own icon, so that the task bar and window list show the
// editor's rather than the window manager's default.
#pragma once

#include <SDL.h>

namespace pixmora::sdl {

// Sets the icon of the window: the icon sprite enlarged four times, by
// nearest, so it stays crisp.
void set_window_icon(SDL_Window* window);

} // namespace pixmora::sdl
