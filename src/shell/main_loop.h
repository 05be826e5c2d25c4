// The editor's one event loop.
#pragma once

#include <string_view>
#include <vector>

namespace pixmora {

struct Program;

// Polls the keyboard and the mouse once per pass and runs every trigger
// that holds, in the fixed order of the trigger table. Never returns.
[[noreturn]] void main_loop(Program& program);

// One pass of the loop.
void main_loop_pass(Program& program);

// Asks the window for the zoom box's cell grid when the settings have it
// on, and for none when they have it off.
void show_zoom_cell_grid(const Program& program);
// The settings of the run as the editor shows them: the cell grid and the
// onion skin.
void show_settings(Program& program);

// The names of the rows of the trigger table, in their order, whose mouse
// condition holds at (x, y) with these buttons, and those a key sets off.
// A menu button's row and a tool's row are named by its label and name.
std::vector<std::string_view> trigger_rows_at(int x, int y, int buttons);
std::vector<std::string_view> trigger_rows_for_key(std::string_view key);

} // namespace pixmora
