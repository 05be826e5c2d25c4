// The simulated machine as tests drive it: scripted keys and mouse, runs
// of the program in slices of virtual time, and views of the screens.
#include "hosts/sim/sim.h"

#include "hosts/sim/sim_internal.h"
#include "platform/console_host.h"
#include "platform/keyboard_host.h"
#include "platform/kit_host.h"
#include "platform/palette.h"
#include "platform/screen_host.h"

#include <fstream>

namespace pixmora::sim {

namespace {

// What a key types on a US keyboard, without and with Shift.
struct Typed {
    Key key;
    char plain;
    char shifted;
};

constexpr Typed kUsLayout[] = {
    {Key::A, 'a', 'A'},           {Key::B, 'b', 'B'},
    {Key::C, 'c', 'C'},           {Key::D, 'd', 'D'},
    {Key::E, 'e', 'E'},           {Key::F, 'f', 'F'},
    {Key::G, 'g', 'G'},           {Key::H, 'h', 'H'},
    {Key::I, 'i', 'I'},           {Key::J, 'j', 'J'},
    {Key::K, 'k', 'K'},           {Key::L, 'l', 'L'},
    {Key::M, 'm', 'M'},           {Key::N, 'n', 'N'},
    {Key::O, 'o', 'O'},           {Key::P, 'p', 'P'},
    {Key::Q, 'q', 'Q'},           {Key::R, 'r', 'R'},
    {Key::S, 's', 'S'},           {Key::T, 't', 'T'},
    {Key::U, 'u', 'U'},           {Key::V, 'v', 'V'},
    {Key::W, 'w', 'W'},           {Key::X, 'x', 'X'},
    {Key::Y, 'y', 'Y'},           {Key::Z, 'z', 'Z'},
    {Key::Digit1, '1', '!'},      {Key::Digit2, '2', '@'},
    {Key::Digit3, '3', '#'},      {Key::Digit4, '4', '$'},
    {Key::Digit5, '5', '%'},      {Key::Digit6, '6', '^'},
    {Key::Digit7, '7', '&'},      {Key::Digit8, '8', '*'},
    {Key::Digit9, '9', '('},      {Key::Digit0, '0', ')'},
    {Key::Minus, '-', '_'},       {Key::Equals, '=', '+'},
    {Key::LeftBracket, '[', '{'}, {Key::RightBracket, ']', '}'},
    {Key::Backslash, '\\', '|'},  {Key::Semicolon, ';', ':'},
    {Key::Apostrophe, '\'', '"'}, {Key::Grave, '`', '~'},
    {Key::Comma, ',', '<'},       {Key::Period, '.', '>'},
    {Key::Slash, '/', '?'},       {Key::Space, ' ', ' '},
};

char32_t typed_character(Key k, unsigned mods) {
    for (const Typed& typed : kUsLayout) {
        if (typed.key == k) {
            return static_cast<unsigned char>((mods & kModShift) != 0 ? typed.shifted
                                                                      : typed.plain);
        }
    }
    return 0;
}

// The next code point of a UTF-8 text; a byte that does not start a valid
// sequence stands for itself.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) > text.size()) {
        return lead;
    }
    char32_t code = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code;
}

} // namespace

void reset(const Config& config) {
    detail::reset_machine(config);
}

void start(std::function<void()> fn, double seconds) {
    detail::start_run(std::move(fn));
    if (seconds > 0) {
        detail::give_time(seconds);
    }
}

void run_for(double seconds) {
    detail::give_time(seconds);
}

bool call(std::function<void()> fn, double max_seconds) {
    start(std::move(fn), 0.0);
    detail::give_time(max_seconds);
    return !detail::run_in_progress();
}

bool running() {
    return detail::run_in_progress();
}
bool exited() {
    return detail::run_exited();
}
int exit_status() {
    return detail::run_exit_status();
}
double now() {
    return static_cast<double>(detail::now_ns()) * 1e-9;
}

KeyPress us_key_press(Key k, unsigned mods) {
    // With Ctrl a key types nothing.
    KeyPress press;
    press.key = k;
    press.mods = mods;
    press.layout_character = typed_character(k, kModNone);
    press.typed = (mods & kModCtrl) != 0 ? 0 : typed_character(k, mods);
    press.capitals = (mods & kModShift) != 0;
    return press;
}

void key(Key k, unsigned mods) {
    key_press(us_key_press(k, mods));
}

void hold_shift(bool held) {
    detail::note_input();
    keyboard_shift_held(held);
}

void key_press(const KeyPress& press) {
    detail::note_input();
    keyboard_key_press(press);
}

void key_and_run(Key k, unsigned mods, double seconds) {
    key(k, mods);
    run_for(seconds);
}

void type(std::string_view text_to_type, double seconds) {
    std::size_t i = 0;
    while (i < text_to_type.size()) {
        const char32_t c = next_code_point(text_to_type, i);
        Key k = Key::None;
        unsigned mods = kModNone;
        switch (c) {
        case U'\r':
            k = Key::Enter;
            break;
        case U'\x1b':
            k = Key::Escape;
            break;
        case U'\b':
            k = Key::Backspace;
            break;
        case U'\t':
            k = Key::Tab;
            break;
        default:
            for (const Typed& typed : kUsLayout) {
                if (static_cast<unsigned char>(typed.plain) == c) {
                    k = typed.key;
                    break;
                }
                if (static_cast<unsigned char>(typed.shifted) == c) {
                    k = typed.key;
                    mods = kModShift;
                    break;
                }
            }
            break;
        }
        if (k != Key::None) {
            key(k, mods);
        } else {
            sim::text(c);
        }
        run_for(seconds);
    }
}

void text(char32_t code_point) {
    detail::note_input();
    keyboard_text(code_point);
}

void move(int x, int y) {
    detail::note_input();
    detail::set_host_pointer(x, y);
    mouse_host_motion(x, y);
}

void press(int button_bit) {
    detail::note_input();
    detail::note_press();
    mouse_host_button(button_bit, true);
}

void release(int button_bit) {
    detail::note_input();
    mouse_host_button(button_bit, false);
}

void wheel(int notches) {
    detail::note_input();
    mouse_host_wheel(notches);
}

void click(int x, int y, int button_bit, double hold_s, double after_s) {
    move(x, y);
    press(button_bit);
    run_for(hold_s);
    release(button_bit);
    run_for(after_s);
}

void close_window() {
    detail::close_at_next_poll();
}

void host_pointer(int& x, int& y) {
    detail::host_pointer(x, y);
}

VideoMode mode() {
    return video_mode();
}
int width() {
    return screen_width();
}
int height() {
    return screen_height();
}

std::vector<std::uint8_t> screen() {
    const std::uint8_t* pixels = framebuffer();
    return std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width()) * height());
}

std::vector<std::uint8_t> screen_with_cursor() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width()) * height());
    compose_screen(pixels.data());
    return pixels;
}

std::uint8_t pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return 0;
    }
    return framebuffer()[y * width() + x];
}

std::array<TextCell, kTextColumns * kTextRows> text_screen() {
    return console_cells();
}

std::string text_row(int row) {
    std::string characters;
    if (row < 1 || row > kTextRows) {
        return characters;
    }
    const auto& cells = console_cells();
    for (int column = 0; column < kTextColumns; ++column) {
        characters.push_back(static_cast<char>(cells[(row - 1) * kTextColumns + column].ch));
    }
    return characters;
}

int border() {
    return console_border();
}
int bells() {
    return detail::bell_count();
}
void refuse_file_syncs(int count) {
    detail::refuse_file_syncs(count);
}
std::string window_title() {
    return detail::window_title();
}
int window_title_calls() {
    return detail::window_title_calls();
}
CellGrid cell_grid() {
    return detail::cell_grid();
}
int cell_grid_calls() {
    return detail::cell_grid_calls();
}
PicturePalette picture_palette() {
    return detail::picture_palette();
}
int picture_palette_calls() {
    return detail::picture_palette_calls();
}
Rgb shown_colour(int x, int y) {
    const PicturePalette& shown = detail::picture_palette();
    const std::uint8_t index = pixel(x, y);
    for (int n = 0; n < shown.area_count; ++n) {
        if (shown.areas[static_cast<std::size_t>(n)].holds(x, y)) {
            return shown.colours[index];
        }
    }
    return vga_palette()[index];
}
OnionSkin onion_skin() {
    return detail::onion_skin();
}
bool last_message_on_view() {
    return detail::holding_message();
}
std::string stdout_text() {
    return detail::captured_stdout();
}
std::string stderr_text() {
    return detail::captured_stderr();
}

void save_ppm(const std::string& path, bool with_cursor) {
    const std::vector<std::uint8_t> pixels = with_cursor ? screen_with_cursor() : screen();
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width() << ' ' << height() << "\n255\n";
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            const std::uint8_t index = pixels[static_cast<std::size_t>(y * width() + x)];
            const Rgb rgb = index == pixel(x, y) ? shown_colour(x, y) : vga_palette()[index];
            out.put(static_cast<char>(rgb.r))
                .put(static_cast<char>(rgb.g))
                .put(static_cast<char>(rgb.b));
        }
    }
}

} // namespace pixmora::sim
