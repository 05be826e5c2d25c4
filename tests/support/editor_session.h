// Helpers for tests and benchmarks that run the editor on the simulated
// machine: a fresh machine and program, a scratch folder, font files of a
// known shape, and the editor brought up with or without its title.
// Needs no test framework, so the benchmarks share it.
#pragma once

#include "canvas/editor.h"
#include "files/picture_codec.h"
#include "hosts/sim/sim.h"
#include "platform/resources.h"
#include "shell/program.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pixmora::test {

// A fresh machine (sim::reset) and a fresh program: the program of the
// test, which program() gives, constructed anew in the same place, so
// that references into it stay good across resets.
void reset(const sim::Config& config = {});
Program& program();
Editor& editor();
// The picture in memory.
const Image& picture();
// The whole program run on the program of the test (for sim::start).
void run_program();

// An environment variable set for one test and put back afterwards.
class ScopedEnv {
  public:
    // No value: the variable is not set meanwhile.
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Makes a new empty folder below base the current directory. On
// destruction ends what still runs on the machine (it may hold files
// there), goes back, gives back any permission a test took away and
// removes the folder.
class ScratchFolder {
  public:
    explicit ScratchFolder(
        const std::filesystem::path& base = std::filesystem::temp_directory_path());
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A scratch folder on a memory file system where there is one, so that a
// benchmark's saves and loads leave the disk's own sync out.
struct MemoryFolder : ScratchFolder {
    MemoryFolder()
        : ScratchFolder(std::filesystem::is_directory("/dev/shm")
                            ? std::filesystem::path("/dev/shm")
                            : std::filesystem::temp_directory_path()) {}
};

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void write_file(const std::filesystem::path& path, std::string_view bytes);
// All the bytes of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// A FontImage whose glyph rows are all different and none blank, so that
// every text drawn in it can be told from text in any other font.
FontImage patterned_font(int width, int height);
// The kit's built-in 8 x 14 font in the FontImage layout.
FontImage system_font_image();
// The patterned 7 x 12 font the editor is brought up with by default.
const FontImage& editor_font();

// A fresh machine and program with the font in the current folder as
// VUZAZU.FNT, and the program started as far as the title: the whole of
// start_up run until the editor screen is up and waiting in the main loop.
void start_editor(const sim::Config& config = {});

// A fresh machine and program with the font in the current folder as
// VUZAZU.FNT, and the editor screen brought up as start-up leaves it
// after its checks, failures going to the fatal-error screen; nothing
// runs afterwards, so a test drives one operation at a time. The font
// file is removed again once read. False when the bring-up did not
// return.
bool bring_up_editor(const FontImage& font = editor_font(), const sim::Config& config = {});

// A picture a test makes up: the colour of pixel (c, r).
using Picture = std::function<int(int c, int r)>;
// Its pixels in record order, as its file holds them.
PictureRecords records_of(const Picture& picture);
// Paints it into both views of the editor screen, the pointer hidden
// meanwhile, as the tools leave it.
void paint_picture_of(const Picture& picture);

// The picture as the screen shows it: pixel (c, r) at record_index
// holds the colour of the Actual Picture Box, or -1 where its zoom cell
// is not all of that colour.
PictureRecords picture_on_screen();

// Gives the running program time to react to the input queued so far.
void settle(double seconds = 0.05);

// Places of the editor screen, found through its layout.
struct Point {
    int x = 0;
    int y = 0;
};
// A point inside zoom cell (c, r), in its middle (one pixel in from its
// top-left corner at a zoom of four).
Point cell_point(int c, int r);
std::int16_t zoom_cell_x(int c);
std::int16_t zoom_cell_y(int r);
// The pixel of cell (c, r) in the Actual Picture Box.
Point picture_point(int c, int r);
// A point of the menu button with that label on the menu bar's colour,
// left of the label: a click there sets the button off, and a pick there
// takes the bar's colour.
Point button_point(std::string_view label);
// A point of the palette strip's band of the colour (0 to 247).
Point palette_point(int colour);
// Moves the pointer there, clicks there (as sim::click).
void move_to(Point point);
void click_at(Point point, int button_bit = 1, double hold_s = 0.1, double after_s = 0.1);
// A key press, and time for the running program to react to it.
void type_key(Key key, unsigned mods = kModNone);

} // namespace pixmora::test
