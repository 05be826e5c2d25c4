// The picture and its tools: brush, eraser, fill, colour stepping, the
// palette strip and the eye-dropper. The picture area of the Actual Picture Box
// on the screen is the picture; the zoom box shows it four times larger.
#pragma once

#include "canvas/editor_state.h"

#include <cstdint>

namespace pixmora {

enum class WhichColour { Foreground, Background };
enum class StepDirection { Up, Down };

// grid * (offset / grid), the quotient truncated toward zero.
std::int16_t snap_to_grid(std::int16_t grid, std::int16_t offset);
// A zoom cell: column c 0..99, row r 0..74.
struct ZoomCell {
    int c = 0;
    int r = 0;
};

// The zoom cell under the cursor, which lies in the zoom box.
ZoomCell zoom_cell_under_cursor(const EditorState& state);
// The tool (Brush, Eraser or Fill) on the zoom cell under the cursor;
// button is 1 (left) or 2 (right).
void zoom_box_click(EditorState& state, int button);
void step_colour(EditorState& state, WhichColour which, StepDirection direction);
// Redraws that swatch of the Selected Colours Box with its number.
void show_colour(EditorState& state, WhichColour which);
// The eye-dropper: waits for a click anywhere and takes the colour under
// it; the state keeps the position and buttons of that click.
void pick_from_screen(EditorState& state);
// Takes the colour of the palette strip under the cursor.
void pick_palette_colour(EditorState& state, WhichColour which);

} // namespace pixmora
