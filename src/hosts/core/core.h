// The host core: what the window and the page do alike to run the machine
// on a display. It keeps the geometry of the current mode in the window,
// what the window shows (so that a present draws only what changed), the
// pacing of presents at the display's refresh and the polls and waits that
// the machine's reads make. Each host hands it a table of its devices, and
// the core calls nothing of the host but them, the way a video bootstrap
// keeps one core over a table of functions per back end. It implements the
// parts of platform/host.h that are the same for both hosts: poll,
// wait_for_input, keep_alive, wait_for_descriptor, set_cell_grid,
// set_onion_skin, time_of_day_s, display_available and the card's figures.
#pragma once

#include "hosts/draw/present.h"
#include "hosts/draw/view.h"
#include "platform/host.h"

#include <array>
#include <chrono>
#include <cstdint>

namespace pixmora::core {

using Clock = std::chrono::steady_clock;

// A wait of this many milliseconds lasts until an event or an ending
// signal comes.
constexpr int kUntilEvent_ms = -1;

// What handing over the waiting events brought.
struct Drained {
    bool any = false;   // any event at all
    bool input = false; // one that ends a wait for input (a key, the pointer, a close)
};

// The window rectangles one present wrote.
struct Updates {
    static constexpr int kMaxRects = 32;
    std::array<draw::WindowRect, kMaxRects> rects{};
    int count = 0;
    // Beyond kMaxRects the rectangles become the one that holds them all.
    void add(const draw::WindowRect& r);
    // The smallest rectangle holding every one of them.
    draw::WindowRect bounds() const;
};

// The device functions of one host; none may be null but let_host_run.
struct Devices {
    // The window's pixels to draw on, at its size now, in the format of
    // the colours given to set_colours; false when there are none.
    bool (*pixels)(draw::WindowPixels& out);
    // Puts what a present wrote into those pixels on the screen.
    void (*show)(const draw::WindowPixels& pixels, const Updates& updates);
    // Hands every event waiting to the machine.
    Drained (*drain)();
    // Waits up to timeout_ms (kUntilEvent_ms: as long as it takes) for an
    // event or an ending signal, then hands over what came.
    Drained (*wait)(int timeout_ms);
    // Whether every event and every ending signal end a wait, so that an
    // idle wait may last until the next one.
    bool (*wakes_for_everything)();
    // Waits up to timeout_ms for a descriptor (-1: none, only the time) to
    // be ready, or for an event or an ending signal; hands nothing over.
    void (*wait_for_descriptor)(int fd, host::Readiness readiness, int timeout_ms);
    // Where the pointer is in the window; false when it is not over it.
    bool (*pointer)(int& x, int& y);
    // Gives the host's own event loop its turn (a page's browser) without
    // waiting; null where nothing needs it.
    void (*let_host_run)();
};

// Runs the machine on a host's devices from now on, with no display yet,
// presenting at most once a refresh_period. A working program gives the
// host its turn (keep_alive, let_host_run) every host_turn_period, or at
// every refresh when that is zero. Before, the polls and waits only take
// their time.
void start(const Devices& devices, Clock::duration refresh_period,
           Clock::duration host_turn_period = Clock::duration::zero());
// The display's refresh, once it is known.
void set_refresh_period(Clock::duration refresh_period);
// Back to the state before start, for a host that is opened again.
void stop();

// Whether there is a display (the machine's card) and it may be drawn on.
void set_display(bool display);
bool display();

// The window's size as the window system has it now.
void set_window_size(int width, int height);
// A colour in the window's pixel format.
using WindowColour = std::uint32_t (*)(const Rgb& rgb);
// The window's colour for each index, a cell-grid line's over each, and
// how any colour looks in the window's pixels (for the picture's palette).
void set_colours(const draw::ColourTable& colours, const draw::ColourTable& line_colours,
                 WindowColour colour_of);
// The window lost what it showed: the next present draws it all.
void redraw_all();

// The pointer is at a window pixel: the machine's mouse is told where in
// the mode.
void pointer_at(int window_x, int window_y);
// The window pixel at the middle of a mode pixel.
draw::Point window_point(int x, int y);

// The user closed the window or the page, or the page was hidden: the
// program is told at its next poll, on its own thread.
void note_close();
void note_hidden();

// Draws and shows what changed, at once.
void present_now();
// Presents when something changed and a refresh has passed since the
// last present.
void present_if_due(Clock::time_point now);
// How long an idle wait may last: never past cap_ms (kUntilEvent_ms: no
// cap), until the next present when one is waiting, until the text
// cursor blinks.
int idle_wait_ms(Clock::time_point now, int cap_ms);
// The milliseconds from now until a moment, rounded up; 0 once it is past.
int ms_until(Clock::time_point now, Clock::time_point when);
// When the core was loaded, the host's time 0.
Clock::time_point loaded();

// host::exit has begun: nothing more is delivered to the program.
void begin_exit();

} // namespace pixmora::core
