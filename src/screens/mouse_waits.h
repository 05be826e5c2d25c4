// Waits on the mouse that the auxiliary screens share.
#pragma once

namespace pixmora {

// Reads the mouse again and again until a button is held; gives the
// buttons, with the position in x and y.
int wait_for_button(int& x, int& y);

// Reads the mouse again and again until no button is held, so that a
// click that closed a screen does not reach the editor behind it.
void wait_until_no_button();

} // namespace pixmora
