// The editor's one event loop.
#pragma once

#include "canvas/editor_state.h"

#include <vector>

namespace pixmora {

// Polls the keyboard and the mouse once per pass and runs every trigger
// that holds, in the fixed order of the trigger table. Never returns.
[[noreturn]] void main_loop();

// One pass of the loop over the given state.
void main_loop_pass(EditorState& state);

// Asks the window for the zoom box's cell grid when the settings have it
// on, and for none when they have it off.
void show_zoom_cell_grid();

// The rows of the trigger table, numbered from 1 in their order, whose
// mouse condition holds at (x, y) with these buttons.
std::vector<int> trigger_rows_at(int x, int y, int buttons);

} // namespace pixmora
