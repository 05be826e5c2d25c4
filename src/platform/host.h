// The narrow boundary between the machine (kit, console, keyboard, clock,
// disk) and whatever really runs it. Three hosts implement it, chosen at
// link time: hosts/sdl (a real window), hosts/sim (a scripted machine for
// tests) and hosts/web (a canvas in a web page).
// Only the machine's modules in src/platform, the hosts and the hosts' own
// tests include this header; scripts/check-includes keeps the program's
// folders off it.
#pragma once

#include "platform/cell_grid.h"
#include "platform/indexed_picture.h"
#include "platform/onion_skin.h"
#include "platform/picture_palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora::host {

// What the machine found at power-on.
bool display_available(); // an SVGA card: a display the window opened on
int video_memory_kb();
bool mouse_driver_present();

// Why the machine asks the host to look for input.
enum class PollSource { Keyboard, Mouse, Clock };

// Delivers pending input events to the keyboard queue (keyboard.h) and the
// mouse (kit.h), and shows changes of the screen when due. Called by every
// keyboard, mouse and clock read, so the program's tight loops are the
// host's heartbeat. Never blocks the program for long: it may wait briefly
// for input when nothing is happening, but an arriving event ends the wait.
void poll(PollSource source);

// Waits until an input event arrives or timeout_s has passed, delivering
// what arrives as poll() does.
void wait_for_input(double timeout_s);

// A long operation is running: shows what is due at the display's
// refresh and honours a close or an ending signal (request_close, which
// never returns). Returns at once when nothing is due.
void keep_alive();

// What a wait on a file descriptor waits for.
enum class Readiness { Read, Write };

// Waits until the descriptor can be read (or written) or timeout_s has
// passed, and then does what keep_alive does: a read or write that waits
// for a pipe or a device keeps the window alive and can always be ended.
// A descriptor of -1 only waits the time.
void wait_for_descriptor(int fd, Readiness readiness, double timeout_s);

// The local time of day in seconds, going back to 0 at midnight.
double time_of_day_s();

// Puts the host's own pointer at a position of the current mode, so the
// kit's cursor and the host's pointer never disagree.
void warp_pointer(int x, int y);

// A file was written whole (a save, a rescue): returns once it is durable
// where the host keeps files, true, or false when the host's storage
// refused it, the folder then being as it was stored before. A page's
// files live in the browser's storage, which is written behind the
// program's back and may refuse (its quota); the other hosts' files are
// synced as they are written, and a full disk fails the write itself.
bool sync_files();

// The console bell.
void bell();

// The title of the program's window, UTF-8.
void set_window_title(std::string_view title);

// The lines the window draws between the cells of an area of the 640x480
// screen, in window pixels only (cell_grid.h).
void set_cell_grid(const CellGrid& grid);
// The other frames the window draws faintly over an area of the 640x480
// screen, in window pixels only (onion_skin.h).
void set_onion_skin(const OnionSkin& skin);

// The areas of the 640x480 screen the window shows in the picture's own
// colours, and those colours (picture_palette.h).
void set_picture_palette(const PicturePalette& palette);

// A PNG's bytes as a picture in a palette of its own, and such a picture
// as a PNG, through pixmora-png's code: the window and the simulated
// machine link it, the page loads it as a module of its own when it is
// first needed. False with the reason in error, for a person.
bool read_png_picture(std::span<const std::uint8_t> bytes, IndexedPicture& picture,
                      std::string& error);
bool write_png_picture(const IndexedPicture& picture, std::vector<std::uint8_t>& bytes,
                       std::string& error);

// One line of text on standard error.
void error_line(std::string_view line);
// One line of text on standard output.
void output_line(std::string_view line);

// Ends the run with the given status. When the text screen holds text and
// a window shows it, the window keeps it on view until a key, a click, a
// close or an ending signal; a blank screen closes at once. Then the SDL
// host writes the last text screen to standard output and leaves the
// process; the simulated host ends the program's run and records the
// status.
[[noreturn]] void exit(int status);

} // namespace pixmora::host
