/*
 * Samples the mouse through the platform kit and stores its position and buttons, narrowed to 16
 * bits, in the caller's state.
 */
#include "canvas/editor_state.h"

#include "platform/kit.h"

namespace pixmora {

void sample_mouse(EditorState& state) {
    int x = 0;
    int y = 0;
    int buttons = 0;
    mouse_status(x, y, buttons);
    state.mouse_x = static_cast<std::int16_t>(x);
    state.mouse_y = static_cast<std::int16_t>(y);
    state.buttons = static_cast<std::int16_t>(buttons);
}

} // namespace pixmora
