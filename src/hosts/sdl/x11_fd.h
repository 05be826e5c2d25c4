// The X server under an SDL window: its connection, for waiting on it
// directly and for noticing when it is lost, and the window's size and
// title as the server has them.
#pragma once

#include <SDL.h>
#include <string_view>

namespace pixmora::sdl {

// The file descriptor of the window's X connection, or -1 when the window
// is not on X11.
int x11_connection_fd(SDL_Window* window);

// The window's size as the X server has it, which is what shows even when
// SDL's idea of it is another (full screen asked for with no window manager
// to grant it); false when the window is not on X11.
bool x11_window_size(SDL_Window* window, int& width, int& height);

// Gives the window its title as UTF-8 text (_NET_WM_NAME and WM_NAME),
// whatever the process's locale; false when the window is not on X11.
bool x11_set_title(SDL_Window* window, std::string_view title);

// What the key SDL names by the digit keycode types without Shift in the
// active layout, where that is not the digit: SDL names the keys of the
// digit row by their digits on every layout, while AZERTY types "&", "-"
// and more there. 0 for any other key, when it types the digit, or when
// the window is not on X11.
char32_t x11_unshifted_character(SDL_Window* window, SDL_Keycode keycode);

// From now on a lost X connection (the server ended, the session closed)
// calls lost() instead of ending the process. lost() must not return and
// must not use the display again. Does nothing without Xlib.
void watch_x11_connection(void (*lost)());

} // namespace pixmora::sdl
