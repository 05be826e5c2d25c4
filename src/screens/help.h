// The built-in help text and the viewer that scrolls through it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pixmora {

constexpr int kHelpLineWidth = 76;

struct HelpLine {
    std::string text;         // exactly 76 code page 437 characters
    std::int16_t colour = 14; // colour index of the line's text
};

// The help table, indices lower_bound .. upper_bound.
struct HelpTable {
    static constexpr int lower_bound = 1;
    static constexpr int upper_bound = 81;
    std::array<HelpLine, upper_bound - lower_bound + 1> lines;
    HelpLine& operator[](int index) { return lines[static_cast<std::size_t>(index - lower_bound)]; }
    const HelpLine& operator[](int index) const {
        return lines[static_cast<std::size_t>(index - lower_bound)];
    }
};

// The help table made from the built-in help data, each text cut or
// padded to 76 characters.
HelpTable read_help_lines();

// Shows the help eight lines at a time with the two scroll arrows, until
// the user clicks the right button.
void show_help(const HelpTable& help);
// The same viewer for other lines (eight or more), with the label drawn
// above them in place of "Help".
void show_help_lines(std::span<const HelpLine> lines, std::string_view label);

} // namespace pixmora
