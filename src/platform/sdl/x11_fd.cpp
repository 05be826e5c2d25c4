// Kept apart because the X11 headers define macros (None, Bool, Status)
// that clash with the machine's own names.
#include "platform/sdl/x11_fd.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace pixmora::sdl {

namespace {

struct X11Watch {
    void (*lost)() = nullptr;
};
X11Watch watch;

#if defined(SDL_VIDEO_DRIVER_X11)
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

void watch_x11_connection(void (*lost)()) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL loads Xlib itself; its handler is set in the copy already loaded.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set_handler != nullptr) {
        watch.lost = lost;
        set_handler(connection_lost);
    }
    dlclose(xlib);
#else
    (void)lost;
#endif
}

} // namespace pixmora::sdl
