// Placeholder until the drawing tools land.
#include "canvas/tools.h"

namespace pixmora {
std::int16_t snap_to_grid(std::int16_t grid, std::int16_t offset) { return grid * (offset / grid); }
void paint_cell(int, int, int) {}
void zoom_box_click(EditorState&, int) {}
void step_colour(EditorState&, WhichColour, StepDirection) {}
void show_colour(EditorState&, WhichColour) {}
void pick_from_screen(EditorState&) {}
void pick_palette_colour(EditorState&, WhichColour) {}
} // namespace pixmora
