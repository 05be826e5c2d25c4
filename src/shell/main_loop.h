// The editor's one event loop and the state it owns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pixmora {

struct EditorState {
    std::int16_t foreground = 31; // used with the left button
    std::int16_t background = 0;  // used with the right button
    std::string tool = "Brush";   // "Brush" or "Eraser"
    std::string key;              // this pass's key: "", one char, or NUL + scan code
    std::int16_t mouse_x = 0;
    std::int16_t mouse_y = 0;
    std::int16_t buttons = 0; // 1 left, 2 right, 4 middle
};

// Polls the keyboard and the mouse once per pass and runs every trigger
// that holds, in the fixed order of the trigger table. Never returns.
[[noreturn]] void main_loop();

// One pass of the loop over the given state.
void main_loop_pass(EditorState& state);

// The rows of the trigger table, numbered 1 to 17 in their order, whose
// mouse condition holds at (x, y) with these buttons.
std::vector<int> trigger_rows_at(int x, int y, int buttons);

// Reads the mouse into the state's position and buttons.
void sample_mouse(EditorState& state);

} // namespace pixmora
