// The simulated machine: a deterministic, headless host for tests.
//
// The program (or any single operation) runs on a program thread of its
// own, but only ever one of the program and the test runs at a time: the
// test hands over with run_for() or call(), and gets control back when the
// program has used up the virtual time it was given, returned, or ended.
// Virtual time advances only as the program polls the keyboard, the mouse
// or the clock, by a fixed small step per poll, and jumps through timed
// waits. Input is scripted by the test between hand-overs.
#pragma once

#include "platform/cell_grid.h"
#include "platform/console_host.h"
#include "platform/keyboard_host.h"
#include "platform/onion_skin.h"
#include "platform/palette.h"
#include "platform/picture_palette.h"
#include "platform/screen.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora::sim {

struct Config {
    bool svga = true;
    bool mouse = true;
    int video_memory_kb = 1024;
    // Local time of day when the machine starts.
    double start_seconds = 12 * 3600.0;
    // Whether a last text screen stays on view until a key, a click or a
    // close, as it does in the real window. Off unless a test looks at the
    // ending itself, so that other tests see a run end at once.
    bool last_message_stays = false;
};

// Virtual seconds that one keyboard, mouse or clock poll takes.
constexpr double kPollStep_s = 50e-6;

// A fresh machine: every module of the platform back at power-on, any
// program thread of an earlier run ended. Call first in every test.
void reset(const Config& config = {});

// Starts a run of fn on the program thread (for the whole program,
// start_up) and gives it seconds of virtual time. A run can also be given
// a single operation against a prepared screen.
void start(std::function<void()> fn, double seconds = 0.0);
// Gives the running program more virtual time.
void run_for(double seconds);
// Runs fn as a new run and keeps handing it time until it returns or
// ends the program; fails the test (returns false) if it is still running
// after max_seconds of virtual time.
bool call(std::function<void()> fn, double max_seconds = 60.0);

bool running(); // a run is in progress (neither returned nor ended)
bool exited();  // the program ended through exit
int exit_status();
double now(); // virtual seconds since reset

// --- Input ---------------------------------------------------------------
// Queued at once; the program sees them at its next poll.
void key(Key k, unsigned mods = kModNone);
void key_and_run(Key k, unsigned mods = kModNone, double seconds = 0.05);
// A Shift key goes down (true) or up: what shift_held() then answers.
void hold_shift(bool held);
// A key press as the window system reports it for any layout, and as it
// reports a key of the US layout.
void key_press(const KeyPress& press);
KeyPress us_key_press(Key k, unsigned mods = kModNone);
// Types text through a US layout: letters, digits, punctuation, and "\r",
// "\x1b", "\b", "\t" as Enter, Esc, Backspace and Tab; each character is
// followed by seconds of run time.
void type(std::string_view text, double seconds = 0.05);
// A character typed through the layout (any Unicode character).
void text(char32_t code_point);
void move(int x, int y);
void press(int button_bit);
void release(int button_bit);
// The wheel turns by so many notches, away from the user counting up.
void wheel(int notches);
// Moves, presses, runs hold_s, releases, runs after_s.
void click(int x, int y, int button_bit = 1, double hold_s = 0.1, double after_s = 0.1);
// The window is closed. (The signals that end the program can be sent to
// the test process itself with std::raise: the machine watches them.)
void close_window();
// Where the host's own pointer is: the last move, or where the kit last
// put it (mouse_set_range).
void host_pointer(int& x, int& y);

// --- Observation ---------------------------------------------------------
VideoMode mode();
int width();
int height();
// The framebuffer of the current graphics mode, row-major.
std::vector<std::uint8_t> screen();
// The same with the cursor drawn over it.
std::vector<std::uint8_t> screen_with_cursor();
std::uint8_t pixel(int x, int y);
std::array<TextCell, kTextColumns * kTextRows> text_screen();
std::string text_row(int row); // row 1..25, the characters as CP437 bytes
int border();
int bells();
// The next count file syncs fail as storage that refuses a file does (a
// browser's quota): the program sees its folder as it was.
void refuse_file_syncs(int count);
// The window's title as the program last set it ("PIXMORA" at power-on),
// and how many times the program has set it since power-on.
std::string window_title();
int window_title_calls();
// The cell grid the program last asked the window for (none at power-on),
// and how many times it has asked since power-on.
CellGrid cell_grid();
int cell_grid_calls();
// The picture's palette and the areas the program last asked the window
// to show in it (none at power-on), and how many times it has asked.
PicturePalette picture_palette();
int picture_palette_calls();
// The colour the window shows at a pixel of a graphics mode (the pointer
// left out): its index through the picture's palette in those areas, else
// through the VGA palette.
Rgb shown_colour(int x, int y);
// The onion skin the program last asked the window for (none at power-on).
OnionSkin onion_skin();
// The program has ended and its last text screen waits for the user.
bool last_message_on_view();
// What the program wrote to standard output, with the last text screen
// it left there when it ended (the SDL host prints it), and what it wrote
// to standard error.
std::string stdout_text();
std::string stderr_text();
// Writes a graphics-mode screen as a PNG-free portable pixmap (P6) in the
// colours the window shows, for looking at in a failing test.
void save_ppm(const std::string& path, bool with_cursor = true);

} // namespace pixmora::sim
