/*
 * Hosts one Program on the simulated machine and lets a test drive it and read back what it shows.
 * A session begins with start_editor or bring_up_editor, which reset the machine and the program
 * and then write the font file into the current folder. The point helpers turn cells, button
 * labels and colours into screen positions for the mouse. picture_on_screen turns the pixels back
 * into records, in the same layout as records_of, so the two can be compared.
 */
#include "support/editor_session.h"

#include "canvas/layout.h"
#include "platform/errors.h"
#include "platform/font_data.h"
#include "platform/kit.h"
#include "shell/shell.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace pixmora::test {

namespace fs = std::filesystem;

namespace {

using L = ScreenLayout;

// std::in_place builds a Program on first use, so program() may dereference the optional even
// before any reset.
std::optional<Program>& program_place() {
    static std::optional<Program> place(std::in_place);
    return place;
}

} // namespace

void reset(const sim::Config& config) {
    // The machine first: it ends any run that still uses the program.
    sim::reset(config);
    // emplace destroys the old Program before it builds the new one, so nothing taken from
    // program(), editor() or picture() should be kept across a reset.
    program_place().emplace();
}

Program& program() {
    return *program_place();
}

Editor& editor() {
    return program().editor;
}

const Image& picture() {
    return editor().document.picture;
}

void run_program() {
    start_up(program());
}

// name_ keeps the caller's pointer, which must stay valid until the destructor uses it.
ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied at once, because setenv may invalidate what getenv returned. An
    // unset variable leaves old_ empty, so the destructor unsets it again.
    if (const char* old = std::getenv(name)) {
        old_ = old;
    }
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (old_) {
        setenv(name_, old_->c_str(), 1);
    } else {
        unsetenv(name_);
    }
}

ScratchFolder::ScratchFolder(const fs::path& base) : previous_(fs::current_path()) {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // path.
    std::string pattern = (base / "pixmora-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
    fs::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
    // Ends any run before its folder goes away. The steps below use the error_code overloads
    // because a destructor must not throw.
    test::reset();
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The iterator enters a directory on increment, so the loop body has to restore the owner's
    // access first, or remove_all could fail on a folder a test had locked.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

void write_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void write_file(const fs::path& path, std::string_view bytes) {
    write_file(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// A file that can't be opened reads as an empty string, just like an empty file.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FontImage patterned_font(int width, int height) {
    FontImage font{};
    font[0] = static_cast<std::uint8_t>(width);
    font[1] = static_cast<std::uint8_t>(height);
    for (int c = 0; c < 256; ++c) {
        for (int r = 0; r < 16; ++r) {
            // Odd multipliers keep the rows of one glyph distinct; the low
            // bit set keeps them from being blank at any width.
            const int bits = (c * 37 + r * 91 + 0x55) & 0xFF;
            // Row r of glyph c sits at 2 + 16 * c + r, after the width and height bytes. Glyph 65,
            // row 3 goes to byte 1045 with bits 0xCB.
            font[static_cast<std::size_t>(2 + 16 * c + r)] = static_cast<std::uint8_t>(bits | 0x80);
        }
    }
    return font;
}

FontImage system_font_image() {
    FontImage font{};
    font[0] = 8;
    font[1] = 14;
    for (std::size_t c = 0; c < 256; ++c) {
        for (std::size_t r = 0; r < 14; ++r) {
            // The source packs 14 bytes per glyph and the image 16, so glyph 65 moves from byte
            // 910 to 1042 and its last two rows stay zero.
            font[2 + 16 * c + r] = kSystemFont8x14[14 * c + r];
        }
    }
    return font;
}

const FontImage& editor_font() {
    static const FontImage font = patterned_font(7, 12);
    return font;
}

void start_editor(const sim::Config& config) {
    test::reset(config);
    write_file("VUZAZU.FNT", editor_font());
    // The title screen waits three seconds before the editor comes up.
    sim::start(run_program, 3.5);
}

// Runs the opening steps directly instead of start_up, and returns what sim::call reports.
bool bring_up_editor(const FontImage& font, const sim::Config& config) {
    test::reset(config);
    write_file("VUZAZU.FNT", font);
    const bool up = sim::call([] {
        arm_fatal_error(program());
        detect_svga();
        open_editor(program());
    });
    // The font is read at start-up only; without its file the folder holds
    // just what the test puts there.
    std::error_code ignored;
    fs::remove("VUZAZU.FNT", ignored);
    return up;
}

PictureRecords records_of(const Picture& picture) {
    PictureRecords records{};
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            records[record_index({c, r})] = static_cast<std::int16_t>(picture(c, r));
        }
    }
    return records;
}

void paint_picture_of(const Picture& picture) {
    // Lives until the function returns, so it spans every paint_cell call.
    const CursorHidden hidden;
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            paint_cell(editor(), {c, r}, picture(c, r));
        }
    }
}

// Reads each cell twice, from its picture pixel and from its zoom rectangle, edges included. A
// cell whose pixels disagree becomes -1, which no 8-bit pixel can equal, so it stays -1.
PictureRecords picture_on_screen() {
    const std::vector<std::uint8_t> screen = sim::screen();
    auto at = [&](int x, int y) { return int{screen[static_cast<std::size_t>(y * 640 + x)]}; };
    const ZoomView& view = editor().view;
    PictureRecords records{};
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            const ScreenPoint pixel = view.picture_point({c, r});
            int v = at(pixel.x, pixel.y);
            const Rect cell = view.zoom_rect({c, r});
            for (int y = cell.y1; y <= cell.y2; ++y) {
                for (int x = cell.x1; x <= cell.x2; ++x) {
                    if (at(x, y) != v) {
                        v = -1;
                    }
                }
            }
            records[record_index({c, r})] = static_cast<std::int16_t>(v);
        }
    }
    return records;
}

void settle(double seconds) {
    sim::run_for(seconds);
}

Point cell_point(int c, int r) {
    const Rect cell = editor().view.zoom_rect({c, r});
    return {(cell.x1 + cell.x2) / 2, (cell.y1 + cell.y2) / 2};
}

std::int16_t zoom_cell_x(int c) {
    return static_cast<std::int16_t>(cell_point(c, 0).x);
}

std::int16_t zoom_cell_y(int r) {
    return static_cast<std::int16_t>(cell_point(0, r).y);
}

Point picture_point(int c, int r) {
    const ScreenPoint pixel = editor().view.picture_point({c, r});
    return {pixel.x, pixel.y};
}

// The label must match exactly; an unknown one throws rather than clicking somewhere arbitrary.
Point button_point(std::string_view label) {
    for (const MenuButton& button : menu_buttons) {
        if (button.label == label) {
            return {button.outline.x1 + 2, (button.outline.y1 + button.outline.y2) / 2};
        }
    }
    throw std::invalid_argument("no menu button " + std::string(label));
}

// Each colour takes two pixels of the strip, so colour 5 is at x1 + 10.
Point palette_point(int colour) {
    return {L::palette_strip.x1 + 2 * colour, (L::palette_strip.y1 + L::palette_strip.y2) / 2};
}

void move_to(Point point) {
    sim::move(point.x, point.y);
}

void click_at(Point point, int button_bit, double hold_s, double after_s) {
    sim::click(point.x, point.y, button_bit, hold_s, after_s);
}

void type_key(Key key, unsigned mods) {
    sim::key(key, mods);
    // Lets the program run on, so the key can take effect before the test looks.
    settle();
}

} // namespace pixmora::test
