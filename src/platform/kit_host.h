// The kit's mouse as the hosts feed it: pointer motion and button changes.
#pragma once

namespace pixmora {

// Pointer motion in the current mode's pixels (the kit clamps to its
// range) and button changes (bit 1 left, 2 right, 4 middle).
void mouse_host_motion(int x, int y);
void mouse_host_button(int button_bit, bool down);

} // namespace pixmora
