// Renders what the program shows, through the simulated machine, into a
// portable pixmap (P6):
//     pixmora-render-screen editor FONT_FILE OUT.ppm
//         the editor screen after start-up; FONT_FILE serves as VUZAZU.FNT
//     pixmora-render-screen title OUT.ppm
//         the title screen, in the text screen's 8 x 16 font
// or writes where the editor screen's places are, for the end-to-end tests:
//     pixmora-render-screen places OUT.txt
//         one place a line: "button LABEL X Y" (a point of the button on the
//         menu bar's colour, blanks in its label as _), "zoom X Y SIZE"
//         (cell 0,0 of the zoom box and a cell's size), "picture X Y" (cell
//         0,0 of the Actual Picture Box), "palette X Y" (colour 0 of the
//         strip; colour k is 2k pixels to its right)
#include "canvas/layout.h"
#include "canvas/zoom_view.h"
#include "hosts/sim/sim.h"
#include "platform/console_host.h"
#include "platform/font_data.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "shell/program.h"
#include "shell/shell.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace sim = pixmora::sim;

// The text screen as the 8 x 16 font and the first 16 palette colours draw it.
bool write_text_screen(const fs::path& out) {
    constexpr int kCellW = 8;
    constexpr int kCellH = 16;
    const int width = pixmora::kTextColumns * kCellW;
    const int height = pixmora::kTextRows * kCellH;
    const auto cells = sim::text_screen();
    const auto& palette = pixmora::vga_palette();
    std::vector<char> rgb(static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const pixmora::TextCell& cell =
                cells[static_cast<std::size_t>((y / kCellH) * pixmora::kTextColumns + x / kCellW)];
            const int bits =
                pixmora::kTextFont8x16[static_cast<std::size_t>(cell.ch * kCellH + y % kCellH)];
            const bool set = (bits & (0x80 >> (x % kCellW))) != 0;
            const pixmora::Rgb& c = palette[set ? (cell.attr & 0x0F) : (cell.attr >> 4)];
            const std::size_t i = static_cast<std::size_t>((y * width + x) * 3);
            rgb[i] = static_cast<char>(c.r);
            rgb[i + 1] = static_cast<char>(c.g);
            rgb[i + 2] = static_cast<char>(c.b);
        }
    }
    std::ofstream file(out, std::ios::binary);
    file << "P6\n" << width << " " << height << "\n255\n";
    file.write(rgb.data(), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(file);
}

// The places of the editor screen, from its layout and its view.
bool write_places(const fs::path& out) {
    using L = pixmora::ScreenLayout;
    std::ofstream file(out);
    for (const pixmora::MenuButton& button : pixmora::menu_buttons) {
        std::string label(button.label);
        std::replace(label.begin(), label.end(), ' ', '_');
        file << "button " << label << " " << button.outline.x1 + 2 << " "
             << (button.outline.y1 + button.outline.y2) / 2 << "\n";
    }
    const pixmora::ZoomView view(L::picture_columns, L::picture_rows);
    const pixmora::Rect cell = view.zoom_rect({0, 0});
    file << "zoom " << cell.x1 << " " << cell.y1 << " " << view.cell_size() << "\n";
    file << "picture " << view.picture_area().x1 << " " << view.picture_area().y1 << "\n";
    file << "palette " << L::palette_strip.x1 << " "
         << (L::palette_strip.y1 + L::palette_strip.y2) / 2 << "\n";
    return static_cast<bool>(file);
}

int usage(const char* name) {
    std::fprintf(stderr,
                 "usage: %s editor FONT_FILE OUT.ppm\n       %s title OUT.ppm\n       %s places "
                 "OUT.txt\n",
                 name, name, name);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "places" && argc == 3) {
        return write_places(argv[2]) ? 0 : 1;
    }
    if (!((what == "editor" && argc == 4) || (what == "title" && argc == 3))) {
        return usage(argv[0]);
    }
    const fs::path out = fs::absolute(argv[argc - 1]);
    const fs::path folder =
        fs::temp_directory_path() / ("pixmora-render-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    if (what == "editor") {
        fs::copy_file(fs::absolute(argv[2]), folder / "VUZAZU.FNT",
                      fs::copy_options::overwrite_existing);
    }
    fs::current_path(folder);

    sim::reset();
    const auto program = std::make_unique<pixmora::Program>();
    const auto run_program = [&program] { pixmora::start_up(*program); };
    bool shown = false;
    if (what == "editor") {
        // Past the three seconds of the title screen, into the editor.
        sim::start(run_program, 3.5);
        shown = sim::running() && sim::mode() == pixmora::VideoMode::Graphics640x480;
        if (shown) {
            sim::save_ppm(out.string(), true);
        }
    } else {
        // Within the title screen's wait.
        sim::start(run_program, 1.0);
        shown = sim::running() && sim::mode() == pixmora::VideoMode::Text;
        shown = shown && write_text_screen(out);
    }
    sim::reset();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    if (!shown) {
        std::fprintf(stderr, "the %s screen did not come up\n", what.c_str());
        return 1;
    }
    return 0;
}
