// The colours of the editor: stepping and swapping them, the Selected
// Colours Box, the palette strip and the eye-dropper.
#pragma once

#include "canvas/editor_state.h"

namespace pixmora {

struct Editor;

enum class WhichColour { Foreground, Background };
enum class StepDirection { Up, Down };

void step_colour(EditorState& state, WhichColour which, StepDirection direction);
// The foreground and background colours change places; both swatches are
// drawn again.
void swap_colours(EditorState& state);
// Redraws that swatch of the Selected Colours Box with its number.
void show_colour(const EditorState& state, WhichColour which);
// Takes the colour of the palette strip under the cursor.
void pick_palette_colour(EditorState& state, WhichColour which);
// The eye-dropper: waits for a click anywhere and takes the colour under
// it (in the views, the colour they show without the selection's frame);
// the state keeps the position and buttons of that click, and the
// current tool's pointer comes back.
void pick_from_screen(Editor& editor);

} // namespace pixmora
