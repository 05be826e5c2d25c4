#include "hosts/core/core.h"

#include "hosts/core/local_time.h"
#include "hosts/draw/grid_lines.h"
#include "hosts/draw/onion_skin.h"
#include "platform/console_host.h"
#include "platform/kit_host.h"
#include "platform/process_host.h"
#include "platform/registry.h"
#include "platform/screen_host.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <unistd.h>

namespace pixmora::core {

namespace {

// Consecutive polls that find nothing new before the host starts waiting
// for input instead of returning at once.
constexpr int kEmptyPollsBeforeWait = 200;
// The longest an idle poll waits: short for clock loops, which time
// things; for keyboard and mouse loops as long as it takes where every
// event and ending signal end the wait and no button is held (a held
// button is work the program repeats on every pass), else this cap, which
// is also how late an ending signal may be noticed then.
constexpr int kClockWaitCap_ms = 1;
constexpr int kInputWaitCap_ms = 100;
// How recently a clock poll makes a program count as timing something.
constexpr auto kTimingLoopWindow = std::chrono::milliseconds(200);
// Without a display a poll only idles this long.
constexpr int kNoDisplayWait_ms = 1;

// Before start and after stop there are no devices: nothing to draw on,
// no events, waits that only take their time.
bool no_pixels(draw::WindowPixels& /*out*/) {
    return false;
}
void show_nothing(const draw::WindowPixels& /*pixels*/, const Updates& /*updates*/) {}
Drained nothing_drained() {
    return {};
}
void sleep_ms(int timeout_ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(timeout_ms, 0)));
}
Drained sleep_drained(int timeout_ms) {
    sleep_ms(timeout_ms);
    return {};
}
bool never() {
    return false;
}
void sleep_for_descriptor(int /*fd*/, host::Readiness /*readiness*/, int timeout_ms) {
    sleep_ms(timeout_ms);
}
bool no_pointer(int& /*x*/, int& /*y*/) {
    return false;
}
constexpr Devices kNoDevices{no_pixels, show_nothing,         nothing_drained, sleep_drained,
                             never,     sleep_for_descriptor, no_pointer,      nullptr};

struct Core {
    const Devices* devices = &kNoDevices;
    bool display = false;
    Clock::duration refresh_period{};
    // Zero: at every refresh.
    Clock::duration host_turn_period{};

    draw::ColourTable colours{};
    draw::ColourTable line_colours{};
    WindowColour colour_of = nullptr;
    CellGrid cell_grid{};
    // The picture's palette and its areas, and the palette's colours and
    // lines in the window's pixels.
    PicturePalette picture_palette{};
    draw::ColourTable picture_colours{};
    draw::ColourTable picture_line_colours{};
    OnionSkin onion_skin{};
    draw::OnionColours onion_colours{};
    // The screen pixels whose onion skin changed since the last present.
    Rect onion_changed{};

    // The window's size, and the geometry of the current mode in it.
    int window_width = 0;
    int window_height = 0;
    bool geometry_valid = false;
    int geometry_width = 0;
    int geometry_height = 0;
    VideoMode mode = VideoMode::Text;
    draw::View view;
    draw::ModeMap map;
    // The spans of the mode over the pixels drawn on, of this size.
    bool spans_valid = false;
    int spans_width = 0;
    int spans_height = 0;
    draw::FrameSpans spans;

    // Everything is drawn again at the next present.
    bool full_redraw = true;
    // What the window shows: the graphics screen index by index, the text
    // screen cell by cell, and where the pointer was drawn over the
    // graphics screen (a cell grid's lines are left out there).
    draw::ShownFrame shown_frame;
    draw::ShownText shown_text;
    Rect shown_pointer{};

    Clock::time_point next_present_due{};
    // Since when a due present waits for input the program has still to
    // take (while holding).
    bool holding = false;
    Clock::time_point holding_since{};
    // The host's last turn: a wait, or let_host_run.
    Clock::time_point last_host_turn{};
    Clock::time_point last_clock_poll{};
    int empty_polls = 0;

    bool close_pending = false;
    bool close_delivered = false;
    bool hide_pending = false;
    bool exiting = false;
};

Core c;

// Outside Core: stop() must not move the host's time 0.
const Clock::time_point loaded_at = Clock::now();

double since_loaded_s(Clock::time_point now) {
    return std::chrono::duration<double>(now - loaded_at).count();
}

// Keeps the mode's geometry in step with the window's size and the mode.
const draw::ModeMap& current_map() {
    const VideoMode mode = video_mode();
    if (!c.geometry_valid || c.window_width != c.geometry_width ||
        c.window_height != c.geometry_height || mode != c.mode) {
        const bool resync = c.geometry_valid;
        c.geometry_width = c.window_width;
        c.geometry_height = c.window_height;
        c.mode = mode;
        c.view = draw::view_for_window(c.window_width, c.window_height);
        c.map = draw::mode_map(mode, c.view);
        c.geometry_valid = true;
        c.spans_valid = false;
        c.full_redraw = true;
        // The pointer stands on a different mode pixel now: tell the kit.
        int x = 0;
        int y = 0;
        if (resync && c.devices->pointer(x, y)) {
            const draw::Point p = draw::window_to_mode(c.map, x, y);
            mouse_host_motion(p.x, p.y);
        }
    }
    return c.map;
}

bool changes_waiting(Clock::time_point now) {
    // A new mode or window size needs a full redraw.
    current_map();
    if (c.full_redraw || screen_dirty() || !c.onion_changed.empty()) {
        return true;
    }
    return c.mode == VideoMode::Text &&
           !draw::same_cursor(draw::text_cursor_at(since_loaded_s(now)), c.shown_text.cursor);
}

Rect cursor_rect(const CursorView& cursor) {
    if (!cursor.visible || cursor.pixels == nullptr) {
        return {};
    }
    return {cursor.x, cursor.y, cursor.x + kCursorViewWidth - 1, cursor.y + kCursorViewHeight - 1};
}

Rect joined(const Rect& a, const Rect& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

Rect within(const Rect& a, const Rect& bounds) {
    return {std::max(a.x1, bounds.x1), std::max(a.y1, bounds.y1), std::min(a.x2, bounds.x2),
            std::min(a.y2, bounds.y2)};
}

// The picture's palette's tables in the window's pixels.
void map_picture_palette() {
    if (c.colour_of == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < c.picture_colours.size(); ++i) {
        const Rgb& colour = c.picture_palette.colours[i];
        c.picture_colours[i] = c.colour_of(colour);
        c.picture_line_colours[i] = c.colour_of(draw::grid_line_rgb(colour));
    }
}

bool inside(const Rect& a, const Rect& bounds) {
    return !a.empty() && a.x1 >= bounds.x1 && a.y1 >= bounds.y1 && a.x2 <= bounds.x2 &&
           a.y2 <= bounds.y2;
}

void draw_graphics(const draw::WindowPixels& dest, const Rect& dirty, Updates& updates) {
    const bool graphics = c.mode == VideoMode::Graphics640x480;
    const bool grid = graphics && c.cell_grid.shown();
    const bool onion = graphics && c.onion_skin.shown();
    // A changed onion skin is drawn again over what the screen shows.
    const Rect area = c.full_redraw ? Rect{0, 0, screen_width() - 1, screen_height() - 1}
                                    : joined(dirty, graphics ? c.onion_changed : Rect{});
    const CursorView cursor = cursor_view();
    draw::ColourAreas own;
    own.colours = &c.picture_colours;
    own.areas = c.picture_palette.areas;
    own.count = c.picture_palette.area_count;
    // The grid lies in the zoom box, in the picture's colours or not.
    const draw::ColourTable* line_colours = &c.line_colours;
    for (int n = 0; n < own.count; ++n) {
        if (inside(c.cell_grid.area, own.areas[static_cast<std::size_t>(n)])) {
            line_colours = &c.picture_line_colours;
        }
    }
    // Where the pointer is or was the window shows more than the shown
    // frame knows of, the pointer over a line or the onion skin, or either
    // of them the pointer left out, so those pixels are drawn (and shown)
    // whether or not their index changed; so are those whose onion skin
    // changed.
    const Rect pointer = joined(c.shown_pointer, cursor_rect(cursor));
    Rect always = grid ? within(pointer, c.cell_grid.area) : Rect{};
    if (onion) {
        always = joined(always, within(pointer, c.onion_skin.area));
    }
    if (graphics) {
        always = joined(always, c.onion_changed);
    }
    const draw::WindowRect written =
        draw::render_graphics(dest, c.spans, framebuffer(), screen_width(), cursor, area, c.colours,
                              &c.shown_frame, always, own);
    updates.add(written);
    // The onion skin and the lines over pixels that were not written
    // again are still there.
    if (onion && !written.empty()) {
        draw::draw_onion_skin(dest, c.spans, c.onion_skin, framebuffer(), screen_width(), cursor,
                              area, c.colours, c.onion_colours);
    }
    if (grid && !written.empty()) {
        draw::draw_grid_lines(dest, c.spans, c.cell_grid, framebuffer(), screen_width(), cursor,
                              area, *line_colours);
    }
    c.shown_pointer = grid || onion ? cursor_rect(cursor) : Rect{};
}

void present(Clock::time_point now) {
    draw::WindowPixels dest;
    if (!c.display || !c.devices->pixels(dest)) {
        return;
    }
    current_map();
    if (!c.spans_valid || dest.width != c.spans_width || dest.height != c.spans_height) {
        c.spans = draw::frame_spans(c.map, dest);
        c.spans_valid = true;
        c.spans_width = dest.width;
        c.spans_height = dest.height;
    }
    const Rect dirty = take_dirty();
    Updates updates;
    const bool whole = c.full_redraw;
    if (whole) {
        // Every mode draws the whole 4:3 area, so only the window around
        // it is blanked: a full redraw writes each window pixel once.
        const draw::WindowRect area{c.view.x0, c.view.y0, draw::kAreaWidth * c.view.scale,
                                    draw::kAreaHeight * c.view.scale};
        const std::uint32_t black = c.colours[0];
        draw::fill_window_rect(dest, {0, 0, dest.width, area.y}, black);
        draw::fill_window_rect(dest, {0, area.y + area.h, dest.width, dest.height}, black);
        draw::fill_window_rect(dest, {0, area.y, area.x, area.h}, black);
        draw::fill_window_rect(dest, {area.x + area.w, area.y, dest.width, area.h}, black);
        c.shown_frame.valid = false;
        c.shown_pointer = {};
    }
    if (c.mode == VideoMode::Text) {
        const draw::TextRects written = draw::render_text_changes(
            dest, c.view, c.spans, c.colours, whole, since_loaded_s(now), c.shown_text);
        for (int i = 0; i < written.count; ++i) {
            updates.add(written.rects[i]);
        }
        c.shown_pointer = {};
    } else {
        draw_graphics(dest, dirty, updates);
    }
    c.full_redraw = false;
    c.onion_changed = {};
    if (whole) {
        updates.count = 1;
        updates.rects[0] = {0, 0, dest.width, dest.height};
    }
    if (updates.count > 0) {
        c.devices->show(dest, updates);
    }
    c.next_present_due = now + c.refresh_period;
}

// A present waits while input that the program has still to take is
// queued (a press that came with the pointer's move onto its cell), so
// that the move and what the program does with the press show in one
// present; it waits one refresh at most.
void present_after_input(Clock::time_point now) {
    if (mouse_readings_waiting()) {
        if (!c.holding) {
            c.holding = true;
            c.holding_since = now;
        }
        if (now - c.holding_since < c.refresh_period) {
            return;
        }
    } else {
        c.holding = false;
    }
    present_if_due(now);
}

// The shorter of two waits, either of which may be kUntilEvent_ms.
int shorter_wait_ms(int a_ms, int b_ms) {
    if (a_ms == kUntilEvent_ms) {
        return b_ms;
    }
    return b_ms == kUntilEvent_ms ? a_ms : std::min(a_ms, b_ms);
}

// The ending signals' pipe is emptied once they are noticed, so that it
// does not wake every later wait.
void drain_signal_pipe() {
    const int fd = ending_signal_fd();
    char bytes[64];
    while (fd >= 0 && read(fd, bytes, sizeof bytes) > 0) {
    }
}

// A close, an ending signal or a hidden page: the program is told on its
// own thread, a close once.
void deliver_requests() {
    if (ending_signal_arrived() && !c.close_pending) {
        c.close_pending = true;
        drain_signal_pipe();
    }
    if (c.hide_pending && !c.exiting) {
        c.hide_pending = false;
        run_registered(Occasion::Hide);
        host::sync_files();
    }
    if (c.close_pending && !c.close_delivered && !c.exiting) {
        c.close_delivered = true;
        request_close();
    }
}

Drained wait(int timeout_ms) {
    const Drained drained = c.devices->wait(timeout_ms);
    c.last_host_turn = Clock::now();
    return drained;
}

Clock::duration host_turn_period() {
    return c.host_turn_period != Clock::duration::zero() ? c.host_turn_period : c.refresh_period;
}

// A working program gives the host its turn now and then.
void take_host_turn_if_due(Clock::time_point now) {
    if (c.devices->let_host_run != nullptr && now - c.last_host_turn >= host_turn_period()) {
        c.devices->let_host_run();
        c.last_host_turn = Clock::now();
    }
}

Clock::duration to_duration(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(0.0, seconds)));
}

} // namespace

void Updates::add(const draw::WindowRect& r) {
    if (r.empty()) {
        return;
    }
    if (count == kMaxRects) {
        rects[0] = bounds();
        count = 1;
    }
    rects[static_cast<std::size_t>(count++)] = r;
}

draw::WindowRect Updates::bounds() const {
    if (count == 0) {
        return {};
    }
    int x1 = rects[0].x;
    int y1 = rects[0].y;
    int x2 = rects[0].x + rects[0].w;
    int y2 = rects[0].y + rects[0].h;
    for (int i = 1; i < count; ++i) {
        const draw::WindowRect& r = rects[static_cast<std::size_t>(i)];
        x1 = std::min(x1, r.x);
        y1 = std::min(y1, r.y);
        x2 = std::max(x2, r.x + r.w);
        y2 = std::max(y2, r.y + r.h);
    }
    return {x1, y1, x2 - x1, y2 - y1};
}

void start(const Devices& devices, Clock::duration refresh_period,
           Clock::duration host_turn_period) {
    c = Core{};
    c.devices = &devices;
    c.refresh_period = refresh_period;
    c.host_turn_period = host_turn_period;
    c.last_host_turn = Clock::now();
}

void set_refresh_period(Clock::duration refresh_period) {
    c.refresh_period = refresh_period;
}

void stop() {
    c = Core{};
}

void set_display(bool display) {
    c.display = display;
    c.full_redraw = true;
}

bool display() {
    return c.display;
}

void set_window_size(int width, int height) {
    c.window_width = width;
    c.window_height = height;
}

void set_colours(const draw::ColourTable& colours, const draw::ColourTable& line_colours,
                 WindowColour colour_of) {
    c.colours = colours;
    c.line_colours = line_colours;
    c.colour_of = colour_of;
    map_picture_palette();
    c.onion_colours = draw::onion_colours(colours);
    c.full_redraw = true;
}

void redraw_all() {
    c.full_redraw = true;
}

void pointer_at(int window_x, int window_y) {
    const draw::Point p = draw::window_to_mode(current_map(), window_x, window_y);
    mouse_host_motion(p.x, p.y);
}

draw::Point window_point(int x, int y) {
    return draw::mode_to_window(current_map(), x, y);
}

void note_close() {
    c.close_pending = true;
}

void note_hidden() {
    c.hide_pending = true;
}

void present_now() {
    present(Clock::now());
}

void present_if_due(Clock::time_point now) {
    if (now >= c.next_present_due && changes_waiting(now)) {
        present(now);
    }
}

int idle_wait_ms(Clock::time_point now, int cap_ms) {
    int wait_ms = cap_ms;
    if (changes_waiting(now)) {
        wait_ms = shorter_wait_ms(wait_ms, std::max(1, ms_until(now, c.next_present_due)));
    }
    if (c.mode == VideoMode::Text) {
        const auto toggle = loaded_at + to_duration(draw::next_cursor_blink_s(since_loaded_s(now)));
        wait_ms = shorter_wait_ms(wait_ms, std::max(1, ms_until(now, toggle)));
    }
    return wait_ms == kUntilEvent_ms ? wait_ms : std::max(1, wait_ms);
}

int ms_until(Clock::time_point now, Clock::time_point when) {
    if (when <= now) {
        return 0;
    }
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(when - now).count();
    return static_cast<int>((us + 999) / 1000);
}

Clock::time_point loaded() {
    return loaded_at;
}

void begin_exit() {
    c.exiting = true;
}

} // namespace pixmora::core

namespace pixmora::host {

using core::c;
using core::Clock;

bool display_available() {
    return c.display;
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
        c.last_clock_poll = now;
    }
    if (!c.display) {
        core::deliver_requests();
        if (++c.empty_polls >= core::kEmptyPollsBeforeWait) {
            c.devices->wait_for_descriptor(-1, Readiness::Read, core::kNoDisplayWait_ms);
        }
        return;
    }
    // Readings the program has still to take are work in hand, not idling.
    if (c.empty_polls < core::kEmptyPollsBeforeWait || mouse_readings_waiting()) {
        const core::Drained drained = c.devices->drain();
        core::deliver_requests();
        core::present_after_input(now);
        c.empty_polls = drained.any ? 0 : c.empty_polls + 1;
        core::take_host_turn_if_due(now);
        return;
    }
    // Idle: wait for input straight away. A program that reads the clock
    // between its other polls is timing something, so then no poll waits
    // long.
    core::present_if_due(now);
    const bool timing = now - c.last_clock_poll < core::kTimingLoopWindow;
    int cap_ms = timing ? core::kClockWaitCap_ms : core::kInputWaitCap_ms;
    if (!timing && c.devices->wakes_for_everything() && !mouse_host_buttons_held()) {
        cap_ms = core::kUntilEvent_ms;
    }
    const core::Drained drained = core::wait(core::idle_wait_ms(now, cap_ms));
    core::deliver_requests();
    if (drained.any) {
        c.empty_polls = 0;
    }
    core::present_after_input(Clock::now());
}

void wait_for_input(double timeout_s) {
    mouse_host_timed_wait();
    const Clock::time_point deadline = Clock::now() + core::to_duration(timeout_s);
    if (!c.display) {
        // An ending signal ends the wait, and the program, at once.
        for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
            core::deliver_requests();
            c.devices->wait_for_descriptor(-1, Readiness::Read, core::ms_until(now, deadline));
        }
        core::deliver_requests();
        return;
    }
    for (;;) {
        core::Drained drained = c.devices->drain();
        core::deliver_requests();
        const Clock::time_point now = Clock::now();
        core::present_if_due(now);
        if (drained.input || now >= deadline) {
            core::take_host_turn_if_due(now);
            return;
        }
        const int until_ms = core::ms_until(now, deadline);
        drained = core::wait(std::min(core::idle_wait_ms(now, until_ms), std::max(1, until_ms)));
        core::deliver_requests();
        core::present_if_due(Clock::now());
        if (drained.input) {
            return;
        }
    }
}

void keep_alive() {
    core::deliver_requests();
    if (!c.display) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now - c.last_host_turn < core::host_turn_period()) {
        return;
    }
    c.devices->drain();
    core::deliver_requests();
    core::present_if_due(now);
    if (c.devices->let_host_run != nullptr) {
        c.devices->let_host_run();
    }
    c.last_host_turn = Clock::now();
}

void wait_for_descriptor(int fd, Readiness readiness, double timeout_s) {
    core::deliver_requests();
    const Clock::time_point now = Clock::now();
    int wait_ms = std::max(1, static_cast<int>(std::ceil(std::max(0.0, timeout_s) * 1000.0)));
    if (c.display) {
        wait_ms = std::min(wait_ms, core::idle_wait_ms(now, wait_ms));
    }
    c.devices->wait_for_descriptor(fd, readiness, wait_ms);
    // What the wait let pass is looked at now.
    c.last_host_turn = Clock::time_point{};
    keep_alive();
}

double time_of_day_s() {
    return core::local_time_of_day_s();
}

void set_picture_palette(const PicturePalette& palette) {
    if (palette == c.picture_palette) {
        return;
    }
    // The screen's indices stay as they are: only a whole new frame shows
    // them in other colours.
    c.picture_palette = palette;
    core::map_picture_palette();
    c.full_redraw = true;
}

void set_cell_grid(const CellGrid& grid) {
    if (grid == c.cell_grid) {
        return;
    }
    // The screen's pixels stay as they are, so only a whole new frame
    // takes the old lines away and shows the new ones; the grid changes
    // only at a key or a new editor screen.
    c.cell_grid = grid;
    c.full_redraw = true;
}

void set_onion_skin(const OnionSkin& skin) {
    const Rect changed = draw::onion_skin_change(c.onion_skin, skin);
    if (changed.empty()) {
        return;
    }
    // Unlike the grid's lines, a frame's cells are drawn in place, so only
    // where they changed is drawn again.
    c.onion_changed = core::joined(c.onion_changed, changed);
    c.onion_skin = skin;
}

} // namespace pixmora::host
