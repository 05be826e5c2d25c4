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
#include "platform/line_walk.h"
#include "platform/registry.h"
#include "platform/reset.h"
#include "platform/screen_host.h"
#include "platform/test_seam.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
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

enum class ReadingKind { Press, Release, Step };

// One reading of the mouse as mouse_status hands it out: where the pointer
// was and which buttons were held at one moment the host reported.
struct Reading {
    int x = 0;
    int y = 0;
    unsigned buttons = 0;
    ReadingKind kind = ReadingKind::Step;
    std::uint64_t poll = 0; // the host's poll in which it came
};

// Room for the readings the program has not taken yet: a thousand quick
// clicks on distinct cells need two thousand. When it is full the oldest
// step of a drag way goes first, so room never costs a press.
constexpr std::size_t kMaxReadings = 8192;
// The main loop polls the keyboard once between two mouse readings, so a
// program that polled more often than this since its last mouse_status was
// busy elsewhere (a prompt waiting for its key, a timed wait, the
// eye-dropper's wait): the clicks it did not read meanwhile were never
// meant for what it reads next.
constexpr int kPollsWhileReading = 8;

struct Kit {
    FontBytes font{};
    // The mouse: position and range in the current mode's pixels. The
    // position is the pointer's now, where the cursor is drawn.
    bool mouse_active = false;
    bool cursor_shown = false;
    int mouse_x = 0;
    int mouse_y = 0;
    Rect range{0, 0, kMaxScreenWidth - 1, kMaxScreenHeight - 1};
    ShapeBytes shape{};
    unsigned held_buttons = 0;
    // Held buttons whose click has been used up: left out of every reading
    // until they are released.
    unsigned used_up_buttons = 0;
    // The buttons of the last reading handed out.
    unsigned last_buttons = 0;
    // The last reading handed out, kind and poll included (a Step when it
    // was the mouse as it stood).
    Reading last_reading{};
    std::uint64_t last_taken_at = 0; // the poll in which it was handed out
    std::uint64_t polls = 0;         // the host's polls so far
    // While mouse handling is active, every press and release with the
    // place where it happened, and while a button is held every pixel of
    // the pointer's way (the drag way), oldest first: the program takes a
    // press, a release or the way up to the next one per mouse_status, so
    // quick clicks stay apart and a drag the window system reports in jumps
    // still passes over every cell.
    std::deque<Reading> readings;
    // The drag way the last reading handed out ends, before its own pixel.
    std::vector<MouseStep> way;
    int polls_since_read = 0; // the host's polls since the last mouse_status
    // The wheel's notches not yet taken, away from the user counting up.
    int wheel_steps = 0;
};

Kit kit;
const RegisteredAt kit_registered{Occasion::Reset, kit_reset};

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

// A full queue gives up its oldest drag step, or when it holds only
// presses and releases, its oldest release: that press then runs on into
// the next one, so its cell is still painted.
void make_room() {
    auto& readings = kit.readings;
    auto gone = std::find_if(readings.begin(), readings.end(),
                             [](const Reading& r) { return r.kind == ReadingKind::Step; });
    if (gone == readings.end()) {
        gone = std::find_if(readings.begin(), readings.end(),
                            [](const Reading& r) { return r.kind == ReadingKind::Release; });
    }
    if (gone == readings.end()) {
        gone = readings.begin();
    }
    readings.erase(gone);
}

// The buttons held now as readings give them.
unsigned buttons_now() {
    return kit.held_buttons & ~kit.used_up_buttons;
}

void queue_reading(int x, int y, ReadingKind kind) {
    Reading* const last = kit.readings.empty() ? nullptr : &kit.readings.back();
    if (kind != ReadingKind::Step && last != nullptr && last->kind == kind && last->x == x &&
        last->y == y) {
        // Buttons pressed together, or let go together, are one reading.
        last->buttons = buttons_now();
        return;
    }
    if (kit.readings.size() >= kMaxReadings) {
        make_room();
    }
    kit.readings.push_back(Reading{x, y, buttons_now(), kind, kit.polls});
}

// The program comes back to the mouse after being busy elsewhere: the
// clicks that were over before it came back are dropped, every reading up
// to the last one with no button held. A button held since then keeps its
// press and its whole way.
void drop_clicks_missed() {
    std::size_t missed = 0;
    for (std::size_t i = 0; i < kit.readings.size(); ++i) {
        if (kit.readings[i].buttons == 0) {
            missed = i + 1;
        }
    }
    kit.readings.erase(kit.readings.begin(), kit.readings.begin() + static_cast<long>(missed));
}

// Two readings one after the other are pixels of one drag way.
bool one_way(const Reading& first, const Reading& next) {
    return first.kind == ReadingKind::Step && next.kind == ReadingKind::Step &&
           first.buttons == next.buttons;
}

// Hands out the next reading, after the host's poll.
void take_reading(int& x, int& y, int& buttons) {
    if (kit.polls_since_read > kPollsWhileReading) {
        drop_clicks_missed();
    }
    kit.polls_since_read = 0;
    kit.way.clear();
    auto& readings = kit.readings;
    if (readings.empty()) {
        kit.last_reading =
            Reading{kit.mouse_x, kit.mouse_y, buttons_now(), ReadingKind::Step, kit.polls};
    } else {
        // A drag way is one reading, where it has come to before the next
        // press or release; the pixels before that are its way.
        while (readings.size() > 1 && one_way(readings[0], readings[1])) {
            const Reading& step = readings.front();
            kit.way.push_back(MouseStep{step.x, step.y, static_cast<int>(step.buttons)});
            readings.pop_front();
        }
        kit.last_reading = readings.front();
        readings.pop_front();
    }
    kit.last_taken_at = kit.polls;
    x = kit.last_reading.x;
    y = kit.last_reading.y;
    kit.last_buttons = kit.last_reading.buttons;
    buttons = static_cast<int>(kit.last_buttons);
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
        std::uint64_t mask = 0;
        for (unsigned column = 0; column < 8; ++column) {
            // The byte that lies at offset column in memory.
            const unsigned byte = std::endian::native == std::endian::little ? column : 7 - column;
            if (((bits >> (7 - column)) & 1u) != 0) {
                mask |= std::uint64_t{0xFF} << (8 * byte);
            }
        }
        masks[bits] = mask;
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

void draw_block(int /*mode*/, int x, int y, int columns, int rows, int scale,
                std::span<const std::uint8_t> colours) {
    if (columns <= 0 || rows <= 0 || scale <= 0 ||
        colours.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        return;
    }
    const int width = screen_width();
    const Rect area{std::max(x, 0), std::max(y, 0),
                    static_cast<int>(std::min<std::int64_t>(
                        std::int64_t{x} + std::int64_t{columns} * scale - 1, width - 1)),
                    static_cast<int>(std::min<std::int64_t>(
                        std::int64_t{y} + std::int64_t{rows} * scale - 1, screen_height() - 1))};
    if (area.x1 > area.x2 || area.y1 > area.y2) {
        return;
    }
    std::uint8_t* pixels = framebuffer_for_drawing();
    const bool whole = area.x1 == x && area.y1 == y && area.x2 == x + columns * scale - 1 &&
                       area.y2 == y + rows * scale - 1;
    const int first_column = (area.x1 - x) / scale;
    const int first_part = (area.x1 - x) % scale;
    for (int sy = area.y1; sy <= area.y2; ++sy) {
        std::uint8_t* line = pixels + static_cast<std::ptrdiff_t>(sy) * width;
        // The later screen rows of a square are copies of its first.
        if (sy > area.y1 && (sy - y) % scale != 0) {
            std::memcpy(line + area.x1, line - width + area.x1,
                        static_cast<std::size_t>(area.x2 - area.x1 + 1));
            continue;
        }
        const int r = (sy - y) / scale;
        if (whole) {
            // On the screen as a whole: a square's row at a time.
            std::uint8_t* at = line + x;
            for (int c = 0; c < columns; ++c, at += scale) {
                const std::uint8_t colour = colours[static_cast<std::size_t>(c * rows + r)];
                if (scale == 1) {
                    *at = colour;
                } else if (scale == 4) {
                    const std::uint32_t four = colour * 0x01010101U;
                    std::memcpy(at, &four, sizeof four);
                } else {
                    std::fill_n(at, scale, colour);
                }
            }
            continue;
        }
        int c = first_column;
        int part = first_part;
        for (int sx = area.x1; sx <= area.x2; ++sx) {
            line[sx] = colours[static_cast<std::size_t>(c * rows + r)];
            if (++part == scale) {
                part = 0;
                ++c;
            }
        }
    }
    mark_dirty(area);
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
    kit.readings.clear();
    kit.wheel_steps = 0;
    kit.used_up_buttons = 0;
    kit.polls_since_read = 0;
    mark_cursor();
    kit.mouse_active = true;
    kit.cursor_shown = false;
    kit.shape = arrow_shape();
    kit.range = Rect{0, 0, std::max(screen_width(), 1) - 1, std::max(screen_height(), 1) - 1};
    kit.mouse_x = std::clamp(kit.mouse_x, kit.range.x1, kit.range.x2);
    kit.mouse_y = std::clamp(kit.mouse_y, kit.range.y1, kit.range.y2);
}

void mouse_exit() {
    kit.readings.clear();
    kit.wheel_steps = 0;
    kit.used_up_buttons = 0;
    mark_cursor();
    kit.mouse_active = false;
    kit.cursor_shown = false;
}

void mouse_show() {
    kit.cursor_shown = true;
    mark_cursor();
}

bool mouse_hide() {
    mark_cursor();
    const bool was_shown = kit.cursor_shown;
    kit.cursor_shown = false;
    return was_shown;
}

bool mouse_shown() {
    return kit.cursor_shown;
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
    take_reading(x, y, buttons);
}

std::span<const MouseStep> mouse_way() {
    return kit.way;
}

void mouse_status_after_press(int& x, int& y, int& buttons) {
    host::poll(host::PollSource::Mouse);
    const Reading& press = kit.last_reading;
    // The release came with the press, or before this poll, the first since
    // the press was handed out: the program could not have seen the button
    // held in between.
    const bool straight_after = kit.polls == kit.last_taken_at + 1;
    if (press.kind == ReadingKind::Press && press.buttons != 0 && !kit.readings.empty()) {
        const Reading& next = kit.readings.front();
        if (next.kind == ReadingKind::Release && (next.poll == press.poll || straight_after)) {
            kit.polls_since_read = 0;
            kit.way.clear();
            x = press.x;
            y = press.y;
            buttons = static_cast<int>(press.buttons);
            return;
        }
    }
    take_reading(x, y, buttons);
}

int wait_for_button(int& x, int& y) {
    int buttons = 0;
    while (buttons == 0) {
        mouse_status(x, y, buttons);
    }
    return buttons;
}

void wait_until_no_button() {
    int x = 0;
    int y = 0;
    int buttons = 1;
    while (buttons != 0) {
        mouse_status(x, y, buttons);
    }
}

void mouse_drop_readings() {
    kit.readings.clear();
    kit.wheel_steps = 0;
}

int mouse_wheel_steps() {
    const int steps = kit.wheel_steps;
    kit.wheel_steps = 0;
    return steps;
}

void mouse_modal_action_done() {
    mouse_drop_readings();
    // What comes after the action is read as the program reads it, not as
    // something it missed while busy.
    kit.polls_since_read = 0;
}

void mouse_use_up_buttons() {
    // Walks the readings still to come: a button leaves the used-up set at
    // its release, so a later press of it is a click of its own.
    unsigned used_up = kit.last_buttons;
    for (Reading& reading : kit.readings) {
        used_up &= reading.buttons;
        reading.buttons &= ~used_up;
    }
    kit.used_up_buttons |= used_up & kit.held_buttons;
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
    kit.readings.clear();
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
    if (kit.mouse_active && kit.held_buttons != 0) {
        const int from_x = kit.mouse_x;
        const int from_y = kit.mouse_y;
        walk_line(from_x, from_y, to_x, to_y, [&](std::int64_t step_x, std::int64_t step_y) {
            if (step_x != from_x || step_y != from_y) {
                queue_reading(static_cast<int>(step_x), static_cast<int>(step_y),
                              ReadingKind::Step);
            }
            return true;
        });
    }
    move_pointer(to_x, to_y);
}

void mouse_host_button(int button_bit, bool down) {
    const unsigned bit = static_cast<unsigned>(button_bit) & 7u;
    const unsigned before = kit.held_buttons;
    kit.held_buttons = down ? before | bit : before & ~bit;
    kit.used_up_buttons &= kit.held_buttons;
    if (kit.mouse_active && kit.held_buttons != before) {
        queue_reading(kit.mouse_x, kit.mouse_y, down ? ReadingKind::Press : ReadingKind::Release);
    }
}

void mouse_host_wheel(int steps) {
    if (kit.mouse_active) {
        // A wheel that turns on and on while the program is busy brings
        // no more than the zooms there are.
        constexpr int kMostSteps = 16;
        kit.wheel_steps = std::clamp(kit.wheel_steps + steps, -kMostSteps, kMostSteps);
    }
}

void mouse_host_poll() {
    ++kit.polls;
    kit.polls_since_read = std::min(kit.polls_since_read + 1, kPollsWhileReading + 1);
}

void mouse_host_timed_wait() {
    kit.polls_since_read = kPollsWhileReading + 1;
}

bool mouse_readings_waiting() {
    return !kit.readings.empty() && kit.polls_since_read <= kPollsWhileReading;
}

bool mouse_host_buttons_held() {
    return kit.held_buttons != 0;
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
