// The frames' keys: stepping through the frames, adding, removing and
// moving them, the onion skin, how long a frame lasts, and playing them in
// both views until a key or a click.
#pragma once

#include "shell/key_map.h"

namespace pixmora {

struct Program;

// The frames' duration shows in the title for this long after < or >.
inline constexpr double kDurationShown_s = 1.5;

// Whether the command is one of the frames' keys.
constexpr bool is_frame_command(Command command) {
    return command >= Command::PreviousFrame;
}

// Runs one of the frames' keys.
void run_frame_key(Program& program, Command command);

// Whether the frames' duration shows in the title still; the clock is read
// only while it does.
bool duration_shown(Program& program);

} // namespace pixmora
