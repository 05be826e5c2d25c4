// The video hardware as the hosts see it: the current mode, the indexed
// framebuffer of the graphics modes, the changed area since the last
// present, and what the software cursor looks like and where it stands.
// The kit (kit.h) writes it; the hosts read it to show it.
#pragma once

#include <array>
#include <cstdint>

namespace pixmora {

enum class VideoMode { Text, Graphics640x480, Graphics320x200 };

constexpr int kMaxScreenWidth = 640;
constexpr int kMaxScreenHeight = 480;

// A rectangle with both corners included; empty when x1 > x2 or y1 > y2.
struct Rect {
    int x1 = 0;
    int y1 = 0;
    int x2 = -1;
    int y2 = -1;
    bool empty() const { return x1 > x2 || y1 > y2; }
};

// The current mode and its size in pixels (text mode: 0 x 0).
VideoMode video_mode();
int screen_width();
int screen_height();

// Row-major colour indices, screen_width() per row, valid for the graphics
// modes. Never contains cursor pixels.
const std::uint8_t* framebuffer();

// The default 256-colour palette the video BIOS loads at every mode
// switch, as 8-bit red, green and blue.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};
const std::array<Rgb, 256>& vga_palette();
// A 6-bit DAC value (0..63) as an 8-bit display value.
std::uint8_t dac_to_8bit(int dac_value);

// The software cursor as it should appear over the framebuffer.
struct CursorView {
    bool visible = false; // mouse handling active and the cursor shown
    int x = 0;            // top-left pixel of the 16 x 24 image on screen
    int y = 0;
    const std::uint8_t* pixels = nullptr; // 24 rows of 16, 255 = transparent
};
CursorView cursor_view();

// The area changed since the previous call (framebuffer or cursor), which
// is then reset. A mode switch or anything on the text screen marks the
// whole screen; in the text mode the area is counted in character cells
// (0..79 x 0..24).
Rect take_dirty();
// True when something changed since the last take_dirty().
bool screen_dirty();

// Writes the framebuffer with the cursor drawn over it, as the user sees
// it, into out (screen_width() * screen_height() indices).
void compose_screen(std::uint8_t* out);

// Used by the kit and the console: record a change.
void mark_dirty(const Rect& area);
void mark_all_dirty();

} // namespace pixmora

namespace pixmora {
// Used by the kit: switch the mode (clearing its screen) and write pixels.
void set_video_mode(VideoMode mode);
std::uint8_t* framebuffer_for_drawing();
} // namespace pixmora
