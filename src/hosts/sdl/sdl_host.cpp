// The real host: one SDL2 window showing the machine's screen through the
// window surface, and the keyboard and mouse feeding the machine. The
// host core (hosts/core) runs the machine on it through the devices here.
//
// Setting PIXMORA_TRACE_FIRST_FRAME in the environment makes the host write
// one line on standard error when the first frame is on the screen, with
// the time since the program was loaded and the monotonic clock reading, so
// that start-up latency can be measured from outside.
#include "hosts/sdl/sdl_host.h"

#include "hosts/core/core.h"
#include "hosts/draw/grid_lines.h"
#include "hosts/draw/present.h"
#include "hosts/draw/view.h"
#include "hosts/sdl/keys.h"
#include "hosts/sdl/window_icon.h"
#include "hosts/sdl/x11_fd.h"
#include "platform/console_host.h"
#include "platform/font_data.h"
#include "platform/host.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/palette.h"
#include "platform/process_host.h"
#include "platform/screen_host.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pixmora {

namespace {

using Clock = core::Clock;

constexpr int kDefaultRefresh_hz = 60;

struct HostState {
    bool opened = false;
    SDL_Window* window = nullptr;
    Uint32 window_id = 0;

    // What is drawn on: the window surface, or a 32-bit stand-in blitted to
    // it when the window's pixels are not 8-bit channels in 32 bits.
    SDL_Surface* surface = nullptr;
    SDL_Surface* shadow = nullptr;
    int surface_width = 0;
    int surface_height = 0;

    // The X connection, and whether nothing has talked to the window
    // system since a pump found no events (so nothing can wait unseen in
    // Xlib's queue).
    int x11_fd = -1;
    bool queue_clean = false;

    // The X connection broke: nothing may talk to the display any more.
    bool display_lost = false;
    // host::exit has begun, with this status.
    bool exiting = false;
    int exit_status = 0;

    bool trace_first_frame = false;
    bool first_frame_done = false;
};

HostState g;

void say_no_display(const std::string& why) {
    std::fprintf(stderr, "pixmora: no display: %s\n", why.c_str());
    std::fflush(stderr);
}

bool driver_was_asked_for(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked == nullptr) {
        return false;
    }
    const std::string list = asked;
    const std::string name = driver;
    std::size_t begin = 0;
    while (begin <= list.size()) {
        const std::size_t end = std::min(list.find(',', begin), list.size());
        if (SDL_strcasecmp(list.substr(begin, end - begin).c_str(), name.c_str()) == 0) {
            return true;
        }
        begin = end + 1;
    }
    return false;
}

// Reads the window's real size: from the X server where there is one, as
// SDL takes full screen for granted even when nothing grants it.
void read_window_size() {
    int width = 0;
    int height = 0;
    if (sdl::x11_window_size(g.window, width, height)) {
        // Events the reply brought along wait in Xlib's queue.
        g.queue_clean = false;
    } else {
        SDL_GetWindowSize(g.window, &width, &height);
    }
    core::set_window_size(width, height);
}

draw::WindowPixels window_pixels_of(SDL_Surface* s) {
    return {static_cast<std::uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
}

SDL_Surface* draw_target() {
    return g.shadow != nullptr ? g.shadow : g.surface;
}

// A colour in the pixel format of what the core draws on.
std::uint32_t window_colour(const Rgb& rgb) {
    return SDL_MapRGB(draw_target()->format, rgb.r, rgb.g, rgb.b);
}

// Fetches the window surface, which SDL replaces when the window's size
// changes, and gives the core the colours in its pixel format.
bool ensure_surface() {
    SDL_Surface* s = SDL_GetWindowSurface(g.window);
    if (s == nullptr) {
        return false;
    }
    if (s == g.surface && s->w == g.surface_width && s->h == g.surface_height) {
        return true;
    }
    g.surface = s;
    g.surface_width = s->w;
    g.surface_height = s->h;
    if (g.shadow != nullptr) {
        SDL_FreeSurface(g.shadow);
        g.shadow = nullptr;
    }
    // Seam rows are blended eight bits a channel, so any other layout is
    // drawn on a stand-in too.
    const bool eight_bit_channels = s->format->BytesPerPixel == 4 && s->format->Rloss == 0 &&
                                    s->format->Gloss == 0 && s->format->Bloss == 0;
    if (!eight_bit_channels) {
        g.shadow = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (g.shadow == nullptr) {
            return false;
        }
    }
    const SDL_PixelFormat* format = draw_target()->format;
    const auto& palette = vga_palette();
    draw::ColourTable colours{};
    draw::ColourTable line_colours{};
    for (int i = 0; i < 256; ++i) {
        colours[i] = SDL_MapRGB(format, palette[i].r, palette[i].g, palette[i].b);
        const Rgb line = draw::grid_line_rgb(palette[i]);
        line_colours[i] = SDL_MapRGB(format, line.r, line.g, line.b);
    }
    core::set_colours(colours, line_colours, window_colour);
    return true;
}

// --- The devices ------------------------------------------------------------

bool window_pixels(draw::WindowPixels& out) {
    if (g.window == nullptr || !ensure_surface()) {
        return false;
    }
    out = window_pixels_of(draw_target());
    return true;
}

void show_updates(const draw::WindowPixels& /*pixels*/, const core::Updates& updates) {
    std::array<SDL_Rect, core::Updates::kMaxRects> rects{};
    for (int i = 0; i < updates.count; ++i) {
        const draw::WindowRect& r = updates.rects[static_cast<std::size_t>(i)];
        rects[static_cast<std::size_t>(i)] = {r.x, r.y, r.w, r.h};
        if (g.shadow != nullptr) {
            SDL_BlitSurface(g.shadow, &rects[static_cast<std::size_t>(i)], g.surface,
                            &rects[static_cast<std::size_t>(i)]);
        }
    }
    SDL_UpdateWindowSurfaceRects(g.window, rects.data(), updates.count);
    g.queue_clean = false;
    if (g.trace_first_frame && !g.first_frame_done) {
        g.first_frame_done = true;
        const Clock::time_point now = Clock::now();
        const double after_ms =
            std::chrono::duration<double, std::milli>(now - core::loaded()).count();
        const double monotonic_s = std::chrono::duration<double>(now.time_since_epoch()).count();
        std::fprintf(stderr, "pixmora: first frame %.2f ms after loading (monotonic %.6f s)\n",
                     after_ms, monotonic_s);
        std::fflush(stderr);
    }
}

void toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(g.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(g.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    read_window_size();
    core::redraw_all();
}

// The characters a key typed: SDL queues its text event right behind the
// key event, so the next event, when it is text, belongs to the key.
std::vector<char32_t> take_typed_text() {
    std::vector<char32_t> typed;
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        sdl::for_each_code_point(next.text.text, [&](char32_t cp) { typed.push_back(cp); });
    }
    return typed;
}

void key_down(const SDL_KeyboardEvent& event) {
    const std::vector<char32_t> typed = take_typed_text();
    if (sdl::is_fullscreen_toggle(event.keysym.scancode, event.keysym.mod)) {
        if (event.repeat == 0) {
            toggle_fullscreen();
        }
        return;
    }
    KeyPress press = sdl::key_press_from_sdl(event.keysym, typed.empty() ? 0 : typed.front());
    // Only Alt+Shift looks at it; asking the X server costs a round trip.
    if ((event.keysym.mod & KMOD_ALT) != 0 && (event.keysym.mod & KMOD_SHIFT) != 0) {
        press.unshifted = sdl::x11_unshifted_character(g.window, event.keysym.sym);
    }
    keyboard_key_press(press);
    // More than one character from one key (an input method's text): the
    // rest arrive as text.
    for (std::size_t i = 1; i < typed.size(); ++i) {
        keyboard_text(typed[i]);
    }
}

int button_bit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

// While a button is held the pointer's way is followed outside the window
// too (whatever SDL's own capture is set to), so that a drag that leaves
// the window and comes back keeps its stroke and a release outside ends
// it; the capture ends with the last button let go.
void follow_pointer_outside(bool pressed) {
    if (pressed) {
        SDL_CaptureMouse(SDL_TRUE);
    } else if ((SDL_GetMouseState(nullptr, nullptr) &
                (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK)) == 0) {
        SDL_CaptureMouse(SDL_FALSE);
    }
}

// Hands one event to the machine; true when it was user input.
bool handle_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        core::note_close();
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != g.window_id) {
            return false;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            core::note_close();
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            read_window_size();
            core::redraw_all();
            return false;
        default:
            return false;
        }
    case SDL_KEYDOWN:
        keyboard_shift_held((event.key.keysym.mod & KMOD_SHIFT) != 0);
        key_down(event.key);
        return true;
    case SDL_KEYUP:
        keyboard_shift_held((event.key.keysym.mod & KMOD_SHIFT) != 0);
        return true;
    case SDL_TEXTINPUT:
        // Text that no key press brought, from an input method.
        sdl::for_each_code_point(event.text.text, [](char32_t cp) { keyboard_text(cp); });
        return true;
    case SDL_MOUSEMOTION:
        core::pointer_at(event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        core::pointer_at(event.button.x, event.button.y);
        const int bit = button_bit(event.button.button);
        if (bit != 0) {
            mouse_host_button(bit, event.type == SDL_MOUSEBUTTONDOWN);
        }
        follow_pointer_outside(event.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        // Turned away from the user counts up, whichever way the desktop
        // scrolls with it.
        const int notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches != 0) {
            mouse_host_wheel(notches);
        }
        return true;
    }
    default:
        return false;
    }
}

void take_event(const SDL_Event& event, core::Drained& drained) {
    drained.any = true;
    drained.input = handle_event(event) || drained.input;
}

// Hands over every event waiting, pumping the window system once.
core::Drained drain_events() {
    core::Drained drained;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        take_event(event, drained);
    }
    g.queue_clean = !drained.any;
    return drained;
}

// An idle wait may last until the next event when it is one that an
// ending signal ends: the X connection is waited on beside the signals'
// pipe.
bool wakes_for_everything() {
    return g.x11_fd >= 0;
}

// Waits up to timeout_ms for the X connection or the ending signals' pipe
// to become readable, or one more descriptor to become ready for events.
void wait_on_descriptors(int extra_fd, int timeout_ms, short extra_events = POLLIN) {
    std::array<pollfd, 3> fds{};
    nfds_t count = 0;
    for (const int fd : {g.x11_fd, ending_signal_fd()}) {
        if (fd >= 0) {
            fds[count++] = pollfd{fd, POLLIN, 0};
        }
    }
    if (extra_fd >= 0) {
        fds[count++] = pollfd{extra_fd, extra_events, 0};
    }
    if (count == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(timeout_ms, 0)));
        return;
    }
    ::poll(fds.data(), count, timeout_ms);
}

void wait_for_descriptor(int fd, host::Readiness readiness, int timeout_ms) {
    wait_on_descriptors(fd, timeout_ms, readiness == host::Readiness::Read ? POLLIN : POLLOUT);
}

// Waits up to timeout_ms for an event and hands over what arrives. On X11
// the host waits on the server connection itself, right after a pump that
// left nothing behind: SDL's own wait pumps the window system several times
// per wake-up, which would be most of what an idle program costs. A signal
// ends the wait early too.
core::Drained wait_events(int timeout_ms) {
    if (g.x11_fd >= 0) {
        if (!g.queue_clean) {
            const core::Drained drained = drain_events();
            if (drained.any) {
                return drained;
            }
        }
        // What waits in SDL's own queue (pushed, or left there) would not
        // wake a wait on the connection.
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            return drain_events();
        }
        wait_on_descriptors(-1, timeout_ms);
        return drain_events();
    }
    core::Drained drained;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms) == 1) {
        take_event(event, drained);
        const core::Drained rest = drain_events();
        drained.input = drained.input || rest.input;
    }
    return drained;
}

bool pointer_in_window(int& x, int& y) {
    if (SDL_GetMouseFocus() != g.window) {
        return false;
    }
    SDL_GetMouseState(&x, &y);
    return true;
}

// In the order of core::Devices; the window needs no turn of its own.
constexpr core::Devices kDevices{
    window_pixels,        show_updates,        drain_events,      wait_events,
    wakes_for_everything, wait_for_descriptor, pointer_in_window, nullptr};

// --- The ending -------------------------------------------------------------

bool is_modifier(SDL_Scancode scancode) {
    return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
           scancode == SDL_SCANCODE_MODE || scancode == SDL_SCANCODE_CAPSLOCK;
}

// Whether an event, while the last message is on view, asks for the end:
// a key (not a modifier alone, not a repeat), a click or the close button.
bool dismisses_message(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            core::redraw_all();
        }
        return false;
    case SDL_KEYDOWN:
        if (sdl::is_fullscreen_toggle(event.key.keysym.scancode, event.key.keysym.mod)) {
            if (event.key.repeat == 0) {
                toggle_fullscreen();
            }
            return false;
        }
        return event.key.repeat == 0 && !is_modifier(event.key.keysym.scancode);
    case SDL_MOUSEBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// The text screen the program ended on stays in the window until the user
// dismisses it, so that a program started from the desktop shows it too.
void keep_last_message_on_view() {
    core::present_now();
    // What was typed or clicked before the message appeared does not end it.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    constexpr int kMessageWaitCap_ms = 100;
    for (;;) {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            if (dismisses_message(event)) {
                return;
            }
        }
        if (ending_signal_arrived() || !core::display()) {
            return;
        }
        const Clock::time_point now = Clock::now();
        core::present_if_due(now);
        wait_on_descriptors(-1, core::idle_wait_ms(now, kMessageWaitCap_ms));
    }
}

// The last step of every ending: the text screen's copy on standard output
// (a broken output changes nothing), then the process ends.
[[noreturn]] void finish_exit(int status) {
    const std::string text = console_dump_utf8();
    if (!text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (text.back() != '\n') {
            std::fputc('\n', stdout);
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    if (g.display_lost) {
        // Closing the window or SDL would talk to the server that is gone.
        _exit(status);
    }
    sdl::close_host();
    std::exit(status);
}

// The X server went away: from here on the host has no display, and the
// program ends as for a close, keeping its picture.
void display_lost() {
    g.display_lost = true;
    core::set_display(false);
    g.window = nullptr;
    g.surface = nullptr;
    g.shadow = nullptr;
    g.x11_fd = -1;
    if (g.exiting) {
        finish_exit(g.exit_status);
    }
    request_close();
}

} // namespace

namespace sdl {

bool open_host() {
    if (g.opened) {
        return core::display();
    }
    g.opened = true;
    core::start(kDevices, std::chrono::microseconds(1000000 / kDefaultRefresh_hz));
    // From the start, with or without a display, every ending signal ends
    // the program through its close path.
    watch_ending_signals();
    g.trace_first_frame = std::getenv("PIXMORA_TRACE_FIRST_FRAME") != nullptr;
    // The window surface is fastest with the least memory; a screensaver
    // and the compositor are left alone.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The program watches the ending signals itself (watch_ending_signals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a display to name SDL would only try every driver in vain,
    // and some of them complain on standard error on the way.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        say_no_display("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    // Opening X's input method parses the locale's whole Compose table,
    // which takes most of the start-up time; the editor takes no composed
    // characters (its only text is a DOS file name), so an empty table
    // serves, unless the user names one.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        say_no_display(SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real_driver = driver != nullptr && (SDL_strcasecmp(driver, "x11") == 0 ||
                                                   SDL_strcasecmp(driver, "wayland") == 0);
    if (!real_driver && (driver == nullptr || !driver_was_asked_for(driver))) {
        say_no_display(std::string("only SDL's \"") + (driver != nullptr ? driver : "?") +
                       "\" video driver started (is DISPLAY set?)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            usable = {0, 0, desktop.w, desktop.h};
        }
    }
    const int scale = draw::window_scale_for_desktop(usable.w, usable.h);
    g.window =
        SDL_CreateWindow("PIXMORA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         draw::kAreaWidth * scale, draw::kAreaHeight * scale, SDL_WINDOW_RESIZABLE);
    if (g.window == nullptr) {
        say_no_display(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    g.window_id = SDL_GetWindowID(g.window);
    sdl::set_window_icon(g.window);
    SDL_SetWindowMinimumSize(g.window, draw::kAreaWidth, draw::kAreaHeight);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_EnableScreenSaver();
    SDL_StartTextInput();
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(g.window, &mode) == 0 && mode.refresh_rate > 0) {
        core::set_refresh_period(std::chrono::microseconds(1000000 / mode.refresh_rate));
    }
    core::set_display(true);
    g.x11_fd = sdl::x11_connection_fd(g.window);
    sdl::watch_x11_connection(display_lost);
    read_window_size();
    return true;
}

SDL_Window* host_window() {
    return g.window;
}

void present_now() {
    core::present_now();
}

void close_host() {
    if (g.shadow != nullptr) {
        SDL_FreeSurface(g.shadow);
    }
    if (g.window != nullptr) {
        SDL_DestroyWindow(g.window);
    }
    if (g.opened) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
    g = HostState{};
    core::stop();
}

} // namespace sdl

namespace host {

void warp_pointer(int x, int y) {
    if (g.window == nullptr) {
        return;
    }
    // Only a pointer that is over the window, or a window the user is
    // working in, is moved; motion still queued from before would undo it.
    const Uint32 flags = SDL_GetWindowFlags(g.window);
    if ((flags & (SDL_WINDOW_MOUSE_FOCUS | SDL_WINDOW_INPUT_FOCUS)) == 0) {
        return;
    }
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    const draw::Point p = core::window_point(x, y);
    SDL_WarpMouseInWindow(g.window, p.x, p.y);
    g.queue_clean = false;
}

bool sync_files() {
    return true;
}

void bell() {
    if (g.window != nullptr) {
        SDL_FlashWindow(g.window, SDL_FLASH_BRIEFLY);
        g.queue_clean = false;
    }
}

void set_window_title(std::string_view title) {
    if (g.window != nullptr) {
        // On X11 the title goes straight to the window's properties: SDL's
        // own way there goes through the locale and loses (and leaks) a
        // title the C locale cannot hold.
        if (!sdl::x11_set_title(g.window, title)) {
            SDL_SetWindowTitle(g.window, std::string(title).c_str());
        }
        g.queue_clean = false;
    }
}

void error_line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void output_line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void exit(int status) {
    if (g.exiting) {
        // The way out itself failed (memory exhausted to the last byte):
        // end at once, with nothing more that could fail.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(g.exit_status);
    }
    g.exiting = true;
    g.exit_status = status;
    core::begin_exit();
    if (core::display() && video_mode() == VideoMode::Text && !console_dump_utf8().empty()) {
        keep_last_message_on_view();
    }
    finish_exit(status);
}

} // namespace host

} // namespace pixmora
