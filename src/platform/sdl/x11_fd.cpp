// Kept apart because the X11 headers define macros (None, Bool, Status)
// that clash with the machine's own names.
#include "platform/sdl/x11_fd.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PIXMORA_X11)
#include <X11/Xatom.h>
#endif

namespace pixmora::sdl {

namespace {

// Reaches past SDL to the X11 connection and window beneath an SDL window. The three window calls
// ask SDL for the native handles and act only if the window really runs on X11; otherwise they
// return -1 or false, so the caller can take another way. The connection watch stands apart: it
// keeps one callback here for Xlib's handler to find.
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
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it must be set before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        // ConnectionNumber is a macro that reads the display structure, so this needs no Xlib
        // function.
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
        // Zero means failure here, and width and height are then left untouched.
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
        // Window managers differ in which of the two names they read, so both get the same UTF-8
        // bytes.
        for (const Atom name : {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME}) {
            XChangeProperty(display, info.info.x11.window, name, utf8, 8, PropModeReplace, text,
                            length);
        }
        // Xlib queues requests; without this the title could wait until later traffic.
        XFlush(display);
        return true;
    }
#else
    (void)window;
    (void)title;
#endif
    return false;
}

void watch_x11_connection(void (*lost)()) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PIXMORA_X11)
    // Stored before the handler is installed, so the handler finds it.
    watch.lost = lost;
    XSetIOErrorHandler(connection_lost);
#else
    (void)lost;
#endif
}

} // namespace pixmora::sdl
