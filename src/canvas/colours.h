// The colours of the editor: stepping and swapping them, the Selected
// Colours Box, the palette strip and the eye-dropper.
#pragma once

#include "canvas/editor_screen.h"
#include "canvas/editor_state.h"
#include "canvas/layout.h"

namespace pixmora {

struct Editor;

enum class StepDirection { Up, Down };

// One step through the colours the strip offers (offered of them: 248, or
// all of a shorter palette), wrapping at each end.
void step_colour(EditorState& state, WhichColour which, StepDirection direction,
                 int offered = ScreenLayout::palette_colours);
// The foreground and background colours change places; both swatches are
// drawn again.
void swap_colours(EditorState& state);
// Takes the colour of the palette strip under the cursor.
void pick_palette_colour(EditorState& state, WhichColour which);
// The eye-dropper: waits for a click anywhere and takes the colour under
// it (in the views, the colour they show without the selection's frame);
// the state keeps the position and buttons of that click, and the
// current tool's pointer comes back. Of a picture in its own palette, a
// pixel outside the areas the window shows in it (a VGA colour) gives the
// picture's colour nearest to it.
void pick_from_screen(Editor& editor);

// Draws the editor screen afresh for the editor's picture, both views
// blank: its palette strip, and the default colours within its palette
// (the foreground the palette's last colour when it has fewer than 32),
// the Brush.
void draw_fresh_editor_screen(Editor& editor);

} // namespace pixmora
