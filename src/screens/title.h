// The text-mode title screen shown before the hardware checks.
#pragma once

#include <string_view>

namespace pixmora {

void show_title_screen();
// Writes text centred on the row (1..25) and ends the line.
void centre_text(std::string_view text, int row);

} // namespace pixmora
