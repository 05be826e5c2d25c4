// The fixed editor screen of the 640x480 mode.
#pragma once

#include <string>
#include <string_view>

namespace pixmora {

// Paints the whole editor screen from scratch: both views blank and the
// default swatches (foreground 31, background 0); the picture in memory is
// the caller's to show or to make blank as well. The caller has hidden the
// cursor; on return the font from VUZAZU.FNT is current.
void draw_editor_screen();

// Draws a text in the text space at the bottom of the editor screen, in
// colour on the screen's background, in the current font. The prompts
// of the main loop, save and load all stand there.
void draw_prompt(int colour, std::string_view text);

// A question answered by one key: the prompt in the text space until a
// key comes, then the erasure drawn over it in the screen's colour (a text
// whose block covers the prompt's). Gives the key; answers_yes tells a
// yes. The caller has hidden the cursor.
std::string ask_yes_no(int colour, std::string_view prompt, std::string_view erasure);

} // namespace pixmora
