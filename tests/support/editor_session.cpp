#include "support/editor_session.h"

#include "platform/font_data.h"
#include "shell/shell.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace pixmora::test {

namespace {

std::filesystem::path unique_folder() {
    static std::atomic<int> counter{0};
    const std::string name =
        "pixmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return std::filesystem::temp_directory_path() / name;
}

} // namespace

ScratchFolder::ScratchFolder()
    : previous_(std::filesystem::current_path()), path_(unique_folder()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
    // A program still running on the simulated machine may hold files here.
    sim::reset();
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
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
            font[2 + 16 * c + r] = kSystemFont8x14[14 * c + r];
        }
    }
    return font;
}

::testing::AssertionResult text_drawn(const FontImage& font, std::string_view text, int x, int y,
                                      int fg, int bg) {
    const int w = font[0];
    const int h = font[1];
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto ch = static_cast<std::uint8_t>(text[k]);
        for (int r = 0; r < h; ++r) {
            const int bits = font[static_cast<std::size_t>(2 + 16 * ch + r)];
            for (int c = 0; c < w; ++c) {
                const int px = x + static_cast<int>(k) * w + c;
                const int py = y + r;
                const int want = (bits & (0x80 >> c)) != 0 ? fg : bg;
                const int got = sim::pixel(px, py);
                if (got != want) {
                    return ::testing::AssertionFailure()
                           << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px
                           << ", " << py << ") is " << got << ", expected " << want;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

const FontImage& editor_font() {
    static const FontImage font = patterned_font(7, 12);
    return font;
}

void start_editor(const sim::Config& config) {
    sim::reset(config);
    write_file("VUZAZU.FNT", editor_font());
    // The title screen waits three seconds before the editor comes up.
    sim::start(start_up, 3.5);
}

void settle(double seconds) {
    sim::run_for(seconds);
}

} // namespace pixmora::test
