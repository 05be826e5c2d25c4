// The graphics and mouse kit: drawing into the framebuffer of the current
// graphics mode, text in the current font, and the mouse with its software
// cursor. The cursor is never written into the framebuffer; the hosts lay
// it over the screen when they show it (cursor_view, compose_screen), so
// reading a pixel can never return a cursor pixel.
#include "platform/kit.h"

#include "platform/console_host.h"
#include "platform/font_data.h"
#include "platform/host.h"
#include "platform/kit_host.h"
#include "platform/reset.h"
#include "platform/screen_host.h"
#include "platform/test_seam.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace pixmora {

namespace {

constexpr int kCursorWidth = 16;
constexpr int kCursorHeight = 24;
constexpr std::size_t kGlyphBytes = 16;

using FontBytes = std::array<std::uint8_t, kFontImageSize>;
using ShapeBytes = std::array<std::uint8_t, kCursorShapeSize>;

// The kit's own pointer: an arrow with its tip on the pointer position,
// black outline ('X'), white inside ('#'), the rest transparent.
// clang-format off
constexpr std::array<const char*, 17> kArrowRows = {
    "X",
    "XX",
    "X#X",
    "X##X",
    "X###X",
    "X####X",
    "X#####X",
    "X######X",
    "X#######X",
    "X########X",
    "X#####XXXXX",
    "X##X##X",
    "X#X.X##X",
    "XX..X##X",
    "X....X##X",
    ".....X##X",
    "......XX",
};
// clang-format on

ShapeBytes make_arrow() {
    ShapeBytes shape{};
    std::fill(shape.begin(), shape.end(), std::uint8_t{255});
    shape[0] = 0;
    shape[1] = 0;
    for (std::size_t row = 0; row < kArrowRows.size(); ++row) {
        for (std::size_t column = 0; kArrowRows[row][column] != '\0'; ++column) {
            const char c = kArrowRows[row][column];
            std::uint8_t& pixel = shape[2 + row * kCursorWidth + column];
            pixel = c == 'X' ? 0 : c == '#' ? 15 : 255;
        }
    }
    return shape;
}

FontBytes make_system_font() {
    FontBytes image{};
    image[0] = 8;
    image[1] = 14;
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        for (std::size_t row = 0; row < 14; ++row) {
            image[2 + glyph * kGlyphBytes + row] = kSystemFont8x14[glyph * 14 + row];
        }
    }
    return image;
}

// Built on first use: the font table lives in another translation unit.
const FontBytes& system_font() {
    static const FontBytes image = make_system_font();
    return image;
}

const ShapeBytes& arrow_shape() {
    static const ShapeBytes shape = make_arrow();
    return shape;
}

struct PathStep {
    int x = 0;
    int y = 0;
    unsigned buttons = 0;
    double queued_s = 0.0; // host time of day when the step was queued
};

// A longer way between two samples is cut short rather than delayed.
constexpr std::size_t kMaxPathSteps = 2048;
// A step of a drag's way is out of date when mouse_status comes more than
// this long after the step was queued: the program was busy elsewhere (a
// timed wait, a prompt) and should see where the pointer is now. A click
// that came and went between two samples is out of date when its button
// went up more than this long before the sample. A step or a release
// stamped later than the sample (the clock went back to 0 at midnight
// meanwhile) counts as out of date too.
constexpr double kPathStepLifetime_s = 0.05;
constexpr std::array<unsigned, 3> kButtonBits{1, 2, 4};

struct Kit {
    FontBytes font{};
    // The mouse: position and range in the current mode's pixels.
    bool mouse_active = false;
    bool cursor_shown = false;
    int mouse_x = 0;
    int mouse_y = 0;
    Rect range{0, 0, kMaxScreenWidth - 1, kMaxScreenHeight - 1};
    ShapeBytes shape{};
    unsigned held_buttons = 0;
    // Buttons pressed since the last mouse_status, held or not.
    unsigned pressed_since_sample = 0;
    // Host time of day when each button (left, right, middle) last went up.
    std::array<double, 3> released_s{};
    // While a button is held, the pointer's way from one host position to
    // the next, one pixel a step, handed out one step per mouse_status:
    // the program samples the pointer once per pass, and a drag that the
    // window system reports in jumps must still pass over every cell. Steps
    // that wait too long to be sampled are skipped.
    std::array<PathStep, kMaxPathSteps> path{};
    std::size_t path_first = 0;
    std::size_t path_count = 0;
    int path_end_x = 0; // where the last queued step leads
    int path_end_y = 0;
};

Kit kit;

bool on_screen(int x, int y) {
    return x >= 0 && y >= 0 && x < screen_width() && y < screen_height();
}

std::uint8_t get_pixel(int x, int y) {
    return framebuffer()[y * screen_width() + x];
}

std::uint8_t low_byte(int colour) {
    return static_cast<std::uint8_t>(colour & 0xFF);
}

// The current screen, looked up once per call rather than per pixel.
struct DrawTarget {
    std::uint8_t* pixels = framebuffer_for_drawing();
    int width = screen_width();
    int height = screen_height();

    void put(int x, int y, std::uint8_t colour) const {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[y * width + x] = colour;
        }
    }
};

Rect ordered(int x1, int y1, int x2, int y2) {
    return Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void fill_rect(const Rect& area, std::uint8_t colour) {
    const int x1 = std::max(area.x1, 0);
    const int y1 = std::max(area.y1, 0);
    const int x2 = std::min(area.x2, screen_width() - 1);
    const int y2 = std::min(area.y2, screen_height() - 1);
    if (x1 > x2 || y1 > y2) {
        return;
    }
    std::uint8_t* pixels = framebuffer_for_drawing();
    for (int y = y1; y <= y2; ++y) {
        std::fill_n(pixels + y * screen_width() + x1, x2 - x1 + 1, colour);
    }
    mark_dirty(Rect{x1, y1, x2, y2});
}

Rect cursor_area() {
    const int left = kit.mouse_x - kit.shape[0];
    const int top = kit.mouse_y - kit.shape[1];
    return Rect{left, top, left + kCursorWidth - 1, top + kCursorHeight - 1};
}

bool cursor_visible() {
    return kit.mouse_active && kit.cursor_shown;
}

// Records the cursor's area as changed when it is on the screen; called
// before and after anything that moves, shows, hides or reshapes it.
void mark_cursor() {
    if (cursor_visible()) {
        mark_dirty(cursor_area());
    }
}

void move_pointer(int x, int y) {
    const int new_x = std::clamp(x, kit.range.x1, kit.range.x2);
    const int new_y = std::clamp(y, kit.range.y1, kit.range.y2);
    if (new_x == kit.mouse_x && new_y == kit.mouse_y) {
        return;
    }
    mark_cursor();
    kit.mouse_x = new_x;
    kit.mouse_y = new_y;
    mark_cursor();
}

void clear_path() {
    kit.path_first = 0;
    kit.path_count = 0;
}

void queue_step(int x, int y, unsigned buttons) {
    if (kit.path_count == kMaxPathSteps) {
        clear_path();
    }
    kit.path[(kit.path_first + kit.path_count) % kMaxPathSteps] =
        PathStep{x, y, buttons, host::time_of_day_s()};
    ++kit.path_count;
    kit.path_end_x = x;
    kit.path_end_y = y;
}

// Visits the points of the straight line from (x1, y1) to (x2, y2), both
// ends included, until visit returns false. Works in 64 bits, so far-off end
// points cannot overflow.
template <typename Visit>
void walk_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Visit visit) {
    const std::int64_t dx = std::llabs(x2 - x1);
    const std::int64_t dy = -std::llabs(y2 - y1);
    const int step_x = x1 < x2 ? 1 : -1;
    const int step_y = y1 < y2 ? 1 : -1;
    std::int64_t error = dx + dy;
    std::int64_t x = x1;
    std::int64_t y = y1;
    while (visit(x, y) && (x != x2 || y != y2)) {
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += step_x;
        }
        if (twice <= dx) {
            error += dx;
            y += step_y;
        }
    }
}

// Queues every pixel of the straight way from where the queued steps lead
// to (x, y), with the buttons held on it.
void queue_way_to(int x, int y, unsigned buttons) {
    const int from_x = kit.path_count > 0 ? kit.path_end_x : kit.mouse_x;
    const int from_y = kit.path_count > 0 ? kit.path_end_y : kit.mouse_y;
    walk_line(from_x, from_y, x, y, [&](std::int64_t step_x, std::int64_t step_y) {
        if (step_x != from_x || step_y != from_y) {
            queue_step(static_cast<int>(step_x), static_cast<int>(step_y), buttons);
        }
        return true;
    });
}

// The font to draw with: the current one, or the built-in one when the
// current image cannot be drawn.
const FontBytes& drawing_font() {
    const int width = kit.font[0];
    const int height = kit.font[1];
    if (width >= 1 && width <= 8 && height >= 1 && height <= 16) {
        return kit.font;
    }
    return system_font();
}

bool glyph_bit(const FontBytes& font, std::uint8_t ch, int row, int column) {
    const std::uint8_t bits = font[2 + ch * kGlyphBytes + static_cast<std::size_t>(row)];
    return ((bits >> (7 - column)) & 1) != 0;
}

// For each glyph row byte, a mask with 0xFF in the bytes of the pixels
// whose bit is set, laid out in memory leftmost pixel first.
constexpr std::array<std::uint64_t, 256> make_row_masks() {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        std::array<std::uint8_t, 8> row{};
        for (unsigned column = 0; column < 8; ++column) {
            row[column] = ((bits >> (7 - column)) & 1u) != 0 ? 0xFF : 0x00;
        }
        masks[bits] = std::bit_cast<std::uint64_t>(row);
    }
    return masks;
}
constexpr std::array<std::uint64_t, 256> kRowMasks = make_row_masks();

// Text whose cells lie wholly on the screen, a glyph row at a time: the
// preview draws its progress text thousands of times in a row.
void draw_text_on_screen(const DrawTarget& target, const FontBytes& font, std::uint8_t fg_c,
                         std::uint8_t bg_c, std::string_view text, int x, int y) {
    const auto w = static_cast<std::size_t>(font[0]);
    const int h = font[1];
    constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
    const std::uint64_t fg8 = kEveryByte * fg_c;
    const std::uint64_t bg8 = kEveryByte * bg_c;
    for (int row = 0; row < h; ++row) {
        std::uint8_t* out = target.pixels + (y + row) * target.width + x;
        const std::uint8_t* const row_end = out + text.size() * w;
        for (const char c : text) {
            const auto ch = static_cast<std::uint8_t>(c);
            const std::uint64_t mask =
                kRowMasks[font[2 + ch * kGlyphBytes + static_cast<std::size_t>(row)]];
            const std::uint64_t pixels = (fg8 & mask) | (bg8 & ~mask);
            // A whole 8-byte store is far quicker than a copy of w bytes;
            // for narrower glyphs the next cells overwrite its surplus.
            if (out + 8 <= row_end) {
                std::memcpy(out, &pixels, 8);
            } else {
                std::memcpy(out, &pixels, w);
            }
            out += w;
        }
    }
}

} // namespace

int detect_svga() {
    const bool found = host::display_available();
    use_system_font();
    set_text_mode();
    return found ? 1 : 0;
}

int video_memory_kb() {
    return host::video_memory_kb();
}

bool set_mode_640x480() {
    mouse_exit();
    set_video_mode(VideoMode::Graphics640x480);
    return true;
}

bool set_mode_320x200() {
    mouse_exit();
    set_video_mode(VideoMode::Graphics320x200);
    return true;
}

bool set_text_mode() {
    mouse_exit();
    set_video_mode(VideoMode::Text);
    console_mode_switch();
    return true;
}

void fill_screen(int colour) {
    fill_rect(Rect{0, 0, screen_width() - 1, screen_height() - 1}, low_byte(colour));
}

void draw_point(int /*mode*/, int colour, int x, int y) {
    if (on_screen(x, y)) {
        framebuffer_for_drawing()[y * screen_width() + x] = low_byte(colour);
        mark_dirty(Rect{x, y, x, y});
    }
}

int read_point(int x, int y) {
    return on_screen(x, y) ? get_pixel(x, y) : 0;
}

void draw_box(int /*mode*/, int colour, int x1, int y1, int x2, int y2) {
    const Rect box = ordered(x1, y1, x2, y2);
    const std::uint8_t c = low_byte(colour);
    fill_rect(Rect{box.x1, box.y1, box.x2, box.y1}, c);
    fill_rect(Rect{box.x1, box.y2, box.x2, box.y2}, c);
    fill_rect(Rect{box.x1, box.y1, box.x1, box.y2}, c);
    fill_rect(Rect{box.x2, box.y1, box.x2, box.y2}, c);
}

void fill_box(int /*mode*/, int colour, int x1, int y1, int x2, int y2) {
    fill_rect(ordered(x1, y1, x2, y2), low_byte(colour));
}

void draw_line(int /*mode*/, int colour, int x1, int y1, int x2, int y2) {
    const std::uint8_t c = low_byte(colour);
    const std::int64_t width = screen_width();
    const std::int64_t height = screen_height();
    const bool mostly_across =
        std::llabs(std::int64_t{x2} - x1) >= std::llabs(std::int64_t{y2} - y1);
    walk_line(x1, y1, x2, y2, [&](std::int64_t x, std::int64_t y) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            framebuffer_for_drawing()[y * width + x] = c;
        }
        // Once past the far edge of the screen nothing more can be drawn.
        if (mostly_across) {
            return !((x1 < x2 && x >= width) || (x1 > x2 && x < 0));
        }
        return !((y1 < y2 && y >= height) || (y1 > y2 && y < 0));
    });
    mark_dirty(ordered(x1, y1, x2, y2));
}

void flood_fill(int x, int y, int old_colour, int new_colour) {
    const std::uint8_t old_c = low_byte(old_colour);
    const std::uint8_t new_c = low_byte(new_colour);
    if (!on_screen(x, y) || old_c == new_c || get_pixel(x, y) != old_c) {
        return;
    }
    const int width = screen_width();
    const int height = screen_height();
    std::uint8_t* pixels = framebuffer_for_drawing();
    // Scanline fill with an explicit stack of seeds: each seed is the first
    // pixel of a run of old_colour, so the stack stays small and a whole
    // screen can be filled without deep recursion.
    struct Seed {
        int x;
        int y;
    };
    std::vector<Seed> seeds{{x, y}};
    Rect filled{x, y, x, y};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        std::uint8_t* row = pixels + seed.y * width;
        if (row[seed.x] != old_c) {
            continue;
        }
        int left = seed.x;
        while (left > 0 && row[left - 1] == old_c) {
            --left;
        }
        int right = seed.x;
        while (right < width - 1 && row[right + 1] == old_c) {
            ++right;
        }
        std::fill(row + left, row + right + 1, new_c);
        filled = Rect{std::min(filled.x1, left), std::min(filled.y1, seed.y),
                      std::max(filled.x2, right), std::max(filled.y2, seed.y)};
        for (const int next_y : {seed.y - 1, seed.y + 1}) {
            if (next_y < 0 || next_y >= height) {
                continue;
            }
            const std::uint8_t* next_row = pixels + next_y * width;
            bool in_run = false;
            for (int i = left; i <= right; ++i) {
                const bool old_here = next_row[i] == old_c;
                if (old_here && !in_run) {
                    seeds.push_back(Seed{i, next_y});
                }
                in_run = old_here;
            }
        }
    }
    mark_dirty(filled);
}

void draw_text(int /*mode*/, int fg, int bg, std::string_view text, int x, int y) {
    const FontBytes& font = drawing_font();
    const int w = font[0];
    const int h = font[1];
    const std::uint8_t fg_c = low_byte(fg);
    const std::uint8_t bg_c = low_byte(bg);
    const DrawTarget target;
    const int right = x + static_cast<int>(text.size()) * w;
    if (x >= 0 && y >= 0 && right <= target.width && y + h <= target.height) {
        draw_text_on_screen(target, font, fg_c, bg_c, text, x, y);
    } else {
        for (std::size_t k = 0; k < text.size(); ++k) {
            const auto ch = static_cast<std::uint8_t>(text[k]);
            const int left = x + static_cast<int>(k) * w;
            for (int row = 0; row < h; ++row) {
                for (int column = 0; column < w; ++column) {
                    target.put(left + column, y + row,
                               glyph_bit(font, ch, row, column) ? fg_c : bg_c);
                }
            }
        }
    }
    if (!text.empty()) {
        mark_dirty(Rect{x, y, right - 1, y + h - 1});
    }
}

void draw_text_down(int /*mode*/, int fg, int bg, std::string_view text, int x, int y) {
    const FontBytes& font = drawing_font();
    const int w = font[0];
    const int h = font[1];
    const std::uint8_t fg_c = low_byte(fg);
    const std::uint8_t bg_c = low_byte(bg);
    const DrawTarget target;
    // A quarter turn clockwise: glyph row r runs down screen column
    // x - 1 - r, glyph column c lies in screen row top + c.
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto ch = static_cast<std::uint8_t>(text[k]);
        const int top = y + static_cast<int>(k) * w;
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                target.put(x - 1 - row, top + column,
                           glyph_bit(font, ch, row, column) ? fg_c : bg_c);
            }
        }
    }
    if (!text.empty()) {
        mark_dirty(Rect{x - h, y, x - 1, y + static_cast<int>(text.size()) * w - 1});
    }
}

void set_font(std::span<const std::uint8_t> font_image) {
    kit.font.fill(0);
    std::copy_n(font_image.begin(), std::min(font_image.size(), kit.font.size()), kit.font.begin());
}

void use_system_font() {
    kit.font = system_font();
}

int mouse_detect() {
    return host::mouse_driver_present() ? 1 : 0;
}

void mouse_enter() {
    clear_path();
    mark_cursor();
    kit.mouse_active = true;
    kit.cursor_shown = false;
    kit.shape = arrow_shape();
    kit.range = Rect{0, 0, std::max(screen_width(), 1) - 1, std::max(screen_height(), 1) - 1};
    kit.mouse_x = std::clamp(kit.mouse_x, kit.range.x1, kit.range.x2);
    kit.mouse_y = std::clamp(kit.mouse_y, kit.range.y1, kit.range.y2);
}

void mouse_exit() {
    clear_path();
    mark_cursor();
    kit.mouse_active = false;
    kit.cursor_shown = false;
}

void mouse_show() {
    kit.cursor_shown = true;
    mark_cursor();
}

void mouse_hide() {
    mark_cursor();
    kit.cursor_shown = false;
}

bool mouse_active() {
    return kit.mouse_active;
}

void mouse_position(int& x, int& y) {
    x = kit.mouse_x;
    y = kit.mouse_y;
}

// While mouse handling is stopped this keeps reporting the host's pointer
// and buttons, as a driver does that is merely not drawing its cursor.
void mouse_status(int& x, int& y, int& buttons) {
    host::poll(host::PollSource::Mouse);
    unsigned reported = kit.held_buttons;
    const double now_s = host::time_of_day_s();
    while (kit.path_count > 0) {
        const PathStep step = kit.path[kit.path_first];
        kit.path_first = (kit.path_first + 1) % kMaxPathSteps;
        --kit.path_count;
        move_pointer(step.x, step.y);
        // Out-of-date steps are walked through at once; the first step in
        // date is reported. When none is, the pointer stands at the way's
        // end and the buttons are those held now.
        const double age_s = now_s - step.queued_s;
        if (age_s >= 0.0 && age_s <= kPathStepLifetime_s) {
            reported = step.buttons;
            break;
        }
    }
    // A click that came and went since the last sample is reported only
    // while in date: one that ended long before (during the title screen,
    // or a prompt waiting for a key) is not a click on whatever lies under
    // the pointer now.
    unsigned clicked = kit.pressed_since_sample & ~kit.held_buttons;
    for (std::size_t i = 0; i < kButtonBits.size(); ++i) {
        const double age_s = now_s - kit.released_s[i];
        if (age_s < 0.0 || age_s > kPathStepLifetime_s) {
            clicked &= ~kButtonBits[i];
        }
    }
    x = kit.mouse_x;
    y = kit.mouse_y;
    buttons = static_cast<int>(reported | (kit.pressed_since_sample & kit.held_buttons) | clicked);
    kit.pressed_since_sample = 0;
}

void mouse_set_cursor(std::span<const std::uint8_t> shape) {
    if (shape.size() != kCursorShapeSize || shape[0] >= kCursorWidth || shape[1] >= kCursorHeight) {
        return;
    }
    mark_cursor();
    std::copy(shape.begin(), shape.end(), kit.shape.begin());
    mark_cursor();
}

void mouse_set_range(int x1, int y1, int x2, int y2) {
    clear_path();
    kit.range = ordered(x1, y1, x2, y2);
    mark_cursor();
    kit.mouse_x = kit.range.x1 + (kit.range.x2 - kit.range.x1) / 2;
    kit.mouse_y = kit.range.y1 + (kit.range.y2 - kit.range.y1) / 2;
    mark_cursor();
    host::warp_pointer(kit.mouse_x, kit.mouse_y);
}

void mouse_host_motion(int x, int y) {
    const int to_x = std::clamp(x, kit.range.x1, kit.range.x2);
    const int to_y = std::clamp(y, kit.range.y1, kit.range.y2);
    if (kit.held_buttons != 0 && kit.mouse_active) {
        queue_way_to(to_x, to_y, kit.held_buttons);
    } else if (kit.path_count > 0) {
        // The rest of a drag is still to be sampled; this move comes after it.
        queue_step(to_x, to_y, 0);
    } else {
        move_pointer(to_x, to_y);
    }
}

void mouse_host_button(int button_bit, bool down) {
    const unsigned bit = static_cast<unsigned>(button_bit) & 7u;
    if (down) {
        kit.held_buttons |= bit;
        kit.pressed_since_sample |= bit;
    } else {
        kit.held_buttons &= ~bit;
        const double now_s = host::time_of_day_s();
        for (std::size_t i = 0; i < kButtonBits.size(); ++i) {
            if ((bit & kButtonBits[i]) != 0) {
                kit.released_s[i] = now_s;
            }
        }
    }
}

CursorView cursor_view() {
    const Rect area = cursor_area();
    return CursorView{cursor_visible(), area.x1, area.y1, kit.shape.data() + 2};
}

void kit_reset() {
    kit = Kit{};
    kit.font = system_font();
    kit.shape = arrow_shape();
}

} // namespace pixmora
