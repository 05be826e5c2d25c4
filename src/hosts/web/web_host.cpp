// The web host: the machine's screen on a page's canvas, the page's
// keyboard and pointer events feeding the machine, and the picture folder
// in the browser's storage. The program keeps its blocking loops: a wait
// suspends it (ASYNCIFY) and hands the browser its event loop back, and
// the page's events or a timer resume it.
#include "hosts/web/web_host.h"

#include "hosts/draw/grid_lines.h"
#include "hosts/draw/present.h"
#include "hosts/draw/view.h"
#include "hosts/sdl/local_time.h"
#include "hosts/web/keys.h"
#include "platform/console_host.h"
#include "platform/host.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/process_host.h"
#include "platform/screen_host.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <emscripten.h>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#error "the web host is built with Emscripten"
#endif

// The page's side, in library_pixmora.js.
extern "C" {
// Suspends the program until an event arrives or timeout_ms passes (0:
// only lets the browser run what is due).
void pixmora_web_wait(int timeout_ms);
// Stops the program for good, the page showing its last screen.
void pixmora_web_halt(int status);
// Writes the picture folder to the browser's storage and waits until it is
// there: 1, or 0 when the browser refused, the folder then put back as it
// was stored.
int pixmora_web_sync_files();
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

using Clock = std::chrono::steady_clock;

// The page's events, as the script numbers them.
enum class PageEvent {
    None = 0,
    Key = 1,     // typed key, layout key, flags
    Pointer = 2, // x, y on the canvas
    Button = 3,  // x, y, button bit, down
    Resize = 4,
    Hidden = 5, // the page was hidden: keep the picture
    Close = 6,  // the page is going away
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

constexpr int kEmptyPollsBeforeWait = 200;
constexpr int kClockWaitCap_ms = 1;
// Every event of the page ends a wait at once, so a program that only
// waits for the user sleeps long.
constexpr int kInputWaitCap_ms = 1000;
constexpr auto kTimingLoopWindow = std::chrono::milliseconds(200);
// The browser gets its event loop back at least this often while the
// program works.
constexpr auto kYieldPeriod = std::chrono::milliseconds(8);

struct HostState {
    bool opened = false;
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    sdl::ColourTable colours{};
    // The cell grid's lines over each colour.
    sdl::ColourTable line_colours{};
    CellGrid cell_grid{};
    VideoMode mode = VideoMode::Text;
    bool geometry_valid = false;
    sdl::View view;
    sdl::ModeMap map;
    sdl::FrameSpans spans;
    bool full_redraw = true;
    sdl::ShownText shown_text;
    // The pointer on the canvas, for a new mapping after a resize, once
    // the page has reported where it is.
    bool pointer_known = false;
    int pointer_x = 0;
    int pointer_y = 0;

    Clock::duration refresh_period = std::chrono::microseconds(16667);
    Clock::time_point next_present_due{};
    Clock::time_point last_yield = Clock::now();
    Clock::time_point last_clock_poll{};
    int empty_polls = 0;
    bool close_pending = false;
    bool close_delivered = false;
    bool hide_pending = false;
    bool exiting = false;
    Clock::time_point loaded = Clock::now();
};

HostState g;

void read_canvas_size() {
    const int w = std::max(1, pixmora_web_canvas_width());
    const int h = std::max(1, pixmora_web_canvas_height());
    if (w != g.width || h != g.height) {
        g.width = w;
        g.height = h;
        g.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        g.geometry_valid = false;
        g.full_redraw = true;
    }
}

sdl::WindowPixels canvas_pixels() {
    return {g.pixels.data(), g.width, g.width, g.height};
}

const sdl::ModeMap& current_map() {
    const VideoMode mode = video_mode();
    if (!g.geometry_valid || mode != g.mode) {
        const bool resync = g.geometry_valid;
        g.mode = mode;
        g.view = sdl::view_for_window(g.width, g.height);
        g.map = sdl::mode_map(mode, g.view);
        g.spans = sdl::frame_spans(g.map, canvas_pixels());
        g.geometry_valid = true;
        g.full_redraw = true;
        if (resync && g.pointer_known) {
            const sdl::Point p = sdl::window_to_mode(g.map, g.pointer_x, g.pointer_y);
            mouse_host_motion(p.x, p.y);
        }
    }
    return g.map;
}

double since_loaded_s(Clock::time_point now) {
    return std::chrono::duration<double>(now - g.loaded).count();
}

bool changes_waiting(Clock::time_point now) {
    current_map();
    if (g.full_redraw || screen_dirty()) {
        return true;
    }
    return g.mode == VideoMode::Text &&
           !sdl::same_cursor(sdl::text_cursor_at(since_loaded_s(now)), g.shown_text.cursor);
}

// The union of what a present wrote.
struct Written {
    int x1 = 0;
    int y1 = 0;
    int x2 = -1;
    int y2 = -1;
    void add(const sdl::WindowRect& r) {
        if (r.empty()) {
            return;
        }
        if (x2 < x1) {
            *this = {r.x, r.y, r.x + r.w - 1, r.y + r.h - 1};
            return;
        }
        x1 = std::min(x1, r.x);
        y1 = std::min(y1, r.y);
        x2 = std::max(x2, r.x + r.w - 1);
        y2 = std::max(y2, r.y + r.h - 1);
    }
};

void present(Clock::time_point now) {
    read_canvas_size();
    current_map();
    const sdl::WindowPixels dest = canvas_pixels();
    const Rect dirty = take_dirty();
    Written written;
    if (g.full_redraw) {
        sdl::fill_window_rect(dest, {0, 0, dest.width, dest.height}, g.colours[0]);
        written.add({0, 0, dest.width, dest.height});
    }
    if (g.mode == VideoMode::Text) {
        const sdl::TextRects text = sdl::render_text_changes(
            dest, g.view, g.spans, g.colours, g.full_redraw, since_loaded_s(now), g.shown_text);
        for (int i = 0; i < text.count; ++i) {
            written.add(text.rects[i]);
        }
    } else {
        const Rect area =
            g.full_redraw ? Rect{0, 0, screen_width() - 1, screen_height() - 1} : dirty;
        written.add(sdl::render_graphics(dest, g.spans, framebuffer(), screen_width(),
                                         cursor_view(), area, g.colours));
        if (g.mode == VideoMode::Graphics640x480) {
            sdl::draw_grid_lines(dest, g.spans, g.cell_grid, framebuffer(), screen_width(),
                                 cursor_view(), area, g.line_colours);
        }
    }
    g.full_redraw = false;
    if (written.x1 <= written.x2) {
        pixmora_web_put(g.pixels.data(), g.width, g.height, written.x1, written.y1,
                        written.x2 - written.x1 + 1, written.y2 - written.y1 + 1);
    }
    g.next_present_due = now + g.refresh_period;
}

void present_if_due(Clock::time_point now) {
    if (now >= g.next_present_due && changes_waiting(now)) {
        present(now);
    }
}

void pointer_at(int x, int y) {
    g.pointer_known = true;
    g.pointer_x = x;
    g.pointer_y = y;
    const sdl::Point p = sdl::window_to_mode(current_map(), x, y);
    mouse_host_motion(p.x, p.y);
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
    if (web::is_fullscreen_toggle(event)) {
        if ((flags & kFlagRepeat) == 0) {
            pixmora_web_toggle_fullscreen();
        }
        return;
    }
    keyboard_key_press(web::key_press_from_event(event));
}

struct Drained {
    bool any = false;
    bool input = false;
};

// Hands every event the page has queued to the machine.
Drained drain_events() {
    Drained drained;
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
        case PageEvent::Resize:
            read_canvas_size();
            break;
        case PageEvent::Hidden:
            g.hide_pending = true;
            break;
        case PageEvent::Close:
            g.close_pending = true;
            drained.input = true;
            break;
        case PageEvent::None:
            break;
        }
    }
}

// The page went away or was hidden: the program is told on its own turn.
void deliver_page_requests() {
    if (g.hide_pending && !g.exiting) {
        g.hide_pending = false;
        run_hide_handler();
        pixmora_web_sync_files();
    }
    if (g.close_pending && !g.close_delivered && !g.exiting) {
        g.close_delivered = true;
        request_close();
    }
}

void yield_if_due(Clock::time_point now) {
    if (now - g.last_yield >= kYieldPeriod) {
        pixmora_web_wait(0);
        g.last_yield = Clock::now();
    }
}

int ms_until(Clock::time_point now, Clock::time_point when) {
    if (when <= now) {
        return 0;
    }
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(when - now).count();
    return static_cast<int>((us + 999) / 1000);
}

int idle_wait_ms(Clock::time_point now, int cap_ms) {
    int wait_ms = cap_ms;
    if (changes_waiting(now)) {
        wait_ms = std::min(wait_ms, std::max(1, ms_until(now, g.next_present_due)));
    }
    if (g.mode == VideoMode::Text) {
        const auto toggle =
            g.loaded + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                           sdl::next_cursor_blink_s(since_loaded_s(now))));
        wait_ms = std::min(wait_ms, std::max(1, ms_until(now, toggle)));
    }
    return std::max(1, wait_ms);
}

// Sleeps until an event or timeout_ms, then hands over what came.
Drained wait_events(int timeout_ms) {
    pixmora_web_wait(timeout_ms);
    g.last_yield = Clock::now();
    return drain_events();
}

} // namespace

namespace web {

void open_host() {
    if (g.opened) {
        return;
    }
    g.opened = true;
    const auto& palette = vga_palette();
    // Canvas pixels are R, G, B, A bytes in memory.
    const auto canvas_colour = [](const Rgb& c) {
        return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
               (static_cast<std::uint32_t>(c.b) << 16) | 0xFF000000u;
    };
    for (int i = 0; i < 256; ++i) {
        g.colours[i] = canvas_colour(palette[i]);
        g.line_colours[i] = canvas_colour(sdl::grid_line_rgb(palette[i]));
    }
    const double hz = pixmora_web_refresh_hz();
    if (hz >= 20.0 && hz <= 500.0) {
        g.refresh_period = std::chrono::microseconds(static_cast<long long>(1e6 / hz));
    }
    read_canvas_size();
}

} // namespace web

namespace host {

bool display_available() {
    return true;
}

int video_memory_kb() {
    return 1024;
}

bool mouse_driver_present() {
    return true;
}

void poll(PollSource source) {
    mouse_host_poll();
    const Clock::time_point now = Clock::now();
    if (source == PollSource::Clock) {
        g.last_clock_poll = now;
    }
    if (g.empty_polls < kEmptyPollsBeforeWait || mouse_readings_waiting()) {
        const Drained drained = drain_events();
        deliver_page_requests();
        present_if_due(now);
        g.empty_polls = drained.any ? 0 : g.empty_polls + 1;
        yield_if_due(now);
        return;
    }
    present_if_due(now);
    const bool timing = now - g.last_clock_poll < kTimingLoopWindow;
    const Drained drained =
        wait_events(idle_wait_ms(now, timing ? kClockWaitCap_ms : kInputWaitCap_ms));
    deliver_page_requests();
    if (drained.any) {
        g.empty_polls = 0;
    }
    present_if_due(Clock::now());
}

void wait_for_input(double timeout_s) {
    mouse_host_timed_wait();
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(std::max(0.0, timeout_s)));
    for (;;) {
        Drained drained = drain_events();
        deliver_page_requests();
        const Clock::time_point now = Clock::now();
        present_if_due(now);
        if (drained.input || now >= deadline) {
            yield_if_due(now);
            return;
        }
        const int wait_ms = std::min(idle_wait_ms(now, ms_until(now, deadline)),
                                     std::max(1, ms_until(now, deadline)));
        drained = wait_events(wait_ms);
        deliver_page_requests();
        present_if_due(Clock::now());
        if (drained.input) {
            return;
        }
    }
}

void keep_alive() {
    const Clock::time_point now = Clock::now();
    if (now - g.last_yield < kYieldPeriod) {
        return;
    }
    drain_events();
    deliver_page_requests();
    present_if_due(now);
    pixmora_web_wait(0);
    g.last_yield = Clock::now();
}

void wait_for_descriptor(int /*fd*/, Readiness /*readiness*/, double timeout_s) {
    // A page has no pipes or devices: every descriptor is ready.
    const int wait_ms = static_cast<int>(std::ceil(std::max(0.0, timeout_s) * 1000.0));
    if (wait_ms > 0) {
        wait_events(std::min(wait_ms, kInputWaitCap_ms / 10));
        deliver_page_requests();
    }
    keep_alive();
}

double time_of_day_s() {
    return sdl::local_time_of_day_s();
}

void warp_pointer(int x, int y) {
    // A page cannot move the user's pointer; the kit's cursor stands where
    // it put it until the pointer moves, and the mapping remembers it.
    const sdl::Point p = sdl::mode_to_window(current_map(), x, y);
    g.pointer_x = p.x;
    g.pointer_y = p.y;
}

void bell() {
    pixmora_web_bell();
}

void set_window_title(std::string_view title) {
    pixmora_web_set_title(std::string(title).c_str());
}

void set_cell_grid(const CellGrid& grid) {
    if (grid == g.cell_grid) {
        return;
    }
    // The screen's pixels stay as they are: the next frame is drawn whole.
    g.cell_grid = grid;
    g.full_redraw = true;
}

void error_line(std::string_view line) {
    pixmora_web_error_line(std::string(line).c_str());
}

bool sync_files() {
    return pixmora_web_sync_files() != 0;
}

void exit(int status) {
    g.exiting = true;
    present(Clock::now());
    pixmora_web_sync_files();
    // The page keeps the last screen on view; nothing more runs.
    pixmora_web_halt(status);
    for (;;) {
        pixmora_web_wait(kInputWaitCap_ms);
    }
}

} // namespace host

} // namespace pixmora

// Draws the whole screen n times, as after a resize; for the benchmark,
// between the program's polls.
extern "C" EMSCRIPTEN_KEEPALIVE void pixmora_web_bench_present(int n) {
    for (int i = 0; i < n; ++i) {
        pixmora::g.full_redraw = true;
        pixmora::present(pixmora::Clock::now());
    }
}
