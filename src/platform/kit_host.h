// The kit's mouse as the hosts feed it: pointer motion and button changes.
#pragma once

namespace pixmora {

// Pointer motion in the current mode's pixels (the kit clamps to its
// range) and button changes (bit 1 left, 2 right, 4 middle).
void mouse_host_motion(int x, int y);
void mouse_host_button(int button_bit, bool down);
// The wheel turned by so many notches, away from the user counting up.
void mouse_host_wheel(int steps);
// Called by the host at every poll, whatever the program is reading, and
// at every timed wait for input, which a program reading the mouse never
// makes: from them the kit tells a program that reads the mouse from one
// that is busy elsewhere.
void mouse_host_poll();
void mouse_host_timed_wait();
// True while readings wait for a program that is reading the mouse: the
// host must not sit in an idle wait then, or the program would fall
// behind. A program busy elsewhere (a prompt) lets the host idle; the
// clicks waiting then are dropped when it comes back.
bool mouse_readings_waiting();
// Whether a button is held now, as the host last reported.
bool mouse_host_buttons_held();

} // namespace pixmora
