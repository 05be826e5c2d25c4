// The video hardware: the current mode, one indexed framebuffer large
// enough for the biggest graphics mode, and the area changed since the
// host last showed it.
#include "platform/screen.h"

#include "platform/console.h"
#include "platform/registry.h"
#include "platform/reset.h"
#include "platform/screen_host.h"

#include <algorithm>
#include <array>

namespace pixmora {

namespace {

// Holds the one screen that drawing code fills and a host shows. Drawing writes straight through
// the pointer from framebuffer_for_drawing, which nothing here can notice, so the writer must
// follow it with mark_dirty. Marked areas grow into a single rectangle until take_dirty hands it
// over and starts afresh. The cursor is never stored in the pixels; compose_screen lays it over a
// copy.
struct Screen {
    VideoMode mode = VideoMode::Text;
    int width = 0;
    int height = 0;
    std::array<std::uint8_t, kMaxScreenWidth * kMaxScreenHeight> pixels{};
    Rect dirty{};
    bool changed = false;
};

Screen screen;
const RegisteredAt screen_registered{Occasion::Reset, screen_reset};

// Rect corners are inclusive, hence the - 1: a 640 x 480 mode gives 0..639 by 0..479.
Rect whole_screen() {
    if (screen.mode == VideoMode::Text) {
        // On the text screen the changed area is counted in character cells.
        return Rect{0, 0, kTextColumns - 1, kTextRows - 1};
    }
    return Rect{0, 0, screen.width - 1, screen.height - 1};
}

// Areas that do not meet come out reversed, for example x from 650 to 639, so mark_dirty must test
// the result before merging it.
Rect clipped(const Rect& area, const Rect& bounds) {
    return Rect{std::max(area.x1, bounds.x1), std::max(area.y1, bounds.y1),
                std::min(area.x2, bounds.x2), std::min(area.y2, bounds.y2)};
}

} // namespace

VideoMode video_mode() {
    return screen.mode;
}
int screen_width() {
    return screen.width;
}
int screen_height() {
    return screen.height;
}

const std::uint8_t* framebuffer() {
    return screen.pixels.data();
}
std::uint8_t* framebuffer_for_drawing() {
    return screen.pixels.data();
}

void set_video_mode(VideoMode mode) {
    screen.mode = mode;
    switch (mode) {
    case VideoMode::Text:
        screen.width = 0;
        screen.height = 0;
        break;
    case VideoMode::Graphics640x480:
        screen.width = 640;
        screen.height = 480;
        break;
    case VideoMode::Graphics320x200:
        screen.width = 320;
        screen.height = 200;
        break;
    }
    screen.pixels.fill(0);
    // Has to come after the mode and size are set, since whole_screen works from them. It also
    // replaces any area still pending in the old mode's coordinates.
    mark_all_dirty();
}

void mark_dirty(const Rect& area) {
    const Rect inside = clipped(area, whole_screen());
    if (inside.empty()) {
        return;
    }
    // The first change is taken as it is; merging it with the cleared rectangle would pull in
    // corners that nobody marked.
    if (!screen.changed) {
        screen.dirty = inside;
        screen.changed = true;
        return;
    }
    // The result is a bounding box, so two distant dots also mark everything between them.
    screen.dirty = Rect{std::min(screen.dirty.x1, inside.x1), std::min(screen.dirty.y1, inside.y1),
                        std::max(screen.dirty.x2, inside.x2), std::max(screen.dirty.y2, inside.y2)};
}

void mark_all_dirty() {
    screen.dirty = whole_screen();
    screen.changed = true;
}

Rect take_dirty() {
    const Rect area = screen.changed ? screen.dirty : Rect{};
    screen.dirty = Rect{};
    screen.changed = false;
    return area;
}

bool screen_dirty() {
    return screen.changed;
}

void compose_screen(std::uint8_t* out) {
    const int width = screen.width;
    const int height = screen.height;
    std::copy_n(screen.pixels.data(), static_cast<std::size_t>(width) * height, out);
    const CursorView cursor = cursor_view();
    if (!cursor.visible || cursor.pixels == nullptr) {
        return;
    }
    for (int row = 0; row < 24; ++row) {
        const int y = cursor.y + row;
        // Skips rather than stops, because a cursor partly above the top has its visible rows
        // still to come.
        if (y < 0 || y >= height) {
            continue;
        }
        for (int column = 0; column < 16; ++column) {
            const int x = cursor.x + column;
            const std::uint8_t colour = cursor.pixels[row * 16 + column];
            if (x >= 0 && x < width && colour != 255) {
                out[y * width + x] = colour;
            }
        }
    }
}

void screen_reset() {
    set_video_mode(VideoMode::Text);
}

} // namespace pixmora
