// The screens and files the web page must show for a scenario, from the
// simulated machine: the browser tests run the same scenario in the page
// and compare the canvas and the picture folder with what this writes.
//     pixmora-web-expect SCENARIO FONT_FILE OUT_FOLDER
// Each "snap NAME" writes OUT_FOLDER/NAME.ppm, the 640 x 480 canvas as the
// web host draws it (the same drawing code, at scale 1); each "file NAME"
// copies the picture folder's file NAME to OUT_FOLDER/NAME; a screen in
// the text mode has NAME.text beside it.
//
// A scenario is one step a line ("#" starts a comment):
//     key CODE KEY [shift] [ctrl] [alt] [altgr]   a KeyboardEvent: its code and
//                                                 key ("SP" for a blank)
//     move X Y | down BUTTON | up BUTTON          the pointer, in canvas pixels
//     click X Y BUTTON                            move, down, 0.1 s, up
//     wait SECONDS                                time passes
//     put NAME FIXTURE                            a file appears in the folder
//                                                 (FIXTURE beside the scenario)
//     restart                                     the page is loaded again
//     refuse NAME                                 the storage refuses the next
//                                                 store, that of the file NAME
//     snap NAME | file NAME                       what to compare
#include "hosts/draw/onion_skin.h"
#include "hosts/draw/present.h"
#include "hosts/draw/view.h"
#include "hosts/sim/sim.h"
#include "hosts/web/keys.h"
#include "platform/console_host.h"
#include "platform/font_data.h"
#include "platform/palette.h"
#include "platform/screen_host.h"
#include "shell/program.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace sim = pixmora::sim;
namespace draw = pixmora::draw;

// What every step is followed by: the page's events come in as the
// program runs on.
constexpr double kAfterStep_s = 0.2;
constexpr double kClickHold_s = 0.1;

// The canvas at scale 1, as the web host draws it (without the text
// cursor, which blinks).
bool write_canvas(const fs::path& out) {
    const draw::View view = draw::view_for_window(draw::kAreaWidth, draw::kAreaHeight);
    std::vector<std::uint32_t> pixels(draw::kAreaWidth * draw::kAreaHeight, 0);
    const draw::WindowPixels dest{pixels.data(), draw::kAreaWidth, draw::kAreaWidth,
                                  draw::kAreaHeight};
    draw::ColourTable colours{};
    const auto& palette = pixmora::vga_palette();
    for (int i = 0; i < 256; ++i) {
        colours[i] = static_cast<std::uint32_t>(palette[i].r) |
                     (static_cast<std::uint32_t>(palette[i].g) << 8) |
                     (static_cast<std::uint32_t>(palette[i].b) << 16) | 0xFF000000u;
    }
    const pixmora::VideoMode mode = sim::mode();
    const draw::FrameSpans spans = draw::frame_spans(draw::mode_map(mode, view), dest);
    if (mode == pixmora::VideoMode::Text) {
        draw::render_text_border(dest, view, spans, colours[pixmora::console_border() & 0x0F]);
        const auto cells = sim::text_screen();
        for (int row = 0; row < pixmora::kTextRows; ++row) {
            draw::render_text_cells(dest, spans, cells, row, 0, pixmora::kTextColumns - 1,
                                    draw::TextCursor{}, pixmora::kTextFont8x16.data(), colours);
        }
    } else {
        const pixmora::Rect whole{0, 0, pixmora::screen_width() - 1, pixmora::screen_height() - 1};
        draw::render_graphics(dest, spans, pixmora::framebuffer(), pixmora::screen_width(),
                              pixmora::cursor_view(), whole, colours);
        if (mode == pixmora::VideoMode::Graphics640x480) {
            draw::draw_onion_skin(dest, spans, sim::onion_skin(), pixmora::framebuffer(),
                                  pixmora::screen_width(), pixmora::cursor_view(), whole, colours,
                                  draw::onion_colours(colours));
        }
    }
    std::ofstream file(out, std::ios::binary);
    file << "P6\n" << draw::kAreaWidth << " " << draw::kAreaHeight << "\n255\n";
    for (const std::uint32_t p : pixels) {
        const char rgb[3] = {static_cast<char>(p & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                             static_cast<char>((p >> 16) & 0xFF)};
        file.write(rgb, 3);
    }
    return static_cast<bool>(file);
}

pixmora::KeyPress key_step(std::istringstream& words) {
    std::string code;
    std::string key;
    words >> code >> key;
    pixmora::web::KeyEvent event;
    std::string modifier;
    while (words >> modifier) {
        event.shift = event.shift || modifier == "shift";
        event.ctrl = event.ctrl || modifier == "ctrl";
        event.alt = event.alt || modifier == "alt";
        event.altgr = event.altgr || modifier == "altgr";
    }
    if (key == "SP") {
        key = " ";
    }
    event.code = code;
    // One character (UTF-8) is what it types; a name such as "Enter" types
    // nothing.
    const auto* bytes = reinterpret_cast<const unsigned char*>(key.c_str());
    if (key.size() == 1) {
        event.key = bytes[0];
    } else if (key.size() == 2 && (bytes[0] & 0xE0) == 0xC0) {
        event.key = ((bytes[0] & 0x1Fu) << 6) | (bytes[1] & 0x3Fu);
    }
    event.dead = key == "Dead";
    return pixmora::web::key_press_from_event(event);
}

// The pointer as the page has it: on the canvas, kept over a mode switch
// as the web host keeps it, so that it then stands on another mode pixel.
struct Pointer {
    bool known = false;
    int x = 0;
    int y = 0;
    pixmora::VideoMode mode = pixmora::VideoMode::Text;

    void move_to(int canvas_x, int canvas_y) {
        known = true;
        x = canvas_x;
        y = canvas_y;
        mode = sim::mode();
        tell();
    }
    void follow_mode() {
        if (known && sim::mode() != mode) {
            mode = sim::mode();
            tell();
        }
    }
    void tell() const {
        const draw::View view = draw::view_for_window(draw::kAreaWidth, draw::kAreaHeight);
        const draw::Point p = draw::window_to_mode(draw::mode_map(sim::mode(), view), x, y);
        sim::move(p.x, p.y);
    }
};

int fail(const std::string& why) {
    std::fprintf(stderr, "pixmora-web-expect: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SCENARIO FONT_FILE OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path scenario = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[3]);
    fs::create_directories(out);
    const fs::path folder =
        fs::temp_directory_path() / ("pixmora-web-expect-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::absolute(argv[2]), folder / "VUZAZU.FNT");
    fs::current_path(folder);
    // The settings are the scenario's own, as a fresh page's are, never the
    // user's.
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);

    std::ifstream lines(scenario);
    if (!lines) {
        return fail("cannot read " + scenario.string());
    }
    sim::reset();
    // A program of its own for each page.
    std::optional<pixmora::Program> program(std::in_place);
    const auto run_program = [&program] { pixmora::start_up(*program); };
    sim::start(run_program, kAfterStep_s);
    Pointer pointer;
    std::string line;
    int number = 0;
    int status = 0;
    while (status == 0 && std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string step;
        if (!(words >> step) || step[0] == '#') {
            continue;
        }
        if (step == "key") {
            const pixmora::KeyPress press = key_step(words);
            // As the page has it: Shift as the last key event found it.
            sim::hold_shift((press.mods & pixmora::kModShift) != 0);
            sim::key_press(press);
        } else if (step == "move" || step == "click") {
            int x = 0;
            int y = 0;
            words >> x >> y;
            pointer.move_to(x, y);
            if (step == "click") {
                int button = 1;
                words >> button;
                sim::press(button);
                sim::run_for(kClickHold_s);
                sim::release(button);
            }
        } else if (step == "down" || step == "up") {
            int button = 1;
            words >> button;
            step == "down" ? sim::press(button) : sim::release(button);
        } else if (step == "wait") {
            double seconds = 0;
            words >> seconds;
            sim::run_for(seconds);
        } else if (step == "put") {
            std::string name;
            std::string fixture;
            words >> name >> fixture;
            fs::copy_file(scenario.parent_path() / fixture, folder / name,
                          fs::copy_options::overwrite_existing);
        } else if (step == "refuse") {
            // The storage refuses the next sync, that of the named file.
            std::string name;
            words >> name;
            sim::refuse_file_syncs(1);
        } else if (step == "restart") {
            // The page going away ends the program as closing the window does.
            sim::close_window();
            sim::run_for(kAfterStep_s);
            sim::reset();
            program.emplace();
            // A new page knows nothing of the pointer until it moves.
            pointer = Pointer{};
            sim::start(run_program, kAfterStep_s);
        } else if (step == "snap") {
            pointer.follow_mode();
            std::string name;
            words >> name;
            if (!write_canvas(out / (name + ".ppm"))) {
                status = fail("cannot write " + name);
            }
            // The text cursor blinks: a text screen may differ in its cell.
            if (sim::mode() == pixmora::VideoMode::Text) {
                std::ofstream(out / (name + ".text")) << "text mode\n";
            }
        } else if (step == "file") {
            std::string name;
            words >> name;
            std::error_code error;
            fs::copy_file(folder / name, out / name, fs::copy_options::overwrite_existing, error);
            if (error) {
                status = fail(scenario.string() + ":" + std::to_string(number) + ": no file " +
                              name + " in the folder");
            }
        } else {
            status =
                fail(scenario.string() + ":" + std::to_string(number) + ": unknown step " + step);
        }
        sim::run_for(kAfterStep_s);
        pointer.follow_mode();
    }
    sim::reset();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return status;
}
