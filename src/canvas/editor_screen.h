// The fixed editor screen of the 640x480 mode.
#pragma once

#include "canvas/editor_state.h"
#include "canvas/layout.h"

#include <string>
#include <string_view>

namespace pixmora {

// Paints the whole editor screen from scratch: both views blank and the
// default swatches (foreground 31, background 0); the picture in memory is
// the caller's to show or to make blank as well. The palette strip offers
// that many colours: the 248 of a picture file, or all of a shorter
// palette. The caller has hidden the cursor; on return the font from
// VUZAZU.FNT is current.
void draw_editor_screen(int offered = ScreenLayout::palette_colours);

// The palette strip: 248 bands two pixels apart (palette_colour_at), or
// for fewer colours one band of equal width for each, side by side.
void draw_palette_strip(int offered);

enum class WhichColour { Foreground, Background };
// Redraws that swatch of the Selected Colours Box with its number.
void show_colour(const EditorState& state, WhichColour which);

// Draws a text in the text space at the bottom of the editor screen, in
// colour on the screen's background, in the current font. The prompts
// of the main loop, save and load all stand there.
void draw_prompt(int colour, std::string_view text);

// A question answered by one key: the prompt in the text space until a
// key comes, then the erasure drawn over it in the screen's colour (a text
// whose block covers the prompt's). Gives the key; answers_yes tells a
// yes. The caller has hidden the cursor.
std::string ask_yes_no(int colour, std::string_view prompt, std::string_view erasure);

// A message in the text space, in lines of at most 78 characters broken
// at blanks, until a key or a click, which it takes; then blanked. The
// caller has hidden the cursor and holds the modal action.
void show_message(int colour, std::string_view text);

} // namespace pixmora
