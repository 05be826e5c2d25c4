// The video hardware as the hosts see it: the indexed framebuffer of the
// graphics modes, the changed area since the last present, and what the
// software cursor looks like and where it stands. The kit (kit.h) and the
// console write it; the hosts read it to show it.
#pragma once

#include "platform/rect.h"
#include "platform/screen.h"

#include <cstdint>

namespace pixmora {

constexpr int kMaxScreenWidth = 640;
constexpr int kMaxScreenHeight = 480;

// The current mode's size in pixels (text mode: 0 x 0).
int screen_width();
int screen_height();

// Row-major colour indices, screen_width() per row, valid for the graphics
// modes. Never contains cursor pixels.
const std::uint8_t* framebuffer();

// The software cursor as it should appear over the framebuffer.
constexpr int kCursorViewWidth = 16;
constexpr int kCursorViewHeight = 24;
constexpr std::uint8_t kCursorViewTransparent = 255;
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

// --- Written by the kit and the console ------------------------------------

// Switches the mode, clearing its screen.
void set_video_mode(VideoMode mode);
std::uint8_t* framebuffer_for_drawing();
// Records a change.
void mark_dirty(const Rect& area);
void mark_all_dirty();

} // namespace pixmora
