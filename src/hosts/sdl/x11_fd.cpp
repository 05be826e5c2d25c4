// Kept apart because the X11 headers define macros (None, Bool, Status)
// that clash with the machine's own names.
#include "hosts/sdl/x11_fd.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PIXMORA_X11)
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
#endif

namespace pixmora::sdl {

namespace {

struct X11Watch {
    void (*lost)() = nullptr;
};
X11Watch watch;

#if defined(SDL_VIDEO_DRIVER_X11) && defined(PIXMORA_X11)
// Xlib ends the process when this returns, so it never does.
int connection_lost(Display* /*display*/) {
    if (watch.lost != nullptr) {
        watch.lost();
    }
    return 0;
}
#endif

} // namespace

int x11_connection_fd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return -1;
}

bool x11_window_size(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PIXMORA_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
            width = attributes.width;
            height = attributes.height;
            return true;
        }
    }
#else
    (void)window;
    (void)width;
    (void)height;
#endif
    return false;
}

bool x11_set_title(SDL_Window* window, std::string_view title) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PIXMORA_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        const auto* text = reinterpret_cast<const unsigned char*>(title.data());
        const auto length = static_cast<int>(title.size());
        for (const Atom name : {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME}) {
            XChangeProperty(display, info.info.x11.window, name, utf8, 8, PropModeReplace, text,
                            length);
        }
        XFlush(display);
        return true;
    }
#else
    (void)window;
    (void)title;
#endif
    return false;
}

char32_t x11_unshifted_character(SDL_Window* window, SDL_Keycode keycode) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PIXMORA_X11)
    if (keycode < SDLK_0 || keycode > SDLK_9) {
        return 0;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    Display* display = info.info.x11.display;
    // The key that types the digit, at whichever level, and what it types
    // at the first level of the group in use.
    const KeySym digit = XK_0 + static_cast<KeySym>(keycode - SDLK_0);
    const KeyCode key = XKeysymToKeycode(display, digit);
    XkbStateRec state{};
    if (key == 0 || XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        return 0;
    }
    const KeySym alone = XkbKeycodeToKeysym(display, key, state.group, 0);
    // Latin-1 keysyms are their code points; others carry one in the low
    // bits behind 0x01000000.
    char32_t character = 0;
    if ((alone >= 0x20 && alone <= 0x7E) || (alone >= 0xA0 && alone <= 0xFF)) {
        character = static_cast<char32_t>(alone);
    } else if ((alone & 0xFF000000) == 0x01000000) {
        character = static_cast<char32_t>(alone & 0x00FFFFFF);
    }
    return character == static_cast<char32_t>(keycode) ? 0 : character;
#else
    (void)window;
    (void)keycode;
    return 0;
#endif
}

void watch_x11_connection(void (*lost)()) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PIXMORA_X11)
    watch.lost = lost;
    XSetIOErrorHandler(connection_lost);
#else
    (void)lost;
#endif
}

} // namespace pixmora::sdl
