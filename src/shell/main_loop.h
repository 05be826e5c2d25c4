// The editor's one event loop.
#pragma once

#include "canvas/editor_state.h"

namespace pixmora {

// Polls the keyboard and the mouse once per pass and runs every trigger
// that holds, in the fixed order of the trigger table. Never returns.
[[noreturn]] void main_loop();

// One pass of the loop over the given state.
void main_loop_pass(EditorState& state);

} // namespace pixmora
