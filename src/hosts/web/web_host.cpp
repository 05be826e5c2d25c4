// The web host: the machine's screen on a page's canvas, the page's
// keyboard and pointer events feeding the machine, and the picture folder
// in the browser's storage. The program keeps its blocking loops: a wait
// suspends it (ASYNCIFY) and hands the browser its event loop back, and
// the page's events or a timer resume it. The host core (hosts/core) runs
// the machine on the page through the devices here.
#include "hosts/web/web_host.h"

#include "hosts/core/core.h"
#include "hosts/draw/grid_lines.h"
#include "hosts/draw/present.h"
#include "hosts/draw/view.h"
#include "hosts/web/keys.h"
#include "platform/host.h"
#include "platform/indexed_picture.h"
#include "platform/keyboard_host.h"
#include "platform/kit_host.h"
#include "platform/palette.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <emscripten.h>
#include <string>
#include <string_view>
#include <vector>

#ifndef __EMSCRIPTEN__
#error "the web host is built with Emscripten"
#endif

// The page's side, in library_pixmora.js.
extern "C" {
// Suspends the program until an event arrives or timeout_ms passes (0:
// only lets the browser run what is due; -1: until an event, however long).
void pixmora_web_wait(int timeout_ms);
// Stops the program for good, the page showing its last screen.
void pixmora_web_halt(int status);
// Writes the picture folder to the browser's storage and waits until it is
// there: 1, or 0 when the browser refused, the folder then put back as it
// was stored.
int pixmora_web_sync_files();
// A PNG's bytes as a flattened picture in a palette of its own (write 0),
// or such a picture as its PNG (write 1), through pixmora-png's module,
// which the page loads when it is first needed: 1 with the result in
// memory the program frees (*out, *out_size), or 0 with the reason in
// error.
int pixmora_web_png_picture(int write, const std::uint8_t* bytes, int size, std::uint8_t** out,
                            int* out_size, char* error, int error_size);
// The next event from the page into fields, its KeyboardEvent.code into
// code; the event's kind, 0 when none is waiting.
int pixmora_web_take_event(int* fields, char* code, int code_size);
int pixmora_web_canvas_width();
int pixmora_web_canvas_height();
void pixmora_web_put(const std::uint32_t* pixels, int width, int height, int x, int y, int w,
                     int h);
double pixmora_web_refresh_hz();
void pixmora_web_bell();
void pixmora_web_set_title(const char* title);
void pixmora_web_toggle_fullscreen();
void pixmora_web_error_line(const char* line);
}

namespace pixmora {

namespace {

using Clock = core::Clock;

// The page's events, as the script numbers them.
enum class PageEvent {
    None = 0,
    Key = 1,     // typed key, layout key, flags
    Pointer = 2, // x, y on the canvas
    Button = 3,  // x, y, button bit, down
    Resize = 4,
    Hidden = 5, // the page was hidden: keep the picture
    Close = 6,  // the page is going away
    Wheel = 7,  // x, y, notches away from the user
};
constexpr int kEventFields = 4;
constexpr int kCodeSize = 32;
enum KeyFlag : int {
    kFlagShift = 1,
    kFlagCtrl = 2,
    kFlagAlt = 4,
    kFlagAltGr = 8,
    kFlagCapsLock = 16,
    kFlagDead = 32,
    kFlagRepeat = 64,
};

// The browser gets its event loop back at least this often while the
// program works.
constexpr auto kYieldPeriod = std::chrono::milliseconds(8);
// A page has no descriptors to wait on; a wait for one is a wait of this
// much time at most.
constexpr int kDescriptorWait_ms = 100;
constexpr auto kDefaultRefresh = std::chrono::microseconds(16667);

struct HostState {
    bool opened = false;
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    // The pointer on the canvas, for a new mapping after a resize, once
    // the page has reported where it is.
    bool pointer_known = false;
    int pointer_x = 0;
    int pointer_y = 0;
};

HostState g;

void read_canvas_size() {
    const int w = std::max(1, pixmora_web_canvas_width());
    const int h = std::max(1, pixmora_web_canvas_height());
    if (w != g.width || h != g.height) {
        g.width = w;
        g.height = h;
        g.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        core::set_window_size(w, h);
        core::redraw_all();
    }
}

void pointer_at(int x, int y) {
    g.pointer_known = true;
    g.pointer_x = x;
    g.pointer_y = y;
    core::pointer_at(x, y);
}

void key_event(const int* fields, const char* code) {
    const int flags = fields[2];
    web::KeyEvent event;
    event.code = code;
    event.key = static_cast<char32_t>(fields[0]);
    event.layout_key = static_cast<char32_t>(fields[1]);
    event.shift = (flags & kFlagShift) != 0;
    event.ctrl = (flags & kFlagCtrl) != 0;
    event.alt = (flags & kFlagAlt) != 0;
    event.altgr = (flags & kFlagAltGr) != 0;
    event.caps_lock = (flags & kFlagCapsLock) != 0;
    event.dead = (flags & kFlagDead) != 0;
    // Shift as the last key event found it, as the BIOS keeps its flags; a
    // Shift key without Shift is one let go, which is no key press.
    keyboard_shift_held(event.shift);
    const std::string_view place = code;
    if (!event.shift && (place == "ShiftLeft" || place == "ShiftRight")) {
        return;
    }
    if (web::is_fullscreen_toggle(event)) {
        if ((flags & kFlagRepeat) == 0) {
            pixmora_web_toggle_fullscreen();
        }
        return;
    }
    keyboard_key_press(web::key_press_from_event(event));
}

// --- The devices ------------------------------------------------------------

bool canvas_pixels(draw::WindowPixels& out) {
    read_canvas_size();
    out = {g.pixels.data(), g.width, g.width, g.height};
    return true;
}

void put_updates(const draw::WindowPixels& pixels, const core::Updates& updates) {
    const draw::WindowRect r = updates.bounds();
    pixmora_web_put(pixels.pixels, pixels.width, pixels.height, r.x, r.y, r.w, r.h);
}

// Hands every event the page has queued to the machine.
core::Drained drain_events() {
    core::Drained drained;
    std::array<int, kEventFields> fields{};
    std::array<char, kCodeSize> code{};
    for (;;) {
        const auto kind = static_cast<PageEvent>(
            pixmora_web_take_event(fields.data(), code.data(), static_cast<int>(code.size())));
        if (kind == PageEvent::None) {
            return drained;
        }
        drained.any = true;
        switch (kind) {
        case PageEvent::Key:
            key_event(fields.data(), code.data());
            drained.input = true;
            break;
        case PageEvent::Pointer:
            pointer_at(fields[0], fields[1]);
            drained.input = true;
            break;
        case PageEvent::Button:
            pointer_at(fields[0], fields[1]);
            mouse_host_button(fields[2], fields[3] != 0);
            drained.input = true;
            break;
        case PageEvent::Wheel:
            pointer_at(fields[0], fields[1]);
            mouse_host_wheel(fields[2]);
            drained.input = true;
            break;
        case PageEvent::Resize:
            read_canvas_size();
            break;
        case PageEvent::Hidden:
            core::note_hidden();
            break;
        case PageEvent::Close:
            core::note_close();
            drained.input = true;
            break;
        case PageEvent::None:
            break;
        }
    }
}

// Sleeps until an event or timeout_ms, then hands over what came.
core::Drained wait_events(int timeout_ms) {
    pixmora_web_wait(timeout_ms);
    return drain_events();
}

// Every event of the page ends a wait, and a page gets no signals.
bool wakes_for_everything() {
    return true;
}

// A page has no pipes or devices: every descriptor is ready, and only the
// time is waited.
void wait_for_descriptor(int /*fd*/, host::Readiness /*readiness*/, int timeout_ms) {
    pixmora_web_wait(std::min(timeout_ms, kDescriptorWait_ms));
}

bool pointer_on_canvas(int& x, int& y) {
    x = g.pointer_x;
    y = g.pointer_y;
    return g.pointer_known;
}

void let_browser_run() {
    pixmora_web_wait(0);
}

// In the order of core::Devices.
constexpr core::Devices kDevices{canvas_pixels,     put_updates,          drain_events,
                                 wait_events,       wakes_for_everything, wait_for_descriptor,
                                 pointer_on_canvas, let_browser_run};

} // namespace

namespace web {

void open_host() {
    if (g.opened) {
        return;
    }
    g.opened = true;
    const double hz = pixmora_web_refresh_hz();
    const bool known = hz >= 20.0 && hz <= 500.0;
    core::start(kDevices,
                known ? std::chrono::microseconds(static_cast<long long>(1e6 / hz))
                      : kDefaultRefresh,
                kYieldPeriod);
    const auto& palette = vga_palette();
    // Canvas pixels are R, G, B, A bytes in memory.
    const core::WindowColour canvas_colour = [](const Rgb& c) {
        return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
               (static_cast<std::uint32_t>(c.b) << 16) | 0xFF000000u;
    };
    draw::ColourTable colours{};
    draw::ColourTable line_colours{};
    for (int i = 0; i < 256; ++i) {
        colours[i] = canvas_colour(palette[i]);
        line_colours[i] = canvas_colour(draw::grid_line_rgb(palette[i]));
    }
    core::set_colours(colours, line_colours, canvas_colour);
    core::set_display(true);
    read_canvas_size();
}

} // namespace web

namespace host {

void warp_pointer(int x, int y) {
    // A page cannot move the user's pointer; the kit's cursor stands where
    // it put it until the pointer moves, and the mapping remembers it.
    const draw::Point p = core::window_point(x, y);
    g.pointer_x = p.x;
    g.pointer_y = p.y;
}

void bell() {
    pixmora_web_bell();
}

void set_window_title(std::string_view title) {
    pixmora_web_set_title(std::string(title).c_str());
}

void error_line(std::string_view line) {
    pixmora_web_error_line(std::string(line).c_str());
}

bool sync_files() {
    return pixmora_web_sync_files() != 0;
}

namespace {

// The page's converter run one way; the result's bytes, or the reason.
bool converted(int write, std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out,
               std::string& error) {
    std::uint8_t* result = nullptr;
    int size = 0;
    std::array<char, 512> message{};
    if (pixmora_web_png_picture(write, in.data(), static_cast<int>(in.size()), &result, &size,
                                message.data(), static_cast<int>(message.size())) == 0) {
        error = message.data();
        return false;
    }
    out.assign(result, result + size);
    std::free(result);
    return true;
}

} // namespace

bool read_png_picture(std::span<const std::uint8_t> bytes, IndexedPicture& picture,
                      std::string& error) {
    std::vector<std::uint8_t> flat;
    if (!converted(0, bytes, flat, error)) {
        return false;
    }
    if (!unflatten(flat, picture)) {
        error = "the page's PNG converter handed over no picture";
        return false;
    }
    return true;
}

bool write_png_picture(const IndexedPicture& picture, std::vector<std::uint8_t>& bytes,
                       std::string& error) {
    return converted(1, flattened(picture), bytes, error);
}

void exit(int status) {
    core::begin_exit();
    core::present_now();
    pixmora_web_sync_files();
    // The page keeps the last screen on view; nothing more runs.
    pixmora_web_halt(status);
    for (;;) {
        pixmora_web_wait(core::kUntilEvent_ms);
    }
}

} // namespace host

} // namespace pixmora

// Draws the whole screen n times, as after a resize; for the benchmark,
// between the program's polls.
extern "C" EMSCRIPTEN_KEEPALIVE void pixmora_web_bench_present(int n) {
    for (int i = 0; i < n; ++i) {
        pixmora::core::redraw_all();
        pixmora::core::present_now();
    }
}
