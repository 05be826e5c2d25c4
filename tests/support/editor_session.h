// Helpers for tests that run the editor on the simulated machine: a fresh
// working folder, font files of a known shape, the program started past
// its title screen, and checks of text drawn on the screen.
#pragma once

#include "platform/resources.h"
#include "platform/sim/sim.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora::test {

// Makes a new empty folder the current directory; goes back and removes
// it on destruction.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A FontImage whose glyph rows are all different and none blank, so that
// every text drawn in it can be told from text in any other font.
FontImage patterned_font(int width, int height);
// The kit's built-in 8 x 14 font in the FontImage layout.
FontImage system_font_image();

// Every pixel of the text's cells as the font draws it: fg where the
// glyph bit is set, bg where it is clear.
::testing::AssertionResult text_drawn(const FontImage& font, std::string_view text, int x, int y,
                                      int fg, int bg);

// Puts a patterned font (7 x 12) in the folder as VUZAZU.FNT, starts the
// program and runs it until the editor screen is up and waiting.
void start_editor(const sim::Config& config = {});
// The font start_editor installs.
const FontImage& editor_font();

// Gives the running program time to react to the input queued so far.
void settle(double seconds = 0.05);

} // namespace pixmora::test
