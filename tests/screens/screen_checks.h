// Checks of what the simulated screen shows, shared by the screens tests.
#pragma once

#include "platform/font_data.h"
#include "platform/sim/sim.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pixmora::test {

// Whether the 14-row block at (x, y) shows text exactly as draw_text
// leaves it in the built-in 8 x 14 font, fg on bg. A text with visible
// characters must show some fg, so that an empty font cannot pass.
inline bool shows_text(const std::vector<std::uint8_t>& screen, int x, int y, std::string_view text,
                       int fg, int bg) {
    const int width = sim::width();
    bool any_set = text.find_first_not_of(' ') == std::string_view::npos;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto ch = static_cast<std::uint8_t>(text[k]);
        for (int row = 0; row < 14; ++row) {
            const std::uint8_t bits = kSystemFont8x14[ch * 14u + static_cast<unsigned>(row)];
            for (int bit = 0; bit < 8; ++bit) {
                const int px = x + 8 * static_cast<int>(k) + bit;
                const bool set = (bits & (0x80 >> bit)) != 0;
                any_set = any_set || set;
                const int want = set ? fg : bg;
                if (screen[static_cast<std::size_t>((y + row) * width + px)] != want) {
                    return false;
                }
            }
        }
    }
    return any_set;
}

} // namespace pixmora::test
